// The voice path apart from BRR and envelopes: pitch and its modulation, the
// Gaussian and cubic interpolation, the noise generator and the output mix.

#include <gtest/gtest.h>

#include "engine.hpp"

namespace dsptest {
namespace {

// For fraction f, the four weights from oldest to newest input are g[255 - f], g[511 - f], g[256 +
// f] and g[f]. At f = 0 they are 370, 1305, 374 and 0, together 2049, so a constant input can come
// out slightly louder than it went in.
TEST(GaussianTable, AscendsAndItsFourWeightsSumToAbout2048) {
  auto* g = DSPCore::gaussianTable;
  EXPECT_EQ(g[0], 0);
  EXPECT_EQ(g[15], 0);
  EXPECT_EQ(g[16], 1);
  EXPECT_EQ(g[26], 1);
  EXPECT_EQ(g[255], 370);
  EXPECT_EQ(g[256], 374);
  EXPECT_EQ(g[384], 969);
  EXPECT_EQ(g[510], 1305);
  EXPECT_EQ(g[511], 1305);
  for(uint32_t i = 1; i < 512; i++) EXPECT_GE(g[i], g[i - 1]) << "entry " << i;
  for(uint32_t f = 0; f < 256; f++) {
    int32_t sum = g[255 - f] + g[511 - f] + g[256 + f] + g[f];
    EXPECT_GE(sum, 2047) << "fraction " << f;
    EXPECT_LE(sum, 2049) << "fraction " << f;
  }
}

// The inputs run from oldest to newest. Bits 12 and up of the position pick the first entry, and
// bits 4 to 11 are the fraction that picks the weights.
struct InterpolationCase {
  const char* name;
  int32_t in[4];
  uint32_t position;
  int32_t gaussian;
};

// Each product is shifted right by 11 before it is added, and the lowest bit of the result is
// cleared. The oldest input alone gives 20000 * 370 >> 11 = 3613, which becomes 3612. With four
// inputs of -32768 the first three products are -5920, -20880 and -5984; their sum of -32784 wraps
// to 32752.
const InterpolationCase interpolationCases[] = {
  {"silence",                     {0, 0, 0, 0},                         0x0000, 0},
  {"equal inputs at fraction 0",  {16384, 16384, 16384, 16384},         0x0000, 16392},
  {"oldest input alone",          {20000, 0, 0, 0},                     0x0000, 3612},
  {"second input alone",          {0, 20000, 0, 0},                     0x0000, 12744},
  {"third input alone",           {0, 0, 20000, 0},                     0x0000, 3652},
  {"newest input at fraction ff", {0, 0, 0, 20000},                     0x0ff0, 3612},
  // The first three products wrap at 16 bits, either way...
  {"negative overflow wraps",     {-32768, -32768, -32768, -32768},     0x0000, 32752},
  {"positive overflow wraps",     {32766, 32766, 32766, 32766},         0x0000, -32756},
  // ...while the sum with the newest one is limited.
  {"last addition is limited",    {32766, 32766, 32766, 32766},         0x0240, 32766},
};

// Cases print as their names in test listings.
auto PrintTo(const InterpolationCase& c, std::ostream* os) -> void { *os << c.name; }

// The plain tests named Interpolation further down do not use this fixture. The parameterised ones
// are registered under Inputs/Interpolation, so the two suites do not clash.
class Interpolation : public testing::TestWithParam<InterpolationCase> {};

TEST_P(Interpolation, Gaussian) {
  auto& c = GetParam();
  Engine e;
  auto& v = e.voice(0);
  v.decodeIndex = 4;
  v.interpolationPosition = c.position;
  // The inputs start at decodeIndex + the position's sample number.
  uint32_t base = 4 + (c.position >> 12);
  for(uint32_t i = 0; i < 4; i++) v.samples[base + i] = c.in[i];
  EXPECT_EQ(e.core->interpolateGaussian(v), c.gaussian);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so two cases must not differ in punctuation alone. The cast matters because isalnum is
// undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Inputs, Interpolation, testing::ValuesIn(interpolationCases), [](auto& info) {
  std::string name;
  for(const char* p = info.param.name; *p; p++) name += isalnum((unsigned char)*p) ? *p : '_';
  return name;
});

TEST(Interpolation, ReadsFourConsecutiveEntriesFromAnyStartWithoutWrapping) {
  Engine e;
  auto& v = e.voice(0);
  // The 12 decoded samples are stored twice, 12 entries apart, so a read may run past entry 11
  // without wrapping its index. The furthest start is 8 + 7 = 15, which reads entries 15 to 18;
  // these hold the same values as entries 3 to 6.
  for(uint32_t i = 0; i < 12; i++) v.samples[i] = v.samples[i + 12] = int32_t(i * 1000);
  // decodeIndex 8 with sample number 7 starts at entry 15 (the mirror of 3).
  v.decodeIndex = 8;
  v.interpolationPosition = 0x7000;
  int32_t out = e.core->interpolateGaussian(v);
  v.decodeIndex = 0;
  v.interpolationPosition = 0x3000;
  EXPECT_EQ(e.core->interpolateGaussian(v), out);
}

// The result has its lowest bit cleared here too, which is why 1001 gives 1000 and 32767 gives
// 32766. At fraction 0 the outer inputs have no influence: -5000, 3000, 7000, 9000 gives exactly
// 3000.
TEST(Interpolation, CubicPassesConstantsAndHitsTheSecondInputAtFractionZero) {
  Engine e;
  auto& v = e.voice(0);
  v.decodeIndex = 0;
  struct { int32_t in[4]; uint32_t position; int32_t expected; } cases[] = {
    {{0, 0, 0, 0}, 0x0800, 0},
    {{1001, 1001, 1001, 1001}, 0x0000, 1000},
    {{1000, 1000, 1000, 1000}, 0x0abc, 1000},
    {{-5000, 3000, 7000, 9000}, 0x0000, 3000},
    {{32767, 32767, 32767, 32767}, 0x0fff, 32766},
  };
  for(auto& c : cases) {
    for(uint32_t i = 0; i < 4; i++) v.samples[i] = c.in[i];
    v.interpolationPosition = c.position;
    EXPECT_EQ(e.core->interpolateCubic(v), c.expected) << c.in[0] << " at " << c.position;
  }
}

TEST(Interpolation, TheCubicOptionIsReadAtEveryVoiceStep) {
  Engine e;
  auto& v = e.voice(0);
  int32_t in[4] = {-8000, 12000, -3000, 20000};
  for(uint32_t i = 0; i < 4; i++) v.samples[i] = in[i];
  v.interpolationPosition = 0x0600;
  int32_t gaussian = e.core->interpolateGaussian(v);
  int32_t cubic = e.core->interpolateCubic(v);
  // If both methods gave the same value for these inputs, the checks below could not tell which
  // one interpolate() chose.
  ASSERT_NE(gaussian, cubic);
  {
    // The option holds only until the end of this block. The same engine and voice must then
    // return to the Gaussian result, so the choice cannot be cached in either.
    OptionScope cubicOn(options().cubic, true);
    EXPECT_EQ(e.core->interpolate(v), cubic);
  }
  EXPECT_EQ(e.core->interpolate(v), gaussian);
}

// Pitch assembles from both registers (PITCHH's top two bits unused) and
// moves the interpolation position; a decode happens each time it passes
// 0x4000.
TEST(Pitch, PositionAdvancesByThePitchAndDecodesEveryFourSamples) {
  Engine e;
  auto& v = e.voice(0);
  e.voiceWrite(0, VReg::PITCHL, 0x34);
  e.voiceWrite(0, VReg::PITCHH, 0xd2);  // 0x12 used
  e.core->voiceStep2(v);
  e.core->voiceStep3a(v);
  EXPECT_EQ(e.core->pitch, 0x1234u);

  // The new position is the old one's low 14 bits plus the pitch, limited to 0x7fff. The decode
  // depends on the position before the step: 0x3000 + 0x1000 reaches 0x4000 without decoding, and
  // the next step from 0x4000 decodes and gives 0x1000. The pitch 0x7fee in the last row is the
  // largest that modulation can produce.
  struct { uint32_t pitch, position, expectedPosition; bool decodes; } cases[] = {
    {0x1000, 0x0000, 0x1000, false},
    {0x1000, 0x3000, 0x4000, false},
    {0x1000, 0x4000, 0x1000, true},
    {0x1000, 0x7fff, 0x4fff, true},
    {0x0000, 0x2345, 0x2345, false},
    {0x3fff, 0x3fff, 0x7ffe, false},
    {0x7fee, 0x3fff, 0x7fff, false},  // limited
  };
  for(auto& c : cases) {
    v.interpolationPosition = c.position;
    // A decode moves this index on by 4, so it restarts at 0 for each case to show whether one
    // took place.
    v.decodeIndex = 0;
    e.core->pitch = c.pitch;
    e.core->voiceStep4(v);
    EXPECT_EQ(v.interpolationPosition, c.expectedPosition) << "pitch " << c.pitch << " from " << c.position;
    EXPECT_EQ(v.decodeIndex, c.decodes ? 4u : 0u) << "pitch " << c.pitch << " from " << c.position;
  }
}

// The pitch grows by ((output >> 5) * pitch) >> 10. An output of 16384 gives a factor of 512,
// adding half of 0x1000; -32768 gives -1024, which cancels the pitch completely.
TEST(Pitch, ModulationScalesByThePreviousVoicesOutput) {
  Engine e;
  auto& v = e.voice(1);
  v.keyOnCountdown = 0;
  struct { int32_t previousOutput; uint32_t pitch, expected; } cases[] = {
    {0, 0x1000, 0x1000},
    {16384, 0x1000, 0x1800},   // +50%
    {-16384, 0x1000, 0x0800},  // -50%
    {32766, 0x3fff, 0x3fff + ((1023 * 0x3fff) >> 10)},
    {-32768, 0x3fff, 0},
  };
  for(auto& c : cases) {
    e.core->pitchModulationLatch = 0x02;
    // Step 3c reads the previous voice's output from this field and then stores its own there, so
    // the field has to be set again for each case.
    e.core->voiceOutput = c.previousOutput;
    e.core->pitch = c.pitch;
    e.core->voiceStep3c(v);
    EXPECT_EQ(e.core->pitch, c.expected) << c.previousOutput;
  }
  // PMON bit 0 is masked at the latch: voice 0 is never modulated.
  e.write(Reg::PMON, 0xff);
  e.steps(28);  // through step 27
  EXPECT_EQ(e.core->pitchModulationLatch, 0xfeu);
}

TEST(Pitch, StrongModulationNeverPushesThePositionPast0x7fff) {
  Engine e;
  // A single block that ends and loops onto itself, with every nibble at +7. Voice 0 therefore
  // plays steadily positive samples, which push voice 1's pitch above the 0x3fff that its
  // registers can hold.
  e.putBlocks(0x1000, {{0xc3, {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}}});
  e.putDirectory(0, 0x1000, 0x1000);
  e.setupVoice(0, 0, 0x3fff);
  e.setupVoice(1, 0, 0x3fff);
  e.write(Reg::PMON, 0x02);
  e.write(Reg::KON, 0x03);
  for(uint32_t n = 0; n < 200; n++) {
    e.sample();
    ASSERT_LE(e.voice(1).interpolationPosition, 0x7fffu);
  }
}

// Step 3c skips the interpolation while the envelope is 0. Voice 1's output,
// taken at its step 3c (step 1) in every sample, must still be the
// interpolated (or noise) sample times the envelope through key-on, a
// direct gain of 0, the smallest gains, noise and a release down to 0.
TEST(VoiceOutput, IsTheSampleTimesTheEnvelopeAlsoOnTheWayToAndFromZero) {
  Engine e;
  e.putBlocks(0x1000, {{0xc2, {0x7f, 0x19, 0x88, 0xe3, 0x7a, 0x31, 0x9c, 0x5d}},
                       {0xc3, {0x86, 0x3f, 0xb2, 0x77, 0x0e, 0xd5, 0x64, 0xa9}}});
  e.putDirectory(0, 0x1000, 0x1000);
  e.setupVoice(1, 0, 0x0c00);
  // Entries must stay in ascending sample order, because the loop below only looks at the next
  // one; an earlier sample number placed later would block the rest. Several entries may share a
  // sample, as the two at 70 do.
  struct { uint32_t sample; uint8_t address, data; } script[] = {
    {0, Reg::KON, 0x02},
    {20, Reg::KON, 0x00},
    {40, 0x10 | VReg::GAIN, 0x00},   // direct 0: the envelope drops to 0 at once
    {60, 0x10 | VReg::GAIN, 0x01},   // envelope 16
    {70, Reg::NON, 0x02},
    {70, Reg::FLG, 0x3f},            // noise rate 31
    {80, 0x10 | VReg::GAIN, 0x7f},
    {85, 0x10 | VReg::GAIN, 0x01},
    {88, Reg::NON, 0x00},
    {90, Reg::KOFF, 0x02},           // release: 16, 8, 0
    {100, Reg::KOFF, 0x00},
    {110, Reg::KON, 0x02},           // key-on from silence
    {112, Reg::KON, 0x00},
  };
  auto& v = e.voice(1);
  // Puts the engine just before step 1. Each pass below runs that step, checks it, and runs the
  // other 31 to arrive at the same place in the next sample.
  e.steps(1);
  uint32_t sounding = 0, silent = 0, next = 0;
  for(uint32_t n = 0; n < 160; n++) {
    while(next < std::size(script) && script[next].sample == n) {
      e.write(script[next].address, script[next].data);
      next++;
    }
    // The expectation is taken from the state before the step runs, since the step itself may
    // change what it used. Noise is doubled and wrapped to 16 bits, so 0x4000 becomes -32768.
    // During the key-on countdown the envelope counts as 0, whatever the field holds.
    int32_t sample = e.core->noiseLatch & v.mask ? int16_t(uint16_t(e.core->noise << 1)) : e.core->interpolateGaussian(v);
    uint32_t envelope = v.keyOnCountdown ? 0 : v.envelope;
    int32_t expected = ((sample * int32_t(envelope)) >> 11) & ~1;
    e.steps(1);
    ASSERT_EQ(e.core->voiceOutput, expected) << "sample " << n << ", envelope " << envelope;
    (expected ? sounding : silent)++;
    e.steps(31);
  }
  // The comparison above would also pass on a voice that stayed silent throughout. These minimums,
  // out of 160 samples, prove that both the sounding and the silent path were taken.
  EXPECT_GT(sounding, 60u);
  EXPECT_GT(silent, 40u);
}

// Each step shifts right by one and puts bit 0 xor bit 1 into bit 14. So 0x0002 becomes 0x0001
// with bit 14 set, 0x4001. Zero would stay zero forever and must never occur.
TEST(Noise, ShiftRegisterSequenceAndPeriod) {
  Engine e;
  e.write(Reg::FLG, 0x1f);  // noise rate 31: a step every sample
  EXPECT_EQ(e.core->noise, 0x4000u);
  std::vector<uint32_t> sequence;
  for(uint32_t n = 0; n < 17; n++) {
    e.core->noiseStep();
    sequence.push_back(e.core->noise);
  }
  EXPECT_EQ(sequence, (std::vector<uint32_t>{0x2000, 0x1000, 0x0800, 0x0400, 0x0200, 0x0100, 0x0080, 0x0040,
                                             0x0020, 0x0010, 0x0008, 0x0004, 0x0002, 0x4001, 0x6000, 0x3000, 0x1800}));

  // x^15 + x^14 + 1 is maximal: every non-zero 15-bit state once.
  e.core->noise = 0x4000;
  uint32_t period = 0;
  do {
    e.core->noiseStep();
    period++;
    ASSERT_NE(e.core->noise, 0u);
    ASSERT_LT(e.core->noise, 0x8000u);
  } while(e.core->noise != 0x4000 && period < 40000);
  // 32767 is 2^15 - 1, every state but zero. The limit of 40000 in the loop ends the test with a
  // failure if the register falls into a cycle without 0x4000.
  EXPECT_EQ(period, 32767u);
}

TEST(Noise, RateZeroFreezesTheRegister) {
  Engine e;
  e.write(Reg::FLG, 0x00);
  for(uint32_t n = 0; n < 100; n++) e.sample();
  EXPECT_EQ(e.core->noise, 0x4000u);
  e.write(Reg::FLG, 0x1c);  // rate 28: every 4 samples
  // About 25 shifts happen here, far fewer than the full period, so the register cannot have come
  // back to its starting value.
  for(uint32_t n = 0; n < 100; n++) e.sample();
  EXPECT_NE(e.core->noise, 0x4000u);
}

// Envelope 0x400 halves the sample. Noise 0x3fff is doubled to 32766, halved to 16383 and stored
// as 16382 with the lowest bit cleared. The 8000s in the sample buffer would give about 4000, so
// an output taken from them would be noticed.
TEST(Noise, ReplacesTheInterpolatedSampleButKeepsTheEnvelope) {
  Engine e;
  auto& v = e.voice(0);
  v.samples[0] = v.samples[1] = v.samples[2] = v.samples[3] = 8000;
  e.core->noiseLatch = 0x01;
  struct { uint32_t noise; int32_t output; } cases[] = {
    {0x4000, ((-32768) * 0x400) >> 11},   // doubled and wrapped to 16 bits
    {0x3fff, (32766 * 0x400) >> 11},
    {0x0001, (2 * 0x400) >> 11},
  };
  for(auto& c : cases) {
    e.core->noise = c.noise;
    v.envelope = 0x400;
    e.core->voiceStep3c(v);
    EXPECT_EQ(e.core->voiceOutput, c.output & ~1) << c.noise;
  }
}

// A volume of 128 is unity: 20000 * 0x40 >> 7 = 10000, and -128 gives -20000. Main and echo sums
// are limited separately, so 30000 + 10000 stops at 32767 on the main side while the echo side
// holds 10000.
TEST(VoiceMix, VolumeScalesAndSumsClamp) {
  Engine e;
  auto& v = e.voice(2);
  e.voiceWrite(2, VReg::VOLL, 0x40);
  e.voiceWrite(2, VReg::VOLR, 0x80);  // -128
  e.core->echoEnableLatch = 0x04;
  e.core->voiceOutput = 20000;
  e.core->mainOut[0] = 30000;
  e.core->mainOut[1] = 0;
  e.core->voiceMix(v, 0);
  e.core->voiceMix(v, 1);
  EXPECT_EQ(e.core->mainOut[0], 32767);
  EXPECT_EQ(e.core->mainOut[1], -20000);
  EXPECT_EQ(e.core->echoOut[0], 10000);
  EXPECT_EQ(e.core->echoOut[1], -20000);
  // With voice 2's echo bit clear, the second right-channel mix still reaches the main sum, where
  // -40000 is limited to -32768, but leaves the echo sum alone.
  e.core->echoEnableLatch = 0;
  e.core->voiceMix(v, 1);
  EXPECT_EQ(e.core->mainOut[1], -32768);
  EXPECT_EQ(e.core->echoOut[1], -20000);
}

}
}

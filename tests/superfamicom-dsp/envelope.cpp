// Envelopes: the rate counter and its 32 rates, the ADSR phases and the five
// GAIN modes, as single envelope steps and as shapes over many samples.

#include <gtest/gtest.h>

#include "engine.hpp"

namespace dsptest {
namespace {

TEST(EnvelopeRates, EachRateFiresItsShareOfTheCounterCycle) {
  Engine e;
  const uint32_t fires[32] = {
    0, 15, 20, 24, 30, 40, 48, 60, 80, 96, 120, 160, 192, 240, 320, 384,
    480, 640, 768, 960, 1280, 1536, 1920, 2560, 3072, 3840, 5120, 6144, 7680, 10240, 15360, 30720,
  };
  for(uint32_t rate = 0; rate < 32; rate++) {
    uint32_t count = 0;
    for(uint32_t c = 0; c < DSPCore::CounterRange; c++) {
      e.core->counter = c;
      count += e.core->rateFires(rate);
    }
    EXPECT_EQ(count, fires[rate]) << "rate " << rate;
  }
}

TEST(EnvelopeRates, CounterRunsDownAndWrapsTo30719) {
  Engine e;
  e.core->counter = 1;
  e.core->counterStep();
  EXPECT_EQ(e.core->counter, 0u);
  e.core->counterStep();
  EXPECT_EQ(e.core->counter, 30719u);
}

// One envelope step of voice 0.
struct Stepper : Engine {
  Stepper(uint8_t adsr1, uint8_t adsr2, uint8_t gain, Mode mode, uint32_t envelope, int32_t raw = 0) {
    voiceWrite(0, VReg::ADSR2, adsr2);
    voiceWrite(0, VReg::GAIN, gain);
    core->adsr1Latch = adsr1;
    voice(0).envelopeMode = mode;
    voice(0).envelope = envelope;
    voice(0).rawEnvelope = raw;
    core->counter = 0;
  }
  auto step() -> uint32_t {
    core->envelopeStep(voice(0));
    return voice(0).envelope;
  }
};

struct StepCase {
  const char* name;
  uint8_t adsr1, adsr2, gain;
  Mode mode;
  uint32_t envelope;
  int32_t raw;
  uint32_t expectedEnvelope;
  int32_t expectedRaw;
  Mode expectedMode;
};

// Counter 0 makes the rates with offset 0 fire (1, 4, 7, ... 28, 30, 31) and
// no other. Leaving the range on either side turns an attack into a decay.
const StepCase stepCases[] = {
  {"attack +0x20",                     0x89, 0x00, 0x00, Mode::Attack,  0x100, 0,     0x120, 0x120, Mode::Attack},
  {"attack rate 15 adds 0x400",        0x8f, 0x00, 0x00, Mode::Attack,  0x000, 0,     0x400, 0x400, Mode::Attack},
  {"attack past 0x7ff turns to decay", 0x8f, 0x00, 0x00, Mode::Attack,  0x400, 0,     0x7ff, 0x800, Mode::Decay},
  {"decay is exponential",             0xf0, 0x00, 0x00, Mode::Decay,   0x7ff, 0,     0x7f7, 0x7f7, Mode::Decay},
  {"decay above the sustain level",    0xf0, 0xe0, 0x00, Mode::Decay,   0x705, 0,     0x6fd, 0x6fd, Mode::Decay},
  {"decay at the sustain level",       0xf0, 0xc0, 0x00, Mode::Decay,   0x6fe, 0,     0x6f7, 0x6f7, Mode::Sustain},
  {"sustain rate 0 holds the level",   0x80, 0x00, 0x00, Mode::Sustain, 0x300, 0,     0x300, 0x2fd, Mode::Sustain},
  {"sustain rate 31",                  0x80, 0x1f, 0x00, Mode::Sustain, 0x300, 0,     0x2fd, 0x2fd, Mode::Sustain},
  {"gain direct, at once",             0x00, 0x00, 0x7f, Mode::Attack,  0x000, 0,     0x7f0, 0x7f0, Mode::Attack},
  {"gain direct while decaying",       0x00, 0x00, 0x20, Mode::Decay,   0x500, 0,     0x200, 0x200, Mode::Decay},
  {"gain linear decrease",             0x00, 0x00, 0x9f, Mode::Attack,  0x300, 0,     0x2e0, 0x2e0, Mode::Attack},
  {"gain linear decrease below 0",     0x00, 0x00, 0x9f, Mode::Attack,  0x010, 0,     0x000, -0x10, Mode::Decay},
  {"gain exponential decrease",        0x00, 0x00, 0xbf, Mode::Attack,  0x400, 0,     0x3fc, 0x3fc, Mode::Attack},
  {"gain exponential at 0",            0x00, 0x00, 0xbf, Mode::Attack,  0x000, 0,     0x000, 0x000, Mode::Attack},
  {"gain linear increase",             0x00, 0x00, 0xdf, Mode::Attack,  0x300, 0,     0x320, 0x320, Mode::Attack},
  {"gain linear increase clamps",      0x00, 0x00, 0xdf, Mode::Attack,  0x7f0, 0,     0x7ff, 0x810, Mode::Decay},
  {"gain bent increase below 0x600",   0x00, 0x00, 0xff, Mode::Attack,  0x5f0, 0x5f0, 0x610, 0x610, Mode::Attack},
  {"gain bent increase from 0x600",    0x00, 0x00, 0xff, Mode::Attack,  0x610, 0x610, 0x618, 0x618, Mode::Attack},
  {"gain bent reads the raw value",    0x00, 0x00, 0xff, Mode::Attack,  0x500, -1,    0x508, 0x508, Mode::Attack},
  {"rate 0 never fires",               0x00, 0x00, 0xc0, Mode::Attack,  0x300, 0,     0x300, 0x320, Mode::Attack},
  {"release falls by 8",               0x8f, 0x00, 0x7f, Mode::Release, 0x300, 77,    0x2f8, 77,    Mode::Release},
  {"release stops at 0",               0x8f, 0x00, 0x7f, Mode::Release, 0x005, 77,    0x000, 77,    Mode::Release},
};

// Cases print as their names in test listings.
auto PrintTo(const StepCase& c, std::ostream* os) -> void { *os << c.name; }

class EnvelopeStep : public testing::TestWithParam<StepCase> {};

TEST_P(EnvelopeStep, OneStep) {
  auto& c = GetParam();
  Stepper s(c.adsr1, c.adsr2, c.gain, c.mode, c.envelope, c.raw);
  EXPECT_EQ(s.step(), c.expectedEnvelope);
  EXPECT_EQ(s.voice(0).rawEnvelope, c.expectedRaw);
  EXPECT_EQ(s.voice(0).envelopeMode, c.expectedMode);
}

INSTANTIATE_TEST_SUITE_P(Modes, EnvelopeStep, testing::ValuesIn(stepCases), [](auto& info) {
  std::string name;
  for(const char* p = info.param.name; *p; p++) name += isalnum((unsigned char)*p) ? *p : '_';
  return name;
});

TEST(EnvelopeStepRates, ARateThatDoesNotFireKeepsTheEnvelopeButUpdatesTheRawValue) {
  Stepper s(0x80 | 0x05, 0x00, 0x00, Mode::Attack, 0x100);  // attack rate 11: period 192, offset 1040
  s.core->counter = 1;  // (1 + 1040) % 192 != 0
  EXPECT_EQ(s.step(), 0x100u);
  EXPECT_EQ(s.voice(0).rawEnvelope, 0x120);
  s.core->counter = 112;  // (112 + 1040) % 192 == 0
  EXPECT_EQ(s.step(), 0x120u);
}

// Whole shapes through the sample cycle: attack, decay to the sustain level,
// sustain, then release after key-off.
TEST(EnvelopeShape, ADSRRunsThroughItsPhases) {
  Engine e;
  e.putBlocks(0x1000, {{0xc3, {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}}});
  e.putDirectory(0, 0x1000, 0x1000);
  // Attack rate 15 (rate 31), decay rate 7 (rate 30: every other sample),
  // sustain level 3, sustain rate 31.
  e.setupVoice(0, 0, 0x1000, 0xff, 0x7f);
  e.write(Reg::KON, 0x01);

  std::vector<std::pair<Mode, uint32_t>> trace;
  for(uint32_t n = 0; n < 1000; n++) {
    e.sample();
    trace.push_back({e.voice(0).envelopeMode, e.voice(0).envelope});
    if(n == 700) e.write(Reg::KOFF, 0x01);
  }

  // The voice starts in Release; find each phase after the one before.
  auto first = [&](Mode mode, uint32_t from) -> uint32_t {
    for(uint32_t n = from; n < trace.size(); n++) if(trace[n].first == mode) return n;
    return uint32_t(trace.size());
  };
  uint32_t attack = first(Mode::Attack, 0);
  uint32_t decay = first(Mode::Decay, attack);
  uint32_t sustain = first(Mode::Sustain, decay);
  uint32_t release = first(Mode::Release, sustain);
  EXPECT_EQ(attack, 1u) << "KON written before sample 0 is latched in sample 1";
  ASSERT_LT(decay, sustain);
  ASSERT_LT(sustain, release);
  ASSERT_LT(release, trace.size());
  EXPECT_EQ(release, 701u) << "KOFF written after sample 700 is latched in sample 701";

  // Attack: two steps of 0x400 after the five samples of key-on delay.
  EXPECT_EQ(trace[decay - 1].second, 0x400u);
  EXPECT_EQ(trace[decay].second, 0x7ffu);
  // Sustain starts once the envelope's top bits equal the level.
  // The level is compared at every step, also where the rate does not fire.
  EXPECT_EQ(trace[sustain - 1].second >> 8, 4u);
  EXPECT_EQ(trace[sustain + 1].second >> 8, 3u);
  // Release: 8 per sample down to 0.
  EXPECT_EQ(trace[release - 1].second - trace[release].second, 8u);
  EXPECT_EQ(trace.back().second, 0u);
}

TEST(EnvelopeShape, SoftResetForcesReleaseAndZero) {
  Engine e;
  e.putBlocks(0x1000, {{0xc3, {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}}});
  e.putDirectory(0, 0x1000, 0x1000);
  e.setupVoice(0, 0, 0x1000);
  e.write(Reg::KON, 0x01);
  e.samples(20);
  ASSERT_EQ(e.voice(0).envelope, 0x7f0u);
  e.write(Reg::FLG, 0xa0);
  e.sample();
  EXPECT_EQ(e.voice(0).envelopeMode, Mode::Release);
  EXPECT_EQ(e.voice(0).envelope, 0u);
}

}
}

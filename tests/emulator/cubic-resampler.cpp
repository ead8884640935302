/*
 * Drives CubicResampler with known signals and checks its output values, output counts and
 * internal phase. Each write shifts one sample into a four-entry history and queues the outputs
 * that fall due, spaced by ratio (input rate over output rate); read takes them from the queue,
 * oldest first. The tests therefore reset first, then write, then drain. They also cover a full
 * queue, unusable rates, a change of the input rate and saved state, including state with damaged
 * queue indexes.
 */
#include <gtest/gtest.h>

#include <molv/dsp/cubic-resampler.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using molv::DSP::CubicResampler;

// Reads until the queue is empty, so the result holds the outputs due since the last drain and the
// resampler is left with nothing pending.
auto drain(CubicResampler& resampler) -> std::vector<double> {
  std::vector<double> out;
  while(resampler.pending()) out.push_back(resampler.read());
  return out;
}

// Capacity is the output rate times 0.02, rounded down: 16021 Hz gives 320.42, so 320, and 49.9 Hz
// gives 0.998, so 0. An output rate of 0 falls back to the input rate, hence ratio 1 and 882
// entries. The huge rate stops at MaximumCapacity.
TEST(CubicResampler, ResetSetsRatioAndTwentyMillisecondsOfRoom) {
  struct Case { double input, output, ratio; uint32_t capacity; };
  for(auto c : {Case{32040, 48000, 0.6675, 960}, Case{32040, 44100, 32040.0 / 44100, 882},
                Case{44100, 0, 1.0, 882}, Case{32040, 16021, 32040.0 / 16021, 320},
                Case{32040, 50, 640.8, 1}, Case{32040, 49.9, 32040 / 49.9, 0},
                Case{32040, 1e12, 32040 / 1e12, CubicResampler::MaximumCapacity}}) {
    CubicResampler resampler;
    resampler.reset(c.input, c.output);
    EXPECT_DOUBLE_EQ(resampler.ratio, c.ratio) << c.output;
    EXPECT_EQ(resampler.samples.capacity, c.capacity) << c.output;
    EXPECT_EQ(resampler.samples.storage.size(), c.capacity) << c.output;
    EXPECT_EQ(resampler.fraction, 0.0);
    EXPECT_FALSE(resampler.pending());
  }
}

TEST(CubicResampler, EqualRatesDelayByOneSample) {
  CubicResampler resampler;
  resampler.reset(48000, 48000);
  resampler.write(0.5);
  // The phase starts at 0 and outputs are due while it is at most 1, so with ratio 1 the first
  // write gives mu 0 and mu 1. It leaves the phase at 1, which is why later writes give one output
  // each.
  EXPECT_EQ(drain(resampler), (std::vector<double>{0.0, 0.0}));
  // From then on each sample gives one output: the sample written before it.
  for(double sample : {-0.25, 0.75, 0.0, 0.125}) {
    // Taken before the write, which moves this entry to history[2], the value the curve reaches at
    // mu 1.
    double before = resampler.history[3];
    resampler.write(sample);
    EXPECT_EQ(drain(resampler), (std::vector<double>{before})) << sample;
  }
}

TEST(CubicResampler, InterpolatesThroughTheHistory) {
  CubicResampler resampler;
  resampler.reset(1000.0, 4000.0);  // four outputs per input
  for(double sample : {1.0, 2.0, 4.0, 8.0}) resampler.write(sample);
  auto out = drain(resampler);
  ASSERT_GE(out.size(), 4u);
  // The last four are the cubic between history[1] = 2 and history[2] = 4,
  // at mu .25, .5, .75 and 1: the first write also gave mu 0 and 1.
  EXPECT_EQ(out.size(), 5u + 3 * 4);
  std::vector<double> last(out.end() - 4, out.end());
  // With history 1, 2, 4, 8 this gives A = 5, B = -6, C = 3 and D = 2. At mu 1 they sum to 4,
  // which is history[2].
  double A = 8 - 4 - 1 + 2, B = 1 - 2 - A, C = 4 - 1, D = 2;
  for(uint32_t i = 0; i < 4; i++) {
    double mu = (i + 1) * 0.25;
    EXPECT_DOUBLE_EQ(last[i], A * mu * mu * mu + B * mu * mu + C * mu + D) << i;
  }
  EXPECT_EQ(last[3], 4.0);
  EXPECT_EQ(out[out.size() - 5], 2.0);  // mu 1 of the write before: its history[2]

  // A constant stays constant.
  resampler.reset(32040, 48000);
  // More writes than the history has entries, so no zero from the reset is left. Four equal
  // entries make A, B and C zero and leave D, the constant itself.
  for(int n = 0; n < 8; n++) resampler.write(0.3);
  drain(resampler);
  resampler.write(0.3);
  for(double sample : drain(resampler)) EXPECT_DOUBLE_EQ(sample, 0.3);
}

TEST(CubicResampler, OneSecondOfInputGivesOneSecondOfOutput) {
  CubicResampler resampler;
  resampler.reset(32040, 48000);
  uint64_t outputs = 0;
  for(int n = 0; n < 32040; n++) {
    resampler.write(0.0);
    // Drained after each write because the queue holds just 960 outputs, far fewer than the 48000
    // counted here.
    outputs += drain(resampler).size();
  }
  EXPECT_NEAR((double)outputs, 48000.0, 2.0);
  EXPECT_GE(resampler.fraction, 0.0);
  // Between writes the phase is what the last step of one ratio left over after subtracting 1, so
  // it can't exceed the ratio.
  EXPECT_LE(resampler.fraction, resampler.ratio);
}

TEST(CubicResampler, FullQueueKeepsItsUnreadSamplesAndThePhase) {
  // Both get the same input, but stalled is not read during the first loop. 2000 writes make about
  // 2996 outputs, well over its 960 entries, so drained supplies the reference.
  CubicResampler stalled, drained;
  stalled.reset(32040, 48000);
  drained.reset(32040, 48000);
  std::vector<double> expected;
  for(int n = 0; n < 2000; n++) {
    double sample = std::sin(n * 0.01);
    stalled.write(sample);
    drained.write(sample);
    for(double out : drain(drained)) expected.push_back(out);
  }
  EXPECT_EQ(stalled.samples.size, 960u);
  // The oldest output comes out first: nothing unread was overwritten.
  auto kept = drain(stalled);
  ASSERT_EQ(kept.size(), 960u);
  for(uint32_t i = 0; i < kept.size(); i++) ASSERT_EQ(kept[i], expected[i]) << i;
  EXPECT_EQ(stalled.read(), 0.0);  // empty: nothing more, nothing moved
  EXPECT_EQ(stalled.samples.size, 0u);

  // The skipped outputs left the phase where it would have been.
  EXPECT_NEAR(stalled.fraction, drained.fraction, 1e-9);
  for(int n = 0; n < 100; n++) {
    stalled.write(0.1 * n);
    drained.write(0.1 * n);
    auto a = drain(stalled), b = drain(drained);
    // Equal counts after each write show that both resamplers still cross the output points at the
    // same inputs.
    ASSERT_EQ(a.size(), b.size()) << n;
    for(uint32_t i = 0; i < a.size(); i++) EXPECT_NEAR(a[i], b[i], 1e-12);
  }
}

// A ratio that is zero, negative or not a number could keep the phase from ever passing 1, and one
// near 2e-305 is lost when added to it. Finishing the writes is thus part of the check. The last
// case has a capacity of 0.
TEST(CubicResampler, UnusableRatesNeverHang) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { double input, output; };
  for(auto c : {Case{0, 48000}, Case{-32040, 48000}, Case{0, 0}, Case{nan, 48000}, Case{32040, nan},
                Case{1e-300, 48000}, Case{32040, 10}}) {
    CubicResampler resampler;
    resampler.reset(c.input, c.output);
    for(int n = 0; n < 100; n++) resampler.write(0.5);
    EXPECT_LE(resampler.samples.size, resampler.samples.capacity) << c.input << " " << c.output;
    drain(resampler);
  }
}

TEST(CubicResampler, InputRateChangeKeepsQueueAndHistory) {
  CubicResampler resampler;
  resampler.reset(32000, 48000);
  for(int n = 0; n < 10; n++) resampler.write(n);
  auto queued = resampler.samples.size;
  resampler.setInputFrequency(24000);
  EXPECT_EQ(resampler.inputFrequency, 24000.0);
  // The output rate stays at 48000, so the new ratio is 24000 / 48000.
  EXPECT_DOUBLE_EQ(resampler.ratio, 0.5);
  EXPECT_EQ(resampler.samples.size, queued);
  EXPECT_EQ(resampler.history[3], 9.0);
  drain(resampler);
  uint32_t outputs = 0;
  for(int n = 0; n < 100; n++) {
    resampler.write(n);
    outputs += (uint32_t)drain(resampler).size();
  }
  EXPECT_NEAR(outputs, 200, 1);  // two outputs per input now
}

TEST(CubicResampler, StateRoundTripAndBadQueueIndexes) {
  CubicResampler source;
  source.reset(32040, 1000);  // 20 outputs of room
  for(int n = 0; n < 700; n++) source.write(std::cos(n * 0.1));
  molv::serializer size;
  source.serialize(size);
  // Eight 8-byte values, twenty queue entries of 8 bytes and four 4-byte queue fields: 64 + 160 +
  // 16 = 240 bytes.
  EXPECT_EQ(size.size(), 8u * 8 + 20 * 8 + 4 * 4);

  molv::serializer save(size.size());
  source.serialize(save);
  save.setMode(molv::serializer::Load);
  CubicResampler target;
  // The same output rate gives the same 20 entries, so the saved layout fits. The input rate
  // differs on purpose, so that a matching ratio must come from the loaded state.
  target.reset(1, 1000);
  target.serialize(save);
  EXPECT_EQ(target.ratio, source.ratio);
  EXPECT_EQ(target.fraction, source.fraction);
  EXPECT_EQ(drain(target), drain(source));

  // Indexes that do not describe the queue empty it instead of reaching
  // outside it.
  struct Corrupt { uint32_t capacity, size, read, write; };
  // One rule is broken per case: a capacity other than 20, a size above the capacity, a read index
  // outside, a write index outside, and a write index that is not read plus size (1 + 3 is 4, not
  // 5). In the second and third cases the write index does agree, modulo 20, so the range checks
  // are tested on their own.
  for(auto c : {Corrupt{40, 3, 0, 3}, Corrupt{20, 21, 0, 1}, Corrupt{20, 3, 25, 8}, Corrupt{20, 3, 1, 99},
                Corrupt{20, 3, 1, 5}}) {
    molv::serializer bytes(size.size());
    source.serialize(bytes);
    auto* data = const_cast<uint8_t*>(bytes.data());
    uint32_t fields[] = {c.capacity, c.size, c.read, c.write};
    // The four queue fields are the last 16 bytes of the state, in the order of Corrupt.
    std::memcpy(data + size.size() - 16, fields, 16);  // little-endian hosts
    bytes.setMode(molv::serializer::Load);
    CubicResampler victim;
    victim.reset(32040, 1000);
    victim.serialize(bytes);
    EXPECT_EQ(victim.samples.capacity, 20u);
    EXPECT_EQ(victim.samples.size, 0u) << c.capacity << " " << c.size;
    EXPECT_FALSE(victim.pending());
  }
}

}

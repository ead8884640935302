// Dynamic rate control of the audio front object: the fill level moves the
// resamplers' input rate by up to 0.5%, the resampler list follows the
// channel count the driver took, and frames pass untouched with it off.

#include <gtest/gtest.h>

#include <cmath>

#include "fake-audio.hpp"

using kestrin::test::FakeAudio;
using kestrin::test::FakeAudioDriver;

namespace {

// Frames out for `count` frames in of a 1 kHz sine at the given level.
auto framesOut(double level, uint32_t count) -> uint64_t {
  FakeAudio audio;
  auto& fake = audio.dynamicFake();
  fake.scriptedLevel = level;
  for(uint32_t n = 0; n < count; n++) {
    double value = std::sin(n * 2.0 * 3.14159265358979323846 * 1000.0 / 48000.0);
    double frame[2] = {value, -value};
    audio.output(frame, 2);
  }
  return fake.frames.size();
}

}

TEST(RateControl, HalfFullPassesEveryFrameDelayedByOne) {
  FakeAudio audio;
  auto& fake = audio.dynamicFake();
  double frame[2] = {0.25, -0.5};
  audio.output(frame, 2);
  // The first frame after a reset interpolates the empty history twice.
  ASSERT_EQ(fake.frames.size(), 2u);
  EXPECT_EQ(fake.frames[0], (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(fake.frames[1], (std::vector<double>{0.0, 0.0}));
  for(int n = 1; n <= 50; n++) {
    double next[2] = {n / 100.0, -n / 100.0};
    audio.output(next, 2);
    ASSERT_EQ(fake.frames.size(), 2u + n);
    double previous0 = n == 1 ? 0.25 : (n - 1) / 100.0;
    double previous1 = n == 1 ? -0.5 : -(n - 1) / 100.0;
    EXPECT_NEAR(fake.frames.back()[0], previous0, 1e-12) << n;
    EXPECT_NEAR(fake.frames.back()[1], previous1, 1e-12) << n;
  }
}

TEST(RateControl, EmptyBufferGetsMoreFramesFullBufferFewer) {
  const uint32_t count = 48000;
  struct Case { double level; double ratio; };
  // Out of range levels count as the nearest end; a level that is no number as half full.
  for(auto [level, ratio] : {Case{0.0, 1.0 / 0.995}, Case{1.0, 1.0 / 1.005}, Case{0.5, 1.0},
                             Case{-3.0, 1.0 / 0.995}, Case{7.0, 1.0 / 1.005}, Case{NAN, 1.0}}) {
    double out = (double)framesOut(level, count);
    EXPECT_NEAR(out / count, ratio, 2.0 / count) << "level " << level;
  }
}

// Steering with rate control off: the level moves the rate as rate control
// does, for a driver that reports a level, whether or not it supports rate
// control; switching it either way starts the resamplers afresh, and off
// again the frames pass untouched.
TEST(RateControl, SteeringMovesTheRateOnlyForADriverWithALevel) {
  const uint32_t count = 48000;
  struct Case { bool reportsLevel; bool rateControl; double level; double ratio; };
  for(auto [reportsLevel, rateControl, level, ratio] :
      {Case{true, true, 0.0, 1.0 / 0.995}, Case{true, true, 1.0, 1.0 / 1.005}, Case{true, true, 0.34, 1.0 / 0.9984},
       Case{true, false, 0.0, 1.0 / 0.995}, Case{false, false, 0.0, 1.0}}) {
    FakeAudio audio;
    audio.create("Fake");
    audio.setChannels(2);
    auto& fake = *audio.fake;
    fake.reportsLevel = reportsLevel;
    fake.rateControl = rateControl;
    EXPECT_EQ(audio.setDynamic(true), rateControl);
    audio.setDynamic(false);
    fake.scriptedLevel = level;
    audio.setSteering(true);
    double frame[2] = {0.25, -0.25};
    for(uint32_t n = 0; n < count; n++) audio.output(frame, 2);
    EXPECT_NEAR((double)fake.frames.size() / count, ratio, 2.0 / count) << "level " << level;
    if(!reportsLevel) {
      EXPECT_EQ(fake.lastFrame, frame) << "passed untouched";
    }
  }

  // A new driver is steered too once it reports a level; off again, untouched.
  FakeAudio audio;
  audio.setSteering(true);
  audio.create("Fake");
  audio.setChannels(2);
  double frame[2] = {0.5, 0.5};
  audio.output(frame, 2);
  EXPECT_EQ(audio.fake->frames.size(), 2u) << "the first frame after a reset comes out twice";
  EXPECT_EQ(audio.resamplers()[0].history[3], 0.5);
  audio.setSteering(false);
  EXPECT_EQ(audio.resamplers()[0].history[3], 0.0);
  audio.output(frame, 2);
  EXPECT_EQ(audio.fake->lastFrame, frame);
}

TEST(RateControl, OffHandsTheCallersFrameOverUntouched) {
  FakeAudio audio;
  audio.create("Fake");
  audio.setChannels(2);
  auto& fake = *audio.fake;
  auto before = audio.resamplers()[0].history[3];
  double frame[2] = {1.5, -0.75};
  audio.output(frame, 2);
  ASSERT_EQ(fake.frames.size(), 1u);
  EXPECT_EQ(fake.lastFrame, frame);
  EXPECT_EQ(audio.resamplers()[0].history[3], before);
  EXPECT_FALSE(audio.resamplers()[0].pending());
}

TEST(RateControl, QueueHolds20MillisecondsOfTheDriversRate) {
  FakeAudio audio;
  auto& fake = audio.dynamicFake();
  ASSERT_EQ(audio.resamplers().size(), 2u);
  EXPECT_EQ(audio.resamplers()[0].samples.capacity, 960u);
  EXPECT_TRUE(audio.setFrequency(44100));
  EXPECT_EQ(audio.resamplers()[1].samples.capacity, 882u);
  EXPECT_EQ(audio.resamplers()[1].outputFrequency, 44100.0);

  // A refused blocking change keeps the resampler state; a taken one resets it.
  double frame[2] = {0.5, 0.5};
  audio.output(frame, 2);
  fake.answer = false;
  EXPECT_FALSE(audio.setBlocking(true));
  EXPECT_EQ(audio.resamplers()[0].history[3], 0.5);
  fake.answer = true;
  EXPECT_TRUE(audio.setBlocking(false));
  EXPECT_EQ(audio.resamplers()[0].history[3], 0.0);
  audio.output(frame, 2);
  audio.clear();
  EXPECT_EQ(audio.resamplers()[0].history[3], 0.0);
  EXPECT_EQ(fake.calls.back(), std::string("clear"));
}

TEST(RateControl, ResamplerListFollowsOnlyAcceptedChannelCounts) {
  FakeAudio audio;
  auto& fake = audio.dynamicFake();
  double frame[2] = {0.5, 0.5};
  audio.output(frame, 2);

  // The same count again leaves the state as it is.
  EXPECT_TRUE(audio.setChannels(2));
  EXPECT_EQ(audio.resamplers()[0].history[3], 0.5);

  // A count the driver does not list, or refuses, changes nothing.
  EXPECT_FALSE(audio.setChannels(6));
  EXPECT_EQ(audio.resamplers().size(), 2u);
  fake.answer = false;
  EXPECT_FALSE(audio.setChannels(4));
  EXPECT_EQ(audio.resamplers().size(), 2u);
  EXPECT_EQ(audio.channels(), 4u) << "the refused count stays stored in the driver";

  // Four driver channels, two resamplers, a stereo frame: two live, two silent.
  fake.frames.clear();
  double next[2] = {0.25, -0.25};
  audio.output(next, 2);
  audio.output(next, 2);
  ASSERT_FALSE(fake.frames.empty());
  EXPECT_EQ(fake.frames.back(), (std::vector<double>{0.25, -0.25, 0.0, 0.0}));

  fake.answer = true;
  EXPECT_TRUE(audio.setChannels(1));
  EXPECT_EQ(audio.resamplers().size(), 1u);
  EXPECT_EQ(audio.resamplers()[0].history[3], 0.0);
}

TEST(RateControl, ShorterCallerFrameLeavesTheOtherChannelsSilent) {
  FakeAudio audio;
  auto& fake = audio.dynamicFake();
  double mono[1] = {0.75};
  for(int n = 0; n < 3; n++) audio.output(mono, 1);
  ASSERT_FALSE(fake.frames.empty());
  EXPECT_EQ(fake.frames.back(), (std::vector<double>{0.75, 0.0}));
  // Nothing to resample from: nothing reaches the driver.
  fake.frames.clear();
  audio.output(mono, 0);
  EXPECT_TRUE(fake.frames.empty());
}

TEST(RateControl, NoResamplersBeforeAnyChannelCount) {
  FakeAudio audio;
  audio.create("Fake");
  EXPECT_TRUE(audio.resamplers().empty());
  EXPECT_TRUE(audio.setDynamic(true));
  double frame[2] = {0.5, 0.5};
  audio.output(frame, 2);
  EXPECT_TRUE(audio.fake->frames.empty());
}

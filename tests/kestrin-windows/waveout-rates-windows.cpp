// waveOut plays at the rate it is given: the tones reach the 48 kHz default
// sink at their own pitch from every listed rate, which they would not if
// the device were opened at another rate than the samples are made for.

#include <gtest/gtest.h>

#include <kestrin/audio/waveout.hpp>

#include "capture.hpp"
#include "probe.hpp"

using namespace kestrin;

TEST(PlaybackRates, WaveOutOpensAtEachListedRate) {
  kestrin::test::ProbeAudio audio;
  ASSERT_TRUE(audio.create("waveOut"));
  auto rates = audio.hasFrequencies();
  EXPECT_EQ(std::vector<uint32_t>(rates.begin(), rates.end()), (std::vector<uint32_t>{44100, 48000, 96000}));
  EXPECT_FALSE(audio.setFrequency(22050)) << "not listed";
  EXPECT_EQ(audio.frequency(), 44100u);
  for(uint32_t rate : {48000u, 96000u, 44100u}) {
    SCOPED_TRACE(rate);
    ASSERT_TRUE(audio.setFrequency(rate));
    ASSERT_TRUE(audio.ready());
    EXPECT_EQ(audio.frequency(), rate);
    ASSERT_TRUE(audio.setBlocking(true));
    kestrin::test::Capture capture("nullsink", 2, 48000);
    kestrin::test::expectTones(audio, capture, "waveOut");
  }
}

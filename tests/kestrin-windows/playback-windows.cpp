// Real playback through every driver into the sound server's null sinks,
// recorded at each sink's monitor by the test script: a two-tone signal must
// arrive at its level and frequency, on the right channels, at the sink's rate.
// Sinks: "nullsink" (stereo, 48 kHz, the default, "Stereo48"), "sixsink"
// (5.1, 48 kHz, "Surround48"), "cdsink" (stereo, 44.1 kHz, "Stereo44").

#include <gtest/gtest.h>

#include <kestrin/audio/directsound.hpp>
#include <kestrin/audio/wasapi.hpp>
#include <kestrin/audio/waveout.hpp>
#include <kestrin/audio/xaudio2.hpp>

#include "capture.hpp"
#include "probe.hpp"

using namespace kestrin;
using kestrin::test::Capture;
using kestrin::test::ProbeAudio;
using kestrin::test::expectTones;

namespace {

auto named(const molv::vector<molv::string>& names, const char* text) -> molv::string {
  for(auto& name : names) {
    if(name.find(text)) return name;
  }
  return {};
}


}

TEST(Playback, WASAPISharedModeOnTheDefaultEndpoint) {
  ASSERT_TRUE(kestrin::test::comReady);
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("WASAPI"));
  auto& driver = audio.as<AudioWASAPI>();
  ASSERT_TRUE(audio.ready());
  // Wine lists the server's default sink as an endpoint of its own, first.
  ASSERT_GE(driver.devices.size(), 4u);
  EXPECT_EQ(audio.device(), driver.devices[0].name) << "the default endpoint comes first";
  EXPECT_TRUE(named(audio.hasDevices(), "Stereo48").size());
  EXPECT_EQ(audio.channels(), 2u);
  EXPECT_EQ(audio.frequency(), 48000u);
  EXPECT_GT(driver.bufferSize, 0u);
  EXPECT_EQ(driver.bufferDuration, std::max<int64_t>(400000, driver.devicePeriod));
  EXPECT_FALSE(audio.setFrequency(44100)) << "only the device's own rate is listed";

  ASSERT_TRUE(audio.setLatency(0));
  EXPECT_EQ(driver.bufferDuration, driver.devicePeriod);
  ASSERT_TRUE(audio.setLatency(40));

  ASSERT_TRUE(audio.setBlocking(true));
  Capture capture("nullsink", 2, 48000);
  expectTones(audio, capture, "WASAPI shared");
}

TEST(Playback, WASAPIExclusiveModeIsRefusedAndSharedModeComesBack) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("WASAPI"));
  EXPECT_FALSE(audio.setExclusive(true));
  EXPECT_FALSE(audio.ready());
  double frame[2] = {0.5, 0.5};
  for(int n = 0; n < 10000; n++) audio.output(frame, 2);
  EXPECT_TRUE(audio.setExclusive(false));
  EXPECT_TRUE(audio.ready());
}

TEST(Playback, WASAPIOnSixChannelsFillsOnlyTheFrontPair) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("WASAPI"));
  auto device = named(audio.hasDevices(), "Surround48");
  ASSERT_TRUE(device.size());
  ASSERT_TRUE(audio.setDevice(device));
  ASSERT_TRUE(audio.ready());
  EXPECT_EQ(audio.channels(), 6u);
  ASSERT_TRUE(audio.setBlocking(true));
  Capture capture("sixsink", 6, 48000);
  expectTones(audio, capture, "WASAPI 6 channels");
}

TEST(Playback, WASAPIAt44100) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("WASAPI"));
  auto device = named(audio.hasDevices(), "Stereo44");
  ASSERT_TRUE(device.size());
  ASSERT_TRUE(audio.setDevice(device));
  ASSERT_TRUE(audio.ready());
  ASSERT_TRUE(audio.setBlocking(true));
  Capture capture("cdsink", 2, 44100);
  expectTones(audio, capture, "WASAPI 44.1 kHz");
}

TEST(Playback, XAudio21) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("XAudio 2.1"));
  auto& driver = audio.as<AudioXAudio2>();
  ASSERT_TRUE(audio.ready());
  EXPECT_EQ(driver.frameCount, 60u) << "48000 Hz, 40 ms over 32 buffers";
  // Wine's engine offers the default device only.
  ASSERT_EQ(audio.hasDevices().size(), 1u);
  ASSERT_TRUE(audio.setBlocking(true));
  Capture capture("nullsink", 2, 48000);
  expectTones(audio, capture, "XAudio 2.1");
  double level = audio.level();
  EXPECT_GE(level, 0.0);
  EXPECT_LE(level, 1.0);
}

TEST(Playback, XAudio21At44100WithRateControl) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("XAudio 2.1"));
  auto& driver = audio.as<AudioXAudio2>();
  ASSERT_TRUE(audio.setFrequency(44100));
  ASSERT_TRUE(audio.setLatency(20));
  EXPECT_EQ(driver.frameCount, 28u) << "44100 Hz, 20 ms: 27.56 rounds up";
  ASSERT_TRUE(audio.setBlocking(true));
  ASSERT_TRUE(audio.setDynamic(true));
  ASSERT_EQ(audio.resamplers().size(), 2u);
  EXPECT_EQ(audio.resamplers()[0].samples.capacity, 882u);
  // Played at 44.1 kHz into the default sink, which runs at 48 kHz.
  Capture capture("nullsink", 2, 48000);
  expectTones(audio, capture, "XAudio 2.1 44.1 kHz, rate control");
}

TEST(Playback, DirectSound) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("DirectSound 7.0"));
  auto& driver = audio.as<AudioDirectSound>();
  ASSERT_TRUE(audio.ready());
  EXPECT_EQ(driver.period, 240u);
  DSBCAPS caps{};
  caps.dwSize = sizeof(caps);
  ASSERT_TRUE(SUCCEEDED(driver.secondary->GetCaps(&caps)));
  EXPECT_EQ(caps.dwBufferBytes, 7680u);
  ASSERT_TRUE(audio.setBlocking(true));
  Capture capture("nullsink", 2, 48000);
  expectTones(audio, capture, "DirectSound");
}

TEST(Playback, WaveOutOnANamedDeviceWithRateControl) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("waveOut"));
  auto& driver = audio.as<AudioWaveOut>();
  ASSERT_TRUE(audio.ready());
  EXPECT_EQ(driver.frameCount, 512u);
  ASSERT_EQ(driver.headers.size(), 32u);
  EXPECT_EQ(driver.headers[0].dwBufferLength, 2048u);
  EXPECT_EQ(audio.frequency(), 44100u);

  auto names = audio.hasDevices();
  EXPECT_EQ(names[0], "Default");
  auto device = named(names, "Stereo44");
  ASSERT_TRUE(device.size());
  ASSERT_TRUE(audio.setDevice(device));
  // The device is opened at the next initialisation.
  ASSERT_TRUE(audio.setDynamic(true));
  ASSERT_TRUE(audio.ready());
  ASSERT_TRUE(audio.setBlocking(true));
  Capture capture("cdsink", 2, 44100);
  expectTones(audio, capture, "waveOut, rate control");
  EXPECT_LE(audio.level(), 1.0);
}

TEST(Playback, WaveOutDefaultDeviceSmallBlocks) {
  ProbeAudio audio;
  ASSERT_TRUE(audio.create("waveOut"));
  ASSERT_TRUE(audio.setLatency(128));
  ASSERT_TRUE(audio.setBlocking(true));
  EXPECT_EQ(audio.as<AudioWaveOut>().headers[0].dwBufferLength, 512u);
  // The default device is the server's default sink, at 48 kHz: the tones
  // arrive resampled, at their own frequencies.
  Capture capture("nullsink", 2, 48000);
  expectTones(audio, capture, "waveOut default");
}

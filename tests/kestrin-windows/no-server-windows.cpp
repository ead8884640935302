// Every audio driver without a sound server: each reports that it is not
// ready, keeps accepting calls, and leaves the front end free to fall back.

#include <gtest/gtest.h>

#include <kestrin/audio/directsound.hpp>
#include <kestrin/audio/wasapi.hpp>
#include <kestrin/audio/waveout.hpp>
#include <kestrin/audio/xaudio2.hpp>

#include "probe.hpp"

using namespace kestrin;
using kestrin::test::ProbeAudio;

namespace {
// Runs four Windows audio drivers where none can open a device, and checks that they fail without
// blocking the caller's next step. exercise() pushes frames through a driver that is not ready,
// then clears it and checks that its level stays within 0 to 1. The other tests look at the state
// left behind by a failed create.
auto exercise(Audio& audio) -> void {
  double frame[2] = {0.5, -0.5};
  for(int n = 0; n < 20000; n++) audio.output(frame, 2);
  audio.clear();
  double level = audio.level();
  EXPECT_GE(level, 0.0);
  EXPECT_LE(level, 1.0);
}
}

TEST(NoSoundServer, EveryDriverFailsCleanly) {
  ASSERT_TRUE(kestrin::test::comReady);
  for(const char* name : {"WASAPI", "XAudio 2.1", "DirectSound 7.0", "waveOut"}) {
    ProbeAudio audio;
    EXPECT_FALSE(audio.create(name)) << name;
    EXPECT_EQ(audio.driver(), name);
    EXPECT_FALSE(audio.ready()) << name;
    // Blocking is the harder case: output must return although no device ever frees space.
    audio.setBlocking(true);
    exercise(audio);
    // What the front end does next.
    EXPECT_TRUE(audio.create("None"));
    EXPECT_TRUE(audio.ready());
  }
}

TEST(NoSoundServer, DriversListNoDevices) {
  ProbeAudio audio;
  audio.create("WASAPI");
  EXPECT_TRUE(audio.as<AudioWASAPI>().devices.empty());
  EXPECT_EQ(audio.device(), "Default") << "no device to set";
  EXPECT_FALSE(audio.setDevice("Speakers"));

  // Each create replaces the driver, so as() is called afresh after it.
  audio.create("XAudio 2.1");
  EXPECT_TRUE(audio.hasDevices().empty());
  EXPECT_FALSE(audio.as<AudioXAudio2>().sourceVoice);

  audio.create("waveOut");
  auto devices = audio.hasDevices();
  // waveOut lists "Default" even with no devices; the ASSERT guards the index below.
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0], "Default");
  EXPECT_EQ(audio.as<AudioWaveOut>().handle, nullptr) << "waveOutOpen failed";
  EXPECT_TRUE(audio.as<AudioWaveOut>().headers.empty());
}

TEST(NoSoundServer, DirectSoundSizesItsBlocksBeforeOpening) {
  ProbeAudio audio;
  audio.create("DirectSound 7.0");
  auto& driver = audio.as<AudioDirectSound>();
  EXPECT_EQ(driver.period, 240u) << "48000 Hz, 40 ms over 8 blocks";
  // 44100 Hz, 100 ms: 551.25 rounds to 551.
  audio.setFrequency(44100);
  // Both setters recompute the period although nothing is open.
  audio.setLatency(100);
  EXPECT_EQ(driver.period, 551u);
  EXPECT_FALSE(driver.isReady);
}

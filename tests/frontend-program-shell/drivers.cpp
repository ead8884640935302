/*
 * Checks how the program's driver updates turn stored settings into running drivers, and how they
 * write back the values a driver accepts. A test fills in the settings, calls an update method,
 * then reads the settings, the fake front objects or the errors the shell recorded. Rate, volume
 * and balance are read from the fixture's private mixer. Settings and driver state carry over from
 * one step to the next inside a test, so the order of the steps matters.
 */
#include "fixture.hpp"

namespace {

using namespace tarquil::test;

struct Drivers : ProgramShellFixture {};

TEST_F(Drivers, ADriverThatFailsFallsBackToNoneWithOneMessage) {
  settings.video.driver = "Broken Video";
  settings.audio.driver = "Broken Audio";
  settings.input.driver = "Broken Input";
  program.updateVideoDriver();
  program.updateAudioDriver();
  program.updateInputDriver();
  // The program talks to the recorder, not to the base fixture's shell. Adding up both lists
  // proves that no extra message went to the one the next check does not read.
  EXPECT_EQ(shell.errors.size() + recorder.errors.size(), 3u);
  EXPECT_EQ(recorder.errors, (std::vector<std::string>{"Failed to initialize [Broken Video] video driver",
                                                       "Failed to initialize [Broken Audio] audio driver",
                                                       "Failed to initialize [Broken Input] input driver"}));
  // The fallback is written to the settings as well, so the stored name and the running driver
  // agree.
  EXPECT_EQ(settings.video.driver, "None");
  EXPECT_EQ(settings.audio.driver, "None");
  EXPECT_EQ(settings.input.driver, "None");
  EXPECT_EQ(fakeVideo.driver(), "None");
  EXPECT_EQ(fakeAudio.driver(), "None");
  EXPECT_EQ(fakeInput.driver(), "None");
}

TEST_F(Drivers, AWorkingDriverGetsTheViewportAndItsListedSettings) {
  settings.video.driver = "Fake";
  settings.video.format = "Default";
  program.updateVideoDriver();
  EXPECT_TRUE(recorder.errors.empty());
  // 0x1234 is what the recorder's viewport() returns, so the driver received the shell's own
  // handle.
  EXPECT_EQ(fakeVideo.context(), 0x1234u);
  // A format the driver does not offer becomes its current one.
  EXPECT_EQ(settings.video.format, "RGB30");
  // This format is one the fake offers, so now the setting wins and reaches the driver.
  settings.video.format = "ARGB24";
  program.updateVideoFormat();
  EXPECT_EQ(fakeVideo.format(), "ARGB24");
}

TEST_F(Drivers, StoredAudioChoicesStayWithTheSameDriverAndFollowANewOne) {
  // Stored values survive a start from "None", but not a change from one real driver to another.
  // The last part of this test shows the second case.
  settings.audio.driver = "Fake";
  settings.audio.device = "Speakers";
  settings.audio.frequency = 48000;
  settings.audio.latency = 60;
  // From "None" (first start): the stored values stay when the driver offers them.
  program.updateAudioDriver();
  EXPECT_EQ(fakeAudio.device(), "Speakers");
  EXPECT_EQ(fakeAudio.frequency(), 48000u);
  EXPECT_EQ(fakeAudio.latency(), 60u);
  // Values it does not offer become its own.
  settings.audio.frequency = 22050;
  settings.audio.latency = 7;
  settings.audio.device = "Nowhere";
  // Updating the device alone brings all three settings back to values the driver offers:
  // "Nowhere" becomes "Speakers", 22050 becomes 48000 and 7 becomes 60.
  program.updateAudioDevice();
  EXPECT_EQ(settings.audio.device, "Speakers");
  EXPECT_EQ(settings.audio.frequency, 48000u);
  EXPECT_EQ(settings.audio.latency, 60u);
  // A change of driver takes the new driver's values.
  settings.audio.driver = "Other";
  // The driver in use is "Fake" here, not "None", so 48000 and 60 give way to 96000 and 40.
  program.updateAudioDriver();
  EXPECT_EQ(settings.audio.device, "Speakers");
  EXPECT_EQ(settings.audio.frequency, 96000u);
  EXPECT_EQ(settings.audio.latency, 40u);
  EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(Drivers, TheMixingRateTakesSkewAndSpeedWhenAudioPaces) {
  settings.audio.driver = "Fake";
  program.updateAudioDriver();
  // The rate is frequency plus skew, times the multiplier only when audio blocks and video does
  // not. In the first row 48000 - 100 = 47900, doubled to 95800; in the second, video blocking
  // leaves it at 47900.
  struct Case {
    uint32_t frequency;
    int32_t skew;
    bool videoBlocking, audioBlocking;
    const char* multiplier;
    double rate;
  } cases[] = {
    {48000, -100, false, true, "2.0", 95800.0},
    {48000, -100, true, true, "2.0", 47900.0},
    {48000, -100, false, false, "2.0", 47900.0},
    {48000, 0, false, true, "0.5", 24000.0},
    // A missing or unreadable multiplier counts as 1.0.
    {48000, 0, false, true, "", 48000.0},
    {48000, 0, false, true, "fast", 48000.0},
    {48000, 0, false, true, "2.0x", 48000.0},
    {48000, 0, false, true, "-2", 48000.0},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skew << " " << c.videoBlocking << c.audioBlocking << " " << c.multiplier);
    // Every input of the rate is set for each row, so no row depends on the one before.
    settings.audio.frequency = c.frequency;
    settings.audio.skew = c.skew;
    settings.video.blocking = c.videoBlocking;
    settings.audio.blocking = c.audioBlocking;
    recorder.multiplier = c.multiplier;
    program.updateAudioFrequency();
    EXPECT_DOUBLE_EQ(fakeMixer.frequency, c.rate);
  }
  // A skew below minus the frequency leaves a positive rate.
  settings.audio.skew = -50000;
  // The last row left the frequency at 48000 and a multiplier that counts as 1.0. The sum is 48000
  // - 50000 = -2000, so the minimum takes its place.
  EXPECT_GT(program.mixingRate(), 0.0);
  EXPECT_EQ(program.mixingRate(), Program::MinimumMixingRate);
}

TEST_F(Drivers, TheMixerFollowsTheRateTheDevicePlaysAt) {
  settings.audio.driver = "Stubborn";
  program.updateAudioDriver();
  // Set after the driver has started, because a start may replace the stored frequency with the
  // driver's own.
  settings.audio.frequency = 48000;
  settings.audio.skew = 0;
  // Video blocking keeps the speed multiplier out of the rate, which leaves the device's 44100 as
  // the expected value.
  settings.video.blocking = true;
  program.updateAudioFrequency();
  EXPECT_EQ(program.audio->frequency(), 44100u);
  EXPECT_DOUBLE_EQ(fakeMixer.frequency, 44100.0) << "the sound would play slow and low";
  EXPECT_EQ(settings.audio.frequency, 48000u) << "kept for a device that can";
}

TEST_F(Drivers, VolumeAndBalanceReachTheMixer) {
  // Balance runs from 0 to 100 around a centre of 50, so 75 gives (75 - 50) / 50 = 0.5. Volume is
  // a percentage, so 150 gives 1.5.
  for(auto [balance, expected] : {std::pair{0u, -1.0}, {50u, 0.0}, {100u, 1.0}, {75u, 0.5}}) {
    settings.audio.balance = balance;
    settings.audio.volume = 150;
    program.updateAudioEffects();
    EXPECT_DOUBLE_EQ(fakeMixer.balance, expected);
    EXPECT_DOUBLE_EQ(fakeMixer.volume, 1.5);
  }
}

TEST_F(Drivers, TheInputManagerSeesTheDriversDevicesAndChanges) {
  settings.input.driver = "Fake";
  program.updateInputDriver();
  auto driver = fakeInput.fake();
  ASSERT_TRUE(driver);
  // The update polls the driver by itself; no pass of main() has run when the device list is
  // checked.
  EXPECT_GT(driver->polls, 0u);
  ASSERT_EQ(inputManager.devices.size(), 1u);
  EXPECT_EQ(inputManager.devices[0]->id(), 7u);
}

TEST_F(Drivers, FullScreenModesExcludeEachOther) {
  settings.video.driver = "Fake";
  program.updateVideoDriver();
  settings.input.driver = "Fake";
  program.updateInputDriver();
  program.togglePseudoFullScreen();
  EXPECT_TRUE(recorder.pseudo);
  // Entering one mode has to end the other, in both directions. Toggling the mode that is already
  // on just leaves it.
  program.toggleVideoFullScreen();
  EXPECT_FALSE(recorder.pseudo);
  EXPECT_TRUE(fakeVideo.fullScreen());
  program.togglePseudoFullScreen();
  EXPECT_FALSE(fakeVideo.fullScreen());
  EXPECT_TRUE(recorder.pseudo);
  program.togglePseudoFullScreen();
  EXPECT_FALSE(recorder.pseudo);
  // Exclusive mode captures the mouse whatever the monitors; leaving releases it.
  fakeVideo.setExclusive(true);
  program.toggleVideoFullScreen();
  EXPECT_TRUE(fakeInput.acquired());
  program.toggleVideoFullScreen();
  EXPECT_FALSE(fakeVideo.fullScreen());
  EXPECT_FALSE(fakeInput.acquired());
}

}

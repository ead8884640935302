#include "fixture.hpp"

namespace {

using namespace tarquil::test;
using Check = HotkeyHost::Check;

// The hotkeys acting on the program through the host that create() sets,
// the main loop reading the held keys.
struct ProgramHotkeys : ProgramShellFixture {
  struct Shell : ShellRecorder {
    auto milliseconds() -> uint64_t override { return 0; }
    auto checked(Check widget) -> bool override { return checks[int(widget)]; }
    auto setChecked(Check widget, bool on) -> void override { checks[int(widget)] = on; }
    auto hdMode7Index() -> int32_t override { return hdIndex; }
    auto hdMode7Count() -> int32_t override { return 8; }
    auto selectHDMode7(int32_t index) -> void override { hdIndex = index; }
    bool checks[3] = {};
    int32_t hdIndex = 3;
  } driverShell;

  void SetUp() override {
    ProgramShellFixture::SetUp();
    settings.video.driver = settings.audio.driver = settings.input.driver = "Fake";
    program.shell = &driverShell;
    program.create();
  }
  // Sound frames of a few passes, and how many of them were not silent.
  auto listen() -> std::pair<uint32_t, uint32_t> {
    auto& sound = *fakeAudio.last;
    sound.frames.clear();
    for(int n = 0; n < 4; n++) program.main();
    return {uint32_t(sound.frames.size()), sound.loudFrames()};
  }
};

TEST_F(ProgramHotkeys, CreateGivesTheHotkeysTheProgram) {
  ASSERT_EQ(hotkeyState.host, &program.hotkeyHost);
  auto& host = program.hotkeyHost;
  EXPECT_FALSE(host.loaded());
  openTestGame();
  EXPECT_TRUE(host.loaded());
  EXPECT_EQ(host.configuration("Hacks/PPU/Fast"), "true");

  // Run mode and the frame-advance lock.
  host.setRunMode(RunMode::FrameAdvance);
  EXPECT_EQ(host.runMode(), RunMode::FrameAdvance);
  program.runner.frameAdvanceLock = true;
  host.clearFrameAdvanceLock();
  EXPECT_FALSE(program.runner.frameAdvanceLock);
  host.setRunMode(RunMode::Pause);
  EXPECT_EQ(host.runMode(), RunMode::Pause);
  host.setRunMode(RunMode::Normal);
  EXPECT_EQ(host.runMode(), RunMode::Normal);

  // Widgets reach the shell; the mouse and the mixer reach the drivers.
  host.setChecked(Check::MuteAudio, !host.checked(Check::MuteAudio));
  EXPECT_TRUE(driverShell.checks[int(Check::MuteAudio)]);
  host.selectHDMode7(host.hdMode7Index() + 1);
  EXPECT_EQ(driverShell.hdIndex, 4);
  EXPECT_EQ(host.hdMode7Count(), 8);
  host.acquireMouse();
  EXPECT_TRUE(host.mouseAcquired());
  host.releaseMouse();
  EXPECT_FALSE(fakeInput.fake()->captured);
  host.setVolume(0.5);
  EXPECT_DOUBLE_EQ(fakeMixer.volume, 0.5);
  host.setFrequency(24000.0);
  EXPECT_DOUBLE_EQ(host.frequency(), 24000.0);
}

// The mute bits of held keys silence the program's sound, and closing the
// game with a key held gives everything back.
TEST_F(ProgramHotkeys, HeldKeysMuteTheProgramUntilReleasedOrTheGameCloses) {
  openTestGame();
  settings.rewind.frequency = 10;
  settings.rewind.mute = true;
  settings.fastForward.mute = true;
  settings.fastForward.limiter = 2;
  program.rewindReset();
  auto plain = listen();
  ASSERT_GT(plain.second, 0u);

  hotkeyState.rewindPress();
  EXPECT_EQ(program.mute, uint32_t(Hotkeys::RewindMute));
  EXPECT_TRUE(program.runnerHost.rewinding());
  EXPECT_EQ(program.runner.rewind.mode, 1u);
  auto rewound = listen();
  EXPECT_GT(rewound.first, 0u);
  EXPECT_EQ(rewound.second, 0u);
  hotkeyState.rewindRelease();
  EXPECT_EQ(program.mute, 0u);
  EXPECT_EQ(program.runner.rewind.mode, 0u);
  EXPECT_GT(listen().second, 0u);

  // Fast forward held while the game closes; the program's other mute
  // reasons stay.
  program.mute |= 2;
  double rate = fakeMixer.frequency;
  hotkeyState.fastForwardPress();
  EXPECT_TRUE(program.runnerHost.fastForwarding());
  EXPECT_EQ(program.mute, 2u | Hotkeys::FastForwardMute);
  EXPECT_DOUBLE_EQ(fakeMixer.frequency, rate / 2);
  program.closeGame();
  EXPECT_FALSE(hotkeyState.fastForwarding);
  EXPECT_FALSE(program.runnerHost.fastForwarding());
  EXPECT_EQ(program.mute, 2u);
  EXPECT_DOUBLE_EQ(fakeMixer.frequency, rate);
}

}

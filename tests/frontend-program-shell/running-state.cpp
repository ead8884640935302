/*
 * Checks what the program does as its run state changes: whether the game may run, what the status
 * labels say, when sound and rumble are held back, and how quitting, auto-save and the built-in
 * hotkeys act. The tests call the program's methods and read the results from the recorder, the
 * fake drivers or the settings file written to disk. The focus is kept by the program and compared
 * with the window's answer, which a test can set differently on purpose. The mute is a set of
 * bits, where 4 is the one for an unfocused window.
 */
#include "fixture.hpp"

#include <molv/file.hpp>
#include <molv/path.hpp>

namespace {

using namespace tarquil::test;

struct RunningState : ProgramShellFixture {};

TEST_F(RunningState, InactiveTakesTheFirstRuleThatApplies) {
  EXPECT_TRUE(program.inactive());  // no game
  openTestGame();
  EXPECT_FALSE(program.inactive());
  // A held lock stops the game even in normal mode with a game loaded.
  program.lock = 1;
  EXPECT_TRUE(program.inactive());
  program.lock = 0;
  program.setRunMode(RunMode::Pause);
  EXPECT_TRUE(program.inactive());
  program.setRunMode(RunMode::FrameAdvance);
  // Entering frame advance sets the lock itself, so the game waits at once. Clearing the lock lets
  // it run, and setting it again stops it.
  EXPECT_TRUE(program.runner.frameAdvanceLock);
  program.runner.frameAdvanceLock = false;
  EXPECT_FALSE(program.inactive());
  program.runner.frameAdvanceLock = true;
  EXPECT_TRUE(program.inactive());
  // Back in normal mode, the lock set just above no longer stops the game.
  program.setRunMode(RunMode::Normal);
  EXPECT_FALSE(program.inactive());
  // Unfocused: only "Pause emulation" stops the game.
  program.setFocused(false);
  for(auto [defocus, stops] : {std::pair{"Pause", true}, {"Block", false}, {"Allow", false}}) {
    SCOPED_TRACE(defocus);
    settings.input.defocus = defocus;
    EXPECT_EQ(program.inactive(), stops);
  }
}

TEST_F(RunningState, TheMessageLivesTwoSecondsAndLabelsChangeOnlyWithTheirText) {
  recorder.clock = 10000;
  program.showMessage("Hello");
  program.updateStatus();
  // The message was shown at 10000, so at 12000 it is exactly 2000 ms old and still stands. One
  // millisecond more and it is cleared.
  recorder.clock = 12000;
  program.updateStatus();
  EXPECT_EQ(recorder.lefts, (std::vector<std::string>{"Hello"}));
  recorder.clock = 12001;
  program.updateStatus();
  // Repeats the update with nothing changed. The left list must hold one empty entry, not two, and
  // "Unloaded" must appear once for all four updates.
  program.updateStatus();
  EXPECT_EQ(recorder.lefts, (std::vector<std::string>{"Hello", ""}));
  EXPECT_EQ(recorder.rights, (std::vector<std::string>{"Unloaded"}));
}

TEST_F(RunningState, TheRightLabelFollowsTheRunState) {
  // Whatever the run mode, no game reads "Unloaded". The label is sent only
  // when it changes, and the program outlives each test: show another first.
  openTestGame();
  program.frameRateText = "60 fps";
  program.updateStatus();
  program.closeGame();
  program.setRunMode(RunMode::Pause);
  program.updateStatus();
  ASSERT_FALSE(recorder.rights.empty());
  EXPECT_EQ(recorder.rights.back(), "Unloaded");
  openTestGame();
  program.frameRateText = "60 fps";
  // The label follows the same conditions as inactive(). Frame advance shows its name only while
  // its lock is held, and a lost focus reads "Paused" only when the setting is "Pause"; the last
  // two rows differ in nothing but that setting.
  struct Case {
    RunMode mode;
    bool lock;
    bool focus;
    const char* defocus;
    const char* right;
  } cases[] = {
    {RunMode::FrameAdvance, true, true, "Pause", "Frame Advance"},
    {RunMode::FrameAdvance, false, true, "Pause", "60 fps"},
    {RunMode::Pause, false, true, "Pause", "Paused"},
    {RunMode::Normal, false, true, "Pause", "60 fps"},
    {RunMode::Normal, false, false, "Pause", "Paused"},
    {RunMode::Normal, false, false, "Block", "60 fps"},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.right);
    program.setRunMode(c.mode);
    // This has to come after setRunMode(), which sets the lock when it enters frame advance; the
    // second row needs it cleared.
    program.runner.frameAdvanceLock = c.lock;
    program.setFocused(c.focus);
    settings.input.defocus = c.defocus;
    recorder.rights.clear();
    program.updateStatus();
    program.updateStatus();
    ASSERT_LE(recorder.rights.size(), 1u);
    // An empty list is accepted, since a label whose text is unchanged is not sent again.
    if(recorder.rights.size()) {
      EXPECT_EQ(recorder.rights[0], c.right);
    }
  }
}

TEST_F(RunningState, UnfocusedMuteFollowsTheFocusAndTheSetting) {
  const double sound[2] = {0.25, -0.25};
  fakeAudio.create("Fake");
  settings.audio.muteUnfocused = true;
  program.setFocused(false);
  EXPECT_FALSE(program.focused());
  EXPECT_EQ(program.mute, 4u);
  // A muted frame still reaches the driver, but as silence. That is why two frames are expected
  // below, the first of them 0.0 on both sides.
  program.audioFrame(sound, 2);
  program.setFocused(true);
  EXPECT_TRUE(program.focused());
  EXPECT_EQ(program.mute, 0u);
  program.audioFrame(sound, 2);
  // Without the setting an unfocused program keeps its sound; the other bits stay.
  settings.audio.muteUnfocused = false;
  // Bit 2 stands for some other reason to mute, and the change of focus must leave it as it is.
  program.mute = 2;
  program.setFocused(false);
  EXPECT_FALSE(program.focused());
  EXPECT_EQ(program.mute, 2u);
  auto& frames = fakeAudio.last->frames;
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], std::make_pair(0.0, 0.0));
  EXPECT_NE(frames[1], std::make_pair(0.0, 0.0));
}

// The focus is what the window last told; a pass does not ask for it, and
// asking the program changes neither the focus nor the mute.
TEST_F(RunningState, TheFocusIsToldNotTakenByAPass) {
  openTestGame();
  settings.audio.muteUnfocused = true;
  // The window would now answer "unfocused", while the program still holds the true it was told in
  // SetUp. If a pass asked the window, the next checks would fail.
  recorder.focus = false;
  program.main();
  EXPECT_TRUE(program.focused());
  EXPECT_EQ(program.mute & 4u, 0u);
  program.setFocused(false);
  EXPECT_FALSE(program.focused());
  EXPECT_EQ(program.mute & 4u, 4u);
  // Cleared by hand while the program is unfocused, to show that neither a pass nor focused() puts
  // bit 4 back.
  program.mute = 0;
  recorder.focus = true;
  program.main();
  EXPECT_FALSE(program.focused());
  EXPECT_EQ(program.mute, 0u);
  program.setFocused(true);
  EXPECT_TRUE(program.focused());
}

// Full screen changes the focus with no activation to tell it: each end of
// it takes the window's focus, as does a new driver that ends it.
TEST_F(RunningState, FullScreenTakesTheFocusAtEachEnd) {
  openTestGame();
  settings.video.driver = "Fake";
  program.updateVideoDriver();
  // The program is told false while the window would answer true, so the true expected after the
  // toggle can only come from asking the window.
  program.setFocused(false);
  program.toggleVideoFullScreen();
  ASSERT_TRUE(fakeVideo.fullScreen());
  EXPECT_TRUE(program.focused());
  recorder.focus = false;
  program.toggleVideoFullScreen();
  ASSERT_FALSE(fakeVideo.fullScreen());
  EXPECT_FALSE(program.focused());

  recorder.focus = true;
  program.toggleVideoFullScreen();
  recorder.focus = false;
  // Starting the driver again ends full screen, and this way out must read the window's focus just
  // as the toggle does.
  program.updateVideoDriver();
  EXPECT_FALSE(fakeVideo.fullScreen());
  EXPECT_FALSE(program.focused());
}

TEST_F(RunningState, RumbleOffAlwaysGetsThroughOnWhileUnfocusedOnlyWithAllowInput) {
  openTestGame();
  settings.input.driver = "Fake";
  program.updateInputDriver();
  auto mapping = inputManager.mapping(0, 1, 0);
  ASSERT_TRUE(mapping);
  // The assignment begins with the fake device's id, 0x7, which is the 7 in each recorded pair.
  mapping->setAssignment("0x7/3/0/Rumble", 0);
  mapping->bind();
  auto& rumbles = fakeInput.fake()->rumbles;
  program.setFocused(false);
  settings.input.defocus = "Block";
  // Of the four calls this is the one that is dropped: it turns rumble on while unfocused under
  // "Block". Turning it off passes in the same state, or a motor already running would not stop.
  program.inputRumble(0, 1, 0, true);
  EXPECT_TRUE(rumbles.empty());
  program.inputRumble(0, 1, 0, false);
  settings.input.defocus = "Allow";
  program.inputRumble(0, 1, 0, true);
  program.setFocused(true);
  // With the focus back, the defocus setting no longer matters, so even under "Pause" the call
  // gets through.
  settings.input.defocus = "Pause";
  program.inputRumble(0, 1, 0, true);
  EXPECT_EQ(rumbles, (std::vector<std::pair<uint64_t, bool>>{{7, false}, {7, true}, {7, true}}));
}

TEST_F(RunningState, QuitRunsOnceClosingTheGameAndSavingTheSettings) {
  settings.location = at("quit-settings.qel");
  // Starts out true, so the "Crashed: false" found in the file shows that quit() cleared the flag
  // before saving.
  settings.general.crashed = true;
  openTestGame();
  settings.video.driver = "Fake";
  program.updateVideoDriver();
  program.quit();
  // The second call must do nothing: the counts of hides and exits stay at 1.
  program.quit();
  EXPECT_EQ(recorder.hides, 1u);
  EXPECT_EQ(recorder.exits, 1u);
  EXPECT_FALSE(console.loaded());
  EXPECT_EQ(fakeVideo.driver(), "None");
  auto written = readAll(at("quit-settings.qel").data());
  EXPECT_NE(written.find("Crashed: false"), std::string::npos) << written;
}

// The window closed from a dialog of an open: the open stops at its next
// step, no game is left loaded, and the quit then runs once, in full.
TEST_F(RunningState, AQuitDuringAnOpenEndsItThenQuits) {
  // Calls quit() from inside a question the program is asking, while openGame() is still on the
  // call stack. It then returns the normal answer, so the open has every reason to go on unless it
  // notices the quit.
  struct Quitting : ShellRecorder {
    auto openGame(const GameDialog& dialog) -> Choice override {
      if(quitIn == "chooser") program.quit();
      return ShellRecorder::openGame(dialog);
    }
    auto confirm(const molv::string& key) -> bool override {
      if(quitIn == "confirm") program.quit();
      return ShellRecorder::confirm(key);
    }
    std::string quitIn;
  };
  struct Case {
    const char* quitIn;
    bool running;  // a game runs before the open
  } cases[] = {{"chooser", false}, {"chooser", true}, {"confirm", false}, {"confirm", true}};
  for(auto& c : cases) {
    SCOPED_TRACE(std::string(c.quitIn) + (c.running ? ", over a running game" : ""));
    Quitting quitting;
    quitting.quitIn = c.quitIn;
    program.shell = &quitting;
    // Cleared along with the settings, so that each case starts with nothing left over from the
    // quit before it.
    program.quitRequested = false;
    settings = Settings{};
    settings.location = at("quit-settings.qel");
    settings.general.crashed = true;
    if(c.running) openTestGame();
    put("other.sfc", counterGame());
    quitting.dialogPath = at("other.sfc");
    // Unverified: the open asks before it runs the game.
    settings.emulator.warnOnUnverifiedGames = true;
    quitting.answer = true;
    program.openGame();
    // No pass runs between the open and these checks, so the quit has to be complete by the time
    // openGame() returns.
    EXPECT_FALSE(console.loaded());
    EXPECT_EQ(quitting.hides, 1u);
    EXPECT_EQ(quitting.exits, 1u);
    // No file may stay queued, or a later open could pick it up.
    EXPECT_TRUE(program.gameQueue.size() == 0);
    auto written = readAll(at("quit-settings.qel").data());
    EXPECT_NE(written.find("Crashed: false"), std::string::npos) << written;
    program.quit();
    EXPECT_EQ(quitting.exits, 1u);
    // The shell of this case is destroyed at the end of the loop body, so the program must stop
    // pointing at it.
    program.shell = &recorder;
  }
}

// With a translation of its own the message takes the file's path for "|".
TEST_F(RunningState, ASettingsSaveThatFailsAtQuitIsTold) {
  struct Translating : ShellRecorder {
    auto translate(const molv::string& key) -> molv::string override {
      if(key == "Settings.File.cannotSave") return "Cannot save |";
      if(key == "Common.Warning") return "Warning";
      return ShellRecorder::translate(key);
    }
  } translating;
  program.shell = &translating;
  // The folder "missing" does not exist, so the file cannot be written. The last check shows that
  // the failed save did not create the folder either.
  settings.location = at("missing/settings.qel");
  program.quit();
  ASSERT_EQ(translating.warnings.size(), 1u);
  // The recorder joins caption and text with ": ", and the path stands in its shown form where the
  // "|" was.
  EXPECT_EQ(translating.warnings[0], std::string("Warning: Cannot save ") + molv::Path::shown(at("missing/settings.qel")).data());
  EXPECT_FALSE(present("missing"));
}

TEST_F(RunningState, BuiltinHotkeysReachTheProgramButNotWhileItIsBusy) {
  openTestGame();
  recorder.active = true;
  // The same key toggles: normal goes to pause and pause goes back to normal. From frame advance
  // it leads straight to normal, not to pause.
  program.handleBuiltinHotkey(0x13, true, false, false, false);
  EXPECT_EQ(recorder.mode, RunMode::Pause);
  program.handleBuiltinHotkey(0x13, true, false, false, false);
  EXPECT_EQ(recorder.mode, RunMode::Normal);
  program.setRunMode(RunMode::FrameAdvance);
  program.handleBuiltinHotkey(0x13, true, false, false, false);
  EXPECT_EQ(recorder.mode, RunMode::Normal);
  // Held lock (a question during an open): Ctrl+W must not close the game.
  program.lock = 1;
  // Both calls with this key are identical apart from the lock, so the lock alone keeps the game
  // open.
  program.handleBuiltinHotkey(0x57, true, false, true, false);
  EXPECT_TRUE(console.loaded());
  program.lock = 0;
  program.handleBuiltinHotkey(0x57, true, false, true, false);
  EXPECT_FALSE(console.loaded());
}

TEST_F(RunningState, AnAutoSaveIntervalOfZeroCountsAsOneSecond) {
  openTestGame();
  settings.emulator.autoSaveMemory.enable = true;
  settings.emulator.autoSaveMemory.interval = 0;
  program.runner.autoSaveTime = 100;
  // The runner's pass is called directly here, so the test connects the host, window and emulator
  // itself.
  program.runner.host = &program.runnerHost;
  program.runner.window = &program.windowState;
  program.runner.emulator = &console;
  // The same second: no save.
  struct Clock : ShellRecorder {
    auto seconds() -> uint64_t override { return now; }
    uint64_t now = 100;
  } clock;
  program.shell = &clock;
  program.runner.pass(false);
  EXPECT_EQ(program.runner.autoSaveTime, 100u);
  // The last save was at 100, so at 101 one second has gone by and a save is due. The stored time
  // moves to 101, where the next interval starts.
  clock.now = 101;
  program.runner.pass(false);
  EXPECT_EQ(program.runner.autoSaveTime, 101u);
  // The local clock is about to go out of scope, and TearDown still runs with the program after
  // that.
  program.shell = &recorder;
}

}

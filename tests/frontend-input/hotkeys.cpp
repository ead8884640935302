/*
 * Tests hotkeys from the value of a key to the call the program receives. HotkeyTest binds keys of
 * a scripted keyboard, writes their values and polls, while FakeProgram records what the hotkey
 * actions ask of it. inputManager.initialize() has to come before any binding, since it creates
 * the hotkeys that are looked up by name. Most tests write key values straight into the device;
 * the one about system dialogs goes through the driver poll.
 */
#include "fake-host.hpp"

namespace {

using namespace tarquil::test;
using Check = HotkeyHost::Check;

// Actions whose order matters go into calls, and settings land in fields that a test can also
// preset. The counters go up on every call, even one that sets the value already there, so a test
// can tell a repeated request from none.
struct FakeProgram : HotkeyHost {
  auto toggleVideoFullScreen() -> void override { calls.push_back("fullScreen"); }
  auto togglePseudoFullScreen() -> void override { calls.push_back("pseudoFullScreen"); }
  auto mouseAcquired() -> bool override { return acquired; }
  auto acquireMouse() -> void override { acquired = true; }
  auto releaseMouse() -> void override { acquired = false; }
  auto checked(Check widget) -> bool override { return checks[int(widget)]; }
  auto setChecked(Check widget, bool value) -> void override { checks[int(widget)] = value; }
  auto runMode() -> RunMode override { return mode; }
  auto setRunMode(RunMode value) -> void override { mode = value, modeChanges++; }
  auto clearFrameAdvanceLock() -> void override { lockCleared++; }
  auto hdMode7Index() -> int32_t override { return hdIndex; }
  auto hdMode7Count() -> int32_t override { return 8; }
  auto selectHDMode7(int32_t index) -> void override { hdIndex = index, hdChanges++; }
  auto loaded() -> bool override { return gameLoaded; }
  auto rewindFrequency() -> uint32_t override { return rewindEvery; }
  auto rewindMode(bool rewinding) -> void override { calls.push_back(rewinding ? "rewind" : "play"); }
  auto setMute(uint32_t bits) -> void override { mute = bits; }
  auto showMessage(const molv::string& text) -> void override { messages.push_back(text.data()); }
  auto saveState(const molv::string& name) -> void override { calls.push_back(std::string("save ") + name.data()); }
  auto loadState(const molv::string& name) -> void override { calls.push_back(std::string("load ") + name.data()); }
  auto captureScreenshot() -> void override { calls.push_back("screenshot"); }
  auto reset() -> void override { calls.push_back("reset"); }
  auto quit() -> void override { calls.push_back("quit"); }
  // Only the fast renderer's setting has an answer; any other name gives an empty string.
  auto configuration(const molv::string& name) -> molv::string override {
    return name == "Hacks/PPU/Fast" ? molv::string{fastPPU ? "true" : "false"} : molv::string{};
  }
  auto setFrameSkip(uint32_t frames) -> void override { frameSkip = frames; }
  auto volume() -> double override { return mixerVolume; }
  auto setVolume(double value) -> void override { mixerVolume = value; }
  auto frequency() -> double override { return mixerRate; }
  auto setFrequency(double value) -> void override { mixerRate = value; }
  auto setVideoBlocking(bool value) -> void override { videoBlocking = value; }
  auto setAudioBlocking(bool value) -> void override { audioBlocking = value; }
  auto setAudioDynamic(bool value) -> void override { audioDynamic = value; }
  // Untranslated keys come back as they are, which is why tests expect messages such as
  // "States.NoGameOpen".
  auto translate(const molv::string& key) -> molv::string override {
    if(key == "Tools.LoadState.SelectedStateSlot") return "Selected state slot";
    return key;
  }

  std::vector<std::string> calls, messages;
  bool acquired = false, checks[3] = {}, gameLoaded = true, fastPPU = true;
  bool videoBlocking = true, audioBlocking = true, audioDynamic = true;
  RunMode mode = RunMode::Normal;
  uint32_t modeChanges = 0, lockCleared = 0, hdChanges = 0, rewindEvery = 10, frameSkip = 0, mute = 0;
  int32_t hdIndex = 0;
  double mixerVolume = 1.0, mixerRate = 48000.0;
};

// The keyboard has id 1 and its keys sit in group 0, hence the 0x1/0/ prefix in bindKey(). Here 0
// is F1, 3 is Control and 4 is F.
struct HotkeyTest : InputFixture {
  FakeProgram program;
  DeviceHandle keys = keyboard(1, {"F1", "F2", "F3", "Control", "F"});

  void SetUp() override {
    InputFixture::SetUp();
    hotkeyState = Hotkeys{};
    hotkeyState.host = &program;
    host.list = {keys};
  }
  // Throws for an unknown name, so a renamed hotkey or a forgotten initialize() fails the test
  // instead of binding nothing.
  auto hotkey(const char* name) -> InputHotkey& {
    for(auto& h : inputManager.hotkeys) if(h.name == name) return h;
    throw std::runtime_error(name);
  }
  // Binds a hotkey to one key and presses or releases it.
  auto bindKey(const char* name, uint32_t key) -> void { hotkey(name).setAssignment(molv::string{"0x1/0/", key}, 0); }
  // Bypasses the driver poll and its change callback. The value stays until the next set(), so a
  // key remains held across later polls.
  auto set(uint32_t key, int16_t value) -> void {
    (*keys)[0][key].value = value;
    inputManager.pollHotkeys();
  }
  auto tap(uint32_t key) -> void { set(key, 1), set(key, 0); }
};

TEST_F(HotkeyTest, TwentyOneKeysAreCreatedEmptyAndReadBack) {
  // Written before initialize(), which reads it. The blanks around the text are dropped and it is
  // split at the semicolons: two assignments, with the third left empty.
  settings.document("Hotkey/SaveState")->value = "  0x1/0/0;0x1/0/1 \n";
  settings.document("Hotkey/LoadState")->value = "a;b;c;d;e";
  inputManager.initialize();
  // The settings file's names, in the page's order: a renamed row would
  // lose the user's bindings.
  const char* paths[] = {
    "ToggleFullscreen", "TogglePseudo-Fullscreen", "ToggleMouseCapture", "ToggleCheatCodes", "ToggleMute",
    "Rewind", "SaveState", "LoadState", "LoadUndoState", "LoadRedoState", "DecrementStateSlot",
    "IncrementStateSlot", "CaptureScreenshot", "FastForward", "PauseEmulation", "FrameAdvance",
    "DecreaseHDMode7", "IncreaseHDMode7", "ToggleSupersampling", "ResetEmulation", "QuitEmulator",
  };
  // An assertion that stops the test, because the loop below indexes the hotkeys by position.
  ASSERT_EQ(inputManager.hotkeys.size(), std::size(paths));
  for(uint32_t n = 0; n < std::size(paths); n++) {
    EXPECT_EQ(inputManager.hotkeys[n].path, (molv::string{"Hotkey/", paths[n]}));
  }
  // Unbound hotkeys get a node in the settings too, with an empty value.
  for(auto& row : hotkeyTable()) {
    molv::string key = molv::string{"Hotkey/", row.name}.replace(" ", "");
    EXPECT_TRUE(settings.document[key]) << row.name;
  }
  EXPECT_EQ(settings.document["Hotkey/ToggleFullscreen"]->value, "");
  auto& save = hotkey("Save State");
  EXPECT_EQ(save.assignments[0], "0x1/0/0");
  EXPECT_EQ(save.assignments[1], "0x1/0/1");
  EXPECT_EQ(save.assignments[2], "");
  EXPECT_EQ(hotkey("Load State").assignments[3], "d");
}

// Slots run from 1 to 25 and start at 1: one step down wraps to 25, and one step up from there
// returns to 1.
TEST_F(HotkeyTest, StateSlotsWrapAndNameTheQuickStates) {
  inputManager.initialize();
  bindKey("Save State", 0);
  bindKey("Decrement State Slot", 1);
  bindKey("Increment State Slot", 2);
  tap(0);
  EXPECT_EQ(program.calls.back(), "save Quick/Slot 1");
  tap(1);
  EXPECT_EQ(hotkeyState.slot, 25);
  EXPECT_EQ(program.messages.back(), "Selected state slot 25");
  tap(2);
  EXPECT_EQ(program.messages.back(), "Selected state slot 1");
  tap(1), tap(0);
  EXPECT_EQ(program.calls.back(), "save Quick/Slot 25");
}

// With no game open the slot keys say so and keep the slot; the save and
// load keys leave the telling to the program.
TEST_F(HotkeyTest, WithoutAGameTheSlotKeysSayNoGameIsOpen) {
  inputManager.initialize();
  bindKey("Save State", 0);
  bindKey("Decrement State Slot", 1);
  bindKey("Increment State Slot", 2);
  program.gameLoaded = false;
  // One step down and two up, all refused. Had any of them moved the slot, the final step up would
  // not arrive at 2.
  for(uint32_t key : {1u, 2u, 2u}) {
    tap(key);
    EXPECT_EQ(program.messages.back(), "States.NoGameOpen");
    EXPECT_EQ(hotkeyState.slot, 1);
  }
  tap(0);
  EXPECT_EQ(program.calls.back(), "save Quick/Slot 1");
  program.gameLoaded = true;
  tap(2);
  EXPECT_EQ(program.messages.back(), "Selected state slot 2");
}

TEST_F(HotkeyTest, RewindAndFastForwardExcludeEachOther) {
  inputManager.initialize();
  bindKey("Rewind", 0);
  bindKey("Fast Forward", 1);
  settings.fastForward.limiter = 2;
  set(1, 1);  // fast forward held
  EXPECT_TRUE(hotkeyState.fastForwarding);
  // The limiter divides the rate: 48000 / 2 = 24000. Audio blocking stays on in this case, whereas
  // without a limiter it is switched off.
  EXPECT_DOUBLE_EQ(program.mixerRate, 24000.0);
  EXPECT_DOUBLE_EQ(program.mixerVolume, 0.65);
  EXPECT_EQ(program.frameSkip, 9u);
  EXPECT_FALSE(program.videoBlocking);
  EXPECT_TRUE(program.audioBlocking);
  EXPECT_FALSE(program.audioDynamic);
  tap(0);  // rewind refused while fast forwarding, and its release too
  EXPECT_FALSE(hotkeyState.rewinding);
  // The refused key's release must not run the end of a rewind, which could put the volume back to
  // 1.0 while fast forward still holds it down.
  EXPECT_DOUBLE_EQ(program.mixerVolume, 0.65);
  set(1, 0);
  // Rate and volume return to their values from before the press. Dynamic audio follows the
  // settings instead: FakeProgram starts with it on, yet it ends up off.
  EXPECT_DOUBLE_EQ(program.mixerRate, 48000.0);
  EXPECT_DOUBLE_EQ(program.mixerVolume, 1.0);
  EXPECT_EQ(program.frameSkip, 0u);
  EXPECT_TRUE(program.videoBlocking);
  EXPECT_FALSE(program.audioDynamic);  // "Audio/Dynamic" is off by default

  settings.rewind.mute = true;
  set(0, 1);
  EXPECT_TRUE(hotkeyState.rewinding);
  // Rewind and fast forward each have a mute bit of their own, and the program is handed the
  // combined bits.
  EXPECT_EQ(hotkeyState.muteBits, uint32_t(Hotkeys::RewindMute));
  EXPECT_EQ(program.mute, uint32_t(Hotkeys::RewindMute));
  tap(1);
  EXPECT_FALSE(hotkeyState.fastForwarding);
  set(0, 0);
  EXPECT_EQ(hotkeyState.muteBits, 0u);
  EXPECT_EQ(program.mute, 0u);
  // A single pair: neither the rewind refused earlier nor the fast forward refused just now added
  // a call.
  EXPECT_EQ(program.calls, (std::vector<std::string>{"rewind", "play"}));
}

TEST_F(HotkeyTest, RewindOffOnlyTellsTheUser) {
  inputManager.initialize();
  bindKey("Rewind", 0);
  program.rewindEvery = 0;
  // Differs from the usual 1.0, so a release that wrote back a default volume would show.
  program.mixerVolume = 0.8;
  tap(0);
  EXPECT_EQ(program.messages.back(), "Settings.Hotkeys.Rewind.enableFirst");
  EXPECT_FALSE(hotkeyState.rewinding);
  EXPECT_DOUBLE_EQ(program.mixerVolume, 0.8);
}

// The slower renderer gets no frame skip, and the default settings have no limiter, so rate and
// volume stay put while audio blocking goes off.
TEST_F(HotkeyTest, FastForwardWithoutLimiterOrFastRenderer) {
  inputManager.initialize();
  bindKey("Fast Forward", 0);
  program.fastPPU = false;
  set(0, 1);
  EXPECT_EQ(program.frameSkip, 0u);
  EXPECT_DOUBLE_EQ(program.mixerRate, 48000.0);
  EXPECT_DOUBLE_EQ(program.mixerVolume, 1.0);
  EXPECT_FALSE(program.audioBlocking);
  set(0, 0);
}

TEST_F(HotkeyTest, ClosingTheGameWhileHeldRestoresEverything) {
  inputManager.initialize();
  bindKey("Fast Forward", 0);
  settings.fastForward.limiter = 4;
  settings.fastForward.mute = true;
  set(0, 1);
  EXPECT_EQ(hotkeyState.muteBits, uint32_t(Hotkeys::FastForwardMute));
  EXPECT_EQ(program.mute, uint32_t(Hotkeys::FastForwardMute));
  // The game is already gone when release() runs, so restoring the sound and video state must not
  // depend on a loaded game.
  program.gameLoaded = false;
  hotkeyState.release();  // the program closes the game
  EXPECT_FALSE(hotkeyState.fastForwarding);
  EXPECT_EQ(hotkeyState.muteBits, 0u);
  EXPECT_EQ(program.mute, 0u);
  EXPECT_DOUBLE_EQ(program.mixerRate, 48000.0);
  EXPECT_TRUE(program.videoBlocking);
  EXPECT_TRUE(program.audioBlocking);
  set(0, 0);  // the key's own release changes nothing more
  // The poll after release() sees the key go up with fast forward already ended, and must leave
  // the restored rate alone.
  EXPECT_DOUBLE_EQ(program.mixerRate, 48000.0);
}

TEST_F(HotkeyTest, WidgetHotkeysWorkTheirWidgets) {
  inputManager.initialize();
  bindKey("Pause Emulation", 0);
  bindKey("Frame Advance", 1);
  bindKey("Increase HD Mode 7", 2);
  tap(0);
  EXPECT_EQ(program.mode, RunMode::Pause);
  tap(1);
  EXPECT_EQ(program.mode, RunMode::FrameAdvance);
  // Each tap clears the lock, so lockCleared reaches 2, while the mode is set just for the first
  // one.
  uint32_t changes = program.modeChanges;
  tap(1);  // already in frame advance: one more frame, no second activation
  EXPECT_EQ(program.modeChanges, changes);
  EXPECT_EQ(program.lockCleared, 2u);
  // From frame advance the pause key leads back to normal running, not to pause.
  tap(0);
  EXPECT_EQ(program.mode, RunMode::Normal);

  // 7 is the last of the 8 entries, so increasing stops there rather than wrapping. Decreasing
  // stops at 0 in the same way.
  program.hdIndex = 7;
  tap(2);
  EXPECT_EQ(program.hdChanges, 0u);
  // Frees the key first; otherwise one tap would work both hotkeys.
  hotkey("Increase HD Mode 7").setAssignment("", 0);
  bindKey("Decrease HD Mode 7", 2);
  program.hdIndex = 0;
  tap(2);
  EXPECT_EQ(program.hdChanges, 0u);
  program.hdIndex = 3;
  tap(2);
  EXPECT_EQ(program.hdIndex, 2);

  bindKey("Toggle Mute", 3);
  tap(3);
  EXPECT_TRUE(program.checks[int(Check::MuteAudio)]);
  tap(3);
  EXPECT_FALSE(program.checks[int(Check::MuteAudio)]);
}

TEST_F(HotkeyTest, FocusModalityAndLogic) {
  inputManager.initialize();
  auto& save = hotkey("Save State");
  save.setAssignment("0x1/0/3", 0);
  save.setAssignment("0x1/0/4", 1);
  inputManager.logic = 0;  // Control and F together
  set(3, 1);
  EXPECT_TRUE(program.calls.empty());
  set(4, 1);
  EXPECT_EQ(program.calls.size(), 1u);
  // Held while the focus goes: the release waits for the focus to return.
  host.hasFocus = false;
  set(4, 0);
  // The key is already up, but the hotkey still counts as pressed because polls without focus
  // leave its state alone.
  EXPECT_EQ(save.state, 1);
  host.hasFocus = true;
  // No key changes here: the poll compares the current value with the stored state, and so finds
  // the release late.
  inputManager.pollHotkeys();
  EXPECT_EQ(save.state, 0);
  // Both keys are down again after this, which would fire a second save if no modal window were
  // open.
  host.isModal = true;
  set(4, 1);
  EXPECT_EQ(program.calls.size(), 1u);
}

}

namespace {

// A plain key's hotkey against every modifier held with it; a press refused
// stays quiet until the key is let go, whatever is released first.
TEST_F(HotkeyTest, APressCountsOnlyWithTheModifiersOfTheBinding) {
  // Keeps id 1, so bindKey() still addresses this keyboard, with P as key 0. The host's list has
  // to be replaced along with it, as it holds the old device.
  keys = keyboard(1, {"P", "LeftControl", "RightAlt", "LeftSuper", "LeftShift", "RightControl"});
  host.list = {keys};
  inputManager.initialize();
  bindKey("Pause Emulation", 0);
  struct Case {
    uint32_t modifier;
    bool fires;
  };
  // Control, Alt and Super on either side block a plain key; Shift does not. With LeftControl the
  // count goes 0 for the refused press, then 1 for the clean tap; with LeftShift it goes 1, then
  // 2.
  const Case cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, false}};
  for(auto& item : cases) {
    SCOPED_TRACE(item.modifier);
    program.modeChanges = 0;
    set(item.modifier, 1);
    set(0, 1);
    set(item.modifier, 0);
    // Counts mode changes rather than looking at the mode, which the pause key toggles. P is still
    // down here with the modifier already let go, and that must not fire late.
    EXPECT_EQ(program.modeChanges, item.fires ? 1u : 0u);
    set(0, 0);
    tap(0);
    EXPECT_EQ(program.modeChanges, item.fires ? 2u : 1u);
  }

  // Bound with Ctrl, under AND logic: Ctrl is part of it.
  inputManager.logic = 0;
  // Joins the plain P that bindKey() left in the first place, so the hotkey now needs both keys.
  hotkey("Pause Emulation").setAssignment("0x1/0/1", 1);
  program.modeChanges = 0;
  set(1, 1), set(0, 1);
  EXPECT_EQ(program.modeChanges, 1u);
  set(0, 0), set(1, 0);
}

TEST_F(HotkeyTest, AKeyABuiltInShortcutTakesFiresNoHotkey) {
  keys = keyboard(1, {"O", "LeftControl", "F9"});
  host.list = {keys};
  inputManager.initialize();
  bindKey("Frame Advance", 2);
  host.shortcutKey = "F9";
  tap(2);
  EXPECT_EQ(program.modeChanges, 0u);
  host.shortcutKey.clear();
  tap(2);
  EXPECT_EQ(program.modeChanges, 1u);

  // Ctrl+O under AND logic asks with Ctrl held.
  inputManager.logic = 0;
  // Ctrl takes the first place and O the second, so the shortcut query has to name O and pass Ctrl
  // as a flag, not simply use the first assignment.
  hotkey("Frame Advance").setAssignment("0x1/0/1", 0);
  hotkey("Frame Advance").setAssignment("0x1/0/0", 1);
  host.shortcutKey = "O";
  host.shortcutCtrl = true;
  set(1, 1), set(0, 1);
  // Still 1 from the F9 tap above, so Ctrl+O added nothing.
  EXPECT_EQ(program.modeChanges, 1u);
  set(0, 0), set(1, 0);
}

}

namespace {

// A key typed into a system dialog is reported held at the first driver
// poll after it: it waits for its release, and the next press fires.
TEST_F(HotkeyTest, AKeyHeldWhenADialogHasClosedWaitsForItsRelease) {
  inputManager.initialize();
  bindKey("Pause Emulation", 0);
  // One full round as the program runs it: the change is queued, the clock moves on, poll()
  // fetches the devices, which applies the change, and only then are the hotkeys compared with it.
  auto step = [&](int16_t value) {
    host.press(keys, 0, 0, value);
    advance();
    inputManager.poll();
    inputManager.pollHotkeys();
  };
  // The manager learns of a closed dialog by this count having changed, so it must rise before the
  // first poll.
  host.dialogs++;
  step(1);
  // Still held on a second round: the wait lasts until the release, not just for one poll.
  step(1);
  EXPECT_EQ(program.modeChanges, 0u);
  step(0);
  step(1);
  EXPECT_EQ(program.modeChanges, 1u);
}

}

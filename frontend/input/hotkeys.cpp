/*
 * Defines the hotkey actions and ties them to the input manager. A press or release runs a row of
 * the table below, which calls the host directly or goes through the shared hotkeyState for what
 * must be remembered: rewind, fast forward, mute reasons and the save slot. Rewind and fast
 * forward save host values on press and put them back on release, and exclude each other because
 * they share savedVolume. The host pointer must be set before an action runs.
 */
#include <frontend/input/hotkeys.hpp>

#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>

Hotkeys hotkeyState;

using molv::string;
using Check = HotkeyHost::Check;

auto Hotkeys::rewindPress() -> void {
  // Starting during fast forward would save its lowered volume as the normal one: 100 would come
  // back as 65 after both releases.
  if(!host->loaded() || fastForwarding) return;
  if(host->rewindFrequency() == 0) {
    host->showMessage(host->translate("Settings.Hotkeys.Rewind.enableFirst"));
    return;
  }
  rewinding = true;
  host->rewindMode(true);
  savedVolume = host->volume();
  if(settings.rewind.mute) mute(RewindMute, true);
  else host->setVolume(savedVolume * 0.65);
}

auto Hotkeys::rewindRelease() -> void {
  // A refused press leaves nothing to undo; without this check its release would set a stale
  // savedVolume.
  if(!rewinding) return;
  rewinding = false;
  // Restored also when the game went away meanwhile: nothing of the
  // rewind's sound must outlive it.
  if(host->loaded()) host->rewindMode(false);
  mute(RewindMute, false);
  host->setVolume(savedVolume);
}

auto Hotkeys::fastForwardPress() -> void {
  if(!host->loaded() || rewinding) return;
  fastForwarding = true;
  // Frames are skipped only when the host reports this option as "true".
  host->setFrameSkip(host->configuration("Hacks/PPU/Fast") == "true" ? settings.fastForward.frameSkip : 0);
  uint32_t limiter = settings.fastForward.limiter;
  host->setVideoBlocking(false);
  // A limiter of 0 means no limit: video and audio both stop blocking and the frequency stays.
  host->setAudioBlocking(limiter != 0);
  host->setAudioDynamic(false);
  savedFrequency = host->frequency();
  savedVolume = host->volume();
  // A limiter of 2 turns 48000 into 24000; zero is kept out of the division.
  if(limiter) host->setFrequency(savedFrequency / limiter);
  if(settings.fastForward.mute) mute(FastForwardMute, true);
  else if(limiter) host->setVolume(0.65 * savedVolume);
}

auto Hotkeys::fastForwardRelease() -> void {
  if(!fastForwarding) return;
  fastForwarding = false;
  host->setFrameSkip(0);
  host->setVideoBlocking(settings.video.blocking);
  host->setAudioBlocking(settings.audio.blocking);
  host->setAudioDynamic(settings.audio.dynamic);
  if(settings.fastForward.limiter) host->setFrequency(savedFrequency);
  mute(FastForwardMute, false);
  host->setVolume(savedVolume);
}

auto Hotkeys::mute(Mute reason, bool on) -> void {
  // Reasons are kept as separate bits, so ending a rewind does not lift a mute that another reason
  // still holds.
  if(on) muteBits |= reason;
  else muteBits &= ~uint32_t(reason);
  host->setMute(muteBits);
}

auto Hotkeys::release() -> void {
  if(!host) return;
  rewindRelease();
  fastForwardRelease();
  // A key still held must not run the release again on its own edge.
  for(auto& hotkey : inputManager.hotkeys) {
    if(hotkey.onRelease) hotkey.state = 0;
  }
}

auto Hotkeys::stepSlot(int32_t step) -> void {
  // A slot belongs to a game's states: with none open the slot stays.
  if(!host->loaded()) return host->showMessage(host->translate("States.NoGameOpen"));
  slot += step;
  // Wraps at both ends: 1 stepped down becomes Slots, Slots stepped up becomes 1.
  if(slot <= 0) slot = Slots;
  if(slot > int32_t(Slots)) slot = 1;
  host->showMessage(string{host->translate("Tools.LoadState.SelectedStateSlot"), " ", slot});
}

namespace {

auto host() -> HotkeyHost& { return *hotkeyState.host; }
auto flip(Check widget) -> void { host().setChecked(widget, !host().checked(widget)); }
// Built at each press, so saving and loading follow the current slot, as in "Quick/Slot 3".
auto slotName() -> string { return {"Quick/Slot ", hotkeyState.slot}; }

// The first field also forms the settings path, so renaming a row loses its saved assignment; a
// null last field means the row has no release action.
const HotkeyRow rows[] = {
  {"Toggle Fullscreen", "Menu.Settings.Size.FullScreenMode", [] { host().toggleVideoFullScreen(); }, nullptr},
  {"Toggle Pseudo-Fullscreen", "Menu.Settings.Size.PseudoFullScreenMode",
   [] { host().togglePseudoFullScreen(); }, nullptr},
  {"Toggle Mouse Capture", "Hotkeys.ToggleMouseCapture",
   [] { host().mouseAcquired() ? host().releaseMouse() : host().acquireMouse(); }, nullptr},
  {"Toggle Cheat Codes", "Hotkeys.ToggleCheatCodes", [] { flip(Check::CheatCodes); }, nullptr},
  {"Toggle Mute", "Menu.Settings.MuteAudio", [] { flip(Check::MuteAudio); }, nullptr},
  {"Rewind", "Hotkeys.Rewind", [] { hotkeyState.rewindPress(); }, [] { hotkeyState.rewindRelease(); }},
  {"Save State", "Tools.SaveState", [] { host().saveState(slotName()); }, nullptr},
  {"Load State", "Tools.LoadState", [] { host().loadState(slotName()); }, nullptr},
  {"Load Undo State", "Hotkeys.LoadUndoState", [] { host().loadState("Quick/Undo"); }, nullptr},
  {"Load Redo State", "Hotkeys.LoadRedoState", [] { host().loadState("Quick/Redo"); }, nullptr},
  {"Decrement State Slot", "Hotkeys.DecrementStateSlot", [] { hotkeyState.stepSlot(-1); }, nullptr},
  {"Increment State Slot", "Hotkeys.IncrementStateSlot", [] { hotkeyState.stepSlot(+1); }, nullptr},
  {"Capture Screenshot", "Tools.TakeScreenshot", [] { host().captureScreenshot(); }, nullptr},
  {"Fast Forward", "Hotkeys.FastForward", [] { hotkeyState.fastForwardPress(); },
   [] { hotkeyState.fastForwardRelease(); }},
  {"Pause Emulation", "Tools.RunMode.PauseEmulation",
   [] { host().setRunMode(host().runMode() == RunMode::Normal ? RunMode::Pause : RunMode::Normal); }, nullptr},
  {"Frame Advance", "Hotkeys.FrameAdvance",
   [] {
     // Only the first press switches the mode; each press clears the lock.
     if(host().runMode() != RunMode::FrameAdvance) host().setRunMode(RunMode::FrameAdvance);
     host().clearFrameAdvanceLock();
   },
   nullptr},
  {"Decrease HD Mode 7", "Hotkeys.DecreaseHDMode7",
   [] {
     int32_t index = host().hdMode7Index() - 1;
     // Stops at the first entry instead of wrapping round.
     if(index >= 0) host().selectHDMode7(index);
   },
   nullptr},
  {"Increase HD Mode 7", "Hotkeys.IncreaseHDMode7",
   [] {
     int32_t index = host().hdMode7Index() + 1;
     if(index < host().hdMode7Count()) host().selectHDMode7(index);
   },
   nullptr},
  {"Toggle Supersampling", "Hotkeys.ToggleSupersampling", [] { flip(Check::Supersampling); }, nullptr},
  {"Reset Emulation", "Hotkeys.ResetEmulation", [] { host().reset(); }, nullptr},
  {"Quit Emulator", "Hotkeys.QuitEmulator", [] { host().quit(); }, nullptr},
};

}

auto hotkeyTable() -> std::span<const HotkeyRow> { return rows; }

auto InputManager::bindHotkeys() -> void {
  for(auto& row : rows) {
    InputHotkey hotkey;
    hotkey.name = row.name;
    hotkey.onPress = row.press;
    // Hotkeys::release looks at onRelease to find the hotkeys whose state it must clear.
    if(row.release) hotkey.onRelease = row.release;
    this->hotkeys.append(std::move(hotkey));
  }
  for(auto& hotkey : this->hotkeys) {
    // "Save State" becomes "Hotkey/SaveState"; the path is set first because the assignments are
    // looked up by it.
    hotkey.path = string{"Hotkey/", hotkey.name}.replace(" ", "");
    hotkey.readAssignments(settings.document(hotkey.path).text());
    hotkey.bind();
  }
}

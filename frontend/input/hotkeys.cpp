#include <frontend/input/hotkeys.hpp>

#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>

Hotkeys hotkeyState;

using molv::string;
using Check = HotkeyHost::Check;
using RunMode = HotkeyHost::RunMode;

const char* const hotkeyNames[21] = {
  "Toggle Fullscreen", "Toggle Pseudo-Fullscreen", "Toggle Mouse Capture", "Toggle Cheat Codes",
  "Toggle Mute", "Rewind", "Save State", "Load State", "Load Undo State", "Load Redo State",
  "Decrement State Slot", "Increment State Slot", "Capture Screenshot", "Fast Forward",
  "Pause Emulation", "Frame Advance", "Decrease HD Mode 7", "Increase HD Mode 7",
  "Toggle Supersampling", "Reset Emulation", "Quit Emulator",
};

auto Hotkeys::rewindPress() -> void {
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
  host->setFrameSkip(host->configuration("Hacks/PPU/Fast") == "true" ? settings.fastForward.frameSkip : 0);
  uint32_t limiter = settings.fastForward.limiter;
  host->setVideoBlocking(false);
  host->setAudioBlocking(limiter != 0);
  host->setAudioDynamic(false);
  savedFrequency = host->frequency();
  savedVolume = host->volume();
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
    if(hotkey.name == "Rewind" || hotkey.name == "Fast Forward") hotkey.state = 0;
  }
}

auto Hotkeys::stepSlot(int32_t step) -> void {
  slot += step;
  if(slot <= 0) slot = Slots;
  if(slot > int32_t(Slots)) slot = 1;
  host->showMessage(string{host->translate("Tools.LoadState.SelectedStateSlot"), " ", slot});
}

auto InputManager::bindHotkeys() -> void {
  auto h = [] { return hotkeyState.host; };
  auto flip = [h](Check widget) { h()->setChecked(widget, !h()->checked(widget)); };
  auto slotName = [] { return string{"Quick/Slot ", hotkeyState.slot}; };
  molv::function<void()> presses[21] = {
    [h] { h()->toggleVideoFullScreen(); },
    [h] { h()->togglePseudoFullScreen(); },
    [h] { h()->mouseAcquired() ? h()->releaseMouse() : h()->acquireMouse(); },
    [flip] { flip(Check::CheatCodes); },
    [flip] { flip(Check::MuteAudio); },
    [] { hotkeyState.rewindPress(); },
    [h, slotName] { h()->saveState(slotName()); },
    [h, slotName] { h()->loadState(slotName()); },
    [h] { h()->loadState("Quick/Undo"); },
    [h] { h()->loadState("Quick/Redo"); },
    [] { hotkeyState.stepSlot(-1); },
    [] { hotkeyState.stepSlot(+1); },
    [h] { h()->captureScreenshot(); },
    [] { hotkeyState.fastForwardPress(); },
    [h] { h()->setRunMode(h()->runMode() == RunMode::Normal ? RunMode::Pause : RunMode::Normal); },
    [h] {
      if(h()->runMode() != RunMode::FrameAdvance) h()->setRunMode(RunMode::FrameAdvance);
      h()->clearFrameAdvanceLock();
    },
    [h] {
      int32_t index = h()->hdMode7Index() - 1;
      if(index >= 0) h()->selectHDMode7(index);
    },
    [h] {
      int32_t index = h()->hdMode7Index() + 1;
      if(index < h()->hdMode7Count()) h()->selectHDMode7(index);
    },
    [flip] { flip(Check::Supersampling); },
    [h] { h()->reset(); },
    [h] { h()->quit(); },
  };

  for(uint32_t n = 0; n < 21; n++) {
    InputHotkey hotkey;
    hotkey.name = hotkeyNames[n];
    hotkey.onPress = presses[n];
    if(hotkey.name == "Rewind") hotkey.onRelease = [] { hotkeyState.rewindRelease(); };
    if(hotkey.name == "Fast Forward") hotkey.onRelease = [] { hotkeyState.fastForwardRelease(); };
    this->hotkeys.append(std::move(hotkey));
  }
  for(auto& hotkey : this->hotkeys) {
    hotkey.path = string{"Hotkey/", hotkey.name}.replace(" ", "");
    hotkey.readAssignments(settings.document(hotkey.path).text());
    hotkey.bind();
  }
}

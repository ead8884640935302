#include <frontend/program/program.hpp>

#include <frontend/settings/settings.hpp>

using molv::string;

namespace {

// A message stays on the status bar this long.
constexpr uint64_t MessageLife = 2000;

}

auto Program::setFocused(bool focus) -> void {
  _focused = focus;
  if(focus || !settings.audio.muteUnfocused) mute &= ~UnfocusedMute;
  else mute |= UnfocusedMute;
}

auto Program::setRunMode(RunMode mode) -> void {
  _runMode = mode;
  ui().showRunMode(mode);
  if(mode == RunMode::Normal) return;
  audio->clear();
  if(mode == RunMode::FrameAdvance) runner.frameAdvanceLock = true;
}

auto Program::showMessage(const string& text) -> void {
  if(_hush) return;
  statusTime = ui().milliseconds();
  statusMessage = text;
  ui().showMessage(text);
}

auto Program::updateStatus() -> void {
  string left;
  if(ui().milliseconds() - statusTime <= MessageLife && statusMessage.size()) left = statusMessage;
  else if(_saves.failing()) left = string{translate("States.UnableToWriteToDisk")}.replace("|", _saves.names());
  if(left != _statusLeft) ui().setStatusLeft(_statusLeft = left);

  string right;
  bool pauseOnDefocus = settings.input.defocus.value() == Defocus::Pause;
  if(!emulator || !emulator->loaded()) right = translate("Program.Unloaded");
  else if(_runMode == RunMode::FrameAdvance && runner.frameAdvanceLock) right = translate("Tools.RunMode.FrameAdvance");
  else if(_runMode == RunMode::Pause) right = translate("Program.Paused");
  else if(focused()) right = frameRateText;
  else if(pauseOnDefocus) right = translate("Program.Paused");
  else right = frameRateText;
  if(right != _statusRight) ui().setStatusRight(_statusRight = right);
}

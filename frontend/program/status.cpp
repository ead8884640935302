#include <frontend/program/program.hpp>

#include <frontend/settings/settings.hpp>
#include <molv/location.hpp>
#include <molv/path.hpp>

#include <algorithm>

using molv::string;

namespace {

// A message stays on the status bar this long; one that the status bar
// cannot show whole stays as long as reading it takes (messageLife).
constexpr uint64_t MessageLife = 2000;
constexpr uint64_t ReadingStart = 1500;       // finding the message
constexpr uint64_t ReadingPerCharacter = 60;  // then about 16 characters a second
constexpr uint64_t LongestLife = 30000;

}

auto Program::messageLife(const string& text, bool fits) -> uint64_t {
  if(fits) return MessageLife;
  // Characters, not bytes: a UTF-8 sequence's continuation bytes are not counted.
  uint64_t characters = 0;
  for(char c : text) characters += (uint8_t(c) & 0xc0) != 0x80;
  return std::clamp(ReadingStart + ReadingPerCharacter * characters, MessageLife, LongestLife);
}

auto Program::filled(const string& message, std::initializer_list<string> texts) -> string {
  string result;
  auto text = texts.begin();
  for(char c : message) {
    if(c == '|' && text != texts.end()) result.append(*text++);
    else result.append(c);
  }
  return result;
}

auto Program::gameFolder() const -> string {
  // The records are those of the game being opened while it opens, and
  // emptied when it closes.
  string location = games.gameBoy.location.size() ? games.gameBoy.location : games.superFamicom.location;
  return location.size() ? molv::Location::folder(location) : string{};
}

auto Program::shownPath(const string& path) const -> string {
  // The game's folder itself (a game folder that holds no game) is named whole.
  string shown = molv::Path::shown(path, gameFolder());
  return shown.size() ? shown : molv::Path::shown(path);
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
  _messageCut = !ui().messageFits(text);
  statusLife = messageLife(text, !_messageCut);
  ui().showMessage(text);
}

auto Program::updateStatus() -> void {
  string left;
  uint64_t now = ui().milliseconds();
  bool showing = statusMessage.size() && now - statusTime <= statusLife;
  // A cut message read through its tip stays while the pointer rests on
  // it, and a short while after.
  if(showing && _messageCut && ui().messageHovered()) statusLife = std::max(statusLife, now - statusTime + MessageLife);
  if(showing) left = statusMessage;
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

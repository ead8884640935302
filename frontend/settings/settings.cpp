#include <frontend/settings/settings.hpp>

#include <frontend/settings/core-options.hpp>
#include <frontend/settings/default-bindings.hpp>

#include <algorithm>
#include <iterator>
#include <cstring>

#include <molv/file-buffer.hpp>
#include <molv/file.hpp>
#include <molv/host.hpp>
#include <molv/path.hpp>
#include <molv/string/number.hpp>

Settings settings;

namespace {

using molv::Markup::Node;
using molv::string;

auto trimmed(const Node& node) -> string { return node.text(); }

// Reads the whole file; false when it exists but cannot be read through.
// Which plain file was opened (unknown when none was) is judged from the
// open file itself: the name may stand for another file by then.
auto readAll(const string& path, string& text, bool& exists, molv::host::Identity& opened) -> bool {
  auto problem = molv::file::read(path, text, molv::file_buffer::MaximumSize - 1, opened);
  exists = problem != molv::file::problem::missing;
  return problem == molv::file::problem::none || !exists;
}

template<typename T> auto clampTo(T& value, T low, T high) -> void {
  value = std::clamp(value, low, high);
}

}

Settings::Settings() {
  for(auto& option : CoreOptions::table) option.assign(emulator, option.fallback);
}

auto Settings::filePath() const -> string {
  if(location.size()) return location;
  if(locate) return locate(FileName);
  return FileName;
}

auto Settings::takeMessage() -> Message {
  Message message = _message;
  _message = {};
  return message;
}

auto Settings::Message::english() const -> string {
  string text;
  if(key == "Settings.File.movedAside") text = "The settings file could not be read; it was kept as | and the defaults are in use.";
  if(key == "Settings.File.unreadable") text = "The settings file | could not be read; the defaults are in use and it will not be overwritten.";
  if(key == "Settings.File.cannotSave") text = "The settings could not be saved to |.";
  return text.replace("|", molv::Path::shown(path));
}

auto Settings::process(bool load) -> void {
  if(load) {
    video.driver = "Direct3D 9.0";
    audio.driver = "waveOut";
    input.driver = "Windows";
  }

  auto bindBoolean = [&](const char* key, bool& field) {
    if(load) {
      if(auto node = document[key]) field = trimmed(node) == "true";
    } else {
      document(key)->value = field ? "true" : "false";
    }
  };
  auto bindNatural = [&](const char* key, uint32_t& field) {
    if(load) {
      if(auto node = document[key]) field = uint32_t(molv::toNatural(trimmed(node)));
    } else {
      document(key)->value = string{field};
    }
  };
  auto bindInteger = [&](const char* key, int32_t& field) {
    if(load) {
      if(auto node = document[key]) field = int32_t(uint32_t(uint64_t(molv::toSigned(trimmed(node)))));
    } else {
      document(key)->value = string{field};
    }
  };
  auto bindString = [&](const char* key, string& field) {
    if(load) {
      if(auto node = document[key]) field = trimmed(node);
    } else {
      document(key)->value = field;
    }
  };
  auto bindWord = [&](const char* key, auto& field) {
    if(load) {
      if(auto node = document[key]) field = trimmed(node);
    } else {
      document(key)->value = field.text();
    }
  };

  bindString("Video/Driver", video.driver);
  bindBoolean("Video/Exclusive", video.exclusive);
  bindBoolean("Video/Blocking", video.blocking);
  bindBoolean("Video/Flush", video.flush);
  bindString("Video/Monitor", video.monitor);
  bindString("Video/Format", video.format);
  bindString("Video/Shader", video.shader);
  bindNatural("Video/Luminance", video.luminance);
  bindNatural("Video/Saturation", video.saturation);
  bindNatural("Video/Gamma", video.gamma);
  bindBoolean("Video/Dimming", video.dimming);
  bindBoolean("Video/Snow", video.snow);
  bindWord("Video/Output", video.output);
  bindNatural("Video/Multiplier", video.multiplier);
  bindString("Video/WindowPosition", video.windowPosition);
  bindBoolean("Video/AspectCorrection", video.aspectCorrection);
  bindBoolean("Video/ParInsteadOfAr", video.parInsteadOfAr);
  bindBoolean("Video/Overscan", video.overscan);
  bindBoolean("Video/ScalingInfo", video.scalingInfo);
  bindBoolean("Video/Blur", video.blur);
  bindString("Video/Filter", video.filter);

  bindString("Audio/Driver", audio.driver);
  bindBoolean("Audio/Exclusive", audio.exclusive);
  bindString("Audio/Device", audio.device);
  bindBoolean("Audio/Blocking", audio.blocking);
  bindBoolean("Audio/Dynamic", audio.dynamic);
  bindNatural("Audio/Frequency", audio.frequency);
  bindNatural("Audio/Latency", audio.latency);
  bindBoolean("Audio/Mute", audio.mute);
  bindBoolean("Audio/MuteUnfocused", audio.muteUnfocused);
  bindInteger("Audio/Skew", audio.skew);
  bindNatural("Audio/Volume", audio.volume);
  bindNatural("Audio/Balance", audio.balance);

  bindString("Input/Driver", input.driver);
  bindNatural("Input/Frequency", input.frequency);
  bindWord("Input/Defocus", input.defocus);
  bindNatural("Input/Turbo/Frequency", input.turbo.frequency);
  bindString("Input/Hotkey/Logic", input.hotkey.logic);

  bindBoolean("BuiltinHotkeys/openGame/CtrlO", builtinHotkeys.openGameCtrlO);
  bindBoolean("BuiltinHotkeys/closeGame/CtrlW", builtinHotkeys.closeGameCtrlW);
  bindBoolean("BuiltinHotkeys/closeGame/CtrlF4", builtinHotkeys.closeGameCtrlF4);
  bindBoolean("BuiltinHotkeys/fullScreen/F11", builtinHotkeys.fullScreenF11);
  bindBoolean("BuiltinHotkeys/fullScreen/AltEnter", builtinHotkeys.fullScreenAltEnter);
  bindBoolean("BuiltinHotkeys/pseudoFullScreen/ShiftEnter", builtinHotkeys.pseudoFullScreenShiftEnter);
  bindBoolean("BuiltinHotkeys/takeScreenshot/PrintScreen", builtinHotkeys.takeScreenshotPrintScreen);
  bindBoolean("BuiltinHotkeys/takeScreenshot/F9", builtinHotkeys.takeScreenshotF9);
  bindBoolean("BuiltinHotkeys/resetEmulation/F5", builtinHotkeys.resetEmulationF5);
  bindBoolean("BuiltinHotkeys/pauseEmulation/PauseBreak", builtinHotkeys.pauseEmulationPauseBreak);

  bindString("Path/Games", path.games);
  bindString("Path/Patches", path.patches);
  bindString("Path/Saves", path.saves);
  bindString("Path/Cheats", path.cheats);
  bindString("Path/States", path.states);
  bindString("Path/Screenshots", path.screenshots);
  bindString("Path/Recent/SuperFamicom", path.recent.superFamicom);
  bindString("Path/Recent/GameBoy", path.recent.gameBoy);
  bindString("Path/Recent/BSMemory", path.recent.bsMemory);
  bindString("Path/Recent/SufamiTurboA", path.recent.sufamiTurboA);
  bindString("Path/Recent/SufamiTurboB", path.recent.sufamiTurboB);

  bindNatural("FastForward/FrameSkip", fastForward.frameSkip);
  bindNatural("FastForward/Limiter", fastForward.limiter);
  bindBoolean("FastForward/Mute", fastForward.mute);

  bindNatural("Rewind/Frequency", rewind.frequency);
  bindNatural("Rewind/Length", rewind.length);
  bindBoolean("Rewind/Mute", rewind.mute);

  bindBoolean("Emulator/WarnOnUnverifiedGames", emulator.warnOnUnverifiedGames);
  bindBoolean("Emulator/AutoSaveMemory/Enable", emulator.autoSaveMemory.enable);
  bindNatural("Emulator/AutoSaveMemory/Interval", emulator.autoSaveMemory.interval);
  bindBoolean("Emulator/AutoSaveStateOnUnload", emulator.autoSaveStateOnUnload);
  bindBoolean("Emulator/AutoLoadStateOnLoad", emulator.autoLoadStateOnLoad);
  auto bindOption = [&](const CoreOptions::Option& option) {
    string key = option.setting();
    if(option.boolean) bindBoolean(key.data(), *option.boolean(emulator));
    else if(option.natural) bindNatural(key.data(), *option.natural(emulator));
    else bindString(key.data(), *option.text(emulator));
  };
  // The file holds the run-ahead between the serialization method and the hacks.
  bindOption(CoreOptions::table[0]);
  bindNatural("Emulator/RunAhead/Frames", emulator.runAhead.frames);
  for(uint32_t n = 1; n < std::size(CoreOptions::table); n++) bindOption(CoreOptions::table[n]);
  bindBoolean("Emulator/Cheats/Enable", emulator.cheats.enable);

  bindBoolean("General/StatusBar", general.statusBar);
  bindBoolean("General/ScreenSaver", general.screenSaver);
  bindBoolean("General/ToolTips", general.toolTips);
  bindBoolean("General/Crashed", general.crashed);
  bindBoolean("General/NativeFileDialogs", general.nativeFileDialogs);
}

auto Settings::clamp() -> void {
  // The ranges of the controls that edit each value: anything beyond them
  // would overflow a window size, a counter or a core option.
  clampTo<uint32_t>(video.luminance, 0, 100);
  clampTo<uint32_t>(video.saturation, 0, 200);
  clampTo<uint32_t>(video.gamma, 100, 200);
  clampTo<uint32_t>(video.multiplier, 1, MultiplierLimit);
  clampTo<int32_t>(audio.skew, -5000, 5000);
  clampTo<uint32_t>(audio.volume, 0, 200);
  clampTo<uint32_t>(audio.balance, 0, 100);
  clampTo<uint32_t>(input.turbo.frequency, 1, 8);
  clampTo<uint32_t>(fastForward.frameSkip, 0, 9);
  clampTo<uint32_t>(fastForward.limiter, 0, 8);
  clampTo<uint32_t>(rewind.frequency, 0, 60);
  clampTo<uint32_t>(rewind.length, 10, 320);
  clampTo<uint32_t>(emulator.autoSaveMemory.interval, 1, 86400);
  clampTo<uint32_t>(emulator.runAhead.frames, 0, 4);
  clampTo<uint32_t>(emulator.hack.cpu.overclock, 100, 400);
  clampTo<uint32_t>(emulator.hack.sa1.overclock, 100, 400);
  clampTo<uint32_t>(emulator.hack.superFX.overclock, 100, 800);
  clampTo<uint32_t>(emulator.hack.ppu.mode7.scale, 1, 8);
}

auto Settings::load() -> void {
  string file = filePath();
  _saveBlocked = false;
  string text;
  // Only a plain file is read: a pipe could hold the start forever, and the
  // read refuses anything else at once.
  bool exists = false;
  molv::host::Identity opened;
  bool readable = readAll(file, text, exists, opened);
  // A byte-order mark is no part of the document; an editor may add one.
  if(text.size() >= 3 && std::memcmp(text.data(), "\xef\xbb\xbf", 3) == 0) text = molv::slice(text, 3);

  Node root;
  bool parsed = readable;
  if(readable && text.size()) {
    try {
      string copy = text;
      molv::qel::parseDocument(root, copy, " ");
    } catch(const char*) {
      parsed = false;
      root = Node{};
    }
  }
  document = root;

  if(exists && !parsed) {
    // The user's settings are never written over: keep the file under a
    // name of its own and run on the defaults; when even that fails, never
    // save to this path during this run. Only the plain file that was read
    // is kept (the save below replaces its name): a folder or a device named
    // as the settings file, also one put in its place since, is the user's.
    string aside = molv::file::keepAside(file, opened);
    if(aside.size()) {
      _message = {"Settings.File.movedAside", aside};
    } else {
      _saveBlocked = true;
      _message = {"Settings.File.unreadable", file};
    }
  }

  process(true);
  clamp();
  if(!exists || !parsed) {
    // A settings file made new starts playable, its keys first as usual;
    // one the user has keeps every binding it holds, the empty ones too.
    process(false);
    DefaultBindings::apply(document);
  }
  Message pending = _message;
  save();
  // The reason the file was set aside matters more than a later write error.
  if(pending.key.size()) _message = pending;
}

auto Settings::save() -> bool {
  process(false);
  return write(molv::qel::serialize(document, " "));
}

auto Settings::saveChanges() -> bool {
  process(false);
  string text = molv::qel::serialize(document, " ");
  if(!_saveBlocked && text == _written) return true;
  return write(text);
}

auto Settings::write(const string& text) -> bool {
  string file = filePath();
  if(_saveBlocked) {
    _message = {"Settings.File.unreadable", file};
    return false;
  }
  molv::file_buffer fp;
  bool ok = fp.open(file, molv::file_mode::write);
  if(ok) {
    for(char byte : text) fp.write(uint8_t(byte));
    fp.flush();
    ok = fp.close();
  }
  if(!ok) {
    _message = {"Settings.File.cannotSave", file};
    return false;
  }
  _written = text;
  // An earlier failure is over once the file holds every setting.
  if(_message.key == "Settings.File.cannotSave") _message = {};
  return true;
}

auto settingsLocation(const molv::vector<string>& arguments, const string& fallback) -> string {
  string location;
  for(auto& argument : arguments) {
    if(argument.beginsWith("--settings=")) location = molv::slice(argument, 11);
  }
  return location.size() ? location : fallback;
}

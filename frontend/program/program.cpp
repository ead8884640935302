#include <frontend/program/program.hpp>

#include <frontend/input/hotkeys.hpp>
#include <frontend/program/hacks.hpp>
#include <frontend/settings/core-options.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/utf8-calls.hpp>
#include <shellkit/about.hpp>
#include <shellkit/png-writer.hpp>

#include <vector>

Program program;

namespace {

// Screenshots go out through the front-end services' PNG writer.
const bool screenshotWriter = [] {
  program.writePng = [](const molv::vector<uint8_t>& rgb, uint32_t width, uint32_t height, const molv::string& path) {
    std::vector<uint32_t> pixels(uint64_t(width) * height);
    for(uint64_t n = 0; n < pixels.size() && n * 3 + 2 < rgb.size(); n++) {
      pixels[n] = 0xff000000u | uint32_t(rgb[n * 3]) << 16 | uint32_t(rgb[n * 3 + 1]) << 8 | rgb[n * 3 + 2];
    }
    return shellkit::saveScreenshotPng(pixels.data(), width, height, std::string(path.data(), path.size()));
  };
  return true;
}();

}

using molv::string;

auto Program::translate(const char* key) -> string { return ui().translate(key); }

auto Program::productIdentity() -> string { return string{shellkit::productIdentity.c_str()}; }

auto Program::folders() const -> Storage::Folders {
  return settings.path;
}

auto Program::storagePath(const string& kind, const string& location, const string& extension) const -> string {
  return Storage::path(folders(), kind, location, extension);
}

auto Program::readArguments(const molv::vector<string>& arguments) -> void {
  for(auto& argument : arguments) {
    if(argument == "--fullscreen") {
      startFullScreen = true;
    } else if(argument == "--resetdrivers") {
      resetDrivers = true;
    } else if(argument.size() > 10 && argument.beginsWith("--settings=")) {
      settings.location = molv::slice(argument, 11);
    } else if(molv::utf8Access(argument.data(), 0) == 0) {
      gameQueue.append(string{"Auto;", argument});
    } else if(auto split = argument.find(";")) {
      string location = molv::slice(argument, int32_t(*split + 1));
      if(molv::utf8Access(location.data(), 0) == 0) gameQueue.append(argument);
    }
  }
}

auto Program::verified() const -> bool {
  if(!emulator || !emulator->loaded()) return false;
  const GameRecords::Game* records[] = {&games.superFamicom, &games.gameBoy, &games.bsMemory, &games.sufamiTurboA,
                                        &games.sufamiTurboB};
  for(auto record : records) {
    if(record->location.size() && record->verified) return true;
  }
  return false;
}

auto Program::patched() const -> bool {
  return games.superFamicom.patched || games.gameBoy.patched || games.bsMemory.patched ||
         games.sufamiTurboA.patched || games.sufamiTurboB.patched;
}

auto Program::path(uint32_t id) -> string {
  const GameRecords::Game* records[] = {nullptr, &games.superFamicom, &games.gameBoy, &games.bsMemory,
                                        &games.sufamiTurboA, &games.sufamiTurboB};
  if(id == 0 || id > 5) return {};
  return records[id]->location;
}

auto Program::pushCoreOptions() -> void {
  if(!emulator) return;
  for(auto& option : CoreOptions::table) {
    if(option.pushed) emulator->configure(option.key, option.value(settings.emulator));
  }
}

namespace {

// The per-title corrections go to the core after the user's options.
auto applyTitleOverrides(Emulator::Interface& emulator, const GameRecords::SuperFamicomGame& game) -> void {
  for(auto& option : Hacks::titleOverrides(settings.emulator.hack, game.title, game.region)) {
    emulator.configure(option.name, option.value);
  }
}

}

namespace {

// Counts an open or close under way, so the built-in hotkeys keep out.
struct Busy {
  explicit Busy(uint32_t& count) : count(count) { count++; }
  ~Busy() { count--; }
  uint32_t& count;
};

}

auto Program::openGame() -> void {
  {
    Busy busy(_busy);
    openQueued();
  }
  if(quitRequested && _busy == 0) endRun();
}

auto Program::openQueued() -> void {
  _openCancelled = false;
  _openReported = false;
  if(!emulator) return gameQueue.reset();
  // The game is chosen and checked while the running one still runs: a
  // file that cannot be a game leaves it running.
  if(!gameQueue.size() && !chooseGame()) return;
  // The queue and the checked images go together, kept or dropped.
  auto drop = [&] {
    gameQueue.reset();
    _checked.reset();
  };
  _checked.reset();
  if(!checkQueuedGames() || quitRequested) return drop();
  string first = gameQueue[0];
  closeGame();
  if(quitRequested) return drop();
  _saves.reset();
  pushCoreOptions();
  // Nothing of an earlier, failed or cancelled load may leak into this one.
  games.reset();
  bool loaded = emulator->load();
  // A leftover entry of a failed load must not open with the next Ctrl+O.
  drop();
  // A quit during the load's own dialogs: the game never starts.
  if(loaded && quitRequested) {
    emulator->unload();
    games.reset();
    return;
  }
  if(!loaded) {
    if(!_openCancelled && !_openReported) reportOpenFailure("Program.Open.Failed", queuedLocation(first));
    return;
  }
  hasFrame = false;
  lastFrame = {};
  // The idle picture before this game was no picture of it.
  _shownIdle = false;
  // Its first picture tells its sizes, though an earlier game's or the
  // idle snow's were the same.
  _scalingInfo = {};

  if(!verified() && settings.emulator.warnOnUnverifiedGames) {
    lock++;
    bool run = ui().confirm("Game.unverifiedGameWarning");
    if(run && ui().confirm("Game.unverifiedGameWarning.alwaysQuestion")) {
      settings.emulator.warnOnUnverifiedGames = false;
    }
    lock--;
    if(!run || quitRequested) {
      _openCancelled = true;
      emulator->unload();
      showMessage(translate("Game.GameOpeningCancelled"));
      return;
    }
  }

  applyTitleOverrides(*emulator, games.superFamicom);
  emulator->power();
  if(settings.emulator.autoLoadStateOnLoad) loadState("Quick/Undo");

  ui().gameOpened(string{emulator->title(), " \xe2\x80\x94 ", productIdentity()});
  // Every game starts running.
  setRunMode(RunMode::Normal);
  runner.rewindReset();
  setMovieMode(Movie::Idle);
  ui().loadTools();

  string recent;
  const GameRecords::Game* records[] = {&games.superFamicom, &games.gameBoy, &games.bsMemory, &games.sufamiTurboA,
                                        &games.sufamiTurboB};
  for(auto record : records) {
    if(record->location.size()) recent.append(record->option, ";", record->location, "|");
  }
  string message = translate(verified() ? "Game.VerifiedGameOpened" : "Game.GameOpened");
  // The translated texts are trimmed, so the separator comes from here.
  if(patched()) message.append(" ", translate("Game.AndPatchApplied"));
  if(games.superFamicom.location.size()) message.append(" [", games.superFamicom.region, "]");
  showMessage(message);
  recent.removeSuffix("|", 1);
  ui().addRecentGame(recent);
  updateVideoPalette();
  updateVideoBlur();
  updateAudioEffects();
  updateAudioFrequency();
}

auto Program::closeGame() -> void {
  if(!emulator || !emulator->loaded()) return;
  {
    Busy busy(_busy);
    closeLoaded();
  }
  if(quitRequested && _busy == 0) endRun();
}

auto Program::closeLoaded() -> void {
  // A fast forward or rewind held now must not outlive the game.
  if(hotkeyState.host) hotkeyState.release();
  video->clear();
  audio->clear();
  runner.rewindReset();
  movieStop();
  ui().closeTools();
  if(settings.emulator.autoSaveStateOnUnload) saveUndoState();
  emulator->unload();
  showMessage(translate("Game.GameClosed"));
  games.reset();
  ui().gameClosed(productIdentity());
}

auto Program::reset() -> void {
  if(!emulator || !emulator->loaded()) return;
  runner.rewindReset();
  // The movie's log was taken from the unreset machine.
  movieStop();
  applyTitleOverrides(*emulator, games.superFamicom);
  emulator->reset();
  showMessage(translate("Game.GameReset"));
}

auto Program::bindRunner() -> Runner& {
  runner.emulator = emulator;
  runner.host = &runnerHost;
  runner.window = &windowState;
  return runner;
}

auto Program::main() -> void {
  auto pass = bindRunner().pass(lock != 0);
  if(pass == Runner::Pass::Inactive && settings.emulator.runAhead.frames == 0) viewportRefresh();
}

auto Program::saveMemory() -> void {
  if(emulator && emulator->loaded()) emulator->save();
}

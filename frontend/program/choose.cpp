// Choosing the game and checking it before the running game is closed.

#include <frontend/program/program.hpp>

#include <frontend/program/game-file.hpp>
#include <frontend/program/medium.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/host.hpp>
#include <molv/location.hpp>

using molv::string;

auto Program::queuedLocation(const string& entry) -> string {
  auto split = entry.find(";");
  return split ? molv::slice(entry, int32_t(*split + 1)) : string{};
}

auto Program::gameDialog(const Medium& row, const molv::vector<string>& options) -> ProgramShell::Choice {
  ProgramShell::GameDialog dialog;
  dialog.title = string{translate(row.title), row.slot};
  dialog.folder = storagePath("Games", *row.recentFolder, "");
  dialog.filters = {string{translate(row.filterName), "|", row.patterns}, string{translate("Browser.AllFiles"), "|*"}};
  dialog.options = options;
  return ui().openGame(dialog);
}

auto Program::chooseGame() -> bool {
  // The cartridge's own choices, as it offers them when it asks itself.
  molv::vector<string> options;
  string automatic = translate("Common.Auto");
  options.append(automatic.size() ? automatic : string{"Auto"});
  options.append("NTSC");
  options.append("PAL");
  auto choice = gameDialog(*medium(Emulator::Medium::SuperFamicom), options);
  if(!choice.path.size()) return false;
  gameQueue.append(string{choice.option, ";", choice.path});
  return true;
}

auto Program::reportOpenFailure(const char* key, const string& location) -> void {
  _openReported = true;
  string text = translate(key);
  text.replace("|", shownPath(location));
  ui().showError(text, translate("Common.Error"));
}

auto Program::checkGame(const string& location, uint64_t minimumSize) -> bool {
  auto problem = GameFile::Problem::None;
  // A queued game is checked again when the console asks for it: an image
  // decoded by the first check is only measured.
  const CheckedImage* known = nullptr;
  for(auto& checked : _checked) {
    if(checked.location == location) known = &checked;
  }
  if(known) {
    problem = GameFile::checkSize(known->image.size(), minimumSize);
  } else {
    molv::vector<uint8_t> decoded;
    problem = GameFile::check(location, minimumSize, &decoded);
    if(decoded.size()) _checked.append({location, std::move(decoded)});
  }
  if(problem == GameFile::Problem::None) return true;
  reportOpenFailure(GameFile::messageKey(problem), location);
  return false;
}

auto Program::checkQueuedGames() -> bool {
  // The cartridge is asked for first; a further entry may be any slot's.
  uint64_t smallest = medium(Emulator::Medium::GameBoy)->minimumSize;
  for(uint32_t n = 0; n < gameQueue.size(); n++) {
    auto& entry = gameQueue[n];
    auto split = entry.find(";");
    if(!split) continue;
    string location = queuedLocation(entry);
    // A folder named without its closing "/" is still a game folder.
    if(!location.endsWith("/") && molv::host::isFolder(location.data())) {
      location.append("/");
      entry = string{molv::slice(entry, 0, int32_t(*split + 1)), location};
    }
    uint64_t minimumSize = n == 0 ? medium(Emulator::Medium::SuperFamicom)->minimumSize : smallest;
    if(!checkGame(location, minimumSize)) return false;
    if(n == 0 && isGameBoyCartridge(location)) return false;
  }
  return true;
}

auto Program::isGameBoyCartridge(const string& location) -> bool {
  // The console would run it as its own cartridge: a black picture and no
  // word of why.
  const molv::vector<uint8_t>* decoded = nullptr;
  for(auto& checked : _checked) {
    if(checked.location == location) decoded = &checked.image;
  }
  if(!GameFile::isGameBoyGame(location, decoded)) return false;
  reportOpenFailure("Program.Open.GameBoyGame", location);
  return true;
}

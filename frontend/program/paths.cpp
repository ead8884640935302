/*
 * Builds file names from a game's location and the folder settings. The cheat and state functions
 * deal with an empty location and a game folder themselves, then leave other games to path, which
 * joins folder, bare name and extension.
 */
#include <frontend/program/paths.hpp>

#include <molv/location.hpp>

namespace Storage {

namespace {

auto setting(const Folders& folders, const molv::string& kind) -> const molv::string* {
  if(kind == "Games") return &folders.games;
  if(kind == "Patches") return &folders.patches;
  if(kind == "Saves") return &folders.saves;
  if(kind == "Cheats") return &folders.cheats;
  if(kind == "States") return &folders.states;
  if(kind == "Screenshots") return &folders.screenshots;
  return nullptr;
}

}

auto path(const Folders& folders, const molv::string& kind, const molv::string& location,
          const molv::string& extension) -> molv::string {
  auto folder = setting(folders, kind);
  // An empty setting counts as unset. The parts are joined without adding a slash, so a set folder
  // must end in its own.
  molv::string text = folder && folder->size() ? *folder : molv::Location::folder(location);
  text.append(molv::Location::prefix(molv::Location::file(location)), extension);
  return text;
}

auto cheatPath(const Folders& folders, const molv::string& location) -> molv::string {
  if(!location.size()) return {};
  if(location.endsWith("/")) return {location, "cheats.qel"};
  return path(folders, "Cheats", location, ".cht");
}

auto statePath(const Folders& folders, const molv::string& location) -> molv::string {
  if(!location.size()) return {};
  if(location.endsWith("/")) return {location, "velkor/states/"};
  return path(folders, "States", location, ".vkz");
}

}

#pragma once

// Patch: IPS and BPS patches for game images. find looks up the patch that
// belongs to a game; applyIPS and applyBPS (patch-ips.hpp, patch-bps.hpp)
// apply one. Patches are untrusted: every read is bounds-checked, the result
// is limited to MaximumSize bytes, and a patch whose result would be smaller
// than the medium's smallest image (so that its header, and the loader's own
// size test, would be cut off) is refused with the image left as it was.

#include <cstdint>

#include <frontend/program/paths.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace Patch {

// Above any cartridge image; also the bound of what an IPS patch can address.
constexpr uint64_t MaximumSize = 0x2000000;

struct Result {
  explicit operator bool() const { return applied; }

  bool applied = false;
  // Why a patch was refused, as the user is told ("error: source size
  // mismatch"); empty when it was applied or when it is silently ignored.
  molv::string failure;
};

// The patch of format ("ips" or "bps") for the game at location: in a game
// folder only its "patch.<format>"; in a ".zip" game the first entry whose
// name ends in ".<format>" (case-free), else, as for every other game, the
// game's name with ".<format>" in the patches folder or beside the game.
// Empty when there is none; also when the file there cannot be read (a
// folder, pipe or device), whose path then goes to *unreadable.
auto find(const Storage::Folders& folders, const molv::string& location, const char* format,
          molv::string* unreadable = nullptr) -> molv::vector<uint8_t>;

}

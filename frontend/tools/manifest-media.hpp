#pragma once

// Which record of the program's media a manifest viewer entry stands for.
// The emulator lists the cartridge first and then only the slot media that
// are present, so an entry's position counts present media: a Sufami Turbo
// adapter with a game in slot B alone shows slot B second, not slot A.

#include <cstdint>

#include <molv/maybe.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace ManifestMedia {

struct Record {
  molv::string location;  // empty: the medium is not present
  bool verified = false;
};

// records: the cartridge, then the slot media in the emulator's order
// (Game Boy, BS Memory, Sufami Turbo A, Sufami Turbo B). The record of the
// position-th medium present, nothing beyond the last.
auto at(const molv::vector<Record>& records, uint32_t position) -> molv::maybe<Record>;
// A game folder's location ends in "/": shown without it, with the
// system's separators.
auto isFolder(const molv::string& location) -> bool;
auto shownLocation(const molv::string& location) -> molv::string;

}

#pragma once

// The read-only cheat database ("cartridge" nodes matched by "sha256", each
// with a "name" and "cheat" children holding "description" and "code"): the
// lookup of the loaded game and the rewriting of its codes into our form.

#include <frontend/tools/cheat.hpp>
#include <molv/maybe.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace CheatDatabaseLookup {

struct Game {
  molv::string title;
  molv::vector<Cheat> cheats;  // in database order, disabled
};

// The entry whose "sha256" equals, byte for byte, the first or second of the
// loaded game's hashes (a missing one reads "none"); nothing for no match,
// an empty text or a broken one.
auto find(const molv::string& database, const molv::vector<molv::string>& hashes) -> molv::maybe<Game>;
// "7e0dbe/00/09+7e0dbf/01" becomes "7e0dbe=00?09+7e0dbf=01"; each piece trimmed.
auto convertCode(const molv::string& code) -> molv::string;

}

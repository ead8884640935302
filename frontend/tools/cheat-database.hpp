#pragma once

// The read-only cheat database ("cartridge" nodes matched by "sha256", each
// with a "name" and "cheat" children holding "description" and "code"): the
// lookup of the loaded game and the rewriting of its codes into our form.

#include <cstdint>

#include <frontend/tools/cheat.hpp>
#include <molv/file.hpp>
#include <molv/maybe.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace CheatDatabaseLookup {

// Several times the largest real cheat database (a few MiB); parsed, a
// database takes some twelve times its size, so a larger file is refused
// before any byte of it is read.
constexpr uint64_t MaximumSize = 16ull << 20;

struct Game {
  molv::string title;
  molv::vector<Cheat> cheats;  // in database order, disabled
};

// The entry whose "sha256" equals, byte for byte, the first or second of the
// loaded game's hashes (a missing one reads "none"); nothing for no match,
// an empty text or a broken one.
auto find(const molv::string& database, const molv::vector<molv::string>& hashes) -> molv::maybe<Game>;
// The database's text, read whole when it is a plain file of at most
// MaximumSize bytes; empty on any problem.
auto read(const molv::string& path, molv::string& text) -> molv::file::problem;
// The translation key of a read problem's message, whose "|" takes the path;
// empty when there is nothing to tell (no problem, or no database at all).
auto messageKey(molv::file::problem problem) -> const char*;
// "7e0dbe/00/09+7e0dbf/01" becomes "7e0dbe=00?09+7e0dbf=01"; each piece trimmed.
auto convertCode(const molv::string& code) -> molv::string;

}

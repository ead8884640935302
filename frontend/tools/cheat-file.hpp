#pragma once

// The per-game cheat file: one "cheat" node per cheat with "name", "code"
// and, for an enabled cheat, "enable". Written through the markup writer,
// so a name or code with line breaks reads back the same, and through a
// temporary file that replaces the old one only when complete. An empty
// list deletes the file.
//
// A file that exists but cannot be read or parsed is never rewritten or
// deleted by this object afterwards: its cheats are the user's, and an
// empty list would otherwise delete them at the next save.

#include <frontend/tools/cheat.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

struct CheatFile {
  // The cheats of the file at path in file order (unsorted); none when it is
  // missing or damaged. An empty path is no file.
  auto load(const molv::string& path) -> molv::vector<Cheat>;
  // Writes cheats to the loaded path, or deletes the file for an empty list.
  // False when that failed, or when the loaded file was damaged and is kept.
  auto save(const molv::vector<Cheat>& cheats) -> bool;

  auto path() const -> const molv::string& { return _path; }
  auto damaged() const -> bool { return _damaged; }

  // The file's text for a list: one block per cheat, each ended by an empty line.
  static auto text(const molv::vector<Cheat>& cheats) -> molv::string;

private:
  molv::string _path;
  bool _damaged = false;
};

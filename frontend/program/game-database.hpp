#pragma once

// The game databases, each read and parsed once and kept while its file
// stays the same: a database edited or replaced is read again.

#include <cstdint>

#include <molv/markup.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace GameDatabase {

// Several times the largest database of real games (a few thousand entries
// of some hundred bytes each); a larger file is refused before any byte of
// it is read. Parsed, a database takes some twelve times its size.
constexpr uint64_t MaximumSize = 8ull << 20;

enum class Problem : uint32_t {
  None,
  Missing,     // no file: the heuristics describe the game
  TooLarge,    // more than MaximumSize bytes
  Unreadable,  // there, but no plain file or a read that failed
};

class Cache {
public:
  // The parsed database at path, from memory while the file is unchanged.
  // An empty node on any problem.
  auto find(const molv::string& path, Problem& problem) -> molv::Markup::Node;
  // How many times a database file was read: the test's view of the cache.
  auto reads() const -> uint32_t { return _reads; }

private:
  struct Entry {
    molv::string path;
    uint64_t stamp[3] = {};  // size, modification and change
    Problem problem = Problem::Missing;
    molv::Markup::Node document;
  };
  molv::vector<Entry> _entries;
  uint32_t _reads = 0;
};

// The translation key of a problem's message, whose "|" takes the path; empty
// when there is nothing to tell.
auto messageKey(Problem problem) -> const char*;

}

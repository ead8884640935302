#pragma once

// Whole files by UTF-8 path.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv::file {

// Why a whole-file read brought nothing back. Callers that rewrite a file
// start afresh only from missing: any other problem means the file holds
// something they could not see.
enum class problem : uint8_t {
  none,
  missing,     // nothing by that name
  unreadable,  // a folder, no permission, or a read that came short
  tooLarge,    // longer than the caller's bound; not read at all
};

// The whole file, read with one fread once its length is known to be at most
// |limit| bytes. On any problem the target is left empty.
auto read(const string_view& path, vector<uint8_t>& bytes, uint64_t limit) -> problem;
auto read(const string_view& path, string& text, uint64_t limit) -> problem;

// The whole file; empty when it cannot be read or is 2 GiB or larger.
auto read(const string_view& path) -> vector<uint8_t>;
// The path exists and is not a folder.
auto exists(const string_view& path) -> bool;
// A path ending in "/" removes that empty folder, any other deletes the file.
auto remove(const string_view& path) -> bool;
// A free name beside path for keeping a file that could not be read:
// path.bad, else path.bad.1 to path.bad.99; empty when all are taken.
auto asideName(const string_view& path) -> string;

}

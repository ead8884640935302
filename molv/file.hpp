#pragma once

// Whole files by UTF-8 path.

#include <cstdint>

#include <molv/host.hpp>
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
// The same, telling which file was opened: unknown when no plain file was.
auto read(const string_view& path, string& text, uint64_t limit, host::Identity& opened) -> problem;

// The whole file; empty when it cannot be read or is 2 GiB or larger.
auto read(const string_view& path) -> vector<uint8_t>;
// The path exists and is not a folder.
auto exists(const string_view& path) -> bool;
// A path ending in "/" removes that empty folder, any other deletes the file.
auto remove(const string_view& path) -> bool;
// The name in folder that name with tagLength bytes added may take: name
// itself, or where the whole would pass the host's limit for a file name
// (or on Windows a path), name cut by tagLength bytes at a character's
// start, so that the tagged name fits wherever name does.
auto fittingName(const string& folder, const string& name, uint32_t tagLength) -> string;
// The names beside path for keeping a file that could not be read, taken in
// turn: n = 0 is path.bad, then path.bad.1 to path.bad.99, each fitted as
// fittingName fits it.
auto asideName(const string_view& path, uint32_t n) -> string;
// The first of them that is free; empty when all are taken.
auto asideName(const string_view& path) -> string;
// Keeps the file that was read (opened) from path under its first free aside
// name, never what took its place since (host::keepFile): the kept name,
// empty when nothing was kept. A rewrite of path replaces what stays there.
auto keepAside(const string_view& path, const host::Identity& opened) -> string;

}

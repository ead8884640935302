#pragma once

// Whole files by UTF-8 path.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv::file {

// The whole file; empty when it cannot be opened or read completely.
auto read(const string_view& path) -> vector<uint8_t>;
// The path exists and is not a folder.
auto exists(const string_view& path) -> bool;
// A path ending in "/" removes that empty folder, any other deletes the file.
auto remove(const string_view& path) -> bool;

}

namespace molv::detail {

// The whole file as text, read with one fread: the body of
// string::readFile. Empty when the file cannot be opened, is 2 GiB or
// larger, or is read short.
auto readFile(const string_view& path) -> string;

}

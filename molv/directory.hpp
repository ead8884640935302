#pragma once

// Folders by UTF-8 path with "/" separators; listed names are names, not paths.

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv::directory {

// The path (surrounding double quotes ignored) names an existing folder.
auto exists(const string_view& path) -> bool;
// Creates the folder and every missing folder above it; "\" also separates.
auto create(const string_view& path) -> void;
// Entries that are not folders and match the pattern ("*", "?"; case-sensitive),
// in the host's order. An empty path lists nothing.
auto files(const string_view& path, const char* pattern = "*") -> vector<string>;
// The same, sorted by bytes.
auto sortedFiles(const string_view& path, const char* pattern = "*") -> vector<string>;
// Sub-folders that match the pattern, without "." and ".." and without a
// trailing "/". An empty path lists the drive roots instead, unfiltered.
auto folders(const string_view& path, const char* pattern = "*") -> vector<string>;
// Removes the folder with everything in it; true when the folder itself went.
// Links inside are removed as links, never followed. An empty path, a root,
// a path ending in "." or "..", and a folder that is itself a link are refused.
auto remove(const string_view& path) -> bool;

namespace detail {
  // The names remove refuses before looking at the disk: empty, a root
  // ("/", "C:/", "//server/share/"), or a last part of "." or "..".
  auto protectedFolder(const string_view& path) -> bool;
}

}

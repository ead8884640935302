#pragma once

// Splitting of "/"-separated paths; a path that names a folder ends in "/".
// Each operation returns a new string.

#include <molv/string.hpp>

namespace molv::Location {

// Up to and including the last "/" that is not the last character: a/b/c/ -> a/b/.
auto parent(const string_view& path) -> string;
// Up to and including the last "/": a/b/c -> a/b/, a/b/ -> a/b/.
auto folder(const string_view& path) -> string;
// After the last "/"; the whole text without one: a/b.sfc -> b.sfc.
auto file(const string_view& path) -> string;
// The last part without its extension: a/game.old.sfc -> game.old, a/dir/ -> dir.
auto prefix(const string_view& path) -> string;
// The last part's extension, dot included: a/game.sfc -> .sfc, a.b/c -> empty.
auto suffix(const string_view& path) -> string;
// folder followed by prefix: a/game.sfc -> a/game.
auto notsuffix(const string_view& path) -> string;

}

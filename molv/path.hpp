#pragma once

// The standard folders of the host. Each is a UTF-8 folder path with "/"
// separators and a trailing "/".

#include <molv/string.hpp>

namespace molv::Path {

// The user's roaming application-data folder (created when missing); "./" when unknown.
auto userData() -> string;
// The user's profile folder; "./" when unknown.
auto user() -> string;
// The folder of the running executable.
auto program() -> string;
// The folder part of the path's absolute form; the current folder when that
// leaves nothing.
auto absoluteFolder(const string_view& path) -> string;
// A path as the host's own programs write it, for messages: on Windows
// with "\\" separators.
auto shown(const string_view& path) -> string;
// The same, written from the folder home (a folder path) when the path
// lies inside it: a file there by its name alone ("Game.vkz"), one further
// in with the folders between ("Game\\shot.png" on Windows), home itself
// as "". Outside home, or with an empty home, the whole path as above. On
// Windows the two are compared as the system does, without regard to case.
auto shown(const string_view& path, const string_view& home) -> string;

}

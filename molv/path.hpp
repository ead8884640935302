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

}

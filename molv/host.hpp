#pragma once

// The host's file system, one small call each, with a Windows body
// (UTF-16 paths through the wide-character functions) and a POSIX body.
// Paths are UTF-8; both "/" and "\" separate their parts on every host.

#include <cstdint>
#include <cstdio>
#include <ctime>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv::host {

// fopen with a C mode string, of a plain file only: a pipe, device or
// folder is refused (null) without waiting for it to answer.
auto openFile(const char* path, const char* mode) -> FILE*;
// Creates a new file for reading and writing ("wb+"), only when nothing
// (not even a link) stands at path; null otherwise. The file is its
// writer's until closed: the host drops that hold when the process dies,
// and removeAbandoned leaves the file alone while it lasts.
auto createFile(const char* path) -> FILE*;
// Renames a file made by createFile, still open, over to (replacing what
// stands there), so that it stays held until its new name is in place.
auto replaceOpenFile(FILE* fp, const char* from, const char* to) -> bool;
// Removes the plain file at path when no writer holds it (its writer has
// closed it or died); a link, folder or held file stays. True when removed.
auto removeAbandoned(const char* path) -> bool;
// Absolute 64-bit positioning.
auto seekFile(FILE* fp, int64_t offset) -> bool;
// The length, by seeking to the end and back to the start; -1 on failure.
auto fileLength(FILE* fp) -> int64_t;

// What a write or a replacement of a file changes: its length, its times
// to the host's finest unit (modification; change, or on Windows creation)
// and its file number where the host has one.
struct Stamp {
  uint64_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  uint64_t identity = 0;
  auto operator==(const Stamp& other) const -> bool {
    return size == other.size && modified == other.modified && changed == other.changed && identity == other.identity;
  }
};
// The stamp of the file at path (links followed); false when nothing is there.
auto stamp(const char* path, Stamp& result) -> bool;

// Which file it is: its volume and its number there, equal for two names
// of one file only; both 0 when it cannot be told.
struct Identity {
  uint64_t volume = 0;
  uint64_t file = 0;
  auto known() const -> bool { return volume || file; }
  auto operator==(const Identity& other) const -> bool { return volume == other.volume && file == other.file; }
};
// The open file's, and that of the file at path (links followed).
auto identity(FILE* fp) -> Identity;
auto identity(const char* path) -> Identity;
// Gives the plain file that path stood for when it was read (opened) the
// new name kept, never what took its place since: on POSIX as a second name
// of that very file, opened and checked (path may still stand for it, until
// a rewrite replaces it), else (and where the file system has no second
// names) by a rename once path is seen to stand for it still. False when
// nothing was kept.
auto keepFile(const char* path, const Identity& opened, const char* kept) -> bool;

// An existing path that is not a folder (links followed).
auto isFile(const char* path) -> bool;
// An existing plain file: no folder, device or pipe (links followed).
auto isRegularFile(const char* path) -> bool;
// An existing folder (a link to a folder counts).
auto isFolder(const char* path) -> bool;
// The path itself is a link, junction or other reparse point.
auto isLink(const char* path) -> bool;
// Anything at all stands at path: a file, folder, device or link, a link
// to nothing too.
auto isTaken(const char* path) -> bool;

struct Entry {
  string name;
  bool folder = false;  // a folder, or a link to one
  bool link = false;    // the entry itself is a link or reparse point
};
// Every entry of the folder except "." and "..", in the host's order;
// false (and nothing) when the folder cannot be listed.
auto list(const char* folder, vector<Entry>& entries) -> bool;

auto makeFolder(const char* path) -> bool;
auto removeFolder(const char* path) -> bool;
auto removeFile(const char* path) -> bool;
// Removes the link itself, never what it points at.
auto removeLink(const char* path, bool folder) -> bool;
// Renames, replacing an existing target.
auto replaceFile(const char* from, const char* to) -> bool;
// The file that a rewrite of path must replace, so that a link stays a link:
// for a link or other reparse point (a cloud placeholder among them) the
// file it finally stands for, else (also when that cannot be found) the
// path itself. On POSIX a link to nothing stands for where its last link
// points, when that folder is there; on Windows such a link is the path.
auto rewriteTarget(const char* path) -> string;
// Writes what the C library handed over of the file through to the disk.
auto flushFile(FILE* fp) -> bool;
// Writes the folder's entries (a rename in it) through to the disk; true
// where the host keeps them with the files.
auto flushFolder(const char* path) -> bool;

// The C library's access and rename: 0 on success, -1 on failure.
auto access(const char* path, int mode) -> int;
auto rename(const char* from, const char* to) -> int;
// Whether a file open anywhere, even only for reading, makes a rename onto
// it or away from it fail (Windows; POSIX renames under open files).
auto renameWaitsForReaders() -> bool;

// The roots of the file system, each ending in "/".
auto drives() -> vector<string>;
// The current folder with "/" separators, without a trailing "/"; empty on failure.
auto currentFolder() -> string;
// The absolute, normalised form of a path with "/" separators; empty on failure.
auto fullPath(const char* path) -> string;

// Seconds since 1970.
auto now() -> int64_t;
auto localTime(int64_t seconds, std::tm& result) -> bool;

#if defined(_WIN32)
// A name of the device space ("\\.\", or "\\?\" before no drive or share),
// never a disk file.
auto isDeviceName(const char* path) -> bool;
// A text that Windows gave back, in UTF-8 with every "\" made "/".
auto fromWide(const wchar_t* text) -> string;
#endif

}

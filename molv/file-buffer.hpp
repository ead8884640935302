#pragma once

// Byte-wise access to a disk file through one 4096-byte page held in memory:
// the disk is touched only when the position leaves the page, on seek, flush
// and close. A whole-file rewrite (modes write and readwrite) goes to a
// temporary file beside the target, which replaces the target only when
// close finds every transfer complete and has flushed the data to the disk;
// a failed rewrite leaves the old file. A link's rewrite replaces the file
// the link stands for, and the link stays. Each rewrite has a temporary file
// of its own: of two writers of one file each gets its whole version in
// place in turn, the last rename wins, and close is true exactly when the
// writer's own rename landed. A temporary that a killed writer left is
// removed by the next rewrite of that file; a live writer's stays. The
// temporary's name is the target's with a tag added; where the whole would
// not fit a file name (or on Windows a path), the target's name cut by the
// tag's length, so that the temporary is no longer than the target. Only a plain file is opened or
// replaced: a pipe or a device is refused without waiting on it.
//
// Files are limited to 2 GiB - 1 bytes: larger files are refused at open,
// writes and seeks that would pass the limit are dropped and mark the
// buffer failed. Short reads, short writes and failed seeks mark it failed
// too; failed() tells the caller, and close() reports it.

#include <cstdint>
#include <cstdio>

#include <molv/file-mode.hpp>
#include <molv/string.hpp>

namespace molv {

class file_buffer {
public:
  using mode = file_mode;
  static constexpr uint32_t PageSize = 4096;
  static constexpr uint64_t MaximumSize = 0x7fff'ffff;

  file_buffer() = default;
  file_buffer(const file_buffer&) = delete;
  auto operator=(const file_buffer&) -> file_buffer& = delete;
  ~file_buffer() { close(); }

  // Closes any open file first. False when the file cannot be opened in the
  // mode's way, is 2 GiB or larger, or the mode is not one of the four.
  auto open(const string_view& path, file_mode mode) -> bool;
  // Writes back, closes and (for a rewrite) puts the new file in place.
  // True when the file was open and nothing failed during its whole use.
  auto close() -> bool;

  auto isOpen() const -> bool { return _fp != nullptr; }
  explicit operator bool() const { return isOpen(); }
  auto failed() const -> bool { return _failed; }

  auto offset() const -> uint64_t { return _fp ? _offset : 0; }
  auto size() const -> uint64_t { return _fp ? _size : 0; }

  // The next byte; 0 when closed, in write mode, or at or past the end.
  auto read() -> uint8_t;
  // Stores a byte at the position and advances; ignored when closed or in read mode.
  auto write(uint8_t data) -> void;
  // index 0: from the start; 1: relative to the position; other: the position.
  // The target is signed (a negative one becomes 0). Past the end, read mode
  // stops at the end and the other modes grow the file with zeros.
  auto seek(uint64_t offset, uint32_t index = 0) -> void;
  // Writes back a dirty page (dropping it) and flushes the C stream.
  auto flush() -> void;

private:
  auto writable() const -> bool { return _mode != file_mode::read; }
  auto createTemporary(const string& file) -> FILE*;
  auto removeAbandoned(const string& file) -> void;
  auto transferCount() const -> uint32_t;
  auto bringIn() -> void;
  auto loadPage() -> void;
  auto writeBack() -> void;
  auto discard() -> void;

  uint8_t _page[PageSize] = {};
  int32_t _pageOffset = -1;
  bool _dirty = false;
  bool _failed = false;
  FILE* _fp = nullptr;
  uint64_t _offset = 0;
  uint64_t _size = 0;
  file_mode _mode = file_mode::read;
  string _target;     // a rewrite's final path; empty for in-place modes
  string _temporary;  // the file being written in its place
};

}

#pragma once

// An open file or block of memory, read and written one byte at a time.
// Handles are shared pointers; the last one deletes the file, which writes
// a disk file back and closes it.

#include <cstdint>

#include <molv/file-mode.hpp>
#include <molv/string.hpp>

namespace molv::vfs {

class file {
public:
  using mode = file_mode;

  virtual ~file() = default;
  virtual auto size() const -> uint128_t = 0;
  // Position of the next byte.
  virtual auto offset() const -> uint128_t = 0;
  // index 0: from the start; 1: relative to the position; other: no move.
  virtual auto seek(uint128_t offset, uint32_t index = 0) -> void = 0;
  // The byte at the position, advancing; 0 when nothing can be read.
  virtual auto read() -> uint8_t = 0;
  // size bytes as read() gives them, into data: a file that holds its bytes
  // copies them in one go.
  virtual auto readBytes(uint8_t* data, uint64_t size) -> void;
  // Stores the byte at the position and advances, or does nothing.
  virtual auto write(uint8_t data) -> void = 0;
  virtual auto flush() -> void = 0;
  // A transfer to or from the disk fell short or a limit was passed.
  virtual auto failed() const -> bool { return false; }

  // size() bytes read from the current position (empty when the size is
  // beyond what a string holds).
  auto readString() -> string;
};

}

#pragma once

// A read-only memory mapping of a whole file, shared reading allowed.

#include <cstdint>

#include <molv/string.hpp>

namespace molv {

class file_map {
public:
  // Files of this size or more are refused rather than partly mapped.
  static constexpr uint64_t MaximumSize = uint64_t(1) << 32;

  file_map() = default;
  file_map(const file_map&) = delete;
  auto operator=(const file_map&) -> file_map& = delete;
  ~file_map() { close(); }

  // Closes what was open, then maps the file. False (and closed) when the
  // path is missing, not a regular file, empty, too large, or cannot be
  // opened or mapped.
  auto open(const string_view& path) -> bool;
  // Unmaps and closes whatever is present; safe when nothing is open.
  auto close() -> void;

  auto isOpen() const -> bool { return _open; }
  auto data() const -> const uint8_t* { return _data; }
  auto size() const -> uint64_t { return _size; }

private:
  bool _open = false;
  const uint8_t* _data = nullptr;
  uint64_t _size = 0;
  void* _file = nullptr;  // Windows file handle, or the POSIX descriptor + 1
  void* _map = nullptr;   // Windows file-mapping handle
};

}

#pragma once

// A disk file behind the virtual-file interface, through one paged buffer
// that is opened when the file is made and closed with its last handle.

#include <molv/file-buffer.hpp>
#include <molv/function.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/vfs/file.hpp>

namespace molv::vfs::fs {

class file final : public vfs::file {
public:
  // An empty handle when the path cannot be opened in the mode.
  // closed, when set, learns with the last handle whether the whole file
  // reached the disk (for a rewrite: whether it replaced the old one).
  static auto open(const string_view& path, file_mode mode, const function<void(bool)>& closed = {})
    -> shared_pointer<vfs::file>;
  ~file() override;

  auto size() const -> uint128_t override { return _buffer.size(); }
  auto offset() const -> uint128_t override { return _buffer.offset(); }
  // Past the end, read mode stops at the end and the other modes grow the
  // file with zeros; a target below 0 (as signed 64 bits) becomes 0.
  auto seek(uint128_t offset, uint32_t index = 0) -> void override { _buffer.seek((uint64_t)offset, index); }
  auto read() -> uint8_t override { return _buffer.read(); }
  auto write(uint8_t data) -> void override { _buffer.write(data); }
  auto flush() -> void override { _buffer.flush(); }
  auto failed() const -> bool override { return _buffer.failed(); }

private:
  file() = default;

  file_buffer _buffer;
  function<void(bool)> _closed;
};

}

#pragma once

// A private copy of a block of memory behind the virtual-file interface.
// Its length never changes: writes at or past the end are dropped.

#include <molv/shared-pointer.hpp>
#include <molv/vfs/file.hpp>

namespace molv::vfs::memory {

class file final : public vfs::file {
public:
  // Files hold less than 4 GiB: a larger size, missing data or a failed
  // allocation give an empty handle.
  static constexpr uint128_t MaximumSize = 0xffff'ffff;
  static auto open(const void* data, uint128_t size) -> shared_pointer<vfs::file>;

  file(const file&) = delete;
  auto operator=(const file&) -> file& = delete;
  ~file() override { delete[] _data; }

  auto size() const -> uint128_t override { return _size; }
  auto offset() const -> uint128_t override { return _offset; }
  // The position may pass the end; relative moves wrap modulo 2^128.
  auto seek(uint128_t offset, uint32_t index = 0) -> void override;
  auto read() -> uint8_t override;
  auto readBytes(uint8_t* data, uint64_t size) -> void override;
  auto write(uint8_t data) -> void override;
  auto flush() -> void override {}

private:
  file() = default;

  uint8_t* _data = nullptr;
  uint128_t _size = 0;
  uint128_t _offset = 0;
};

}

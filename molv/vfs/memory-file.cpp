/*
 * Serves reads and writes from a heap copy of the caller's bytes. Reads and writes advance the
 * position only while it is inside the block; seek may put it anywhere.
 */
#include <molv/vfs/memory-file.hpp>

#include <cstring>
#include <new>

namespace molv::vfs::memory {

auto file::open(const void* data, uint128_t size) -> shared_pointer<vfs::file> {
  // This limit also makes the later narrowing to size_t lossless.
  if(size > MaximumSize || (!data && size)) return {};
  auto bytes = new(std::nothrow) uint8_t[size ? (size_t)size : 1];
  if(!bytes) return {};
  if(size) std::memcpy(bytes, data, (size_t)size);
  auto instance = new file;
  instance->_data = bytes;
  instance->_size = size;
  return shared_pointer<vfs::file>{instance};
}

auto file::seek(uint128_t offset, uint32_t index) -> void {
  if(index == 0) _offset = offset;
  else if(index == 1) _offset += offset;
}

auto file::read() -> uint8_t {
  if(_offset >= _size) return 0;
  return _data[(size_t)_offset++];
}

auto file::readBytes(uint8_t* data, uint64_t size) -> void {
  // Past the end the bytes read as 0 and the position stays.
  uint64_t held = _offset < _size ? uint64_t(_size - _offset < size ? _size - _offset : size) : 0;
  if(held) std::memcpy(data, _data + (size_t)_offset, (size_t)held);
  // With 10 bytes held, reading 4 at position 8 copies 2, clears 2 and ends at position 10.
  if(held < size) std::memset(data + held, 0, (size_t)(size - held));
  _offset += held;
}

auto file::write(uint8_t data) -> void {
  // Tested before indexing, because seek does not clip the position.
  if(_offset >= _size) return;
  _data[(size_t)_offset++] = data;
}

}

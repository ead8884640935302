/*
 * Keeps pointer and size in step: null always goes with size 0, even after a failed allocation, so
 * reads and writes fall outside the block.
 */
#include <cstring>
#include <new>

#include <superfamicom/memory/memory.hpp>

namespace SuperFamicom {

bool Memory::romWritable = false;

MemoryBlock::~MemoryBlock() {
  delete[] _data;
}

auto MemoryBlock::reset() -> void {
  delete[] _data;
  _data = nullptr;
  _size = 0;
}

auto MemoryBlock::allocate(uint32_t size, uint8_t fill) -> void {
  if(size > MaximumSize) size = 0;
  if(size != _size) {
    reset();
    if(size) {
      _data = new(std::nothrow) uint8_t[size];
      _size = _data ? size : 0;
    }
  }
  if(_data) memset(_data, fill, _size);
}

}

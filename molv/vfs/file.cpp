/*
 * Bulk reads for virtual files, built on their own size() and read().
 */
#include <molv/vfs/file.hpp>

namespace molv::vfs {

auto file::readBytes(uint8_t* data, uint64_t size) -> void {
  for(uint64_t n = 0; n < size; n++) data[n] = read();
}

auto file::readString() -> string {
  auto total = size();
  string result;
  // Compared in 128 bits, before the narrowing below could drop high bits.
  if(total > string::MaximumSize) return result;
  auto count = (uint32_t)total;
  result.resize(count);
  if(count) readBytes((uint8_t*)result.writableData(), count);
  return result;
}

}

#include <molv/vfs/file.hpp>

namespace molv::vfs {

auto file::readString() -> string {
  auto total = size();
  string result;
  if(total > string::MaximumSize) return result;
  auto count = (uint32_t)total;
  result.resize(count);
  auto text = result.writableData();
  for(uint32_t n = 0; n < count; n++) text[n] = (char)read();
  return result;
}

}

/*
 * Feeds ranges to the derived hash's one-byte input and spells its output() as text, high digit
 * first: byte 0x3f becomes 3f.
 */
#include <molv/hash/hash.hpp>

namespace molv::Hash {

auto Hash::input(const void* data, uint64_t size) -> void {
  auto bytes = (const uint8_t*)data;
  for(uint64_t n = 0; n < size; n++) input(bytes[n]);
}

auto Hash::digest() const -> string {
  static constexpr char digits[] = "0123456789abcdef";
  auto bytes = output();
  string text;
  for(auto byte : bytes) {
    const char pair[3] = {digits[byte >> 4], digits[byte & 15], 0};
    text.append((const char*)pair);
  }
  return text;
}

}

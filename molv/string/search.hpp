#pragma once

// Internal to the string operations: the next position at or after start where
// the pattern's bytes occur, scanning with memchr for the first byte.

#include <cstdint>
#include <cstring>

namespace molv::detail {

// The position, or size when there is none. length must be non-zero.
inline auto findBytes(const char* text, uint32_t size, uint32_t start, const char* pattern, uint32_t length) -> uint32_t {
  if(length > size) return size;
  uint32_t last = size - length;  // the last position where the pattern fits
  while(start <= last) {
    auto hit = (const char*)std::memchr(text + start, pattern[0], last - start + 1);
    if(!hit) return size;
    uint32_t at = (uint32_t)(hit - text);
    if(std::memcmp(hit + 1, pattern + 1, length - 1) == 0) return at;
    start = at + 1;
  }
  return size;
}

}

#pragma once

// Turning fuzz input into the types the decoders take.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace Fuzz {

// Text longer than this adds nothing a shorter one does not reach.
inline constexpr size_t TextLimit = 1 << 16;

inline auto text(const uint8_t* data, size_t size) -> molv::string {
  if(size > TextLimit) size = TextLimit;
  molv::string result;
  result.resize(uint32_t(size));
  if(size) memcpy(result.writableData(), data, size);
  return result;
}

inline auto vector(const uint8_t* data, size_t size) -> molv::vector<uint8_t> {
  molv::vector<uint8_t> result;
  result.resize(size);
  if(size) memcpy(result.data(), data, size);
  return result;
}

inline auto equal(const molv::vector<uint8_t>& a, const molv::vector<uint8_t>& b) -> bool {
  return a.size() == b.size() && (a.size() == 0 || memcmp(a.data(), b.data(), a.size()) == 0);
}

// A clock target's head: the host time (8 bytes, little-endian), then the
// clock file's 16-byte block.
inline auto clockInput(const uint8_t* data, int64_t& hostTime, uint8_t (&block)[16]) -> void {
  hostTime = 0;
  for(uint32_t n = 0; n < 8; n++) hostTime |= int64_t(data[n]) << (8 * n);
  memcpy(block, data + 8, 16);
}

}

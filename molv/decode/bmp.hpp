#pragma once

// Uncompressed 24- and 32-bit Windows bitmaps with a 40-byte information header.

#include <cstdint>

namespace molv::Decode {

struct BMP {
  BMP() = default;
  BMP(const BMP&) = delete;
  auto operator=(const BMP&) -> BMP& = delete;
  ~BMP();

  // False when the data are not such a bitmap or do not hold all its rows.
  auto load(const uint8_t* data, uint32_t size) -> bool;

  uint32_t* data = nullptr;  // width * height pixels, ARGB8888, top row first
  uint32_t width = 0;
  uint32_t height = 0;
};

}

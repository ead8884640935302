#pragma once

// Types that both picture renderers share: the layers' tile formats, the
// decoded object attribute record and the object sizes.

#include <cstdint>

namespace SuperFamicom {

// A background layer's tile format in the current background mode.
namespace TileMode {
  enum : uint8_t { BPP2 = 0, BPP4 = 1, BPP8 = 2, Mode7 = 3, Inactive = 4 };
}

// One object of the 544-byte OAM, decoded. Neither renderer keeps the bytes:
// a write changes the fields its byte covers, a read rebuilds the byte.
struct OAMObject {
  uint16_t x = 0;          // 9 bits
  uint8_t y = 0;
  uint8_t character = 0;   // first tile
  bool nameSelect = false;
  bool vflip = false;
  bool hflip = false;
  uint8_t priority = 0;    // 0-3
  uint8_t palette = 0;     // 0-7
  bool size = false;       // the large size of the pair
};

// Width and height in pixels, by $2101 bits 5-7 and the object's size bit.
// With object interlace a small object of base size 6 or 7 is 16 x 16.
struct ObjectSize {
  uint8_t width;
  uint8_t height;
};

inline constexpr ObjectSize objectSizeTable[8][2] = {
  {{ 8,  8}, {16, 16}},
  {{ 8,  8}, {32, 32}},
  {{ 8,  8}, {64, 64}},
  {{16, 16}, {32, 32}},
  {{16, 16}, {64, 64}},
  {{32, 32}, {64, 64}},
  {{16, 32}, {32, 64}},
  {{16, 32}, {32, 32}},
};

// Brightness tables: entry c of table b scales each 5-bit channel of the
// colour-memory colour c by b / 15 (nearest integer) and swaps the first and
// third channels, so red ends up in bits 10-14 of the output pixel.
inline auto buildLightTable(uint16_t* table, uint32_t brightness) -> void {
  double k = brightness / 15.0;
  auto scale = [k](uint32_t v) { return uint32_t(v * k + 0.5); };
  for(uint32_t c = 0; c < 32768; c++) {
    uint32_t r = scale(c & 31), g = scale(c >> 5 & 31), b = scale(c >> 10 & 31);
    table[c] = uint16_t(r << 10 | g << 5 | b);
  }
}

}

#pragma once

// Building blocks of the picture tests' scenes, shared by both renderers'
// suites: colours in colour-memory order, the pixels the output shows for
// them, and tiles in the planar format VRAM holds.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace PPUScene {

// 15-bit colours in colour-memory order (red in bits 0-4).
constexpr auto rgb(uint32_t r, uint32_t g, uint32_t b) -> uint16_t {
  return uint16_t(r | g << 5 | b << 10);
}

// The output pixel of a colour: each channel scaled to the nearest of
// v x brightness / 15, red and blue exchanged.
constexpr auto shown(uint16_t color, uint32_t brightness = 15) -> uint16_t {
  auto scale = [brightness](uint32_t v) { return (v * brightness * 2 + 15) / 30; };
  return uint16_t(scale(color & 31) << 10 | scale(color >> 5 & 31) << 5 | scale(color >> 10 & 31));
}

// Planar rows of one 8 x 8 tile from its colour indices (row-major), at 2, 4
// or 8 bits per pixel: planes 2k and 2k + 1 in word 8k + row.
inline auto planarTile(const uint8_t (&pixels)[64], uint32_t bpp) -> std::vector<uint16_t> {
  std::vector<uint16_t> words(bpp * 4, 0);
  for(uint32_t row = 0; row < 8; row++) {
    for(uint32_t column = 0; column < 8; column++) {
      uint32_t index = pixels[row * 8 + column];
      for(uint32_t plane = 0; plane < bpp; plane++) {
        if(index >> plane & 1) words[(plane >> 1) * 8 + row] |= uint16_t(0x80 >> column << (plane & 1) * 8);
      }
    }
  }
  return words;
}

inline auto solidTile(uint8_t index, uint32_t bpp) -> std::vector<uint16_t> {
  uint8_t pixels[64];
  memset(pixels, index, sizeof pixels);
  return planarTile(pixels, bpp);
}

// Every row the same eight indices, left to right.
inline auto stripedTile(std::initializer_list<uint8_t> row, uint32_t bpp) -> std::vector<uint16_t> {
  uint8_t pixels[64] = {};
  for(uint32_t r = 0; r < 8; r++) {
    uint32_t c = 0;
    for(uint8_t index : row) pixels[r * 8 + c++] = index;
  }
  return planarTile(pixels, bpp);
}

}

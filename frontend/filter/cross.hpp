#pragma once

// The walk shared by the 2x filters that look at a pixel's four direct
// neighbours (Scale2x, LQ2x):
//
//      B
//    D E F
//      H
//
// Neighbours beyond the picture are the pixel itself. `expand` turns one
// neighbourhood into the four 15-bit colours of E's 2 x 2 block, which go
// out through the colour table.

#include <frontend/filter/rows.hpp>

namespace Filter::Cross {

constexpr uint32_t MaximumWidth = 256;
constexpr uint32_t MaximumHeight = 240;

struct Block {
  uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

inline auto size(uint32_t& width, uint32_t& height) -> void { doubled(width, height, MaximumWidth, MaximumHeight); }

template<typename Expand>
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch, const uint16_t* input,
            uint32_t inputPitch, uint32_t width, uint32_t height, Expand expand) -> void {
  if(!fits(width, height, MaximumWidth, MaximumHeight)) {
    return None::render(palette, output, outputPitch, input, inputPitch, width, height);
  }
  doubledRows(output, outputPitch, input, inputPitch, height, [=](const RowPair& row) {
    auto [above, in, below, top, bottom] = row;
    for(uint32_t x = 0; x < width; x++) {
      // Bit 15 is not part of the colour; masked so it never indexes past the table.
      uint32_t E = in[x] & 0x7fff;
      uint32_t B = above[x] & 0x7fff;
      uint32_t H = below[x] & 0x7fff;
      uint32_t D = x > 0 ? in[x - 1] & 0x7fff : E;
      uint32_t F = x + 1 < width ? in[x + 1] & 0x7fff : E;
      if(B != H && D != F) {
        Block block = expand(E, B, D, F, H);
        top[2 * x] = palette[block.topLeft];
        top[2 * x + 1] = palette[block.topRight];
        bottom[2 * x] = palette[block.bottomLeft];
        bottom[2 * x + 1] = palette[block.bottomRight];
      } else {
        top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = palette[E];
      }
    }
  });
}

}

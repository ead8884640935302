#pragma once

// Writing layer pixels into a fast PPU line's buffers. A pixel replaces an
// entry only with a strictly greater priority, so of two equal priorities the
// layer drawn first stays; the compositor's layer order is the tie-break.
//
// In the HD layout (scale s) a console column owns a block of s x s entries:
// s rows of 256 x s entries, column X at entries X x s .. X x s + s - 1 of
// each row. Layers other than HD Mode 7 fill whole blocks (or the half that
// a hires pixel or an interlace field owns).

#include <cstdint>
#include <cstring>

#include <superfamicom/ppu-fast/ppu.hpp>

namespace SuperFamicom::PPUfastPlot {

using Pixel = PPUfast::Pixel;

inline auto plot(Pixel* buffer, uint32_t x, Pixel pixel) -> void {
  if(pixel.priority > buffer[x].priority) buffer[x] = pixel;
}

// The portion of each block that one render fills: rows [row0, row1) and, for a
// hires pixel, the left (even) or right (odd) half of the columns.
struct Block {
  uint32_t scale = 1;
  uint32_t pitch = 256;  // entries per row: 256 x scale
  uint32_t row0 = 0;
  uint32_t row1 = 1;

  // An interlaced frame's field owns half of the rows: field 0 the first
  // scale / 2, field 1 the rest.
  static auto forField(uint32_t scale, bool interlace, bool field) -> Block {
    Block block;
    block.scale = scale;
    block.pitch = 256 * scale;
    block.row0 = interlace && field ? scale / 2 : 0;
    block.row1 = interlace && !field ? scale / 2 : scale;
    return block;
  }

  // Columns of the block that a pixel covers.
  auto columns(bool hires, bool half, uint32_t& begin, uint32_t& end) const -> void {
    begin = hires && half ? scale / 2 : 0;
    end = hires && !half ? scale / 2 : scale;
  }

  // Tests the priority once, against the first entry the pixel covers; on
  // success fills its first row and copies that run into the other rows.
  auto plot(Pixel* buffer, uint32_t x, Pixel pixel, uint32_t begin, uint32_t end) const -> void {
    if(begin >= end || row0 >= row1) return;
    Pixel* first = buffer + row0 * pitch + x * scale + begin;
    if(pixel.priority <= first->priority) return;
    uint32_t length = end - begin;
    for(uint32_t c = 0; c < length; c++) first[c] = pixel;
    for(uint32_t r = 1; r < row1 - row0; r++) {
      std::memcpy(first + r * pitch, first, length * sizeof(Pixel));
    }
  }

  auto plot(Pixel* buffer, uint32_t x, Pixel pixel) const -> void {
    plot(buffer, x, pixel, 0, scale);
  }
};

}

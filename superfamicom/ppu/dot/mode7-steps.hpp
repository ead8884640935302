#pragma once

#include <superfamicom/ppu/ppu.hpp>

// One Mode 7 pixel: the screen position is turned by the matrix into a point
// of the 1024 x 1024 map of 128 x 128 tiles (VRAM low bytes) whose 8 x 8
// pixels are the high bytes of the character words. The console drops the
// low six bits of the products of the line's constant terms.

namespace SuperFamicom::Dot {

namespace Mode7Steps {
  inline auto extend13(uint16_t value) -> int32_t { return int32_t(uint32_t(value) << 19) >> 19; }
  inline auto clip(int32_t n) -> int32_t { return n & 0x2000 ? n | ~0x3ff : n & 0x3ff; }
}

inline auto Background::mode7Pixel() -> void {
  const SuperFamicom::Dot::IO& r = ppu.io;
  int32_t y = int32_t(ppu.vcounter());
  if(ppu.bg1.mosaicEnable) y -= int32_t(ppu.mosaicOffset());

  int32_t x = mosaicX;
  if(mosaicEnable) {
    if(--mosaicCounter == 0) {
      mosaicCounter = r.mosaicSize;
      mosaicX += r.mosaicSize;
    }
  } else {
    mosaicX++;
  }
  if(r.mode7HFlip) x = 255 - x;
  if(r.mode7VFlip) y = 255 - y;

  int32_t a = int16_t(r.mode7A), b = int16_t(r.mode7B), c = int16_t(r.mode7C), d = int16_t(r.mode7D);
  int32_t hoffset = Mode7Steps::extend13(r.mode7HOffset), voffset = Mode7Steps::extend13(r.mode7VOffset);
  int32_t cx = Mode7Steps::extend13(r.mode7X), cy = Mode7Steps::extend13(r.mode7Y);
  int32_t h = Mode7Steps::clip(hoffset - cx), v = Mode7Steps::clip(voffset - cy);
  int32_t sumX = (a * h & ~63) + (b * v & ~63) + (b * y & ~63) + cx * 256 + a * x;
  int32_t sumY = (c * h & ~63) + (d * v & ~63) + (d * y & ~63) + cy * 256 + c * x;
  int32_t px = sumX >> 8, py = sumY >> 8;

  bool outside = (px | py) & 0xfffc00;
  uint32_t tile = 0;
  if(!(r.mode7Repeat == 3 && outside)) {
    uint32_t address = ((py >> 3 & 127) * 128 + (px >> 3 & 127)) & 0x3fff;
    tile = ppu.vram[address & ppu.vramMask] & 0xff;
  }
  if(r.mode7Repeat == 2 && outside) return;
  uint32_t color = ppu.vram[(tile * 64 + (py & 7) * 8 + (px & 7)) & ppu.vramMask] >> 8;

  uint8_t priority = io.priority[0];
  if(id == 1) {
    if(color & 0x80) priority = io.priority[1];
    color &= 0x7f;
  }
  if(color == 0) return;
  Output pixel{priority, uint8_t(color), 0};
  if(io.mainEnable) mainOutput = pixel;
  if(io.subEnable) subOutput = pixel;
}

}

#pragma once

// The per-dot routines of the object unit, inline for the dot schedule.

#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

inline auto Object::size(const OAMObject& object) const -> ObjectSize {
  ObjectSize size = objectSizeTable[baseSize & 7][object.size];
  if(interlace && !object.size && (baseSize & 7) >= 6) size.height = 16;
  return size;
}

inline auto Object::onScanline(const OAMObject& object) const -> bool {
  ObjectSize extent = size(object);
  if(object.x > 256 && object.x + extent.width <= 512) return false;
  uint32_t span = extent.height >> interlace;
  uint32_t bottom = object.y + span;
  if(object.y <= t.y && t.y < bottom) return true;
  return bottom > 255 && t.y < (bottom & 255);
}

// The evaluations of dots begin to end - 1, every fourth from 0 to 508.
inline auto Object::scanDots(uint32_t begin, uint32_t end) -> void {
  if(end > 509) end = 509;
  for(uint32_t n = (begin + 3) & ~3u; n < end; n += 4) {
    if(ppu.io.forceBlank || t.itemCount > ItemLimit) return;
    scan((t.firstObject + ppu.hcounterAt(n) / 8) & 127);
  }
}

inline auto Object::scan(uint32_t index) -> void {
  if(ppu.io.forceBlank || t.itemCount > ItemLimit) return;
  if(!onScanline(oam[index & 127])) return;
  ppu.latch.oamAddressLatch = uint16_t(index & 127);
  if(t.itemCount < ItemLimit) t.buffer[t.active].items[t.itemCount] = {true, uint8_t(index & 127)};
  t.itemCount++;
}

// One output dot: the pixel of the dot with the current enables and the
// current mode's priority values.
inline auto Object::run() -> void {
  const Shown& dot = shown[t.x++ & 511];
  above.priority = below.priority = 0;
  if(!dot.opaque) return;
  Pixel pixel{priority[dot.priority], dot.color};
  if(mainEnable) above = pixel;
  if(subEnable) below = pixel;
}

}

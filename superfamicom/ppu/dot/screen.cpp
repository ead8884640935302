#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

auto Screen::power() -> void {
  uint8_t bytes[sizeof cgram];
  Entropy& source = ppu.random();
  source.fill(bytes, sizeof bytes);
  for(uint32_t n = 0; n < 256; n++) cgram[n] = uint16_t((bytes[2 * n] | bytes[2 * n + 1] << 8) & 0x7fff);

  bool drawn = source.level() != Entropy::None;
  auto flag = [&] { return drawn && source.draw() & 1; };
  addSubscreen = flag();
  directColor = flag();
  colorSubtract = flag();
  colorHalve = flag();
  for(bool& enable : mathEnable) enable = flag();
  fixedColor.blue = drawn ? uint8_t(source.draw() & 31) : 0;
  fixedColor.green = drawn ? uint8_t(source.draw() & 31) : 0;
  fixedColor.red = drawn ? uint8_t(source.draw() & 31) : 0;
}

// Line v at picture position v + 7 (v with overscan), in both of the
// position's rows, or in the field's own row of an interlaced frame. Lines
// past position 239 have no rows in the picture.
auto Screen::startLine() -> void {
  uint32_t y = ppu.vcounter() + (ppu.frameOverscan ? 0 : 7);
  if(y < 240) {
    lineA = ppu.output[2 * y];
    lineB = ppu.frameInterlace ? lineA : ppu.output[2 * y + 1];
    if(ppu.frameInterlace && ppu.field()) lineA = lineB = ppu.output[2 * y + 1];
  } else {
    lineA = lineB = offscreen;
  }
  column = 0;
  ppu.latch.cgramAddressLatch = 0;
  lastMainColor = cgram[0];
  lastMainVisible = false;
  subColor = cgram[0];
  lastMathActive = false;
  subTransparent = true;
  lastPartnerIsSub = false;
  lastHalve = false;
  updateSubRead();
}

auto Screen::updateSubRead() -> void {
  uint8_t mode = ppu.io.bgMode;
  subRead = ppu.io.pseudoHires || ppu.hires() || (directColor && (mode == 3 || mode == 4 || mode == 7));
  for(bool enable : mathEnable) subRead = subRead || enable;
}

}

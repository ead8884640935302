#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

auto Background::power() -> void {
  io = {};
  mainOutput = subOutput = mosaicOutput = {};
  mosaicCounter = 0;
  mosaicX = 0;
  mosaicEnable = false;
  skipped = false;
  skippedFrom = 0;
  Entropy& source = ppu.random();
  if(source.level() == Entropy::None) return;
  io.tiledataAddress = uint16_t((source.draw() & 0x0f) << 12);
  io.screenAddress = uint16_t((source.draw() & 0xfc) << 8);
  io.screenSize = uint8_t(source.draw() & 3);
  io.tileSize = uint8_t(source.draw() & 1);
  io.mainEnable = source.draw() & 1;
  io.subEnable = source.draw() & 1;
  io.hoffset = uint16_t(source.draw());
  io.voffset = uint16_t(source.draw());
  mosaicEnable = source.draw() & 1;
}

auto Background::startLine() -> void {
  mosaicCounter = ppu.io.mosaicSize;
  mosaicX = 0;
  tileIndex = 0;
  pixelIndex = fineScroll();
  offsetEntryH = 0;
  offsetEntryV = 0;
}

auto Background::fineScroll() const -> uint8_t {
  return uint8_t((ppu.hires() ? (io.hoffset & 0xff) << 1 : io.hoffset & 0xff) & 7);
}

auto Background::seatAtBeam(uint32_t dot) -> void {
  // Pixel calls the line would have had so far in this mode: one a dot
  // from 28 in hires, one on each odd dot from 29 in lores.
  const uint32_t calls = ppu.hires() ? (dot > 28 ? dot - 28 : 0) : (dot > 29 ? (dot - 28) / 2 : 0);
  const uint32_t position = calls + fineScroll();
  // The slot under the beam was fetched (if at all) in the other mode's
  // layout: its pixels are left as they are, until the first slot that a
  // fetch in this mode wrote. Before the first tile is aligned (dot 28),
  // the alignment discards the scroll's pixels.
  tileIndex = uint8_t(position / 8 & (IndexRange - 1));
  pixelIndex = uint8_t(position % 8);
}

}

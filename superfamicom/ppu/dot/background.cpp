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
  pixelIndex = uint8_t((ppu.hires() ? (io.hoffset & 0xff) << 1 : io.hoffset & 0xff) & 7);
  offsetEntryH = 0;
  offsetEntryV = 0;
}

}

#include <bit>

#include <superfamicom/ppu/ppu.hpp>

// The dot-based renderer's side of the front's entry points: the power-on
// and reset state of the registers and units, and the two beam latches.

namespace SuperFamicom {

namespace {
  Dot::Entropy noEntropy;
}

auto PPU::random() -> Dot::Entropy& {
  return entropy ? *entropy : noEntropy;
}

auto PPU::powerRenderer(bool reset) -> void {
  Dot::Entropy& source = random();
  if(!reset) {
    // Byte 2k is the low byte of word k: this machine's own order, where
    // the words take the bytes as they are.
    if constexpr(std::endian::native == std::endian::little) {
      source.fill(reinterpret_cast<uint8_t*>(vram), sizeof vram);
    } else {
      static uint8_t bytes[sizeof vram];
      source.fill(bytes, sizeof bytes);
      for(uint32_t k = 0; k < 65536; k++) vram[k] = uint16_t(bytes[2 * k] | bytes[2 * k + 1] << 8);
    }
  }

  // Entropy None gives the fixed values; otherwise one draw per field, in
  // this order, of which the field keeps the bits it holds.
  const bool drawn = source.level() != Dot::Entropy::None;
  auto draw = [&](uint64_t fixed, uint64_t mask) -> uint64_t { return drawn ? source.draw() & mask : fixed; };

  ppu1Bus = uint8_t(draw(0xff, 0xff));
  ppu2Bus = uint8_t(draw(0xff, 0xff));
  latch.vramReadBuffer = uint16_t(draw(0, 0xffff));
  latch.oamWriteLatch = uint8_t(draw(0, 0xff));
  latch.cgramWriteLatch = uint8_t(draw(0, 0xff));
  latch.scrollLatch = uint8_t(draw(0, 0xff));
  latch.hscrollLatch = uint8_t(draw(0, 7));
  latch.mode7Latch = uint8_t(draw(0, 0xff));
  io.oamReloadAddress = uint16_t(draw(0, 0x3fe));
  io.oamAddress = uint16_t(draw(0, 0x3ff));
  io.oamPriorityRotation = draw(0, 1);
  io.mode7HOffset = uint16_t(draw(0, 0xffff));
  io.mode7VOffset = uint16_t(draw(0, 0xffff));
  io.vramIncrementHigh = draw(1, 1);
  io.vramRemap = uint8_t(draw(0, 3));
  io.vramAddress = uint16_t(draw(0, 0xffff));
  io.mode7Repeat = uint8_t(draw(0, 3));
  io.mode7VFlip = draw(0, 1);
  io.mode7HFlip = draw(0, 1);
  for(uint16_t* m : {&io.mode7A, &io.mode7B, &io.mode7C, &io.mode7D, &io.mode7X, &io.mode7Y}) *m = uint16_t(draw(0, 0xffff));
  io.cgramAddress = uint8_t(draw(0, 0xff));
  io.cgramHighByte = draw(0, 1);
  io.extBackground = draw(0, 1);
  io.pseudoHires = draw(0, 1);
  io.mosaicSize = uint8_t(draw(0, 15) + 1);

  latch.countersLatched = false;
  latch.hcounterHighNext = false;
  latch.vcounterHighNext = false;
  latch.oamAddressLatch = 0;
  latch.cgramAddressLatch = 0;
  io.forceBlank = true;
  io.brightness = 0;
  io.bg3Priority = false;
  io.bgMode = 0;
  io.vramStep = 1;
  io.overscan = false;
  io.interlace = false;
  io.hcounterLatch = 0;
  io.vcounterLatch = 0;
  io.mosaicCountdown = 0;

  bg1.power();
  bg2.power();
  bg3.power();
  bg4.power();
  obj.power();
  window.power();
  screen.power();
  updateVideoMode();
}

// The S-CPU's latch (WRIO bit 7 falling, or a $2137 read): the dot under
// this renderer's beam once it has caught up. Dots 323 and 327 are six
// clocks long except on the short line.
auto PPU::latchRendererCounters() -> void {
  synchronizePPU();
  uint32_t h = hcounter();
  if(lineClocks() != 1360) {
    if(h > 1310) h -= 4;
    else if(h > 1292) h -= 2;
  }
  io.hcounterLatch = uint16_t(h >> 2);
  io.vcounterLatch = uint16_t(vcounter());
  latch.countersLatched = true;
}

// A light gun's aimed position.
auto PPU::latchRendererCounters(uint32_t x, uint32_t y) -> void {
  io.hcounterLatch = uint16_t(x);
  io.vcounterLatch = uint16_t(y);
  latch.countersLatched = true;
}

}

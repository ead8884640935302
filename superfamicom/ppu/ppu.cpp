#include <cstring>

#include <emulator/platform.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

PPU ppu;

namespace {
  // Stands for the S-CPU's counter until the S-CPU links its own: line 0.
  const PPUcounter idleCounter;

  // Per-channel mean of two pixels, remainders dropped.
  inline auto average(uint32_t p, uint32_t q) -> uint16_t {
    return uint16_t((p + q - ((p ^ q) & 0x0421)) >> 1);
  }
}

PPU::PPU() {
  for(uint32_t b = 0; b < 16; b++) buildLightTable(lightTable[b], b);
}

PPU::~PPU() {
  scanline = {};
}

auto PPU::cpuCounter() const -> const PPUcounter& {
  return links.cpuCounter ? *links.cpuCounter : idleCounter;
}

auto PPU::threadEntry() -> void {
  while(true) {
    scheduler.synchronize();
    ppu.main();
  }
}

auto PPU::power(bool reset) -> void {
  if(system.fastPPU) {
    create(PPUfast::threadEntry, system.cpuFrequency);
    ppufast.power(reset);
    return;
  }
  create(PPU::threadEntry, system.cpuFrequency);
  PPUcounter::reset();
  memset(output, 0, sizeof output);
  bus.map({&PPU::readIO, this}, {&PPU::writeIO, this}, "00-3f,80-bf:2100-213f", 0, 0, 0);
  powerRenderer(reset);
}

auto PPU::load() -> bool {
  ppu1Version = 1;
  uint32_t version = configuration.system.ppu2.version;
  ppu2Version = uint8_t(version < 1 ? 1 : version > 3 ? 3 : version);
  uint16_t mask = uint16_t(configuration.system.ppu1.vram.size / 2 - 1);
  vramMask = mask == 0xffff ? 0xffff : 0x7fff;
  return ppufast.load();
}

auto PPU::refresh() -> void {
  if(system.fastPPU) return ppufast.refresh();
  if(system.runAhead) return;

  if(configuration.video.blurEmulation) {
    // Each pixel with its unchanged right neighbour; the last keeps its own
    // (the mean of a pixel with itself), so every row is a whole number of
    // vector blocks: a frame has 245,000 pixels.
    for(auto& row : output) {
      uint16_t copy[513];
      memcpy(copy, row, 512 * sizeof copy[0]);
      copy[512] = copy[511];
      for(uint32_t x = 0; x < 512; x++) row[x] = average(copy[x], copy[x + 1]);
    }
  }
  if(links.drawCursor) links.drawCursor(&output[0][0], 1024, 512, 480);
  Emulator::platform->videoFrame(&output[0][0], 1024, 512, 480, 1);
}

auto PPU::serialize(molv::serializer& s) -> void {
  s.boolean(frameInterlace);
  s.boolean(frameOverscan);
  s.integer(vblankLine);
  if(s.mode() == molv::serializer::Load && vblankLine != 240) vblankLine = 225;
  if(system.fastPPU) return ppufast.serialize(s);
  serializeRenderer(s);
}

auto PPU::latchCounters() -> void {
  if(system.fastPPU) return ppufast.latchCounters();
  latchRendererCounters();
}

auto PPU::latchCounters(uint32_t x, uint32_t y) -> void {
  if(system.fastPPU) return ppufast.latchCounters(x, y);
  latchRendererCounters(x, y);
}

}

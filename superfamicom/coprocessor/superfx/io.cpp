// The registers the S-CPU sees at $3000-$34FF.

#include <superfamicom/coprocessor/superfx/superfx.hpp>

#include <superfamicom/cpu/cpu.hpp>

namespace SuperFamicom {

auto SuperFX::readIO(uint32_t address, uint8_t data) -> uint8_t {
  (void)data;
  // The GSU has to catch up first, or the S-CPU would see registers from an earlier moment.
  cpu.synchronizeCoprocessors();
  uint32_t offset = address & 0x3ff;

  if(offset < 0x020) {
    uint16_t value = r[offset >> 1 & 15];
    return offset & 1 ? uint8_t(value >> 8) : uint8_t(value);
  }
  if(offset >= 0x100 && offset < 0x300) return readCache(uint16_t(offset - 0x100));

  switch(offset) {
  case 0x030: return uint8_t(sfr & 0x7e);
  case 0x031: {
    // Taken before the flag is cleared, so the reader still sees the interrupt it acknowledges.
    uint8_t result = uint8_t(sfr >> 8 & 0x9f);
    // The interrupt is acknowledged by being read.
    sfr &= ~IRQ;
    cpu.irq = false;
    return result;
  }
  case 0x034: return pbr;
  case 0x036: return rombr;
  case 0x03b: return vcr;
  case 0x03c: return rambr;
  case 0x03e: return uint8_t(cbr);
  case 0x03f: return uint8_t(cbr >> 8);
  }
  return 0;
}

auto SuperFX::writeIO(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  uint32_t offset = address & 0x3ff;

  if(offset < 0x020) {
    uint32_t n = offset >> 1 & 15;
    if(offset & 1) r[n] = uint16_t((r[n] & 0x00ff) | data << 8);
    else r[n] = uint16_t((r[n] & 0xff00) | data);
    // R14 addresses the ROM buffer, so even a one-byte write starts a new fetch.
    if(n == 14) updateROMBuffer();
    // Writing the high byte of R15 starts the GSU, so the low byte and the other registers must be
    // set first.
    if(offset == 0x01f) sfr |= G;
    return;
  }
  if(offset >= 0x100 && offset < 0x300) return writeCache(uint16_t(offset - 0x100), data);

  switch(offset) {
  case 0x030: {
    bool running = sfr & G;
    sfr = uint16_t((sfr & 0x9f00) | (data & 0x7e));
    // Only the change from running to stopped resets the cache; clearing G while already idle
    // keeps cbr and the cached lines.
    if(running && !(sfr & G)) {
      cbr = 0;
      flushCache();
    }
    break;
  }
  case 0x031: sfr = uint16_t((data & 0x9f) << 8 | (sfr & 0x7e)); break;
  case 0x033: bramr = data & 0x01; break;
  // Cached lines were fetched from the old bank and would be wrong in the new one.
  case 0x034: pbr = data & 0x7f; flushCache(); break;
  case 0x037: cfgr.irq = data & 0x80; cfgr.ms0 = data & 0x20; break;
  case 0x038: scbr = data; break;
  case 0x039: clsr = data & 0x01; break;
  case 0x03a:
    // The height is split over bits 5 and 2: 0x24 gives 3.
    scmr.ht = (data & 0x20 ? 2 : 0) + (data & 0x04 ? 1 : 0);
    scmr.ron = data & 0x10;
    scmr.ran = data & 0x08;
    scmr.md = data & 0x03;
    break;
  }
}

}

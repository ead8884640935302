#pragma once

// The APU RAM as the sound CPU sees it, with the boot ROM over its top;
// inline, as every read of the access path goes through it.

#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/smp/smp.hpp>

namespace SuperFamicom {

inline auto SMP::memoryByte(uint16_t address) const -> uint8_t {
  if(address >= 0xffc0 && bootROMEnable) return bootROM[address & 0x3f];
  if(ramDisable) return 0x5a;
  return dsp.apuRAM[address];
}

}

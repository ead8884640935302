// The APU RAM as the sound CPU sees it, with the boot ROM over its top.

#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/smp/smp.hpp>

namespace SuperFamicom {

auto SMP::memoryByte(uint16_t address) const -> uint8_t {
  if(address >= 0xffc0 && bootROMEnable) return bootROM[address & 0x3f];
  if(ramDisable) return 0x5a;
  return dsp.apuRAM[address];
}

auto SMP::readDisassembler(uint16_t address) -> uint8_t {
  if((address & 0xfff0) == 0x00f0) return 0x00;
  return memoryByte(address);
}

}

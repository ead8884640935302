/*
 * Peeks at sound memory without clearing timer outputs.
 */
#include <superfamicom/smp/memory.hpp>

namespace SuperFamicom {

auto SMP::readDisassembler(uint16_t address) -> uint8_t {
  // $00F5 matches; $01F5 does not and goes to memoryByte.
  if((address & 0xfff0) == 0x00f0) return 0x00;
  return memoryByte(address);
}

}

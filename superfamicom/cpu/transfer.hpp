#pragma once

// Address rules and B-bus patterns shared by DMA and HDMA; private to the
// S-CPU's own sources.

#include <cstdint>

namespace SuperFamicom::dmaRules {

// B-bus offsets of the four byte positions of each transfer mode.
inline constexpr uint8_t offsets[8][4] = {
  {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1},
  {0, 1, 2, 3}, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1},
};

// Bytes an HDMA channel moves per line in each mode.
inline constexpr uint8_t unitLength[8] = {1, 2, 2, 4, 4, 4, 2, 4};

// The B-bus registers, the joypad and S-CPU registers and the DMA
// registers cannot be a transfer's A-bus side: reads give 0, writes vanish.
inline auto validA(uint32_t address) -> bool {
  return (address & 0x40ff00) != 0x002100 && (address & 0x40fe00) != 0x004000
      && (address & 0x40ffe0) != 0x004200 && (address & 0x40ff80) != 0x004300;
}

// Work RAM cannot reach its own port at $2180.
inline auto validB(uint8_t bbus, uint32_t abus) -> bool {
  if(bbus != 0x80) return true;
  return (abus & 0xfe0000) != 0x7e0000 && (abus & 0x40e000) != 0;
}

}

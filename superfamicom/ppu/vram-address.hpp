#pragma once

// The VRAM address translations of $2115 bits 2-3, shared by both renderers:
// the low 8, 9 or 10 bits of the word address rotated left by three. The
// caller masks the result to its VRAM's size.

#include <cstdint>

namespace SuperFamicom {

constexpr auto remapVRAMAddress(uint16_t a, uint8_t remap) -> uint16_t {
  switch(remap & 3) {
  case 1: return uint16_t((a & 0xff00) | (a << 3 & 0x00f8) | (a >> 5 & 7));
  case 2: return uint16_t((a & 0xfe00) | (a << 3 & 0x01f8) | (a >> 6 & 7));
  case 3: return uint16_t((a & 0xfc00) | (a << 3 & 0x03f8) | (a >> 7 & 7));
  }
  return a;
}

}

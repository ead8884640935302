#pragma once

// Packed 15-bit colour arithmetic of the fast PPU: three 5-bit channels in one
// word (bits 0-4, 5-9, 10-14), worked on whole without unpacking. 0x0421 holds
// the lowest bit of each channel, 0x8420 the bit just above each channel.

#include <cstdint>

namespace SuperFamicom::PPUfastColor {

// Per-channel a + b, limited to 31.
constexpr auto add(uint32_t a, uint32_t b) -> uint16_t {
  uint32_t carry = (a + b - ((a ^ b) & 0x0421)) & 0x8420;
  return uint16_t((a + b - carry) | (carry - (carry >> 5)));
}

// Per-channel (a + b) / 2, fraction dropped, no limit needed.
constexpr auto addHalve(uint32_t a, uint32_t b) -> uint16_t {
  return uint16_t((a + b - ((a ^ b) & 0x0421)) >> 1);
}

// Per-channel a - b, limited below at 0.
constexpr auto subtract(uint32_t a, uint32_t b) -> uint16_t {
  uint32_t d = a - b + 0x8420;
  uint32_t borrow = (d - ((a ^ b) & 0x8420)) & 0x8420;
  return uint16_t((d - borrow) & (borrow - (borrow >> 5)));
}

// Per-channel max(a - b, 0) / 2, fraction dropped.
constexpr auto subtractHalve(uint32_t a, uint32_t b) -> uint16_t {
  return uint16_t((subtract(a, b) >> 1) & 0x3def);
}

// Per-channel mean of two output pixels (the hires blur), fraction dropped.
constexpr auto average(uint32_t a, uint32_t b) -> uint16_t {
  return uint16_t((a + b - ((a ^ b) & 0x0421)) >> 1);
}

// Direct colour of an 8-bit colour index c with a 3-bit palette number p:
// c is BBGGGRRR, p adds one lower bit to each channel.
constexpr auto direct(uint32_t p, uint32_t c) -> uint16_t {
  return uint16_t(((c << 2) & 0x001c) | ((p << 1) & 0x0002)
                | ((c << 4) & 0x0380) | ((p << 5) & 0x0040)
                | ((c << 7) & 0x6000) | ((p << 10) & 0x1000));
}

}

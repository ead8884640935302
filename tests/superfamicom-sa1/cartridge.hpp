#pragma once

// An SA-1 cartridge from a built LoROM bank: the SA-1 map, the chip with
// battery-backed RAM, 8 KiB of BW-RAM.

#include <headless/rom-builder.hpp>

namespace sa1_test {

inline auto sa1Cartridge(Headless::LoROMBuilder& rom, uint16_t nmi = 0x8000) -> molv::vector<uint8_t> {
  auto image = rom.build(0x8000, nmi);
  image[0x7fd5] = 0x23;  // SA-1 map
  image[0x7fd6] = 0x35;  // SA-1 with battery RAM
  image[0x7fd8] = 0x03;  // 8 KiB BW-RAM
  return image;
}

}

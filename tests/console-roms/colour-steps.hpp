#pragma once

// The HDMA table the built programs that keep the console busy around a
// waiting processor share: at the start of bank 1, a new fixed colour every
// three lines for 240 lines.

#include <headless/rom-builder.hpp>

namespace tarquil::test {

inline auto colourStepTable(Headless::LoROMBuilder& rom) -> void {
  for(uint32_t k = 0; k < 80; k++) {
    rom.at(1, 2 * k) = 3;
    rom.at(1, 2 * k + 1) = uint8_t(0x20 | (k & 31));
  }
  rom.at(1, 160) = 0;
}

}

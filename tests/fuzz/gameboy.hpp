#pragma once

// The Game Boy machine a state is loaded into: the first byte of an input
// picks the model (the Super Game Boy interface's, one whose console side
// the core plays, a Game Boy Color), the cartridge is a small MBC1 game
// with 8 KiB of battery RAM that counts in its memories.

#include <cstdint>
#include <vector>

#include <gb/Core/gb.h>

namespace Fuzz {

inline constexpr uint32_t GameBoyModels[3] = {GB_MODEL_SGB_NO_SFC, GB_MODEL_SGB, GB_MODEL_CGB_E};

inline auto gameBoyMachine(GB_machine* gb, uint8_t selector) -> void {
  GB_noise_enable(false);
  GB_machine_setup(gb, GameBoyModels[selector % 3]);
  std::vector<uint8_t> rom(0x8000, 0);
  rom[0x147] = 0x03;
  rom[0x149] = 0x02;
  const uint8_t code[] = {0x3E, 0x0A, 0xEA, 0x00, 0x00, 0x21, 0x00, 0xC0, 0x34, 0xFA, 0x00, 0xC0,
                          0xEA, 0x00, 0xA0, 0xEA, 0x00, 0x80, 0x3E, 0x91, 0xE0, 0x40, 0x18, 0xF0};
  for(uint32_t n = 0; n < sizeof code; n++) rom[0x100 + n] = code[n];
  GB_cartridge_from_bytes(gb, rom.data(), rom.size());
  GB_power_cycle(gb);
  GB_turbo_configure(gb, true, true);
  gb->boot_rom_unmapped = true;
  gb->pc = 0x100;
}

}

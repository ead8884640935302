#pragma once
// tarquil's own boot programs for the Game Boy in a Super Game Boy, in the
// second model and in a DMG; each hands over with that model's registers,
// divider phase and LCD position. The source is boot/boot.asm; boot_rom.cpp
// is generated from it by boot/assemble.py.

#include <stdint.h>

#include "gb.h"

extern const uint8_t GB_boot_program_sgb[256];
extern const uint8_t GB_boot_program_sgb2[256];
extern const uint8_t GB_boot_program_dmg[256];

// The program that model hands over from.
static inline const uint8_t* GB_boot_program_for(uint32_t model) {
  if((model & ~0x2000u) == 0x101) return GB_boot_program_sgb2;
  return GB_model_is_super(model) ? GB_boot_program_sgb : GB_boot_program_dmg;
}

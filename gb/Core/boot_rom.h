#pragma once
// tarquil's own boot programs for the Game Boy in a Super Game Boy (A = $01
// at the hand-over) and in the second model (A = $FF). The source is
// boot/boot.asm; boot_rom.cpp is generated from it by boot/assemble.py.

#include <stdint.h>

extern const uint8_t GB_boot_program_sgb[256];
extern const uint8_t GB_boot_program_sgb2[256];

// The program that model hands over from.
static inline const uint8_t* GB_boot_program_for(uint32_t model) {
  return (model & ~0x2000u) == 0x101 ? GB_boot_program_sgb2 : GB_boot_program_sgb;
}

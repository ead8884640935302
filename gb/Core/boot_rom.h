#pragma once
// tarquil's own boot programs for the Game Boy in a Super Game Boy (A = $01
// at the hand-over) and in the second model (A = $FF). The source is
// boot/boot.asm; boot_rom.cpp is generated from it by boot/assemble.py.

#include <stdint.h>

extern const uint8_t GB_boot_program_sgb[256];
extern const uint8_t GB_boot_program_sgb2[256];

#pragma once
// The Game Boy's address space: page handlers, I/O registers, OAM DMA, HDMA
// and the OAM corruption of DMG-class models.

uint8_t GB_bus_read(GB_machine* gb, uint16_t address);
void GB_bus_write(GB_machine* gb, uint16_t address, uint8_t value);

void GB_oam_dma_step(GB_machine* gb);
void GB_vram_dma_step(GB_machine* gb);

// OAM corruption triggered by the processor with an address in 0xFE00-0xFEFF
// while the display reads OAM (other addresses do nothing).
void GB_oam_glitch_on_idle(GB_machine* gb, uint16_t address);
void GB_oam_glitch_on_read(GB_machine* gb, uint16_t address);
void GB_oam_glitch_on_read_step(GB_machine* gb, uint16_t address);

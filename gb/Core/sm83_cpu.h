#pragma once
// The SM83 processor: one step, interrupts, HALT and STOP, and the timed
// access primitives its instruction handlers are built from.

void GB_cpu_step(GB_machine* gb);

// Write kinds of the I/O page: where within its machine cycle a write lands.
enum { WRITE_NORMAL, WRITE_EARLY, WRITE_LATE, WRITE_STAT_CGB, WRITE_STAT_DMG, WRITE_PALETTE_DMG, WRITE_PALETTE_CGB, WRITE_LCDC_DMG };
uint8_t sm83_write_kind(uint32_t model, uint16_t address);

uint8_t sm83_timed_read(GB_machine* gb, uint16_t address);
uint8_t sm83_timed_fetch(GB_machine* gb, uint16_t address);
void sm83_idle(GB_machine* gb);
void sm83_idle_at(GB_machine* gb, uint16_t value);
void sm83_timed_write(GB_machine* gb, uint16_t address, uint8_t value);
void sm83_halt(GB_machine* gb);
void sm83_stop(GB_machine* gb);
void sm83_illegal(GB_machine* gb);

typedef void (*sm83_handler)(GB_machine* gb, uint8_t opcode);
extern const sm83_handler sm83_opcode_table[256];

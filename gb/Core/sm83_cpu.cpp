// The SM83 step. A step collects its clocks in pending_cycles and hands them
// to the cycle advance only when an access needs the rest of the machine up
// to date, so every access still lands on its own clock.

#include "gb.h"

#include <stdio.h>
#include <stdlib.h>

#define SM83_CHECK(expression) \
  do { \
    if(!(expression)) { \
      fprintf(stderr, "gb/Core/sm83_cpu: assertion failed: %s\n", #expression); \
      abort(); \
    } \
  } while(0)

// Advances in slices small enough for the sound unit's 8-bit tick count.
static void advance(GB_machine* gb, int32_t cycles) {
  while(cycles > 64) {
    GB_tick(gb, 64);
    cycles -= 64;
  }
  if(cycles > 0) GB_tick(gb, (uint8_t)cycles);
}

static void flush(GB_machine* gb) {
  if(gb->pending_cycles) advance(gb, gb->pending_cycles);
  gb->pending_cycles = 0;
}

// Write kinds by I/O register, per model class. The DMG writes IF at the
// cycle's end like the rest: a request raised in the dot that follows is
// kept (the IF edges of V-blank, the mode-1 source and LYC show it).
static uint8_t dmg_kind(uint8_t reg, bool sgb) {
  switch(reg) {
  case GB_IO_IF: return sgb ? WRITE_LATE : WRITE_NORMAL;
  case GB_IO_LCDC: return sgb ? WRITE_EARLY : WRITE_LCDC_DMG;
  case GB_IO_SCY: case GB_IO_SCX: case GB_IO_WY: return WRITE_EARLY;
  case GB_IO_WX: return sgb ? WRITE_EARLY : WRITE_NORMAL;
  case GB_IO_STAT: return WRITE_STAT_DMG;
  // The Super Game Boy's processor is a chip of its own, whose writes to
  // the picture registers land a T-cycle early; its palette writes do the
  // same and show none of the DMG's dot of old and new bits mixed. Keep the
  // two models apart here.
  case GB_IO_BGP: case GB_IO_OBP0: case GB_IO_OBP1: return sgb ? WRITE_EARLY : WRITE_PALETTE_DMG;
  default: return WRITE_NORMAL;
  }
}

static uint8_t cgb_kind(uint8_t reg) {
  switch(reg) {
  case GB_IO_IF: case GB_IO_LYC: return WRITE_LATE;
  case GB_IO_STAT: return WRITE_STAT_CGB;
  case GB_IO_BGP: case GB_IO_OBP0: case GB_IO_OBP1: return WRITE_PALETTE_CGB;
  default: return WRITE_NORMAL;
  }
}

uint8_t sm83_write_kind(uint32_t model, uint16_t address) {
  if(address < 0xFF00 || address >= 0xFF80) return WRITE_NORMAL;
  uint8_t reg = address & 0x7F;
  if(GB_model_is_color(model)) return cgb_kind(reg);
  return dmg_kind(reg, GB_model_is_super(model));
}

uint8_t sm83_timed_read(GB_machine* gb, uint16_t address) {
  if(gb->pending_cycles) advance(gb, gb->pending_cycles);
  uint8_t value = GB_bus_read(gb, address);
  gb->pending_cycles = 4;
  return value;
}

uint8_t sm83_timed_fetch(GB_machine* gb, uint16_t address) {
  if(gb->pending_cycles) advance(gb, gb->pending_cycles);
  GB_oam_glitch_on_read_step(gb, address);
  uint8_t value = GB_bus_read(gb, address);
  gb->pending_cycles = 4;
  return value;
}

void sm83_idle(GB_machine* gb) { gb->pending_cycles += 4; }

void sm83_idle_at(GB_machine* gb, uint16_t value) {
  if(GB_model_is_color(gb->model)) {
    gb->pending_cycles += 4;
    return;
  }
  if(gb->pending_cycles) advance(gb, gb->pending_cycles);
  GB_oam_glitch_on_idle(gb, value);
  gb->pending_cycles = 4;
}

void sm83_timed_write(GB_machine* gb, uint16_t address, uint8_t value) {
  SM83_CHECK(gb->pending_cycles);
  int32_t p = gb->pending_cycles;
  switch(sm83_write_kind(gb->model, address)) {
  case WRITE_NORMAL:
    advance(gb, p);
    GB_bus_write(gb, address, value);
    gb->pending_cycles = 4;
    break;
  case WRITE_EARLY:
    advance(gb, p - 1);
    GB_bus_write(gb, address, value);
    gb->pending_cycles = 5;
    break;
  case WRITE_LATE:
    advance(gb, p + 1);
    GB_bus_write(gb, address, value);
    gb->pending_cycles = 3;
    break;
  case WRITE_STAT_CGB: {
    uint8_t old = gb->io_bytes[address & 0x7F];
    advance(gb, p);
    GB_bus_write(gb, address, (old & 0x40) | (value & ~0x40));
    advance(gb, 1);
    GB_bus_write(gb, address, value);
    gb->pending_cycles = 3;
    break;
  }
  case WRITE_STAT_DMG:
    advance(gb, p);
    // For one clock every STAT source reads as selected.
    GB_bus_write(gb, address,
                 gb->lcd_resume_point == 7 && (gb->io_bytes[GB_IO_STAT] & 0x28) == 0x08 ? 0xDF : 0xFF);
    advance(gb, 1);
    GB_bus_write(gb, address, value);
    gb->pending_cycles = 3;
    break;
  case WRITE_PALETTE_DMG: {
    advance(gb, p - 2);
    uint8_t old = gb->io_bytes[address & 0x7F];
    GB_bus_write(gb, address, value | old);
    advance(gb, 1);
    GB_bus_write(gb, address, value);
    gb->pending_cycles = 5;
    break;
  }
  case WRITE_LCDC_DMG: {
    // A dot before the new value: the background-enable bit shows old and
    // new together, like the palettes; the object-size and object-enable
    // bits are already the new ones for the fetches (an object's high byte
    // read on that dot takes the new size), while the mixer still shows
    // objects under the old enable bit. The WX comparator already sees the
    // new window-enable bit, and the line's first pixel the new enables.
    advance(gb, p - 2);
    uint8_t old = gb->io_bytes[GB_IO_LCDC];
    gb->lcdc_first_dot = (uint8_t)(0x80 | (old & 0x02) | (value & 0x21));
    GB_bus_write(gb, address, (uint8_t)(((old | (value & 0x01)) & ~0x06) | (value & 0x06)));
    advance(gb, 1);
    gb->lcdc_first_dot = 0;
    GB_bus_write(gb, address, value);
    gb->pending_cycles = 5;
    break;
  }
  case WRITE_PALETTE_CGB:
    advance(gb, p - 2);
    GB_bus_write(gb, address, value);
    gb->pending_cycles = 6;
    break;
  }
}

void sm83_halt(GB_machine* gb) {
  SM83_CHECK(gb->pending_cycles == 4);
  gb->pending_cycles = 0;
  for(int i = 0; i < 4; i++) GB_tick(gb, 1);
  gb->halted = true;
  if(gb->ie_register & gb->io_bytes[GB_IO_IF] & 0x1F) {
    gb->halted = false;
    if(gb->ime) {
      gb->pc--;
    } else {
      gb->halt_refetch_pending = true;
    }
  }
  gb->halt_entered = true;
}

void sm83_stop(GB_machine* gb) {
  if(gb->io_bytes[GB_IO_KEY1] & 1) {
    flush(gb);
    GB_tick(gb, 4);
    bool misaligned = (gb->speed_alignment & 7) != 0;
    if(misaligned) GB_tick(gb, 4);
    gb->double_speed ^= 1;
    gb->io_bytes[GB_IO_KEY1] = 0;
    for(int i = 0; i < 2048; i++) GB_tick(gb, 64);
    if(!misaligned) GB_tick(gb, 4);
    gb->pc++;
    return;
  }
  GB_pace_realtime(gb);
  gb->pc++;
  if((gb->io_bytes[GB_IO_JOYP] & 0x0F) != 0x0F) {
    gb->ie_register = 0;
    gb->halted = true;
  } else {
    gb->stopped = true;
  }
}

void sm83_illegal(GB_machine* gb) {
  GB_emit_log(gb, "Illegal Opcode. Halting.\n");
  gb->ie_register = 0;
  gb->halted = true;
}

static void dispatch_interrupt(GB_machine* gb) {
  gb->halted = false;
  gb->pending_cycles += 8;
  GB_oam_glitch_on_idle(gb, gb->sp);
  gb->pending_cycles += 4;
  gb->sp--;
  sm83_timed_write(gb, gb->sp, gb->pc >> 8);
  uint8_t enabled = gb->ie_register;
  uint8_t requested;
  if(gb->sp == 0xFF10) {
    // The low byte lands on IF: the choice is made from IF before that write.
    gb->sp--;
    flush(gb);
    requested = enabled & gb->io_bytes[GB_IO_IF];
    GB_bus_write(gb, gb->sp, gb->pc & 0xFF);
    gb->pending_cycles = 4;
  } else {
    gb->sp--;
    sm83_timed_write(gb, gb->sp, gb->pc & 0xFF);
    requested = enabled & gb->io_bytes[GB_IO_IF];
  }
  requested &= 0x1F;
  if(requested) {
    unsigned n = 0;
    while(!(requested & (1u << n))) n++;
    gb->io_bytes[GB_IO_IF] &= ~(1u << n);
    gb->pc = 0x40 + 8 * n;
  } else {
    gb->pc = 0;
  }
  gb->ime = 0;
}

void GB_cpu_step(GB_machine* gb) {
  if(gb->hdma_active) {
    GB_tick(gb, 4);
    return;
  }
  if(gb->stopped) {
    GB_pace_realtime(gb);
    GB_tick(gb, 4);
    if((gb->io_bytes[GB_IO_JOYP] & 0x0F) != 0x0F) {
      gb->stopped = false;
      for(int i = 0; i < 2048; i++) GB_tick(gb, 64);
      GB_tick(gb, 8);
    }
    return;
  }
  if((gb->ie_register & GB_INT_JOYPAD) && (gb->ime || gb->halted)) GB_pace_realtime(gb);

  bool color = GB_model_is_color(gb->model);
  uint8_t requests;
  if(gb->halted) {
    if(!color && !gb->halt_entered) GB_tick(gb, 2);
    requests = gb->ie_register & gb->io_bytes[GB_IO_IF] & 0x1F;
    if(gb->halted) GB_tick(gb, color || gb->halt_entered ? 4 : 2);
  } else {
    requests = gb->ie_register & gb->io_bytes[GB_IO_IF] & 0x1F;
  }

  gb->halt_entered = false;
  bool effective_ime = gb->ime;
  if(gb->ime_flip_pending) {
    gb->ime_flip_pending = false;
    gb->ime ^= 1;
  }

  if(gb->halted) {
    if(requests) {
      if(effective_ime) {
        dispatch_interrupt(gb);
      } else {
        gb->halted = false;
      }
    }
  } else if(requests && effective_ime) {
    dispatch_interrupt(gb);
  } else {
    uint16_t address = gb->pc++;
    uint8_t opcode = sm83_timed_fetch(gb, address);
    gb->last_opcode = opcode;
    if(gb->halt_refetch_pending) {
      gb->pc--;
      gb->halt_refetch_pending = false;
    }
    sm83_opcode_table[opcode](gb, opcode);
  }

  if(gb->hdma_pending_start) {
    gb->hdma_pending_start = false;
    gb->hdma_active = true;
    gb->hdma_ticks = -8;
  }
  flush(gb);
}

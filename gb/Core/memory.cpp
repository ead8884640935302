// The Game Boy's address space: one handler per 4 KiB page, the high page
// with OAM, the I/O registers and high RAM, and the two DMA engines.

#include "gb.h"

// Carries CPU and DMA accesses to memory and registers. GB_bus_read and GB_bus_write first test
// for a bus conflict with a running OAM DMA, then use the top four address bits to pick a handler
// from a 16-entry table. The last page splits further into a work-RAM mirror, OAM, I/O, high RAM
// and the interrupt enable byte. Register writes merely arm the two DMA engines by setting a
// source, a length and a negative tick count. The step functions then copy a byte per 4 ticks
// through the same bus entry points, so banking and locks apply to them too.
typedef uint8_t (*page_reader)(GB_machine* gb, uint16_t address);
typedef void (*page_writer)(GB_machine* gb, uint16_t address, uint8_t value);

static bool is_cgb(const GB_machine* gb) { return GB_model_is_color(gb->model); }

// ---- page handlers ----

static uint8_t page_read_rom0(GB_machine* gb, uint16_t address) {
  // The boot ROM overlays the cartridge until it is unmapped. On colour models it has a second
  // part at 0x200-0x8FF; the gap at 0x100-0x1FF still reads the cartridge, where its header lies.
  if(!gb->boot_rom_unmapped) {
    if(address < 0x100 || (is_cgb(gb) && address >= 0x200 && address < 0x900)) return gb->boot_rom[address];
  }
  if(!gb->rom) return 0xFF;
  return gb->rom[(((uint32_t)address & 0x3FFF) | ((uint32_t)gb->rom0_bank << 14)) & (gb->rom_size - 1)];
}

static uint8_t page_read_rom_bank(GB_machine* gb, uint16_t address) {
  if(!gb->rom) return 0xFF;
  // The mask needs rom_size to be a power of two and wraps bank numbers past the end. With a 32
  // KiB ROM, bank 5 gives 0x14000 & 0x7FFF = 0x4000, which is bank 1.
  return gb->rom[(((uint32_t)gb->rom_bank << 14) | (address & 0x3FFF)) & (gb->rom_size - 1)];
}

static uint8_t page_read_vram(GB_machine* gb, uint16_t address) {
  if(gb->vram_read_locked) return 0xFF;
  return gb->vram[((uint32_t)gb->vram_bank << 13) | (address & 0x1FFF)];
}

static void page_write_vram(GB_machine* gb, uint16_t address, uint8_t value) {
  if(gb->vram_write_locked) return;
  gb->vram[((uint32_t)gb->vram_bank << 13) | (address & 0x1FFF)] = value;
}

// Masking to 12 bits lets this pair serve both 0xC000 and its echo at 0xE000.
static uint8_t page_read_wram(GB_machine* gb, uint16_t address) { return gb->ram[address & 0xFFF]; }
static void page_write_wram(GB_machine* gb, uint16_t address, uint8_t value) { gb->ram[address & 0xFFF] = value; }

static uint8_t page_read_wram_bank(GB_machine* gb, uint16_t address) {
  return gb->ram[((uint32_t)gb->wram_bank << 12) | (address & 0xFFF)];
}

static void page_write_wram_bank(GB_machine* gb, uint16_t address, uint8_t value) {
  gb->ram[((uint32_t)gb->wram_bank << 12) | (address & 0xFFF)] = value;
}

// ---- OAM corruption ----

static uint8_t majority(uint8_t a, uint8_t b, uint8_t c) { return ((a ^ c) & (b ^ c)) ^ c; }

// Corruption acts only while the display reads a row inside OAM's 160 bytes.
static bool glitch_applies(const GB_machine* gb, uint16_t address, unsigned low, unsigned high) {
  // The row is a byte offset into OAM, 8 bytes to a row. Callers that look back 8 bytes pass a low
  // bound of 8, and the 0xA0 test keeps the row inside OAM even when high is 0xFE.
  if(is_cgb(gb) || address < 0xFE00 || address >= 0xFF00) return false;
  unsigned row = gb->oam_glitch_row;
  return row >= low && row <= high && row < 0xA0;
}

void GB_oam_glitch_on_idle(GB_machine* gb, uint16_t address) {
  if(!glitch_applies(gb, address, 8, 0xFE)) return;
  uint8_t* oam = gb->oam;
  unsigned row = gb->oam_glitch_row;
  // The row's first word becomes the bitwise majority of itself, the previous row's first word
  // (row - 8) and its third word (row - 4). The other six bytes are copied from the previous row.
  oam[row] = majority(oam[row], oam[row - 8], oam[row - 4]);
  oam[row + 1] = majority(oam[row + 1], oam[row - 7], oam[row - 3]);
  for(unsigned i = 2; i < 8; i++) oam[row + i] = oam[row - 8 + i];
}

void GB_oam_glitch_on_read(GB_machine* gb, uint16_t address) {
  if(!glitch_applies(gb, address, 8, 0xFE)) return;
  uint8_t* oam = gb->oam;
  unsigned row = gb->oam_glitch_row;
  // Unlike the idle pattern, this changes the previous row as well. With 0x10 at row - 8, 0x0C at
  // row and 0x06 at row - 4, both ends become 0x10 | 0x04 = 0x14.
  oam[row - 8] = oam[row] = oam[row - 8] | (oam[row] & oam[row - 4]);
  oam[row - 7] = oam[row + 1] = oam[row - 7] | (oam[row + 1] & oam[row - 3]);
  for(unsigned i = 2; i < 8; i++) oam[row + i] = oam[row - 8 + i];
}

void GB_oam_glitch_on_read_step(GB_machine* gb, uint16_t address) {
  // The lower bound leaves room for the reach back of 16 bytes.
  if(!glitch_applies(gb, address, 0x20, 0x97)) return;
  uint8_t* oam = gb->oam;
  unsigned row = gb->oam_glitch_row;
  for(unsigned i = 0; i < 2; i++) {
    uint8_t a = oam[row - 16 + i], b = oam[row - 8 + i], c = oam[row + i], d = oam[row - 4 + i];
    // The previous row's first word is merged from three rows' data first, because the loop below
    // spreads that finished row to the rows on both sides of it.
    oam[row - 8 + i] = (uint8_t)((b & (a | c | d)) | (a & c & d));
  }
  for(unsigned i = 0; i < 8; i++) {
    oam[row - 16 + i] = oam[row - 8 + i];
    oam[row + i] = oam[row - 8 + i];
  }
}

static void glitch_row0_write(GB_machine* gb, uint16_t address) {
  uint8_t* oam = gb->oam;
  // Row 0 has no row before it, so the accessed row stands in. For 0xFE13, base is 0x10, low 0x12
  // and odd 0x13.
  unsigned base = address & 0xF8;
  unsigned low = address & 0xFE, odd = (address | 1) & 0xFF;
  // Once odd is below 0xA0, base is at most 0x98, so base + 7 stays inside OAM.
  if(odd >= 0xA0) return;
  oam[0] = majority(oam[0], oam[base], oam[low]);
  oam[1] = majority(oam[1], oam[base + 1], oam[odd]);
  for(unsigned i = 2; i < 8; i++) oam[i] = oam[base + i];
}

static void glitch_row0_read(GB_machine* gb, uint16_t address) {
  uint8_t* oam = gb->oam;
  unsigned base = address & 0xF8;
  unsigned low = address & 0xFE, odd = (address | 1) & 0xFF;
  if(odd >= 0xA0) return;
  oam[0] = oam[base] = oam[base] | (oam[low] & oam[0]);
  oam[1] = oam[base + 1] = oam[base + 1] | (oam[odd] & oam[1]);
  for(unsigned i = 2; i < 8; i++) oam[i] = oam[base + i];
}

static void glitch_rowA0_write(GB_machine* gb, uint16_t address) {
  uint8_t* oam = gb->oam;
  unsigned base = address & 0xF8;
  if(base >= 0xA0) return;
  for(unsigned i = 0; i < 8; i++) {
    oam[base + i] = (i & 6) == (address & 6u) ? majority(oam[base + i], oam[0x9C], oam[0x98 + i]) : oam[0x98 + i];
  }
}

static void glitch_rowA0_read(GB_machine* gb, uint16_t address) {
  uint8_t* oam = gb->oam;
  unsigned base = address & 0xF8;
  if(base >= 0xA0) return;
  // The last row absorbs bits from the accessed row before it is copied over that row; the other
  // order would lose them.
  oam[0x9E] |= oam[base | 6] & oam[0x9C];
  oam[0x9F] |= oam[base | 7] & oam[0x9D];
  for(unsigned i = 0; i < 8; i++) oam[base + i] = oam[0x98 + i];
}

// ---- the high page ----

static bool oam_dma_blocks_oam(const GB_machine* gb) {
  // A new transfer counts up from a negative tick value and does not block OAM meanwhile, unless
  // it replaced a running one: then the restarting flag keeps OAM blocked.
  return gb->oam_dma_bytes_left && (gb->oam_dma_ticks > 0 || gb->oam_dma_restarting);
}

static uint8_t read_oam(GB_machine* gb, uint16_t address) {
  bool cgb = is_cgb(gb);
  // This comes before the DMA test, so on non-colour models a read in this state can corrupt OAM
  // even during a transfer.
  if(gb->oam_write_locked && !cgb) {
    GB_oam_glitch_on_read(gb, address);
    return 0xFF;
  }
  if(oam_dma_blocks_oam(gb)) return 0xFF;
  if(gb->oam_read_locked) {
    // Rows 0 and 0xA0 are the two ends that the general pattern cannot handle, having no row
    // before or no row at that offset.
    if(!cgb && address <= 0xFE9F) {
      if(gb->oam_glitch_row == 0) glitch_row0_read(gb, address);
      else if(gb->oam_glitch_row == 0xA0) glitch_rowA0_read(gb, address);
    }
    return 0xFF;
  }
  if(address <= 0xFE9F) return gb->oam[address & 0xFF];
  uint32_t revision = GB_model_revision(gb->model);
  // Clearing bits 3 and 4 folds 0xFEA0-0xFEFF into three groups of eight bytes. 0xFEB9 becomes
  // 0xFEA1, index 1; the highest index is 0x47.
  if(cgb && revision == GB_MODEL_CGB_C) return gb->oam_tail[(address & ~0x18) - 0xFEA0];
  // The address's second-lowest nibble is repeated: 0xFEB7 reads 0xBB.
  if(cgb) return (uint8_t)((address & 0xF0) | ((address >> 4) & 0x0F));
  return 0;
}

static void write_oam(GB_machine* gb, uint16_t address, uint8_t value) {
  if(gb->oam_write_locked) {
    // On colour models this call does nothing, so the write is simply dropped.
    GB_oam_glitch_on_idle(gb, address);
    return;
  }
  if(oam_dma_blocks_oam(gb)) return;
  if(is_cgb(gb)) {
    if(address <= 0xFE9F) gb->oam[address & 0xFF] = value;
    else if(GB_model_revision(gb->model) == GB_MODEL_CGB_C) gb->oam_tail[(address & ~0x18) - 0xFEA0] = value;
    return;
  }
  if(address <= 0xFE9F) {
    // The corruption for row 0xA0 runs before the store, so the written byte survives. The one for
    // row 0 runs after it, so it mixes in the new byte.
    if(gb->oam_glitch_row == 0xA0) glitch_rowA0_write(gb, address);
    gb->oam[address & 0xFF] = value;
    if(gb->oam_glitch_row == 0) glitch_row0_write(gb, address);
  } else if(gb->oam_glitch_row == 0) {
    // An address past OAM's end lands in the first row: 0xFEA9 writes oam[1].
    gb->oam[address & 7] = value;
  }
}

static uint8_t read_io(GB_machine* gb, uint8_t reg) {
  uint8_t* io = gb->io_bytes;
  bool cgb = is_cgb(gb), cgb_mode = gb->color_program_mode;
  if(reg >= 0x10 && reg < 0x40) return GB_sound_read(gb, reg);
  switch(reg) {
  case GB_IO_JOYP:
    GB_pace_realtime(gb);
    return io[reg];
  case GB_IO_SB: case GB_IO_SC: case GB_IO_TMA: case GB_IO_LCDC: case GB_IO_SCY: case GB_IO_SCX:
  case GB_IO_LY: case GB_IO_LYC: case GB_IO_DMA: case GB_IO_BGP: case GB_IO_OBP0: case GB_IO_OBP1:
  case GB_IO_WY: case GB_IO_WX:
    return io[reg];
  case GB_IO_DIV: return gb->div_value >> 8;
  // Phase 1 reads as 0 whatever the register holds.
  case GB_IO_TIMA: return gb->tima_reload_phase == 1 ? 0 : io[reg];
  case GB_IO_TAC: return io[reg] | 0xF8;
  case GB_IO_IF: return io[reg] | 0xE0;
  case GB_IO_STAT: return io[reg] | 0x80;
  case GB_IO_KEY1:
    if(!cgb_mode) return 0xFF;
    return (io[reg] & 0x7F) | (gb->double_speed ? 0xFE : 0x7E);
  case GB_IO_VBK: return cgb ? gb->vram_bank | 0xFE : 0xFF;
  case GB_IO_HDMA5:
    if(!cgb_mode) return 0xFF;
    // The low bits hold the remaining blocks minus one, and bit 7 is set when nothing is running.
    // Five blocks left in a running copy read 0x04; after completion 0 - 1 gives 0x7F, and the
    // register reads 0xFF.
    return (uint8_t)(((gb->hdma_blocks_left - 1) & 0x7F) | (gb->hdma_active || gb->hdma_hblank_mode ? 0 : 0x80));
  case GB_IO_RP: {
    if(!cgb_mode) return 0xFF;
    uint8_t value = (io[reg] & 0xC1) | 0x3C;
    if((io[reg] & 0xC0) == 0xC0 && (gb->ir_level || (io[reg] & 1))) value |= 2;
    return value;
  }
  case GB_IO_BCPS: case GB_IO_OCPS: return cgb ? io[reg] | 0x40 : 0xFF;
  case GB_IO_BCPD: case GB_IO_OCPD: {
    if(!cgb_mode && gb->boot_rom_unmapped) return 0xFF;
    if(gb->palette_access_blocked) return 0xFF;
    const uint8_t* data = reg == GB_IO_BCPD ? gb->bg_palette_data : gb->obj_palette_data;
    // The index register sits just below its data register, hence reg - 1; the mask keeps the
    // index within 64 bytes.
    return data[io[reg - 1] & 0x3F];
  }
  case GB_IO_OPRI: return cgb_mode ? io[reg] | 0xFE : 0xFF;
  case GB_IO_SVBK: return cgb_mode ? gb->wram_bank | 0xF8 : 0xFF;
  case 0x72: case 0x73: return cgb ? io[reg] : 0xFF;
  case 0x74: return cgb_mode ? io[reg] : 0xFF;
  case 0x75: return cgb ? io[reg] | 0x8F : 0xFF;
  case 0x76:
  case 0x77: {
    if(!cgb) return 0xFF;
    // Register 0x76 pairs channels 0 and 1, 0x77 pairs 2 and 3. A silent channel gives 0; values
    // 0x0A and 0x03 combine to 0x3A.
    unsigned first = reg == 0x76 ? 0 : 2;
    uint8_t low = gb->apu.channel_on[first] ? gb->apu.channel_value[first] : 0;
    uint8_t high = gb->apu.channel_on[first + 1] ? gb->apu.channel_value[first + 1] : 0;
    return (uint8_t)((low & 0x0F) | (high << 4));
  }
  default: return 0xFF;
  }
}

static uint8_t page_read_high(GB_machine* gb, uint16_t address) {
  // This covers the whole top page, high RAM and registers included, and also a VRAM DMA whose
  // source lies there.
  if(gb->hdma_active) return gb->last_opcode;
  if(address < 0xFE00) return gb->ram[((uint32_t)gb->wram_bank << 12) | (address & 0xFFF)];
  if(address < 0xFF00) return read_oam(gb, address);
  if(address < 0xFF80) return read_io(gb, address & 0x7F);
  if(address < 0xFFFF) return gb->hram[address - 0xFF80];
  return gb->ie_register;
}

static void write_hdma5(GB_machine* gb, uint8_t value) {
  if(value & 0x80) {
    gb->hdma_hblank_mode = true;
    // In mode 0 the first block starts at once instead of waiting for the next horizontal blank.
    if((gb->io_bytes[GB_IO_STAT] & 3) == 0) gb->hdma_active = true;
  } else if(gb->hdma_hblank_mode) {
    // Clearing bit 7 during a horizontal-blank transfer cancels that mode without starting a
    // general copy. The block count is left alone, so HDMA5 can still report what remained.
    gb->hdma_hblank_mode = false;
    return;
  } else {
    gb->hdma_active = true;
  }
  gb->io_bytes[GB_IO_HDMA5] = value;
  unsigned blocks = (value & 0x7F) + 1u;
  // The count is cut so the target cannot pass 0x10000. From 0xFFC0 there is room for 4 blocks, so
  // a request for 8 copies 4.
  unsigned room = (0x10000u - gb->hdma_target) >> 4;
  if(blocks > room) blocks = room;
  gb->hdma_blocks_left = (uint8_t)blocks;
  // The first byte moves when the count reaches 4, 16 ticks from here.
  gb->hdma_ticks = -12;
}

static void write_lcdc(GB_machine* gb, uint8_t value) {
  uint8_t old = gb->io_bytes[GB_IO_LCDC];
  if((value & 0x80) && !(old & 0x80)) {
    gb->display_ticks = 0;
    gb->lcd_resume_point = 0;
    if(GB_model_is_super(gb->model)) {
      gb->frame_valid = 2;
    } else if(gb->frame_valid == 2) {
      gb->frame_valid = 0;
    }
  } else if(!(value & 0x80) && (old & 0x80)) {
    GB_pace_realtime(gb);
    GB_lcd_switch_off(gb);
  }
  // Stored last, so GB_lcd_switch_off runs while the register still has the display on.
  gb->io_bytes[GB_IO_LCDC] = value;
}

static void write_io(GB_machine* gb, uint8_t reg, uint8_t value) {
  uint8_t* io = gb->io_bytes;
  bool cgb = is_cgb(gb), cgb_mode = gb->color_program_mode;
  if(reg >= 0x10 && reg < 0x40) return GB_sound_write(gb, reg, value);
  switch(reg) {
  case GB_IO_JOYP:
    if(gb->joypad_write_callback) {
      io[reg] = (uint8_t)((io[reg] & ~0x30) | (value & 0x30));
      gb->joypad_write_callback(gb, value);
      GB_joypad_refresh(gb);
      return;
    }
    // A write that leaves both select bits unchanged stops here, so repeating a value does not
    // feed a second bit to the packet receiver.
    if(((io[reg] ^ value) & 0x30) == 0) return;
    GB_sgb_packet_bit(gb, value);
    // Without a host, the select bits are stored and the lines kept: only the
    // key states (on models that own them) change the lines.
    io[reg] = (uint8_t)((io[reg] & 0xCF) | (value & 0x30));
    GB_joypad_refresh(gb);
    return;
  case GB_IO_SB: case GB_IO_IF: case GB_IO_SCY: case GB_IO_SCX: case GB_IO_BGP: case GB_IO_OBP0:
  case GB_IO_OBP1: case GB_IO_WY: case GB_IO_WX: case GB_IO_OPRI: case 0x72: case 0x73: case 0x74: case 0x75:
    io[reg] = value;
    return;
  case GB_IO_SC:
    if(!cgb_mode) value |= 2;
    io[reg] = value | 0x7C;
    if((value & 0x81) == 0x81) {
      // The cgb_mode test is needed because bit 1 was forced on above for the other models, which
      // would otherwise get the fast rate. The first outgoing bit, SB's top one, is reported right
      // away.
      gb->serial_bit_ticks = cgb_mode && (value & 2) ? 16 : 512;
      gb->serial_phase &= 0xFF;
      gb->serial_bits_done = 0;
      if(gb->serial_out_callback) gb->serial_out_callback(gb, io[GB_IO_SB] & 0x80);
    } else {
      gb->serial_bit_ticks = 0;
    }
    return;
  case GB_IO_DIV: GB_div_write(gb); return;
  case GB_IO_TIMA:
    if(gb->tima_reload_phase != 2) io[reg] = value;
    return;
  case GB_IO_TMA:
    io[reg] = value;
    // During a reload the new modulo reaches TIMA as well, so the counter does not keep the old
    // one.
    if(gb->tima_reload_phase) io[GB_IO_TIMA] = value;
    return;
  case GB_IO_TAC:
    GB_timer_control_written(gb, io[reg], value);
    io[reg] = value;
    return;
  case GB_IO_LCDC: write_lcdc(gb, value); return;
  case GB_IO_STAT:
    // Bits 3 to 6 are writable; the mode and the line-compare flag in bits 0 to 2 are kept.
    io[reg] = (uint8_t)((value & 0x78) | (io[reg] & 7) | 0x80);
    GB_lcd_stat_refresh(gb);
    return;
  case GB_IO_LYC: {
    uint32_t state = gb->lcd_resume_point;
    if(cgb && state == 29) {
      // This refresh compares 153 with the old LYC, which is still in the register; the one at the
      // end compares 0 with the new value.
      gb->ly_compare_value = 153;
      GB_lcd_stat_refresh(gb);
      gb->ly_compare_value = 0;
    }
    io[reg] = value;
    if(cgb && (state == 15 || state == 16 || state == 27 || state == 35)) return;
    if(cgb && state == 14) {
      gb->ly_compare_value = 153;
      GB_lcd_stat_refresh(gb);
      gb->ly_compare_value = -1;
      return;
    }
    GB_lcd_stat_refresh(gb);
    return;
  }
  case GB_IO_DMA:
    if(gb->oam_dma_bytes_left && gb->oam_dma_ticks >= 0) gb->oam_dma_restarting = true;
    io[reg] = value;
    // The first byte moves at tick 4, 11 ticks from here. The flag above is set before the count
    // is overwritten, since it depends on the old transfer's ticks.
    gb->oam_dma_ticks = -7;
    gb->oam_dma_source = (uint16_t)(value << 8);
    gb->oam_dma_bytes_left = 160;
    gb->oam_dma_target = 0;
    return;
  case GB_IO_KEY0:
    if(cgb && !gb->boot_rom_unmapped) gb->color_program_mode = (value & 0x0C) == 0;
    return;
  case GB_IO_KEY1:
    if(cgb_mode) io[reg] = value;
    return;
  case GB_IO_VBK:
    if(cgb_mode) gb->vram_bank = value & 1;
    return;
  case GB_IO_BANK: gb->boot_rom_unmapped = true; return;
  case GB_IO_HDMA1:
    if(cgb_mode) gb->hdma_source = (uint16_t)((value << 8) | (gb->hdma_source & 0xF0));
    return;
  case GB_IO_HDMA2:
    if(cgb_mode) gb->hdma_source = (uint16_t)((gb->hdma_source & 0xFF00) | (value & 0xF0));
    return;
  case GB_IO_HDMA3:
    // Dropping the low four bits of source and target keeps copies on 16-byte boundaries, which
    // GB_vram_dma_step relies on to find the end of a block.
    if(cgb_mode) gb->hdma_target = (uint16_t)((value << 8) | (gb->hdma_target & 0xF0));
    return;
  case GB_IO_HDMA4:
    if(cgb_mode) gb->hdma_target = (uint16_t)((gb->hdma_target & 0x1F00) | (value & 0xF0));
    return;
  case GB_IO_HDMA5:
    if(cgb_mode) write_hdma5(gb, value);
    return;
  case GB_IO_RP:
    if(!cgb) return;
    if(((io[reg] ^ value) & 1) && gb->infrared_out_callback) {
      gb->infrared_out_callback(gb, value & 1, gb->ticks_since_ir_change);
      gb->ticks_since_ir_change = 0;
    }
    io[reg] = value;
    return;
  case GB_IO_BCPS: case GB_IO_OCPS:
    if(cgb) io[reg] = value;
    return;
  case GB_IO_BCPD: case GB_IO_OCPD: {
    if(!cgb_mode && gb->boot_rom_unmapped) return;
    uint8_t& index = io[reg - 1];
    bool background = reg == GB_IO_BCPD;
    if(!gb->palette_access_blocked) {
      (background ? gb->bg_palette_data : gb->obj_palette_data)[index & 0x3F] = value;
      // Must follow the store, since the host colour is rebuilt from both bytes of the entry.
      GB_cgb_palette_entry_changed(gb, background, index & 0x3F);
    }
    // The index advances even when the data write was blocked, and wraps within 64 bytes: 0xBF
    // becomes 0x80.
    if(index & 0x80) index = (uint8_t)(((index + 1) & 0x3F) | 0x80);
    return;
  }
  case GB_IO_SVBK:
    // Bank 0 selects bank 1, so 0xD000 does not alias the fixed bank at 0xC000.
    if(cgb_mode) gb->wram_bank = (value & 7) ? (value & 7) : 1;
    return;
  default:
    // Per-access messages go only to a host that listens.
    if(gb->log_text_callback) GB_emit_log(gb, "Wrote %02x to %04x (HW Register)\n", value, 0xFF00 | reg);
    return;
  }
}

static void page_write_high(GB_machine* gb, uint16_t address, uint8_t value) {
  if(address < 0xFE00) {
    if(gb->log_text_callback) GB_emit_log(gb, "Wrote %02x to %04x (RAM Mirror)\n", value, address);
    gb->ram[((uint32_t)gb->wram_bank << 12) | (address & 0xFFF)] = value;
  } else if(address < 0xFF00) {
    write_oam(gb, address, value);
  } else if(address < 0xFF80) {
    write_io(gb, address & 0x7F, value);
  } else if(address < 0xFFFF) {
    gb->hram[address - 0xFF80] = value;
  } else {
    gb->ie_register = value;
  }
}

static const page_reader page_readers[16] = {
  page_read_rom0, page_read_rom0, page_read_rom0, page_read_rom0,
  page_read_rom_bank, page_read_rom_bank, page_read_rom_bank, page_read_rom_bank,
  page_read_vram, page_read_vram, page_read_cart_ram, page_read_cart_ram,
  page_read_wram, page_read_wram_bank, page_read_wram, page_read_high,
};

static const page_writer page_writers[16] = {
  page_write_mapper, page_write_mapper, page_write_mapper, page_write_mapper,
  page_write_mapper, page_write_mapper, page_write_mapper, page_write_mapper,
  page_write_vram, page_write_vram, page_write_cart_ram, page_write_cart_ram,
  page_write_wram, page_write_wram_bank, page_write_wram, page_write_high,
};

// ---- OAM DMA bus conflicts ----

// 0 external bus, 1 video bus, 2 the colour models' work-RAM bus.
static unsigned bus_of(const GB_machine* gb, uint16_t address) {
  if(address >= 0x8000 && address < 0xA000) return 1;
  // On the other models work RAM shares bus 0 with the cartridge, so a DMA from 0xC100 conflicts
  // with a read at 0x4000 there but not on colour models.
  if(address >= 0xC000 && is_cgb(gb)) return 2;
  return 0;
}

static bool dma_conflicts(const GB_machine* gb, uint16_t address) {
  if(!gb->oam_dma_bytes_left || (gb->oam_dma_ticks < 0 && !gb->oam_dma_restarting)) return false;
  // OAM, I/O and high RAM take no part in conflicts, so code in high RAM can run during a
  // transfer.
  if(address > 0xFDFF || gb->oam_dma_source > 0xFDFF) return false;
  return bus_of(gb, address) == bus_of(gb, gb->oam_dma_source);
}

uint8_t GB_bus_read(GB_machine* gb, uint16_t address) {
  // The reader gets the byte at the DMA's current source, and the callback below sees that address
  // too.
  if(dma_conflicts(gb, address)) address = gb->oam_dma_source;
  uint8_t value = page_readers[address >> 12](gb, address);
  if(gb->memory_read_callback) return gb->memory_read_callback(gb, address, value);
  return value;
}

void GB_bus_write(GB_machine* gb, uint16_t address, uint8_t value) {
  if(dma_conflicts(gb, address)) return;
  page_writers[address >> 12](gb, address, value);
}

void GB_oam_dma_step(GB_machine* gb) {
  while(gb->oam_dma_ticks >= 4 && gb->oam_dma_bytes_left > 0) {
    gb->oam_dma_ticks -= 4;
    gb->oam_dma_bytes_left--;
    // Clearing bit 13 maps sources from 0xE000 up onto work RAM: 0xFE00 becomes 0xDE00.
    uint16_t source = gb->oam_dma_source > 0xDFFF ? gb->oam_dma_source & 0xDFFF : gb->oam_dma_source;
    gb->oam[gb->oam_dma_target % 160] = GB_bus_read(gb, source);
    gb->oam_dma_target++;
    // Advanced after the read, because a conflict check inside GB_bus_read redirects to this same
    // source.
    gb->oam_dma_source++;
    if(!gb->oam_dma_bytes_left) gb->oam_dma_restarting = false;
  }
}

void GB_vram_dma_step(GB_machine* gb) {
  if(!gb->hdma_active) return;
  while(gb->hdma_ticks >= 4) {
    gb->hdma_ticks -= 4;
    uint8_t value = GB_bus_read(gb, gb->hdma_source++);
    // The target wraps within the 8 KiB window, and going through the bus applies the VRAM bank
    // and write lock.
    GB_bus_write(gb, (uint16_t)(0x8000 | (gb->hdma_target & 0x1FFF)), value);
    gb->hdma_target++;
    if((gb->hdma_target & 0x0F) == 0) {
      if(--gb->hdma_blocks_left == 0) {
        gb->io_bytes[GB_IO_HDMA5] &= 0x7F;
        gb->hdma_active = false;
        gb->hdma_hblank_mode = false;
        gb->hdma_pending_start = false;
        return;
      }
      // In horizontal-blank mode one activation copies one block; hdma_active must be set again
      // for the next.
      if(gb->hdma_hblank_mode) {
        gb->hdma_active = false;
        return;
      }
    }
  }
}

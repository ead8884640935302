// The state stream and its reader. The reader takes a damaged or foreign
// stream apart into a copy of the record first, checks every length and
// brings every loaded index into its range before anything of the machine
// changes.

#include "gb.h"

#include <errno.h>
#include <initializer_list>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define SECTION(first, last) {offsetof(GB_machine, first), GB_SECTION_LENGTH(first, last)}

const GB_state_section GB_state_sections[GB_STATE_SECTIONS] = {
  SECTION(pc, ram_size),
  SECTION(hdma_active, hdma_pending_start),
  SECTION(rom_bank, rumble_level),
  SECTION(hram, io_bytes),
  SECTION(display_ticks, serial_bits_done),
  SECTION(apu, apu),
  SECTION(clock_live, clock_latch_bit),
  SECTION(vram_size, stop_mode_ticks),
};

static_assert(sizeof(GB_sgb) == GB_SGB_RECORD_SIZE);

// Where the printer's host pointer sits in the record: saved as zeros.
static const size_t PRINTER_CALLBACK = offsetof(GB_machine, printer) + offsetof(GB_printer, page_printed_callback);

static bool has_sgb_block(const GB_machine* gb) { return GB_model_runs_sgb_commands(gb->model); }

static size_t header_and_sections(const GB_machine* gb) {
  size_t size = 8;
  for(auto& section : GB_state_sections) size += 4 + section.length;
  if(has_sgb_block(gb)) size += 4 + sizeof(GB_sgb);
  return size;
}

size_t GB_state_size(GB_machine* gb) {
  return header_and_sections(gb) + gb->cart_ram_size + gb->ram_size + gb->vram_size;
}

// ---- writing ----

static uint8_t* put_u32(uint8_t* out, uint32_t value) {
  for(unsigned i = 0; i < 4; i++) *out++ = (uint8_t)(value >> (8 * i));
  return out;
}

static uint8_t* put_block(uint8_t* out, const void* data, size_t size) {
  if(size) memcpy(out, data, size);
  return out + size;
}

void GB_state_to_bytes(GB_machine* gb, uint8_t* buffer) {
  const uint8_t* record = (const uint8_t*)gb;
  uint8_t* out = put_block(buffer, record, 8);
  for(auto& section : GB_state_sections) {
    out = put_u32(out, (uint32_t)section.length);
    uint8_t* start = out;
    out = put_block(out, record + section.offset, section.length);
    if(section.offset <= PRINTER_CALLBACK && PRINTER_CALLBACK < section.offset + section.length) {
      memset(start + (PRINTER_CALLBACK - section.offset), 0, sizeof(GB_print_fn));
    }
  }
  if(has_sgb_block(gb)) {
    out = put_u32(out, (uint32_t)sizeof(GB_sgb));
    if(gb->sgb) out = put_block(out, gb->sgb, sizeof(GB_sgb));
    else {
      memset(out, 0, sizeof(GB_sgb));
      out += sizeof(GB_sgb);
    }
  }
  out = put_block(out, gb->cart_ram, gb->cart_ram_size);
  out = put_block(out, gb->ram, gb->ram_size);
  put_block(out, gb->vram, gb->vram_size);
}

// ---- reading ----

struct Reader {
  const uint8_t* data;
  size_t length, position;

  bool take_u32(uint32_t* value) {
    if(length - position < 4) return false;
    *value = 0;
    for(unsigned i = 0; i < 4; i++) *value |= (uint32_t)data[position + i] << (8 * i);
    position += 4;
    return true;
  }

  // A section's bytes over the start of |target|; a longer section is cut,
  // a shorter one leaves the rest of |target| as it was.
  bool section(void* target, size_t own) {
    uint32_t stored;
    if(!take_u32(&stored) || length - position < stored) return false;
    memcpy(target, data + position, stored < own ? stored : own);
    position += stored;
    return true;
  }
};

bool GB_state_matches_machine(GB_machine* gb, const GB_machine* loaded) {
  if(loaded->magic != gb->magic) {
    GB_emit_log(gb, "The file is not a save state, or is from an incompatible operating system.\n");
    return false;
  }
  if(loaded->version != gb->version) {
    GB_emit_log(gb, "The save state is for a different version of Pelvane.\n");
    return false;
  }
  if(gb->cart_ram_size < loaded->cart_ram_size) {
    GB_emit_log(gb, "The save state has non-matching MBC RAM size.\n");
    return false;
  }
  if(gb->vram_size != loaded->vram_size) {
    GB_emit_log(gb, "The save state has non-matching VRAM size. Try changing the emulated model.\n");
    return false;
  }
  bool loaded_sgb = GB_model_runs_sgb_commands(loaded->model);
  if(GB_model_runs_sgb_commands(gb->model) != loaded_sgb) {
    GB_emit_log(gb, "The save state is %sfor a Super Game Boy. Try changing the emulated model.\n",
                loaded_sgb ? "" : "not ");
    return false;
  }
  if(gb->ram_size != loaded->ram_size && !(loaded->ram_size == 0x10000 && gb->ram_size == 0x8000)) {
    GB_emit_log(gb, "The save state has non-matching RAM size. Try changing the emulated model.\n");
    return false;
  }
  return true;
}

// A flag loaded from bytes holds any value; only 0 and 1 are flags.
static void flag(bool& value) { *(unsigned char*)&value &= 1; }

static int32_t clamp32(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

static void sanitize_fifo(GB_fifo_entry* queue, uint8_t* read, uint8_t* write) {
  for(unsigned i = 0; i < 16; i++) {
    queue[i].pixel &= 3;
    queue[i].palette &= 7;
    queue[i].object_priority &= 0x3F;
  }
  *read &= 15;
  *write &= 15;
}

// Every loaded value that indexes memory or steers a loop, brought into the
// range the running machine can produce. |gb| supplies the machine's make-up.
static void sanitize(const GB_machine* gb, GB_machine* s) {
  bool cgb = GB_model_is_color(gb->model);
  for(bool* value : {&s->hdma_active, &s->hdma_hblank_mode, &s->oam_dma_restarting, &s->hdma_pending_start,
                     &s->cart_ram_enabled, &s->camera_regs_mapped, &s->clock_latch_bit, &s->printer.compression,
                     &s->printer.run_repeats}) {
    flag(*value);
  }
  s->wram_bank &= (uint8_t)(gb->ram_size / 0x1000 - 1);
  s->vram_bank &= (uint8_t)(gb->vram_size / 0x2000 - 1);
  if(!cgb) {
    s->double_speed = 0;
    s->hdma_active = s->hdma_hblank_mode = s->hdma_pending_start = false;
    s->color_program_mode = 0;
    s->tile_attributes = 0;  // its bank bit would reach past a DMG's VRAM
  }
  s->fetch_column &= 31;
  GB_printer_sanitize(&s->printer);

  if(s->oam_dma_bytes_left > 160) s->oam_dma_bytes_left = 160;
  s->oam_dma_target %= 160;
  if(s->oam_glitch_row > 0xA0 && s->oam_glitch_row != 0xFF) s->oam_glitch_row = 0xFF;
  if(s->cart_ram_bank > 0x0F && !(gb->cart_kind && gb->cart_kind->has_clock)) s->cart_ram_bank &= 0x0F;
  // The camera's registers travel in the MBC section (camera_regs); the
  // sensor brings them into range once the record is in place.

  // A frame with the LCD off is one wait of 70,224 dots.
  s->display_ticks = clamp32(s->display_ticks, -0x40000, 0x40000);
  s->div_phase_ticks = clamp32(s->div_phase_ticks, -0x100, 0x100);
  if(s->div_resume_point < 0 || s->div_resume_point > 3) s->div_resume_point = 2;
  if(s->tima_reload_phase > 2) s->tima_reload_phase = 0;
  s->serial_bits_done &= 7;
  s->stop_mode_ticks = clamp32(s->stop_mode_ticks, 0, 70223);

  auto& apu = s->apu;
  for(auto& square : apu.square) square.duty_position &= 0x87;
  apu.wave.position &= 31;
  if(apu.wave.volume_shift > 4) apu.wave.volume_shift = 4;
  for(auto& nibble : apu.wave.pattern) nibble &= 0x0F;
  apu.wave.current_nibble &= 0x0F;
  apu.frame_step &= 7;

  sanitize_fifo(s->bg_pixel_queue, &s->bg_queue_read, &s->bg_queue_write);
  sanitize_fifo(s->obj_pixel_queue, &s->obj_queue_read, &s->obj_queue_write);
  if(s->visible_count > 10) s->visible_count = 10;
  for(auto& index : s->object_index) index = (uint8_t)(index % 40);
  if(s->oam_scan_position > 40) s->oam_scan_position = 40;
  if(s->lcd_line > 153) s->lcd_line = 153;
  if(s->output_line > 144) s->output_line = 144;
  // The column runs from -16 up to 160, which this byte holds as -96.
  uint8_t column = (uint8_t)s->pixel_column;
  if(column > 160 && column < 240) s->pixel_column = -16;
  if(s->line_dots > 456) s->line_dots = 456;
  for(uint8_t* height : {&s->object_low_height, &s->object_high_height}) {
    if(*height != 8 && *height != 16) *height = 0;
  }
  s->lcdc_first_dot = 0;  // held only within one write
  // A state written while an earlier build held the DMG's H-blank request
  // two dots behind the STAT line has source mode 4 there: the request is
  // owed, and the source is mode 0's.
  if(s->stat_source_mode == 4) {
    s->stat_source_mode = 0;
    s->io_bytes[GB_IO_IF] |= GB_INT_STAT;
  }
  s->clock_live[4] &= 0xC1;
  s->clock_latched[4] &= 0xC1;
}

// 0, or -1 with |cut| telling whether the stream ended too early.
static int load_state(GB_machine* gb, const uint8_t* buffer, size_t length, bool* cut) {
  *cut = true;
  if(!buffer || length < 8) return -1;
  // Only the saved part is needed: the working part stays the machine's.
  uint8_t* copy = new uint8_t[sizeof(GB_machine)];
  GB_machine* loaded = (GB_machine*)copy;
  memcpy(copy, gb, sizeof(GB_machine));
  GB_sgb* sgb = nullptr;
  int result = -1;

  Reader reader{buffer, length, 8};
  memcpy(copy, buffer, 8);
  bool good = true;
  for(auto& section : GB_state_sections) {
    if(!(good = reader.section(copy + section.offset, section.length))) break;
  }
  if(good && (*cut = false, GB_state_matches_machine(gb, loaded))) do {
    *cut = true;
    if(has_sgb_block(gb)) {
      sgb = new GB_sgb;
      if(gb->sgb) memcpy(sgb, gb->sgb, sizeof *sgb);
      else memset(sgb, 0, sizeof *sgb);
      if(!reader.section(sgb, sizeof *sgb)) break;
      GB_sgb_sanitize(sgb);
    }
    // The memories' whole length is there before any byte is taken.
    size_t saved_cart = loaded->cart_ram_size, saved_ram = loaded->ram_size;
    size_t left = length - reader.position;
    if(left < saved_cart || left - saved_cart < saved_ram || left - saved_cart - saved_ram < gb->vram_size) break;

    const uint8_t* in = buffer + reader.position;
    if(gb->cart_ram_size) {
      memset(gb->cart_ram + saved_cart, 0xFF, gb->cart_ram_size - saved_cart);
      if(saved_cart) memcpy(gb->cart_ram, in, saved_cart);
    }
    in += saved_cart;
    memcpy(gb->ram, in, gb->ram_size);
    in += saved_ram;
    memcpy(gb->vram, in, gb->vram_size);
    if(sgb && gb->sgb) memcpy(gb->sgb, sgb, sizeof *sgb);

    sanitize(gb, loaded);
    // The machine's own make-up and host pointer stay.
    loaded->model = gb->model;
    loaded->ram_size = gb->ram_size;
    loaded->cart_ram_size = gb->cart_ram_size;
    loaded->printer.page_printed_callback = gb->printer.page_printed_callback;
    memcpy((void*)gb, copy, GB_SAVED_END);

    if(gb->cart_kind && gb->cart_kind->has_rumble && gb->rumble_level_callback) {
      gb->rumble_level_callback(gb, gb->rumble_level);
    }
    for(uint8_t i = 0; i < 64; i += 2) {
      GB_cgb_palette_entry_changed(gb, true, i);
      GB_cgb_palette_entry_changed(gb, false, i);
    }
    // The noise period follows NR43, saved with the registers.
    GB_sound_write(gb, GB_IO_NR43, gb->io_bytes[GB_IO_NR43]);
    GB_mapper_refresh_banks(gb);
    GB_camera_state_loaded(gb);
    *cut = false;
    result = 0;
  } while(false);
  delete sgb;
  delete[] copy;
  return result;
}

int GB_state_from_bytes(GB_machine* gb, const uint8_t* buffer, size_t length) {
  bool cut;
  return load_state(gb, buffer, length, &cut);
}

// ---- files ----

int GB_state_to_file(GB_machine* gb, const char* path) {
  FILE* file = fopen(path, "wb");
  if(!file) {
    int error = errno;
    GB_emit_log(gb, "Could not open save state: %s.\n", strerror(error));
    return error;
  }
  size_t size = GB_state_size(gb);
  uint8_t* bytes = new uint8_t[size];
  GB_state_to_bytes(gb, bytes);
  int error = fwrite(bytes, 1, size, file) == size ? 0 : (errno ? errno : EIO);
  delete[] bytes;
  if(fclose(file) != 0 && !error) error = errno ? errno : EIO;
  return error;
}

int GB_state_from_file(GB_machine* gb, const char* path) {
  FILE* file = fopen(path, "rb");
  if(!file) {
    int error = errno;
    GB_emit_log(gb, "Could not open save state: %s.\n", strerror(error));
    return error;
  }
  // No stream for this machine is much larger than its own.
  size_t limit = GB_state_size(gb) + 0x20000;
  uint8_t* bytes = new uint8_t[limit];
  size_t got = fread(bytes, 1, limit, file);
  fclose(file);
  int result = 5;
  if(got >= 8) {
    // A stream from an older core saved no RAM size: it is taken from the model.
    Reader probe{bytes, got, 8};
    uint32_t core_length = 0;
    const size_t ram_size_at = offsetof(GB_machine, ram_size) - offsetof(GB_machine, pc);
    if(probe.take_u32(&core_length) && core_length > ram_size_at + 3 && got - probe.position > ram_size_at + 3) {
      uint8_t* field = bytes + probe.position + ram_size_at;
      uint32_t saved = (uint32_t)(field[0] | field[1] << 8 | field[2] << 16 | (uint32_t)field[3] << 24);
      if(saved == 0) {
        saved = GB_model_is_color(gb->model) ? 0x10000 : gb->ram_size;
        for(unsigned i = 0; i < 4; i++) field[i] = (uint8_t)(saved >> (8 * i));
      }
    }
    bool cut;
    result = load_state(gb, bytes, got, &cut);
    if(result != 0) result = cut ? 5 : -1;
  }
  delete[] bytes;
  return result;
}

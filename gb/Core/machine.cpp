// The machine record's life: setup, power-on contents, release, the run
// loop, image loaders, queries, setters and logging.

#include "gb.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The sections keep the lengths the state format gives them.
static_assert(GB_SECTION_LENGTH(magic, version) == 8);
static_assert(GB_SECTION_LENGTH(pc, ram_size) == 32804);
static_assert(GB_SECTION_LENGTH(hdma_active, hdma_pending_start) == 19);
static_assert(GB_SECTION_LENGTH(rom_bank, rumble_level) == 70);
static_assert(GB_SECTION_LENGTH(hram, io_bytes) == 255);
static_assert(GB_SECTION_LENGTH(display_ticks, serial_bits_done) == 26);
static_assert(GB_SECTION_LENGTH(apu, apu) == 108);
static_assert(GB_SECTION_LENGTH(clock_live, clock_latch_bit) == 25);
static_assert(GB_SECTION_LENGTH(vram_size, stop_mode_ticks) == 488);

static const uint32_t MAGIC = ('P' << 24) | ('E' << 16) | ('L' << 8) | 'V';

// Sizes work RAM and video RAM for the current model. A block is replaced only when its size
// changes or it is missing; the new one starts zeroed and takes over as many old bytes as fit.
// Going from 0x2000 to 0x8000 bytes of RAM keeps the first 0x2000 and leaves the other 0x6000 at
// zero.
static void allocate_memories(GB_machine* gb) {
  bool cgb = GB_model_is_color(gb->model);
  uint32_t ram = cgb ? 0x8000 : 0x2000, vram = cgb ? 0x4000 : 0x2000;
  if(gb->ram_size != ram || !gb->ram) {
    uint8_t* block = new uint8_t[ram]();
    if(gb->ram) memcpy(block, gb->ram, ram < gb->ram_size ? ram : gb->ram_size);
    delete[] gb->ram;
    gb->ram = block;
  }
  if(gb->vram_size != vram || !gb->vram) {
    uint8_t* block = new uint8_t[vram]();
    if(gb->vram) memcpy(block, gb->vram, vram < gb->vram_size ? vram : gb->vram_size);
    delete[] gb->vram;
    gb->vram = block;
  }
  gb->ram_size = ram;
  gb->vram_size = vram;
}

// The rewind ring takes and restores whole machines through the state format.
static const GB_state_codec state_codec = {GB_state_size, GB_state_to_bytes, GB_state_from_bytes};

// Takes raw storage: the record is zeroed without looking at it, so calling this on a machine that
// still owns blocks would leak them. Release such a machine first.
void GB_machine_setup(GB_machine* gb, uint32_t model) {
  memset((void*)gb, 0, sizeof *gb);
  gb->model = model;
  gb->history_codec = &state_codec;
  allocate_memories(gb);
  // Row 0 stands in until an image is loaded, so the power-on code finds a valid kind.
  gb->cart_kind = &GB_cartridge_kinds[0];
  gb->clock_scale = 1.0;
  gb->turbo = (model & GB_MODEL_NO_SFC_BIT) != 0;
  GB_power_cycle(gb);
}

static uint8_t r(void) { return GB_noise_byte(); }

// Fills memories with a biased power-on pattern. ANDing several noise bytes makes ones rare, ORing
// them makes zeros rare; with even noise, three draws give a one in 1 of 8 bits or in 7 of 8.
// Color revisions that the RAM loop does not name keep the RAM contents they had.
static void fill_power_on_noise(GB_machine* gb) {
  uint32_t model = gb->model;
  uint32_t revision = GB_model_revision(model);
  bool cgb = GB_model_is_color(model);
  bool sgb2 = (model & ~0x2000u) == 0x101;
  bool dmg_class = !cgb;

  for(uint32_t i = 0; i < gb->ram_size; i++) {
    if(sgb2) {
      // The AND picks a few bits to flip, so most bytes stay close to 0x55.
      gb->ram[i] = 0x55 ^ (r() & r() & r());
    } else if(!cgb) {
      uint8_t value = r();
      // The bias alternates every 256 bytes: 0x000-0x0FF lean towards ones, 0x100-0x1FF towards
      // zeros.
      gb->ram[i] = (i & 0x100) ? value & r() : value | r();
    } else if(revision == GB_MODEL_CGB_C) {
      // Zero where exactly one of address bits 11 and 3 is set: offset 0x008 is zero, while 0x000
      // and 0x808 get noise.
      gb->ram[i] = ((i & 0x808) == 0x800 || (i & 0x808) == 0x008) ? 0 : (uint8_t)(r() | r() | r() | r());
    } else if(revision == GB_MODEL_CGB_E || revision == GB_MODEL_AGB) {
      gb->ram[i] = r();
    }
  }
  for(unsigned i = 0; i < sizeof gb->hram; i++) {
    if(cgb) gb->hram[i] = r();
    else gb->hram[i] = (i & 1) ? (uint8_t)(r() | r() | r()) : (uint8_t)(r() & r() & r());
  }
  if(dmg_class) {
    for(unsigned i = 0; i < 8; i++) gb->oam[i] = (i & 2) ? (uint8_t)(r() & r() & r()) : (uint8_t)(r() | r() | r());
    // Repeats the first eight bytes through the rest of the table, so byte 13 equals byte 5.
    for(unsigned i = 8; i < 160; i++) gb->oam[i] = gb->oam[i & 7];
    for(unsigned i = 0; i < 16; i++) {
      uint8_t value = (i & 1) ? (uint8_t)(r() & r() & r()) : (uint8_t)(r() | r() | r());
      gb->io_bytes[GB_IO_WAVE + i] = value;
      GB_sound_wave_byte_loaded(gb, i, value);
    }
  }
  for(unsigned i = 0; i < sizeof gb->oam_tail; i++) gb->oam_tail[i] = r();
  if(cgb) {
    for(unsigned i = 0; i < 64; i++) gb->bg_palette_data[i] = r();
    for(unsigned i = 0; i < 64; i++) gb->obj_palette_data[i] = r();
    // Each palette entry is two bytes, so the loop visits even offsets, and only after both halves
    // have been filled.
    for(uint8_t i = 0; i < 64; i += 2) {
      GB_cgb_palette_entry_changed(gb, true, i);
      GB_cgb_palette_entry_changed(gb, false, i);
    }
  }
}

// Restarts the machine with its model, cartridge and memory blocks kept. The wipe stops at
// GB_SAVED_END, and the few values needed from before it are carried over by hand. Video RAM is
// cleared, but cartridge RAM contents are not touched.
void GB_power_cycle(GB_machine* gb) {
  // These sizes describe blocks that stay allocated. If ram_size were lost to the wipe,
  // allocate_memories would see 0, take a new block and copy nothing into it.
  uint32_t model = gb->model, cart_ram_size = gb->cart_ram_size;
  uint32_t ram_size = gb->ram_size, vram_size = gb->vram_size;
  memset((void*)gb, 0, GB_SAVED_END);
  gb->model = model;
  gb->cart_ram_size = cart_ram_size;
  gb->ram_size = ram_size;
  gb->vram_size = vram_size;
  gb->pending_cycles = 0;
  gb->ticks_this_step = 0;

  gb->version = 13;
  // With no mapper the bank refresh below changes nothing, so this value stands.
  gb->rom_bank = 1;
  gb->wram_bank = 1;
  gb->clock_last_second = GB_wall_clock_seconds();
  gb->io_bytes[GB_IO_JOYP] = 0xCF;
  allocate_memories(gb);
  bool cgb = GB_model_is_color(model);
  memset(gb->vram, 0, gb->vram_size);
  if(cgb) {
    gb->color_program_mode = 1;
  } else if(gb->rgb_encode) {
    // The fill needs an encoder. When none is set yet, GB_on_rgb_encode does it once the first one
    // arrives.
    GB_dmg_palettes_fill(gb);
  }
  fill_power_on_noise(gb);

  gb->io_bytes[GB_IO_SC] = 0x7E;
  gb->serial_phase = 9;
  gb->oam_glitch_row = 0xFF;
  uint8_t dma = cgb ? 0x00 : 0xFF;
  gb->io_bytes[GB_IO_DMA] = gb->io_bytes[GB_IO_OBP0] = gb->io_bytes[GB_IO_OBP1] = dma;
  // Mapper registers restart at their power-on values.
  if(gb->cart_kind && gb->cart_kind->mapper == GB_MAPPER_MBC5) gb->mapper_regs[0] = 1;
  GB_mapper_refresh_banks(gb);

  gb->div_resume_point = 3;
  GB_sound_refresh_clocks_per_sample(gb);
  GB_sgb_refresh_record(gb);
  // Set last, so GB_has_valid_header holds only after a power-on has run to its end.
  gb->magic = MAGIC;
}

// The history goes first because its states were taken from the old model. The model must be
// stored before the other two calls, as both read it from the record.
void GB_model_replace(GB_machine* gb, uint32_t model) {
  GB_history_release(gb);
  gb->model = model;
  allocate_memories(gb);
  GB_power_cycle(gb);
}

// Frees the memories the machine owns, but not the record itself, the host context or the screen
// buffer, which stay with the caller. Setup must run before the record is used again.
void GB_release_machine(GB_machine* gb) {
  gb->magic = 0;
  GB_history_release(gb);
  delete[] gb->ram;
  delete[] gb->vram;
  delete[] gb->cart_ram;
  delete[] gb->rom;
  delete gb->sgb;
  memset((void*)gb, 0, sizeof *gb);
}

bool GB_has_valid_header(const GB_machine* gb) { return gb->magic == MAGIC; }

// ---- images ----

void GB_boot_rom_from_bytes(GB_machine* gb, const uint8_t* bytes, size_t size) {
  // A short image leaves 0xFF after its end and a long one is cut to the array.
  memset(gb->boot_rom, 0xFF, sizeof gb->boot_rom);
  memcpy(gb->boot_rom, bytes, size < sizeof gb->boot_rom ? size : sizeof gb->boot_rom);
}

int GB_boot_rom_from_file(GB_machine* gb, const char* path) {
  FILE* file = fopen(path, "rb");
  if(!file) {
    // Taken before logging, since the log output may change errno.
    int error = errno;
    GB_emit_log(gb, "Could not open boot ROM: %s.\n", strerror(error));
    return error;
  }
  memset(gb->boot_rom, 0xFF, sizeof gb->boot_rom);
  // A short read is accepted: the bytes not read stay 0xFF and the result is still 0.
  size_t got = fread(gb->boot_rom, 1, sizeof gb->boot_rom, file);
  (void)got;
  fclose(file);
  return 0;
}

// Images are padded with 0xFF to a power of two of at least 16 KiB, so an
// empty image is a blank bank rather than a zero-length block.
static uint32_t rom_size_for(size_t size) {
  // For 40000 bytes this gives 49152, three 16 KiB banks, and the doubling below then stops at
  // 65536.
  uint64_t rounded = (size + 0x3FFF) & ~(uint64_t)0x3FFF;
  if(rounded < 0x4000) rounded = 0x4000;
  uint64_t power = 0x4000;
  while(power < rounded) power <<= 1;
  return (uint32_t)power;
}

// Copies the image, so the caller keeps its own buffer, which must not be the machine's current
// ROM because that is freed before the copy. Cartridge RAM is dropped too, so battery data has to
// be loaded afterwards. The processor is not restarted here.
void GB_cartridge_from_bytes(GB_machine* gb, const uint8_t* bytes, size_t size) {
  // The cap keeps the rounded size within 32 bits. A size above 0x80000000 would round to
  // 0x100000000 and be cut to 0.
  if(size > 0x40000000) size = 0x40000000;
  // The history holds frames of the previous game.
  GB_history_release(gb);
  delete[] gb->rom;
  gb->rom_size = rom_size_for(size);
  gb->rom = new uint8_t[gb->rom_size];
  memset(gb->rom, 0xFF, gb->rom_size);
  if(size) memcpy(gb->rom, bytes, size);
  delete[] gb->cart_ram;
  gb->cart_ram = nullptr;
  gb->cart_ram_size = 0;
  // Must come before the identification, which may put a starting value into these registers.
  memset(gb->mapper_regs, 0, sizeof gb->mapper_regs);
  GB_cartridge_identify(gb);
}

int GB_cartridge_from_file(GB_machine* gb, const char* path) {
  FILE* file = fopen(path, "rb");
  long length = -1;
  if(file && fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  // The largest mapper addresses 8 MiB; anything much larger is not a cartridge.
  if(!file || length < 0 || length > 0x2000000 || fseek(file, 0, SEEK_SET) != 0) {
    int error = !file ? errno : length > 0x2000000 ? EFBIG : EIO;
    if(file) fclose(file);
    GB_emit_log(gb, "Could not open ROM: %s.\n", strerror(error));
    return error;
  }
  // An empty file still gets a one-byte block; it then loads as a blank bank.
  uint8_t* bytes = new uint8_t[length ? length : 1];
  size_t got = fread(bytes, 1, (size_t)length, file);
  fclose(file);
  // Passes the count actually read, so a short read gives a smaller image rather than stray bytes.
  GB_cartridge_from_bytes(gb, bytes, got);
  delete[] bytes;
  return 0;
}

// ---- running ----

uint32_t GB_step_machine(GB_machine* gb) {
  // Cleared at each step, so afterwards the flag speaks of this step alone; GB_run_until_vblank
  // ends its loop on it.
  gb->vblank_seen = false;
  gb->ticks_this_step = 0;
  // The console side's intro holds the processor.
  if(gb->sgb && gb->sgb->intro_frame < 140) {
    GB_lcd_run(gb, 228);
    gb->ticks_since_pace += 228;
    return 228;
  }
  GB_cpu_step(gb);
  // Both calls wait until the processor step has returned, so a recorded state never lies in the
  // middle of one. They run at most once a step, and not during the intro.
  if(gb->vblank_seen) {
    GB_cart_clock_advance(gb);
    GB_history_record(gb);
  }
  return gb->ticks_this_step;
}

// Runs at least one step and returns the emulated time in nanoseconds. Turbo is forced on so
// pacing does not hold the run back, and the caller's two settings are put back afterwards.
uint64_t GB_run_until_vblank(GB_machine* gb) {
  bool turbo = gb->turbo, never_skip = gb->turbo_never_skip;
  gb->turbo = gb->turbo_never_skip = true;
  // Summed from the steps: pacing clears its own counter under turbo.
  uint64_t ticks = 0;
  do {
    ticks += GB_step_machine(gb);
  } while(!gb->vblank_seen);
  gb->turbo = turbo;
  gb->turbo_never_skip = never_skip;
  // Ticks are half clock cycles, hence the division by 2. A frame of 140448 ticks at 4194304 Hz
  // gives 16742706 ns. The multiplication comes first to keep the precision, and the clock rate
  // must not be 0.
  return ticks * 1000000000ull / 2 / GB_clock_rate_of(gb);
}

void GB_turbo_configure(GB_machine* gb, bool on, bool no_frame_skip) {
  gb->turbo = on;
  gb->turbo_never_skip = no_frame_skip;
}

void GB_rendering_suppress(GB_machine* gb, bool off) { gb->rendering_off = off; }

// The factor multiplies the clock rate, so it must be above 0; 0.5 turns 4194304 Hz into 2097152.
void GB_clock_scale_set(GB_machine* gb, double factor) {
  gb->clock_scale = factor;
  GB_sound_refresh_clocks_per_sample(gb);
}

// ---- queries ----

uint32_t GB_model_of(const GB_machine* gb) { return gb->model; }

uint32_t GB_clock_rate_of(const GB_machine* gb) {
  uint32_t base = 4194304;
  if(gb->model & GB_MODEL_PAL_BIT) base = 4256274;
  else if((gb->model & ~0x2000u) == 0x004) base = 4295454;
  return (uint32_t)(base * gb->clock_scale);
}

// A frame is 154 lines of 456 clocks, 70224 in all, which gives about 59.73 frames a second at the
// normal rate.
double GB_frame_rate_of(const GB_machine* gb) { return GB_clock_rate_of(gb) / 70224.0; }
unsigned GB_screen_width_of(const GB_machine* gb) { return GB_model_runs_sgb_commands(gb->model) ? 256 : 160; }
unsigned GB_screen_height_of(const GB_machine* gb) { return GB_model_runs_sgb_commands(gb->model) ? 224 : 144; }
unsigned GB_player_count_of(const GB_machine* gb) { return gb->sgb ? gb->sgb->players : 1; }
void* GB_host_context_get(const GB_machine* gb) { return gb->host_context; }
void GB_host_context_set(GB_machine* gb, void* context) { gb->host_context = context; }

// Returns a pointer into the live memory, not a copy. It goes stale when that block is replaced,
// as by a cartridge load or a model change. The size spans every bank, while the bank number is
// the one now mapped. An unknown kind gives null and zeros, and either output pointer may be null.
void* GB_memory_area_view(GB_machine* gb, unsigned kind, size_t* size, uint16_t* bank) {
  size_t area_size = 0;
  uint16_t area_bank = 0;
  void* area = nullptr;
  switch(kind) {
  case GB_AREA_ROM: area = gb->rom; area_size = gb->rom_size; area_bank = gb->rom_bank; break;
  case GB_AREA_RAM: area = gb->ram; area_size = gb->ram_size; area_bank = gb->wram_bank; break;
  case GB_AREA_CART_RAM: area = gb->cart_ram; area_size = gb->cart_ram_size; area_bank = gb->cart_ram_bank; break;
  case GB_AREA_VRAM: area = gb->vram; area_size = gb->vram_size; area_bank = gb->vram_bank; break;
  case GB_AREA_HRAM: area = gb->hram; area_size = sizeof gb->hram; break;
  case GB_AREA_IO: area = gb->io_bytes; area_size = sizeof gb->io_bytes; break;
  case GB_AREA_BOOT_ROM: area = gb->boot_rom; area_size = GB_model_is_color(gb->model) ? 2304 : 256; break;
  case GB_AREA_OAM: area = gb->oam; area_size = sizeof gb->oam; break;
  case GB_AREA_BG_PALETTES: area = gb->bg_palette_data; area_size = 64; break;
  case GB_AREA_OBJ_PALETTES: area = gb->obj_palette_data; area_size = 64; break;
  case GB_AREA_IE: area = &gb->ie_register; area_size = 1; break;
  }
  if(size) *size = area_size;
  if(bank) *bank = area_bank;
  return area;
}

// ---- setters ----

void GB_on_log(GB_machine* gb, GB_log_fn callback) { gb->log_text_callback = callback; }
void GB_on_vblank(GB_machine* gb, GB_event_fn callback) { gb->vblank_entry_callback = callback; }
void GB_on_infrared(GB_machine* gb, GB_infrared_fn callback) { gb->infrared_out_callback = callback; }
void GB_on_rumble(GB_machine* gb, GB_rumble_fn callback) { gb->rumble_level_callback = callback; }
void GB_on_serial_bit_out(GB_machine* gb, GB_serial_out_fn callback) { gb->serial_out_callback = callback; }
void GB_on_serial_bit_in(GB_machine* gb, GB_serial_in_fn callback) { gb->serial_in_callback = callback; }
void GB_on_input_hint(GB_machine* gb, GB_event_fn callback) { gb->input_poll_hint_callback = callback; }
void GB_on_joypad_write(GB_machine* gb, GB_joypad_write_fn callback) { gb->joypad_write_callback = callback; }
void GB_on_icd_pixel(GB_machine* gb, GB_pixel_fn callback) { gb->pixel_callback = callback; }
void GB_on_icd_line_end(GB_machine* gb, GB_event_fn callback) { gb->line_end_callback = callback; }
void GB_on_icd_frame_start(GB_machine* gb, GB_event_fn callback) { gb->frame_start_callback = callback; }
void GB_on_memory_read(GB_machine* gb, GB_memory_read_fn callback) { gb->memory_read_callback = callback; }
// Only the pointer is kept, so the buffer must outlive its use here.
void GB_attach_screen(GB_machine* gb, uint32_t* buffer) { gb->screen = buffer; }

void GB_on_rgb_encode(GB_machine* gb, GB_rgb_encode_fn encode) {
  // Read before the pointer is overwritten. The monochrome palettes are filled only when going
  // from no encoder to one, so swapping encoders later leaves them as they are.
  bool first = !gb->rgb_encode;
  gb->rgb_encode = encode;
  if(first && !GB_model_is_color(gb->model) && encode) GB_dmg_palettes_fill(gb);
  for(uint8_t i = 0; i < 64; i += 2) {
    GB_cgb_palette_entry_changed(gb, true, i);
    GB_cgb_palette_entry_changed(gb, false, i);
  }
}

// ---- logging ----

void GB_emit_log_list(GB_machine* gb, uint32_t attributes, const char* format, va_list list) {
  if(!gb->log_text_callback) {
    vprintf(format, list);
    return;
  }
  // Measuring the text uses up an argument list, so it works on a copy and the original is left
  // for the real formatting.
  va_list copy;
  va_copy(copy, list);
  int length = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if(length < 0) return;
  char* text = (char*)malloc((size_t)length + 1);
  if(!text) return;
  vsnprintf(text, (size_t)length + 1, format, list);
  // The text is freed as soon as the callback returns, so a host that wants to keep it must copy
  // it.
  gb->log_text_callback(gb, text, attributes);
  free(text);
}

void GB_emit_log(GB_machine* gb, const char* format, ...) {
  va_list list;
  va_start(list, format);
  GB_emit_log_list(gb, 0, format, list);
  va_end(list);
}

void GB_emit_log_styled(GB_machine* gb, uint32_t attributes, const char* format, ...) {
  va_list list;
  va_start(list, format);
  GB_emit_log_list(gb, attributes, format, list);
  va_end(list);
}

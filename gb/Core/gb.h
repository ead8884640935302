#pragma once

// The Game Boy core: plain functions over one machine record. A host sets the
// record up with GB_machine_setup, loads a boot program and a cartridge, and
// calls GB_step_machine; it hears the machine through the callbacks it
// installs with the GB_on_* setters (an absent callback is skipped).
//
// The record's first part (header and eight sections, in this order) is the
// machine's whole state; what follows it is working state: memory blocks,
// host output and callbacks.

#include <stddef.h>
#include <stdint.h>
#include <stdarg.h>
#include <stdbool.h>

struct GB_machine;
typedef struct GB_machine GB_machine;

// Models: bits 0x0F00 the family (0x200 CGB), 0x1000 PAL, 0x2000 a Super Game
// Boy whose console side the core does not play.
enum {
  GB_MODEL_DMG_B = 0x002,
  GB_MODEL_SGB = 0x004,
  GB_MODEL_SGB_PAL = 0x1004,
  GB_MODEL_SGB_NO_SFC = 0x2004,
  GB_MODEL_SGB_PAL_NO_SFC = 0x3004,
  GB_MODEL_SGB2 = 0x101,
  GB_MODEL_SGB2_NO_SFC = 0x2101,
  GB_MODEL_CGB_C = 0x203,
  GB_MODEL_CGB_E = 0x205,
  GB_MODEL_AGB = 0x206,
  GB_MODEL_NO_SFC_BIT = 0x2000,
  GB_MODEL_PAL_BIT = 0x1000,
};

// Keys, by index into keys[player].
enum { GB_KEY_RIGHT, GB_KEY_LEFT, GB_KEY_UP, GB_KEY_DOWN, GB_KEY_A, GB_KEY_B, GB_KEY_SELECT, GB_KEY_START, GB_KEY_MAX };

// Interrupt bits of IE and IF.
enum { GB_INT_VBLANK = 1, GB_INT_STAT = 2, GB_INT_TIMER = 4, GB_INT_SERIAL = 8, GB_INT_JOYPAD = 16 };

// I/O registers by their index in io_bytes (address & 0x7F).
enum {
  GB_IO_JOYP = 0x00, GB_IO_SB = 0x01, GB_IO_SC = 0x02, GB_IO_DIV = 0x04, GB_IO_TIMA = 0x05,
  GB_IO_TMA = 0x06, GB_IO_TAC = 0x07, GB_IO_IF = 0x0F,
  GB_IO_NR10 = 0x10, GB_IO_NR11, GB_IO_NR12, GB_IO_NR13, GB_IO_NR14,
  GB_IO_NR21 = 0x16, GB_IO_NR22, GB_IO_NR23, GB_IO_NR24,
  GB_IO_NR30 = 0x1A, GB_IO_NR31, GB_IO_NR32, GB_IO_NR33, GB_IO_NR34,
  GB_IO_NR41 = 0x20, GB_IO_NR42, GB_IO_NR43, GB_IO_NR44,
  GB_IO_NR50 = 0x24, GB_IO_NR51, GB_IO_NR52, GB_IO_WAVE = 0x30,
  GB_IO_LCDC = 0x40, GB_IO_STAT, GB_IO_SCY, GB_IO_SCX, GB_IO_LY, GB_IO_LYC, GB_IO_DMA,
  GB_IO_BGP, GB_IO_OBP0, GB_IO_OBP1, GB_IO_WY, GB_IO_WX,
  GB_IO_KEY0 = 0x4C, GB_IO_KEY1 = 0x4D, GB_IO_VBK = 0x4F, GB_IO_BANK = 0x50,
  GB_IO_HDMA1 = 0x51, GB_IO_HDMA2, GB_IO_HDMA3, GB_IO_HDMA4, GB_IO_HDMA5, GB_IO_RP,
  GB_IO_BCPS = 0x68, GB_IO_BCPD, GB_IO_OCPS, GB_IO_OCPD, GB_IO_OPRI, GB_IO_SVBK = 0x70,
};

typedef struct { int16_t left, right; } GB_sample;

typedef void (*GB_log_fn)(GB_machine* gb, const char* text, uint32_t attributes);
typedef void (*GB_event_fn)(GB_machine* gb);
typedef uint32_t (*GB_rgb_encode_fn)(GB_machine* gb, uint8_t r, uint8_t g, uint8_t b);
typedef void (*GB_infrared_fn)(GB_machine* gb, bool on, uint32_t cycles_since_change);
typedef void (*GB_rumble_fn)(GB_machine* gb, uint8_t level);
typedef void (*GB_serial_out_fn)(GB_machine* gb, bool bit);
typedef bool (*GB_serial_in_fn)(GB_machine* gb);
typedef void (*GB_joypad_write_fn)(GB_machine* gb, uint8_t value);
typedef void (*GB_pixel_fn)(GB_machine* gb, uint8_t shade);
typedef uint8_t (*GB_memory_read_fn)(GB_machine* gb, uint16_t address, uint8_t value);
typedef void (*GB_sample_fn)(GB_machine* gb, GB_sample* sample);
typedef uint8_t (*GB_camera_pixel_fn)(GB_machine* gb, uint8_t x, uint8_t y);

struct GB_state_codec;
struct GB_history_sequence;

#include "printer.h"
#include "sgb.h"

// One row of the cartridge table, indexed by the header byte at 0x147.
typedef struct {
  uint32_t mapper;   // GB_MAPPER_*
  uint32_t subtype;  // 0 standard, 1 camera
  bool has_ram, has_battery, has_clock, has_rumble;
} GB_cartridge_kind;
enum { GB_MAPPER_NONE, GB_MAPPER_MBC1, GB_MAPPER_MBC2, GB_MAPPER_MBC3, GB_MAPPER_MBC5, GB_MAPPER_HUC1, GB_MAPPER_HUC3 };

// One pixel FIFO entry.
typedef struct {
  uint8_t pixel;            // 2-bit colour, 0 transparent
  uint8_t palette;          // 0-7
  uint8_t object_priority;  // OAM index in colour mode, else 0
  uint8_t bg_over_obj;
} GB_fifo_entry;

// Sound output, not part of the state.
typedef struct {
  uint32_t sample_rate;  // 0: no output
  double sample_ticks;
  double ticks_per_sample;
  uint32_t render_clock;
  uint32_t last_change[4];
  GB_sample channel_output[4];
  GB_sample channel_sum[4];
  double dac_fade[4];
  uint32_t hp_filter_mode;  // 0 off, 1 remove the constant part, 2 by channel targets
  double hp_filter_rate;
  double hp_filter_state[2];
  GB_sample_fn sample_callback;
  uint8_t rate_in_clocks;
} GB_apu_output;

// A square channel's state.
typedef struct {
  uint16_t length_counter;
  uint8_t envelope_volume;
  uint8_t envelope_timer;
  uint8_t duty_position;  // bit 7: silent until the first duty step
  uint8_t spare;
  uint16_t period_timer;
  uint16_t period;
  uint8_t length_enable;
  uint8_t spare2;
} GB_square_channel;

struct GB_machine {
  // Header.
  uint32_t magic;  // "PELV" while the record is set up
  uint32_t version;

  // Core section.
  uint16_t pc;
  union {
    uint16_t registers[5];
    struct { uint16_t af, bc, de, hl, sp; };
  };
  uint8_t ime;
  uint8_t ie_register;
  uint8_t wram_bank;
  uint32_t model;
  uint8_t color_program_mode, double_speed, halted, stopped, boot_rom_unmapped;
  uint8_t ime_flip_pending, halt_refetch_pending, halt_entered, ir_level;
  GB_printer printer;      // the serial printer's state (printer.h)
  uint8_t oam_tail[96];    // 0xFEA0-0xFEFF
  uint32_t ram_size;

  // DMA section.
  bool hdma_active;
  bool hdma_hblank_mode;
  uint8_t hdma_blocks_left;
  uint8_t dma_spare;
  int16_t hdma_ticks;  // 8 MHz units
  uint16_t hdma_source;
  uint16_t hdma_target;
  uint8_t oam_dma_bytes_left;
  uint8_t oam_dma_target;
  uint16_t oam_dma_source;
  int16_t oam_dma_ticks;  // processor clocks
  bool oam_dma_restarting;
  uint8_t last_opcode;
  bool hdma_pending_start;

  // MBC section.
  uint16_t rom_bank;
  uint8_t cart_ram_bank;
  uint8_t mbc_spare;
  uint32_t cart_ram_size;
  bool cart_ram_enabled;
  uint8_t mapper_regs[2];
  uint8_t mbc_spare2;
  uint16_t rom0_bank;
  bool camera_regs_mapped;
  uint8_t camera_regs[54];
  uint8_t rumble_level;

  // High RAM and I/O section.
  uint8_t hram[127];
  uint8_t io_bytes[128];

  // Timing section.
  int32_t display_ticks;
  uint32_t lcd_resume_point;
  int32_t div_phase_ticks;
  int32_t div_resume_point;
  uint16_t div_value;
  uint8_t tima_reload_phase;  // 0 running, 1 reloading, 2 reloaded
  uint8_t timing_spare;
  uint16_t serial_phase;
  uint16_t serial_bit_ticks;
  uint8_t speed_alignment;
  uint8_t serial_bits_done;

  // Sound section (108 bytes). The noise channel's period can reach
  // 14 << 15: its timer takes the two u16 slots as one u32, and its period
  // is recomputed from NR43 (saved with the I/O registers).
  struct {
    uint8_t sound_enabled;
    uint8_t clock_ticks;
    uint8_t channel_value[4];
    uint8_t channel_on[4];
    uint8_t frame_step;
    uint8_t odd_cycle;
    uint8_t sweep_clock;
    uint8_t sweep_compute_delay;
    uint16_t sweep_next_period;
    uint16_t sweep_shadow;
    uint8_t sweep_active;
    uint8_t sweep_negated;
    GB_square_channel square[2];
    struct {
      uint8_t dac_enable;
      uint8_t spare;
      uint16_t length_counter;
      uint8_t volume_shift;
      uint8_t spare2;
      uint16_t period;
      uint8_t length_enable;
      uint8_t spare3;
      uint16_t period_timer;
      uint8_t position;
      uint8_t current_nibble;
      uint8_t pattern[32];
      uint8_t pattern_just_read;
      uint8_t spare4;
    } wave;
    struct {
      uint16_t length_counter;
      uint8_t envelope_volume;
      uint8_t envelope_timer;
      uint16_t lfsr;
      uint8_t short_mode;
      uint8_t spare;
      uint16_t period_timer_low, period_timer_high;  // one u32 timer, low half first
      uint8_t length_enable;
      uint8_t noise_phase;
    } noise;
    uint8_t skip_frame_step;
    uint8_t lfsr_output;
  } apu;

  // RTC section.
  alignas(8) uint8_t clock_live[5];  // seconds, minutes, hours, days, high (bit 0 day 8, 6 halt, 7 carry)
  uint8_t clock_latched[5];
  uint8_t rtc_spare[6];
  uint64_t clock_last_second;
  bool clock_latch_bit;

  // Video section.
  uint32_t vram_size;
  uint8_t vram_bank;
  uint8_t oam[160];
  uint8_t bg_palette_data[64];
  uint8_t obj_palette_data[64];
  int8_t pixel_column;
  uint8_t stat_line;
  // The object height each tile byte of the current object fetch was read
  // with; 0 while that read is still to come (states saved before the two
  // reads were told apart hold 0 here).
  uint8_t object_low_height;
  uint8_t window_line;  // window rows drawn so far this frame
  uint8_t object_high_height;
  // 0, or through an LCDC write's first dot 0x80 with the old object-enable
  // bit (the mixer's; the object fetch sees the new one), the new
  // window-enable bit (the WX comparator's) and the new background-enable
  // bit (the line's first pixel's).
  uint8_t lcdc_first_dot;
  uint8_t window_second_low;  // the window's second tile's low byte, read with its first tile
  uint32_t frame_valid;
  uint8_t oam_read_locked, vram_read_locked, oam_write_locked, vram_write_locked;
  uint8_t window_y_seen;  // LY has equalled WY this frame
  uint8_t lcd_line;
  int16_t ly_compare_value;  // -1: no comparison
  GB_fifo_entry bg_pixel_queue[16];
  uint8_t bg_queue_read, bg_queue_write;
  GB_fifo_entry obj_pixel_queue[16];
  uint8_t obj_queue_read, obj_queue_write;
  uint8_t fetch_column, fetch_row;
  uint16_t line_dots;
  uint8_t tile_index, tile_attributes, tile_data_low, tile_data_high;
  // 0-7; bit 7 on step 5 when its read came before an object fetch, bit 6
  // on steps 2-6 while the window's first tile is read late (with bit 5
  // when it was read whole before an object fetch, bits 7 and 6 on that
  // fetch's step 5)
  uint8_t fetcher_step;
  uint8_t bg_queue_held, obj_queue_held;
  uint8_t window_active;  // 1 drawing the window, 2 it was drawn and switched off on this line
  uint8_t object_index[10];
  uint8_t object_x[10];
  uint8_t visible_count, oam_scan_position, oam_glitch_row, object_x0_penalty;
  uint8_t stat_source_mode, lyc_line, palette_access_blocked, output_line;
  int32_t stop_mode_ticks;

  // ---- working state from here on ----
  uint8_t* rom;
  uint32_t rom_size;
  const GB_cartridge_kind* cart_kind;
  uint32_t mbc1_layout;  // 0 standard, 1 multicart
  int32_t pending_cycles;
  uint8_t* ram;
  uint8_t* vram;
  uint8_t* cart_ram;

  uint32_t* screen;
  uint32_t bg_palette_rgb[32];
  uint32_t obj_palette_rgb[32];
  uint32_t color_curve_mode;

  bool keys[4][GB_KEY_MAX];

  uint64_t last_pace_time;
  uint64_t ticks_since_pace;
  uint32_t ticks_this_step;  // a STOP spends 131,080 clocks in one step
  bool vblank_seen;
  bool turbo;
  bool turbo_never_skip;
  bool rendering_off;
  double clock_scale;

  GB_apu_output apu_output;
  uint32_t noise_period;  // from NR43

  GB_log_fn log_text_callback;
  GB_event_fn vblank_entry_callback;
  GB_rgb_encode_fn rgb_encode;
  GB_infrared_fn infrared_out_callback;
  GB_rumble_fn rumble_level_callback;
  GB_serial_out_fn serial_out_callback;
  GB_serial_in_fn serial_in_callback;
  GB_event_fn input_poll_hint_callback;
  GB_joypad_write_fn joypad_write_callback;
  GB_pixel_fn pixel_callback;
  GB_event_fn line_end_callback;
  GB_event_fn frame_start_callback;
  GB_memory_read_fn memory_read_callback;
  GB_camera_pixel_fn camera_pixel_source;
  GB_event_fn camera_capture_request;
  void* host_context;

  uint32_t ticks_since_ir_change;
  uint32_t ticks_since_ir_input;
  struct { bool state; uint32_t delay; } ir_queue[256];
  uint32_t ir_queue_length;

  // Rewind ring (rewind.cpp).
  uint32_t history_length;  // sequences; 0 is off
  struct GB_history_sequence* history_ring;
  uint32_t history_position;
  const struct GB_state_codec* history_codec;
  size_t history_state_size;
  uint8_t* history_scratch;
  GB_sgb* sgb;  // models whose console side the core plays (sgb.h)
  GB_sgb_jingle sgb_jingle;

  uint8_t boot_rom[0x900];
};

// Where the saved part of the record ends.
#define GB_SAVED_END offsetof(GB_machine, rom)

// Each saved section's length: from its first field to the end of its last.
#define GB_SECTION_LENGTH(first, last) \
  (offsetof(GB_machine, last) + sizeof(((GB_machine*)0)->last) - offsetof(GB_machine, first))

static inline bool GB_model_is_color(uint32_t model) { return (model & 0x0F00) == 0x200; }
static inline bool GB_model_is_super(uint32_t model) {
  return (model & ~0x3000u) == 0x004 || (model & ~0x2000u) == 0x101;
}
static inline bool GB_model_runs_sgb_commands(uint32_t model) {
  return (model & ~0x1000u) == 0x004 || model == 0x101;
}
// The model without its PAL and Super Game Boy flags, for the comparisons with
// CGB revisions: a Super Game Boy is a DMG-class machine.
static inline uint32_t GB_model_revision(uint32_t model) { return model & ~0x3000u; }

// ---- machine (machine.cpp) ----
void GB_machine_setup(GB_machine* gb, uint32_t model);
void GB_power_cycle(GB_machine* gb);
void GB_model_replace(GB_machine* gb, uint32_t model);
void GB_release_machine(GB_machine* gb);
bool GB_has_valid_header(const GB_machine* gb);

void GB_boot_rom_from_bytes(GB_machine* gb, const uint8_t* bytes, size_t size);
int GB_boot_rom_from_file(GB_machine* gb, const char* path);
void GB_cartridge_from_bytes(GB_machine* gb, const uint8_t* bytes, size_t size);
int GB_cartridge_from_file(GB_machine* gb, const char* path);

uint32_t GB_step_machine(GB_machine* gb);
uint64_t GB_run_until_vblank(GB_machine* gb);
void GB_turbo_configure(GB_machine* gb, bool on, bool no_frame_skip);
void GB_rendering_suppress(GB_machine* gb, bool off);
void GB_clock_scale_set(GB_machine* gb, double factor);

uint32_t GB_model_of(const GB_machine* gb);
uint32_t GB_clock_rate_of(const GB_machine* gb);
double GB_frame_rate_of(const GB_machine* gb);
unsigned GB_screen_width_of(const GB_machine* gb);
unsigned GB_screen_height_of(const GB_machine* gb);
unsigned GB_player_count_of(const GB_machine* gb);
void* GB_host_context_get(const GB_machine* gb);
void GB_host_context_set(GB_machine* gb, void* context);

enum {
  GB_AREA_ROM, GB_AREA_RAM, GB_AREA_CART_RAM, GB_AREA_VRAM, GB_AREA_HRAM, GB_AREA_IO,
  GB_AREA_BOOT_ROM, GB_AREA_OAM, GB_AREA_BG_PALETTES, GB_AREA_OBJ_PALETTES, GB_AREA_IE,
};
void* GB_memory_area_view(GB_machine* gb, unsigned kind, size_t* size, uint16_t* bank);

void GB_on_log(GB_machine* gb, GB_log_fn callback);
void GB_on_vblank(GB_machine* gb, GB_event_fn callback);
void GB_on_infrared(GB_machine* gb, GB_infrared_fn callback);
void GB_on_rumble(GB_machine* gb, GB_rumble_fn callback);
void GB_on_serial_bit_out(GB_machine* gb, GB_serial_out_fn callback);
void GB_on_serial_bit_in(GB_machine* gb, GB_serial_in_fn callback);
void GB_on_input_hint(GB_machine* gb, GB_event_fn callback);
void GB_on_joypad_write(GB_machine* gb, GB_joypad_write_fn callback);
void GB_on_icd_pixel(GB_machine* gb, GB_pixel_fn callback);
void GB_on_icd_line_end(GB_machine* gb, GB_event_fn callback);
void GB_on_icd_frame_start(GB_machine* gb, GB_event_fn callback);
void GB_on_memory_read(GB_machine* gb, GB_memory_read_fn callback);
void GB_on_rgb_encode(GB_machine* gb, GB_rgb_encode_fn encode);
void GB_attach_screen(GB_machine* gb, uint32_t* buffer);

void GB_emit_log(GB_machine* gb, const char* format, ...);
void GB_emit_log_styled(GB_machine* gb, uint32_t attributes, const char* format, ...);
void GB_emit_log_list(GB_machine* gb, uint32_t attributes, const char* format, va_list list);

// ---- random source and host clocks (noise.cpp) ----
uint8_t GB_noise_byte(void);
uint32_t GB_noise_word(void);
void GB_noise_seed(uint64_t seed);
void GB_noise_enable(bool on);
// Seconds since 1970 and a nanosecond clock; a test may put its own in place
// (null restores the host's).
uint64_t GB_wall_clock_seconds(void);
uint64_t GB_wall_clock_nanoseconds(void);
void GB_wall_clock_override(uint64_t (*seconds)(void), uint64_t (*nanoseconds)(void));
void GB_sleep_nanoseconds(uint64_t nanoseconds);

#include "memory.h"
#include "mbc.h"
#include "timing.h"
#include "joypad.h"
#include "sm83_cpu.h"
#include "display.h"
#include "apu.h"
#include "debugger.h"
#include "rewind.h"
#include "camera.h"
#include "symbols.h"
#include "save_state.h"

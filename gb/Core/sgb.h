#pragma once
// The Super Game Boy's console side, for the models whose console the core
// plays itself (GB_model_runs_sgb_commands): command packets from JOYP, the
// colouring, border, multiplayer and mask commands, and the 256 x 224
// picture with its intro. The ICD's models leave all this to the console.

typedef struct {
  uint8_t tiles[256 * 64];  // one 4-bit value per byte
  uint16_t map[32 * 32];
  uint16_t palettes[4 * 16];
} GB_sgb_border;

// Saved raw as one state block: the layout is the state format's.
typedef struct GB_sgb {
  uint8_t command[112];  // up to seven packets
  uint16_t packet_bit_count;
  bool awaiting_pulse;
  bool awaiting_packet;
  bool awaiting_stop_bit;
  bool commands_locked;
  uint8_t lcd_screen[160 * 144];    // live shades, written by the display
  uint8_t shown_screen[160 * 144];  // frozen while masked
  uint8_t players;
  uint8_t active_player;
  uint8_t screen_mask;  // 0 none, 1 freeze, 2 black, 3 colour 0
  uint8_t transfer_delay;
  uint8_t transfer_kind;  // 0, 1 border tiles, 2 map and palettes, 3 palettes, 4 attribute files
  uint8_t spare;
  GB_sgb_border border;
  GB_sgb_border next_border;
  uint8_t border_fade;
  uint8_t spare2;
  uint16_t shown_palettes[16];
  uint16_t stored_palettes[512 * 4];
  uint8_t attr_grid[20 * 18];
  uint8_t attr_files[4064];  // 45 maps of 90 bytes
  int16_t intro_frame;
  uint8_t packet_header[84];  // header bytes 0x104-0x157
  bool multiplayer_lock;
  uint8_t spare3;
} GB_sgb;

// The jingle's oscillators; working state, not saved.
typedef struct {
  double phase[7];
  double sweep_phase;
  double sweep_sample;
} GB_sgb_jingle;

enum { GB_SGB_RECORD_SIZE = 91966 };

void GB_sgb_packet_bit(GB_machine* gb, uint8_t value);
void GB_sgb_compose_frame(GB_machine* gb);
void GB_sgb_default_picture(GB_machine* gb);
// Makes or frees the record as the model needs it.
void GB_sgb_refresh_record(GB_machine* gb);
// Brings a loaded record's counters into their ranges.
void GB_sgb_sanitize(GB_sgb* sgb);

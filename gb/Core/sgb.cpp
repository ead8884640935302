// The Super Game Boy's console side for the models whose console the core
// plays: packets from the joypad lines, the commands they carry, the VRAM
// transfers, and the 256 x 224 picture with its border and intro.

#include "gb.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

// Writes to the joypad register arrive at GB_sgb_packet_bit, which gathers bits into the command
// buffer and runs the command once its last packet has ended. Commands draw nothing: they change
// palettes, the attribute grid or the mask in gb->sgb, or arm a transfer. GB_sgb_compose_frame,
// called once per frame, then advances the intro, carries out a due transfer, steps the border
// fade and paints game area and border from that record. GB_sgb_refresh_record has to run first,
// since the record is null until then and the packet and frame entry points return at once on
// null.
enum { GRID_WIDTH = 20, GRID_HEIGHT = 18, ATTR_FILES = 45, ATTR_FILE_SIZE = 90, MAX_BITS = 896 };
// The value intro_frame stops at; reaching it means the intro is over, and the fades below are
// scaled to it.
enum { INTRO_END = 200 };
static const double TAU = 6.283185307179586;

// Fifteen-bit colours with red in the low five bits: 0x67BF is red 31, green 29, blue 25.
static const uint16_t default_palette[4] = {0x67BF, 0x265B, 0x10B5, 0x2866};

// ---- the record ----

void GB_sgb_refresh_record(GB_machine* gb) {
  // Later code takes a null pointer as the sign that there is no console side, so the pointer must
  // be cleared along with the delete.
  if(!GB_model_runs_sgb_commands(gb->model)) {
    delete gb->sgb;
    gb->sgb = nullptr;
    return;
  }
  if(!gb->sgb) gb->sgb = new GB_sgb;
  memset(gb->sgb, 0, sizeof *gb->sgb);
  memset(&gb->sgb_jingle, 0, sizeof gb->sgb_jingle);
  // Starting below zero gives a lead-in during which the jingle is silent and the game level stays
  // 0.
  gb->sgb->intro_frame = -10;
  gb->sgb->players = 1;
  GB_sgb_default_picture(gb);
}

// A frame around the game area, drawn with tile 1 in border palette 0.
void GB_sgb_default_picture(GB_machine* gb) {
  GB_sgb* sgb = gb->sgb;
  if(!sgb) return;
  GB_sgb_border& border = sgb->border;
  memset(&border, 0, sizeof border);
  for(unsigned y = 0; y < 8; y++) {
    // The checkerboard uses values 1 and 2 and never 0, because 0 is see-through over the game
    // area.
    for(unsigned x = 0; x < 8; x++) border.tiles[64 + y * 8 + x] = (uint8_t)(1 + ((x ^ y) & 1));
  }
  for(unsigned ty = 0; ty < 28; ty++) {
    for(unsigned tx = 0; tx < 32; tx++) {
      // The game area fills tile columns 6 to 25 and rows 5 to 22, so this ring lies one tile
      // outside it.
      bool ring = (tx == 5 || tx == 26) && ty >= 4 && ty <= 23;
      ring = ring || ((ty == 4 || ty == 23) && tx >= 5 && tx <= 26);
      border.map[ty * 32 + tx] = ring ? 1 : 0;
    }
  }
  static const uint16_t colours[4] = {0x0000, 0x4E73, 0x294A, 0x1084};
  for(unsigned p = 0; p < 4; p++) {
    for(unsigned c = 0; c < 16; c++) border.palettes[p * 16 + c] = colours[c & 3];
  }
  // Outside the second model, every border palette starts from the first colour.
  if((gb->model & ~0x3000u) != 0x101) {
    for(unsigned p = 1; p < 4; p++) border.palettes[p * 16] = border.palettes[0];
  }
  // Transfers write into next_border and the whole of it is swapped in later, so parts a game
  // never sends keep this default.
  sgb->next_border = border;
  for(unsigned p = 0; p < 4; p++) {
    for(unsigned c = 0; c < 4; c++) sgb->shown_palettes[p * 4 + c] = default_palette[c];
  }
}

void GB_sgb_sanitize(GB_sgb* sgb) {
  // Loaded bytes may hold something other than 0 or 1, which is undefined when read as a bool, so
  // they are masked as plain bytes first.
  for(bool* value : {&sgb->awaiting_pulse, &sgb->awaiting_packet, &sgb->awaiting_stop_bit, &sgb->commands_locked,
                     &sgb->multiplayer_lock}) {
    *(unsigned char*)value &= 1;
  }
  if(sgb->packet_bit_count > MAX_BITS) sgb->packet_bit_count = 0;
  if(sgb->players < 1 || sgb->players > 4) sgb->players = 1;
  sgb->active_player &= 3;
  sgb->screen_mask &= 3;
  if(sgb->transfer_kind > 4) sgb->transfer_kind = 0;
  // A larger count would give a fade level above 1, and the scaled colour channels would spill
  // into each other's bits.
  if(sgb->border_fade > 64) sgb->border_fade = 0;
  // Grid entries and shades stay below 4 so that palette * 4 + shade stays inside the sixteen
  // shown colours; border pixels stay below 16 for the same reason.
  for(auto& entry : sgb->attr_grid) entry &= 3;
  for(auto& pixel : sgb->lcd_screen) pixel &= 3;
  for(auto& pixel : sgb->shown_screen) pixel &= 3;
  for(auto& pixel : sgb->border.tiles) pixel &= 15;
  for(auto& pixel : sgb->next_border.tiles) pixel &= 15;
  if(sgb->intro_frame < -10) sgb->intro_frame = -10;
  if(sgb->intro_frame > INTRO_END) sgb->intro_frame = INTRO_END;
}

// ---- commands ----

static unsigned command_bits(const GB_sgb* sgb) {
  // The low three bits give the length in packets, so 0x7A means two packets, 256 bits. Header
  // packets must be singled out: 0xFB would otherwise count as three packets although it is one.
  uint8_t first = sgb->command[0];
  if((first & 0xF1) == 0xF1 || (first & 7) == 0) return 128;
  return 128u * (first & 7);
}

static uint16_t word_at(const uint8_t* bytes) { return (uint16_t)(bytes[0] | bytes[1] << 8); }

static uint8_t clamp_x(uint8_t x) { return x < GRID_WIDTH ? x : GRID_WIDTH - 1; }
static uint8_t clamp_y(uint8_t y) { return y < GRID_HEIGHT ? y : GRID_HEIGHT - 1; }

// Seven words follow the command byte: the shared colour 0 in bytes 1-2, three colours for the
// first palette in bytes 3-8 and three for the second in bytes 9-14.
static void set_palette_pair(GB_sgb* sgb, unsigned first, unsigned second) {
  const uint8_t* c = sgb->command;
  for(unsigned p = 0; p < 4; p++) sgb->shown_palettes[p * 4] = word_at(c + 1);
  for(unsigned k = 0; k < 3; k++) {
    sgb->shown_palettes[first * 4 + 1 + k] = word_at(c + 3 + 2 * k);
    sgb->shown_palettes[second * 4 + 1 + k] = word_at(c + 9 + 2 * k);
  }
}

static void attribute_blocks(GB_sgb* sgb) {
  const uint8_t* c = sgb->command;
  unsigned count = c[1] & 0x1F;
  // Eighteen sets of six bytes end at byte 110, inside the 112-byte buffer; the five-bit count
  // alone could reach 31 and read past it. Sets that were announced but not received are zero, and
  // control 0 changes no cell.
  if(count > 18) count = 18;
  for(unsigned k = 0; k < count; k++) {
    const uint8_t* set = c + 2 + 6 * k;
    uint8_t control = set[0] & 7;
    uint8_t inside = set[1] & 3, line = (set[1] >> 2) & 3, outside = (set[1] >> 4) & 3;
    // With only the inside or only the outside selected, the box's outline takes that same
    // palette.
    if(control == 1) line = inside, control |= 2;
    if(control == 4) line = outside, control |= 2;
    uint8_t x1 = clamp_x(set[2] & 0x1F), y1 = clamp_y(set[3] & 0x1F);
    uint8_t x2 = clamp_x(set[4] & 0x1F), y2 = clamp_y(set[5] & 0x1F);
    for(unsigned y = 0; y < GRID_HEIGHT; y++) {
      for(unsigned x = 0; x < GRID_WIDTH; x++) {
        // Corners given in reverse order make this false everywhere, so the whole grid counts as
        // outside. For x 2 to 4 and y 1 to 3, only cell (3, 2) is strictly inside and the other
        // eight form the line.
        bool within = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        bool strictly = x > x1 && x < x2 && y > y1 && y < y2;
        uint8_t& entry = sgb->attr_grid[y * GRID_WIDTH + x];
        if(strictly && (control & 1)) entry = inside;
        else if(within && !strictly && (control & 2)) entry = line;
        else if(!within && (control & 4)) entry = outside;
      }
    }
  }
}

static void attribute_lines(GB_sgb* sgb, unsigned bytes_received) {
  const uint8_t* c = sgb->command;
  unsigned count = c[1];
  if(count > 110) count = 110;
  // A command has at least 16 bytes, so the subtraction cannot wrap. The limit keeps zero bytes
  // that were not received from being taken as entries for column 0.
  if(count > bytes_received - 2) count = bytes_received - 2;
  for(unsigned k = 0; k < count; k++) {
    uint8_t entry = c[2 + k];
    uint8_t line = entry & 0x1F, palette = (entry >> 5) & 3;
    if(entry & 0x80) {
      if(line >= GRID_HEIGHT) continue;
      for(unsigned x = 0; x < GRID_WIDTH; x++) sgb->attr_grid[line * GRID_WIDTH + x] = palette;
    } else {
      if(line >= GRID_WIDTH) continue;
      for(unsigned y = 0; y < GRID_HEIGHT; y++) sgb->attr_grid[y * GRID_WIDTH + line] = palette;
    }
  }
}

static void attribute_split(GB_sgb* sgb) {
  const uint8_t* c = sgb->command;
  // With c[1] = 0x46 and position 9, rows 0-8 get palette 1, row 9 gets palette 0 and rows 10-17
  // get palette 2.
  uint8_t after = c[1] & 3, before = (c[1] >> 2) & 3, line = (c[1] >> 4) & 3;
  bool rows = c[1] & 0x40;
  uint8_t position = c[2] & 0x1F;
  position = rows ? clamp_y(position) : clamp_x(position);
  for(unsigned y = 0; y < GRID_HEIGHT; y++) {
    for(unsigned x = 0; x < GRID_WIDTH; x++) {
      unsigned at = rows ? y : x;
      sgb->attr_grid[y * GRID_WIDTH + x] = at < position ? before : at == position ? line : after;
    }
  }
}

static void load_attribute_file(GB_sgb* sgb, unsigned file) {
  // Each byte holds four cells, the leftmost in the top bits, so 90 bytes cover the 360 cells;
  // cell 5 is bits 5-4 of byte 1. The caller must keep file below ATTR_FILES.
  const uint8_t* bytes = sgb->attr_files + file * ATTR_FILE_SIZE;
  for(unsigned i = 0; i < GRID_WIDTH * GRID_HEIGHT; i++) sgb->attr_grid[i] = (bytes[i / 4] >> (6 - 2 * (i % 4))) & 3;
}

static void palette_set(GB_sgb* sgb) {
  const uint8_t* c = sgb->command;
  for(unsigned p = 0; p < 4; p++) {
    unsigned index = word_at(c + 1 + 2 * p) & 0x1FF;
    for(unsigned k = 0; k < 4; k++) sgb->shown_palettes[p * 4 + k] = sgb->stored_palettes[index * 4 + k];
  }
  // Colour 0 is shared by all four palettes. This has to follow the loop, which gives each palette
  // its own stored colour 0.
  for(unsigned p = 1; p < 4; p++) sgb->shown_palettes[p * 4] = sgb->shown_palettes[0];
  // Only the stored files exist: a number past them changes nothing.
  if((c[9] & 0x80) && (c[9] & 0x3F) < ATTR_FILES) load_attribute_file(sgb, c[9] & 0x3F);
  if(c[9] & 0x40) sgb->screen_mask = 0;
}

static void request_transfer(GB_sgb* sgb, uint8_t kind) {
  // The count drops once per composed frame, so the transfer happens on the second one. A new
  // request replaces one still waiting.
  sgb->transfer_delay = 2;
  sgb->transfer_kind = kind;
}

static void header_packet(GB_machine* gb) {
  GB_sgb* sgb = gb->sgb;
  const uint8_t* c = sgb->command;
  if(gb->boot_rom_unmapped) return;
  uint8_t sum = 0;
  // Byte 1 must equal the 8-bit sum of the fourteen data bytes after it.
  for(unsigned i = 2; i < 16; i++) sum = (uint8_t)(sum + c[i]);
  if(sum != c[1]) {
    GB_emit_log(gb, "Failed checksum for SGB header command, disabling SGB features\n");
    sgb->commands_locked = true;
    return;
  }
  // First bytes 0xF1, 0xF3 up to 0xFB give 0 to 5, and six parts of 14 bytes fill the 84-byte
  // header. 0xFD and 0xFF would land beyond it.
  unsigned n = (c[0] >> 1) & 7;
  if(n > 5) return;
  memcpy(sgb->packet_header + 14 * n, c + 2, 14);
  // The last packet tells whether the game asks for the console side at all.
  if(c[0] == 0xFB && (sgb->packet_header[0x146 - 0x104] != 3 || sgb->packet_header[0x14B - 0x104] != 0x33)) {
    sgb->commands_locked = true;
  }
}

static void run_command(GB_machine* gb) {
  GB_sgb* sgb = gb->sgb;
  const uint8_t* c = sgb->command;
  // Header packets go first, because their upper five bits would otherwise be looked up as a
  // command number.
  if((c[0] & 0xF1) == 0xF1) return header_packet(gb);
  if((c[0] & 7) == 0) return;
  switch(c[0] >> 3) {
  case 0: return set_palette_pair(sgb, 0, 1);
  case 1: return set_palette_pair(sgb, 2, 3);
  case 2: return set_palette_pair(sgb, 0, 3);
  case 3: return set_palette_pair(sgb, 1, 2);
  case 4: return attribute_blocks(sgb);
  case 5: return attribute_lines(sgb, command_bits(sgb) / 8);
  case 6: return attribute_split(sgb);
  case 10: return palette_set(sgb);
  case 11: return request_transfer(sgb, 3);
  case 17:
    sgb->players = (uint8_t)((c[1] & 3) + 1);
    if(sgb->players == 1) sgb->active_player = 0;
    if(sgb->players == 3) sgb->active_player = (uint8_t)((sgb->active_player + 1) & 3);
    // Setting the lock holds off the next player change until bit 5 of the joypad register has
    // fallen again.
    sgb->multiplayer_lock = true;
    return;
  case 19: return request_transfer(sgb, c[1] & 1);
  case 20: return request_transfer(sgb, 2);
  case 21: return request_transfer(sgb, 4);
  case 23: sgb->screen_mask = c[1] & 3; return;
  case 15: case 22: return;
  case 8:
    if(!c[1] && !c[2]) return;
    [[fallthrough]];
  default: {
    GB_emit_log(gb, "Unimplemented SGB command %x: ", c[0] >> 3);
    unsigned bytes = command_bits(sgb) / 8;
    for(unsigned i = 0; i < bytes; i++) GB_emit_log(gb, "%02x ", c[i]);
    GB_emit_log(gb, "\n");
  }
  }
}

// ---- packet reception ----

static void clear_command(GB_sgb* sgb) {
  sgb->packet_bit_count = 0;
  // bit_received only ORs ones in, so leftover bits would corrupt the next command.
  memset(sgb->command, 0, sizeof sgb->command);
}

static void bit_received(GB_sgb* sgb, bool one) {
  unsigned index = sgb->packet_bit_count;
  // Bits arrive lowest first: bit 9 of the stream is bit 1 of byte 1.
  if(one) sgb->command[index / 8] |= (uint8_t)(1 << (index & 7));
  sgb->packet_bit_count++;
  // A release of both lines is due before the next bit.
  sgb->awaiting_pulse = false;
  if(sgb->packet_bit_count % 128 == 0) sgb->awaiting_stop_bit = true;
}

void GB_sgb_packet_bit(GB_machine* gb, uint8_t value) {
  GB_sgb* sgb = gb->sgb;
  if(!sgb || sgb->commands_locked || sgb->packet_bit_count >= MAX_BITS) return;
  // The falling edge below is found against the stored register, so this must be called before the
  // new value is written there.
  uint8_t old = gb->io_bytes[GB_IO_JOYP];
  if((old & 0x20) && !(value & 0x20)) sgb->multiplayer_lock = !sgb->multiplayer_lock;

  bool ready = sgb->awaiting_pulse && sgb->awaiting_packet;
  switch(value & 0x30) {
  case 0x30:
    sgb->awaiting_pulse = true;
    // With two or four players, releasing both lines moves on to the next player. The lock set
    // here allows one step per fall of bit 5, however often the release is repeated.
    if(!(sgb->players & 1) && !sgb->multiplayer_lock) {
      sgb->active_player = (uint8_t)((sgb->active_player + 1) & 3);
      sgb->multiplayer_lock = true;
    }
    return;
  case 0x00:
    if(!sgb->awaiting_pulse) return;
    sgb->awaiting_packet = true;
    sgb->awaiting_pulse = false;
    // Between the packets of one command the bits received so far stay.
    if(!(sgb->packet_bit_count && sgb->packet_bit_count % 128 == 0 && !sgb->awaiting_stop_bit)) {
      clear_command(sgb);
      sgb->awaiting_stop_bit = false;
    }
    return;
  case 0x10:  // P15 low: a 1
    if(!ready) return;
    if(sgb->awaiting_stop_bit) {
      GB_emit_log(gb, "Corrupt SGB command.\n");
      sgb->awaiting_pulse = sgb->awaiting_packet = false;
      clear_command(sgb);
      return;
    }
    return bit_received(sgb, true);
  case 0x20:  // P14 low: a 0
    if(!ready) return;
    if(sgb->awaiting_stop_bit) {
      // A two-packet command has 128 bits at its first stop bit, not 256, so it is kept and runs
      // at the second. Either way a new start pulse is needed before more bits count.
      if(sgb->packet_bit_count == command_bits(sgb)) {
        run_command(gb);
        clear_command(sgb);
      }
      sgb->awaiting_pulse = sgb->awaiting_packet = sgb->awaiting_stop_bit = false;
      return;
    }
    return bit_received(sgb, false);
  }
}

// ---- the picture ----

// The shown picture read as Game Boy tiles, 20 to a row of eight lines.
static void screen_tiles(const GB_sgb* sgb, uint8_t* data) {
  for(unsigned tile = 0; tile < 256; tile++) {
    unsigned x0 = (tile % 20) * 8, y0 = (tile / 20) * 8;
    for(unsigned row = 0; row < 8; row++) {
      uint8_t low = 0, high = 0;
      for(unsigned x = 0; x < 8; x++) {
        uint8_t shade = y0 + row < 144 ? sgb->shown_screen[(y0 + row) * 160 + x0 + x] : 0;
        // Shifting left puts the leftmost pixel in bit 7, the low bit of each shade in the first
        // byte and the high bit in the second.
        low = (uint8_t)(low << 1 | (shade & 1));
        high = (uint8_t)(high << 1 | (shade >> 1));
      }
      data[tile * 16 + row * 2] = low;
      data[tile * 16 + row * 2 + 1] = high;
    }
  }
}

static void transfer(GB_sgb* sgb) {
  uint8_t data[4096];
  screen_tiles(sgb, data);
  switch(sgb->transfer_kind) {
  case 0: case 1: {
    // Each transfer carries 128 tiles of 64 pixels, so kind 1 fills the second half of the tile
    // set.
    uint8_t* tiles = sgb->next_border.tiles + sgb->transfer_kind * 8192;
    for(unsigned tile = 0; tile < 128; tile++) {
      const uint8_t* planes = data + tile * 32;
      for(unsigned y = 0; y < 8; y++) {
        for(unsigned x = 0; x < 8; x++) {
          unsigned bit = 7 - x;
          unsigned left = (planes[y * 2] >> bit & 1) | (planes[y * 2 + 1] >> bit & 1) << 1;
          unsigned right = (planes[16 + y * 2] >> bit & 1) | (planes[16 + y * 2 + 1] >> bit & 1) << 1;
          // The first 16 bytes of a tile give the low two bits and the next 16 the high two: 3 and
          // 2 combine to 11.
          tiles[tile * 64 + y * 8 + x] = (uint8_t)(left + 4 * right);
        }
      }
    }
    return;
  }
  case 2:
    for(unsigned i = 0; i < 1024; i++) sgb->next_border.map[i] = word_at(data + 2 * i);
    for(unsigned i = 0; i < 64; i++) sgb->next_border.palettes[i] = word_at(data + 2048 + 2 * i);
    // Starts the change to the new border; tiles sent earlier stay unseen in next_border until
    // this fade reaches its middle.
    sgb->border_fade = 64;
    return;
  case 3:
    for(unsigned i = 0; i < 2048; i++) sgb->stored_palettes[i] = word_at(data + 2 * i);
    return;
  case 4:
    memcpy(sgb->attr_files, data, ATTR_FILES * ATTR_FILE_SIZE);
    return;
  }
}

static uint16_t faded(uint16_t colour, double level) {
  unsigned r = colour & 31, g = (colour >> 5) & 31, b = (colour >> 10) & 31;
  // Fractions are cut off, so 31 at level 0.5 becomes 15. The level must lie between 0 and 1 to
  // keep each channel in its five bits.
  return (uint16_t)((unsigned)(r * level) | (unsigned)(g * level) << 5 | (unsigned)(b * level) << 10);
}

// Seven voices that enter one by one, a noise sweep under them, fading out.
static void play_jingle(GB_machine* gb) {
  GB_sgb* sgb = gb->sgb;
  GB_apu_output& out = gb->apu_output;
  static const double pitches[7] = {466.16, 587.33, 698.46, 830.61, 1046.5, 1244.51, 1567.98};
  unsigned samples = (unsigned)(out.sample_rate / GB_frame_rate_of(gb));
  int counter = sgb->intro_frame;
  GB_sgb_jingle& j = gb->sgb_jingle;
  for(unsigned n = 0; n < samples; n++) {
    double sum = 0;
    if(counter >= 0) {
      // Voice k enters at frame 67 + 3k, so the first sounds at 67 and the seventh at 85; each
      // halves in strength every 16 frames.
      int voices = counter < 67 ? 0 : (counter - 64) / 3;
      if(voices > 7) voices = 7;
      for(int k = 0; k < voices; k++) {
        double age = (counter - (67 + 3 * k)) / 16.0;
        double phase = j.phase[k];
        double voice = sin(phase) + 0.5 * sin(2 * phase + 0.5 * sin(phase)) + 0.25 * sin(3 * phase + 0.25 * sin(2 * phase)) +
                       0.125 * sin(4 * phase);
        sum += voice * pow(0.5, age) / 14.0;
        // Wrapping at a full turn keeps the phase small without a jump in the waveform.
        j.phase[k] = fmod(phase + TAU * pitches[k] / out.sample_rate, TAU);
      }
      // Voices fade by a cube, down to an eighth at frame 150. The noise is added after this
      // because it has its own fade, ending at frame 120.
      if(counter > 100) sum *= pow((INTRO_END - counter) / 100.0, 3);
      if(counter < 120) {
        // The sweep starts at 200 Hz and doubles every 20 frames, reaching 1600 Hz at frame 60. It
        // sets both the pitch of the eight harmonics and the low-pass filter.
        double cutoff = pow(2.0, counter / 20.0) * 200.0;
        double noise = (double)(GB_noise_word() & 0xFFFF) / 32768.0 - 1.0;
        for(unsigned k = 1; k <= 8; k++) noise += sin(j.sweep_phase * k) / (8.0 * k);
        j.sweep_phase = fmod(j.sweep_phase + TAU * cutoff / out.sample_rate, TAU * 840);
        double alpha = cutoff / (cutoff + out.sample_rate);
        j.sweep_sample += alpha * (noise - j.sweep_sample);
        sum += j.sweep_sample * 0.3 * pow((120 - counter) / 120.0, 2);
      }
    }
    double value = sum * 0x7000;
    // Converting an out-of-range double to int16_t is undefined, so the limits come before the
    // cast.
    if(value > 32767) value = 32767;
    if(value < -32768) value = -32768;
    GB_sample sample = {(int16_t)value, (int16_t)value};
    out.sample_callback(gb, &sample);
  }
}

void GB_sgb_compose_frame(GB_machine* gb) {
  GB_sgb* sgb = gb->sgb;
  if(!sgb) return;
  if(sgb->intro_frame < INTRO_END) {
    // Without a listener there is no jingle; the intro runs on all the same.
    if(gb->apu_output.sample_rate && gb->apu_output.sample_callback) play_jingle(gb);
    sgb->intro_frame++;
  }
  // Without a screen or colour encoder the intro has still advanced, but waiting transfers and
  // border fades stand still.
  if(!gb->screen || !gb->rgb_encode) return;

  if(sgb->screen_mask != 1) memcpy(sgb->shown_screen, sgb->lcd_screen, sizeof sgb->shown_screen);
  if(sgb->transfer_delay && --sgb->transfer_delay == 0) transfer(sgb);

  if(sgb->border_fade) {
    sgb->border_fade--;
    // The swap falls on the frame whose level is 0, so the border changes while fully dark; the
    // count runs from 63 at level 31/32 down to 0 at full level.
    if(sgb->border_fade == 32) sgb->border = sgb->next_border;
  }
  double border_level = sgb->border_fade ? (sgb->border_fade > 32 ? sgb->border_fade - 32 : 32 - sgb->border_fade) / 32.0
                                          : 1.0;
  bool intro = sgb->intro_frame < INTRO_END;
  double game_level = intro ? (sgb->intro_frame < 0 ? 0.0 : sgb->intro_frame / (double)INTRO_END) : 1.0;

  uint32_t colours[16];
  for(unsigned i = 0; i < 16; i++) colours[i] = GB_rgb15_to_host(gb, faded(sgb->shown_palettes[i], game_level));
  uint32_t border_colours[64];
  for(unsigned i = 0; i < 64; i++) border_colours[i] = GB_rgb15_to_host(gb, faded(sgb->border.palettes[i], border_level));
  uint32_t black = gb->rgb_encode(gb, 0, 0, 0);

  uint32_t* screen = gb->screen;
  for(unsigned y = 0; y < 144; y++) {
    for(unsigned x = 0; x < 160; x++) {
      uint32_t& pixel = screen[(y + 40) * 256 + x + 48];
      // During the intro the game area shows only colour 0, brightening from black as game_level
      // rises.
      if(intro || sgb->screen_mask == 3) pixel = colours[0];
      else if(sgb->screen_mask == 2) pixel = black;
      else {
        unsigned palette = sgb->attr_grid[(y / 8) * GRID_WIDTH + x / 8];
        pixel = colours[palette * 4 + sgb->shown_screen[y * 160 + x]];
      }
    }
  }
  // The border is painted after the game so that its nonzero pixels can cover the game area. Only
  // 28 of the map's 32 rows are visible.
  for(unsigned ty = 0; ty < 28; ty++) {
    for(unsigned tx = 0; tx < 32; tx++) {
      uint16_t entry = sgb->border.map[ty * 32 + tx];
      const uint8_t* tile = sgb->border.tiles + (entry & 0xFF) * 64;
      // Entry 0x4401 is tile 1 in palette 1, mirrored left to right; 0x8000 would flip it top to
      // bottom.
      unsigned palette = (entry >> 10) & 3;
      for(unsigned y = 0; y < 8; y++) {
        for(unsigned x = 0; x < 8; x++) {
          unsigned sx = entry & 0x4000 ? 7 - x : x, sy = entry & 0x8000 ? 7 - y : y;
          uint8_t value = tile[sy * 8 + sx];
          unsigned px = tx * 8 + x, py = ty * 8 + y;
          bool game = px >= 48 && px < 208 && py >= 40 && py < 184;
          // Value 0 lets the game show through inside its area; elsewhere it becomes the game's
          // colour 0, which does not follow the border fade.
          if(game && !value) continue;
          screen[py * 256 + px] = value ? border_colours[palette * 16 + value] : colours[0];
        }
      }
    }
  }
}

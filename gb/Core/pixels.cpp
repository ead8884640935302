// The pixel pipeline: OAM scan, the background/window fetcher, the two pixel
// FIFOs, object fetches, mixing and output; and the colour side.

#include "gb.h"

static bool is_cgb(const GB_machine* gb) { return GB_model_is_color(gb->model); }

static const GB_fifo_entry transparent = {0, 0, 0, 0};

static unsigned fifo_size(uint8_t read, uint8_t write) { return (unsigned)(write - read) & 15; }

static uint8_t object_height(const GB_machine* gb) { return (gb->io_bytes[GB_IO_LCDC] & 4) ? 16 : 8; }

// ---- OAM scan ----

void GB_oam_scan_entry(GB_machine* gb, uint8_t index) {
  if(gb->visible_count >= 10) return;
  int y = gb->oam[index * 4];
  uint8_t x = gb->oam[index * 4 + 1];
  if(gb->oam_dma_bytes_left && (gb->oam_dma_ticks >= 0 || gb->oam_dma_restarting)) {
    // The DMA drives OAM's address lines: the scan reads the byte it is
    // writing, a byte of its source, as both Y and X.
    y = x = gb->oam[(gb->oam_dma_target + 159u) % 160u];
  }
  int height = object_height(gb);
  int line = gb->lcd_line;
  if(!(y - 16 <= line && line < y - 16 + height)) return;
  unsigned at = 0;
  while(at < gb->visible_count && gb->object_x[at] > x) at++;
  for(unsigned j = gb->visible_count; j > at; j--) {
    gb->object_index[j] = gb->object_index[j - 1];
    gb->object_x[j] = gb->object_x[j - 1];
  }
  gb->object_index[at] = index;
  gb->object_x[at] = x;
  gb->visible_count++;
}

// ---- mode 3 ----

void GB_mode3_setup(GB_machine* gb) {
  uint8_t scx = gb->io_bytes[GB_IO_SCX];
  for(unsigned i = 0; i < 8; i++) gb->bg_pixel_queue[i] = transparent;
  gb->bg_queue_read = 0;
  gb->bg_queue_write = 8;
  gb->obj_queue_read = gb->obj_queue_write = 0;
  gb->pixel_column = (int8_t)(-(scx & 7) - 8);
  gb->fetch_column = 0;  // tiles fetched so far; SCX's upper bits join at each fetch
  gb->object_x0_penalty = scx & 7;
  gb->fetcher_step = 0;
  gb->bg_queue_held = gb->obj_queue_held = gb->window_active = 0;
}

// The column the next pixel goes to, -15 to 160: the byte holds the fine
// scroll's negative start as well as columns past 127.
static int column_of(const GB_machine* gb) {
  uint8_t position = (uint8_t)gb->pixel_column;
  return position >= 240 ? position - 256 : position;
}

void GB_mode3_drop_passed_objects(GB_machine* gb) {
  if(!gb->visible_count) return;
  int column = column_of(gb);
  while(gb->visible_count && gb->object_x[gb->visible_count - 1] < column + 8) gb->visible_count--;
}

bool GB_mode3_object_due(GB_machine* gb) {
  if(!gb->visible_count) return false;
  if(!(gb->io_bytes[GB_IO_LCDC] & 2) && !is_cgb(gb)) return false;
  return gb->object_x[gb->visible_count - 1] == column_of(gb) + 8;
}

// VRAM is locked through mode 3, so the bytes themselves can wait for the
// push: only the size each read saw is kept.
void GB_mode3_object_low_read(GB_machine* gb) { gb->object_low_height = object_height(gb); }
void GB_mode3_object_high_read(GB_machine* gb) { gb->object_high_height = object_height(gb); }

// The object's row in the size |height|: a size change after the OAM scan
// moves the row and, for the pair of tall tiles, the tile.
static unsigned object_row_address(const GB_machine* gb, const uint8_t* entry, unsigned height) {
  unsigned row = (unsigned)(gb->lcd_line - entry[0]) & (height - 1);
  if(entry[3] & 0x40) row ^= height - 1;
  unsigned tile = height == 16 ? entry[2] & 0xFE : entry[2];
  unsigned address = tile * 16 + row * 2;
  if(gb->color_program_mode && (entry[3] & 8)) address += 0x2000;
  return address;
}

void GB_mode3_fetch_object(GB_machine* gb) {
  if(!gb->visible_count) return;
  uint8_t index = gb->object_index[gb->visible_count - 1];
  const uint8_t* entry = &gb->oam[index * 4];
  uint8_t attributes = entry[3];
  unsigned low_height = gb->object_low_height ? gb->object_low_height : object_height(gb);
  unsigned high_height = gb->object_high_height ? gb->object_high_height : object_height(gb);
  gb->object_low_height = gb->object_high_height = 0;
  uint8_t low = gb->vram[object_row_address(gb, entry, low_height)];
  uint8_t high = gb->vram[object_row_address(gb, entry, high_height) + 1];
  uint8_t palette = gb->color_program_mode ? attributes & 7 : (attributes >> 4) & 1;
  uint8_t priority = gb->color_program_mode ? index : 0;

  while(fifo_size(gb->obj_queue_read, gb->obj_queue_write) < 8) {
    gb->obj_pixel_queue[gb->obj_queue_write] = transparent;
    gb->obj_queue_write = (gb->obj_queue_write + 1) & 15;
  }
  for(unsigned i = 0; i < 8; i++) {
    unsigned bit = (attributes & 0x20) ? i : 7 - i;
    uint8_t colour = (uint8_t)((((high >> bit) & 1) << 1) | ((low >> bit) & 1));
    if(!colour) continue;
    GB_fifo_entry& slot = gb->obj_pixel_queue[(gb->obj_queue_read + i) & 15];
    if(slot.pixel == 0 || slot.object_priority > priority) {
      slot.pixel = colour;
      slot.palette = palette;
      slot.object_priority = priority;
      slot.bg_over_obj = attributes >> 7;
    }
  }
  gb->visible_count--;
}

// window_active: 0 not yet on this line, 1 drawing, 2 switched off after
// drawing, 3 drawing from the last column only (WX 166), which the row
// counter does not count.
static bool in_window(const GB_machine* gb) { return gb->window_active & 1; }

static uint8_t fetch_y(GB_machine* gb) {
  const uint8_t* io = gb->io_bytes;
  if(in_window(gb)) return gb->window_line;
  return (uint8_t)(gb->lcd_line + io[GB_IO_SCY]);
}

static unsigned tile_data_address(GB_machine* gb) {
  uint8_t y = GB_model_revision(gb->model) <= 0x203 ? fetch_y(gb) : gb->fetch_row;
  unsigned address = (gb->io_bytes[GB_IO_LCDC] & 0x10) ? gb->tile_index * 16u : (unsigned)((int8_t)gb->tile_index + 256) * 16u;
  if(gb->tile_attributes & 8) address += 0x2000;
  unsigned row = y & 7;
  if(gb->tile_attributes & 0x40) row ^= 7;
  return address + row * 2;
}

static bool window_starts(const GB_machine* gb);

static unsigned map_base(uint8_t lcdc, bool window) { return (window ? lcdc & 0x40 : lcdc & 0x08) ? 0x1C00u : 0x1800u; }

// held: the number was taken earlier and waits in tile_index.
static void read_tile_number(GB_machine* gb, uint8_t lcdc, bool held) {
  // Window off in the middle of its run: the fetcher goes back to the
  // background with the window's tile count; switched on again, the
  // window returns only where WX meets the column counter once more.
  if(in_window(gb) && !(lcdc & 0x20)) gb->window_active = 2;
  uint8_t y = fetch_y(gb);
  gb->fetch_row = y;
  // The fine scroll was taken at the line's start; the tile column is
  // read afresh at every fetch, so an SCX write shows from the next tile.
  unsigned column = in_window(gb) ? gb->fetch_column : (gb->fetch_column + (gb->io_bytes[GB_IO_SCX] >> 3)) & 31u;
  unsigned offset = map_base(lcdc, in_window(gb)) + (y / 8u) * 32u + column;
  if(!held) gb->tile_index = gb->vram[offset];
  if(is_cgb(gb)) gb->tile_attributes = gb->vram[0x2000 + offset];
  gb->fetch_column = (gb->fetch_column + 1) & 31;
}

// Steps 2 to 6 of the window's first tile on the DMG, each read a dot
// later than the background's: its number on the dot after the window
// starts, its two bytes on the fourth and fifth; the push keeps its dot.
// Held: the first tile was read whole, with the second's number and low
// byte, when an object fetch at the window's column began.
static const uint8_t window_tile_late = 0x42;
static const uint8_t window_tile_held = 0x62;
// Step 5 after such an object fetch's start.
static const uint8_t window_tile_taken = 0xC5;

static void push_tile(GB_machine* gb) {
  for(unsigned i = 0; i < 8; i++) {
    unsigned bit = (gb->tile_attributes & 0x20) ? i : 7 - i;
    GB_fifo_entry& slot = gb->bg_pixel_queue[gb->bg_queue_write];
    slot.pixel = (uint8_t)((((gb->tile_data_high >> bit) & 1) << 1) | ((gb->tile_data_low >> bit) & 1));
    slot.palette = gb->tile_attributes & 7;
    slot.object_priority = 0;
    slot.bg_over_obj = gb->tile_attributes >> 7;
    gb->bg_queue_write = (gb->bg_queue_write + 1) & 15;
  }
}

void GB_bg_fetcher_step(GB_machine* gb) {
  const uint8_t lcdc = gb->io_bytes[GB_IO_LCDC];
  if((gb->fetcher_step & 0x40) && gb->fetcher_step != window_tile_taken) {
    uint8_t step = gb->fetcher_step & 7;
    bool held = gb->fetcher_step & 0x20;
    if(step == 3) read_tile_number(gb, lcdc, held);
    if(!held) {
      if(step == 5) gb->tile_data_low = gb->vram[tile_data_address(gb)];
      if(step == 6) gb->tile_data_high = gb->vram[tile_data_address(gb) + 1];
      gb->fetcher_step = step == 6 ? 7 : gb->fetcher_step + 1;
      return;
    }
    // Held: the first tile waits in the FIFO and the second tile's number
    // and low byte in tile_index and tile_data_low; its high byte is read
    // here, then the first tile's pixels go out from the dot they would
    // have been pushed on, and the second waits for room.
    if(step == 3) gb->fetch_column = (gb->fetch_column + 1) & 31;
    if(step == 6) gb->tile_data_high = gb->vram[tile_data_address(gb) + 1];
    if(step == 7) gb->bg_queue_held = gb->obj_queue_held = 0;
    gb->fetcher_step = step == 7 ? 7 : gb->fetcher_step + 1;
    return;
  }
  switch(gb->fetcher_step) {
  case 1: read_tile_number(gb, lcdc, false); break;
  case 3: gb->tile_data_low = gb->vram[tile_data_address(gb)]; break;
  case 5: gb->tile_data_high = gb->vram[tile_data_address(gb) + 1]; break;
  case 7:
    if(fifo_size(gb->bg_queue_read, gb->bg_queue_write)) return;
    push_tile(gb);
    gb->bg_queue_held = gb->obj_queue_held = 0;
    break;
  }
  gb->fetcher_step = (gb->fetcher_step + 1) & 7;
}

// An object fetch waits for the background fetcher to read its tile's high
// byte: it is read now, under the LCDC of now; bit 7 of the step tells step
// 5 that its read is done. The step's timing is unchanged. On the DMG a
// window due at the object's column reads its whole first tile now, before
// the object's reads, and its second tile's number and low byte.
void GB_bg_fetcher_finish_tile(GB_machine* gb) {
  if(gb->fetcher_step != 5) return;
  gb->tile_data_high = gb->vram[tile_data_address(gb) + 1];
  gb->fetcher_step |= 0x80;
  if(is_cgb(gb) || !window_starts(gb)) return;
  uint8_t y = (uint8_t)(gb->window_line + (gb->window_active == 2));
  uint8_t lcdc = gb->io_bytes[GB_IO_LCDC];
  unsigned map = map_base(lcdc, true) + (y / 8u) * 32u;
  auto address = [&](uint8_t tile) {
    return ((lcdc & 0x10) ? tile * 16u : (unsigned)((int8_t)tile + 256) * 16u) + (y & 7u) * 2;
  };
  unsigned first = address(gb->vram[map]);
  gb->tile_data_low = gb->vram[first];
  gb->tile_data_high = gb->vram[first + 1];
  gb->tile_index = gb->vram[map + 1];
  gb->window_second_low = gb->vram[address(gb->tile_index)];
  gb->fetcher_step = window_tile_taken;
}

static bool window_usable(const GB_machine* gb) {
  const uint8_t* io = gb->io_bytes;
  // The comparator sees an LCDC write's window-enable bit a dot early.
  uint8_t enable = gb->lcdc_first_dot ? gb->lcdc_first_dot : io[GB_IO_LCDC];
  return ((io[GB_IO_LCDC] & 1) || gb->color_program_mode) && (enable & 0x20) && io[GB_IO_WX] <= 166;
}

static bool window_x_match(const GB_machine* gb) { return (uint8_t)(gb->pixel_column + 7) == gb->io_bytes[GB_IO_WX]; }

// On the DMG a window switched off and on again and met by WX once more
// starts over, from its first tile on its next row.
static bool window_starts(const GB_machine* gb) {
  bool may_start = !gb->window_active || (gb->window_active == 2 && !is_cgb(gb));
  return may_start && gb->window_y_seen && window_usable(gb) && window_x_match(gb);
}

static void output_pixel(GB_machine* gb, GB_fifo_entry bg, bool has_object, GB_fifo_entry object) {
  const uint8_t* io = gb->io_bytes;
  bool cgb_mode = gb->color_program_mode;
  uint8_t lcdc = io[GB_IO_LCDC];
  if(gb->lcdc_first_dot && !gb->pixel_column) lcdc = (uint8_t)((lcdc & ~1) | (gb->lcdc_first_dot & 1));
  uint8_t bg_shade = bg.pixel;
  bool priority = bg.bg_over_obj || object.bg_over_obj;
  if(lcdc & 1) {
    if(has_object && bg.pixel && priority) has_object = false;
    if(!cgb_mode) bg_shade = (io[GB_IO_BGP] >> (2 * bg.pixel)) & 3;
  } else if(!cgb_mode) {
    bg_shade = io[GB_IO_BGP] & 3;
  }
  uint8_t object_shade = object.pixel;
  if(has_object && !cgb_mode) object_shade = (io[object.palette ? GB_IO_OBP1 : GB_IO_OBP0] >> (2 * object.pixel)) & 3;

  if(gb->model & GB_MODEL_NO_SFC_BIT) {
    if(gb->pixel_callback) gb->pixel_callback(gb, has_object ? object_shade : bg_shade);
    return;
  }
  if(gb->sgb) {
    unsigned at = gb->lcd_line * 160u + (uint8_t)gb->pixel_column;
    if(at < sizeof gb->sgb->lcd_screen) gb->sgb->lcd_screen[at] = has_object ? object_shade : bg_shade;
    return;
  }
  if(!gb->screen) return;
  uint32_t& out = gb->screen[gb->lcd_line * 160u + (uint8_t)gb->pixel_column];
  out = gb->bg_palette_rgb[(bg.palette & 7) * 4 + bg_shade];
  if(has_object) out = gb->obj_palette_rgb[(object.palette & 7) * 4 + object_shade];
}

void GB_mode3_dot(GB_machine* gb) {
  const uint8_t* io = gb->io_bytes;
  bool popped = false;
  GB_fifo_entry bg = transparent, object = transparent;
  bool has_object = false;
  if(!gb->window_active) GB_window_y_check(gb);
  bool starting = window_starts(gb);
  if(starting) {
    if(gb->window_active == 2) gb->window_line++;
    gb->bg_queue_read = gb->bg_queue_write = 0;
    gb->fetch_column = 0;
    gb->bg_queue_held = gb->obj_queue_held = 1;
    gb->window_active = io[GB_IO_WX] == 166 ? 3 : 1;
    // The restarted fetcher reads the window's tile number at once on the
    // colour models, on the next dot on the DMG (and a dot later still for
    // WX 0 under a fine scroll): the window holds the pixels back 6 dots.
    if(is_cgb(gb)) {
      gb->fetcher_step = 1;
      GB_bg_fetcher_step(gb);
    } else {
      bool taken = gb->fetcher_step == window_tile_taken;
      gb->fetcher_step = io[GB_IO_WX] == 0 && (io[GB_IO_SCX] & 7) ? 1 : taken ? window_tile_held : window_tile_late;
      if(gb->fetcher_step == window_tile_held) {
        push_tile(gb);
        gb->tile_data_low = gb->window_second_low;
      }
    }
  } else if(!is_cgb(gb) && !gb->bg_queue_held && gb->fetcher_step == 0 && gb->fetch_column > 1 && window_x_match(gb) &&
            (in_window(gb) || (gb->window_y_seen && !(io[GB_IO_LCDC] & 0x20)))) {
    // WX met just as a tile was pushed, again by a running window or by a
    // window switched off: the DMG puts out one background pixel of colour
    // 0 ahead of the tile, which moves the rest along; the objects go on.
    popped = true;
  } else if(!gb->bg_queue_held && fifo_size(gb->bg_queue_read, gb->bg_queue_write)) {
    bg = gb->bg_pixel_queue[gb->bg_queue_read];
    gb->bg_queue_read = (gb->bg_queue_read + 1) & 15;
    popped = true;
  }
  if(!starting && !gb->obj_queue_held && fifo_size(gb->obj_queue_read, gb->obj_queue_write)) {
    object = gb->obj_pixel_queue[gb->obj_queue_read];
    gb->obj_queue_read = (gb->obj_queue_read + 1) & 15;
    // The line's first pixel already takes the new enable bit.
    uint8_t enable = gb->lcdc_first_dot && gb->pixel_column ? gb->lcdc_first_dot : io[GB_IO_LCDC];
    has_object = object.pixel && (enable & 2);
  }
  uint8_t position = (uint8_t)gb->pixel_column;
  // Columns left of the screen are popped and thrown away like the others:
  // a window started there loses its first columns. Whether a frame is
  // drawn never changes the timing.
  if(!gb->bg_queue_held && popped) {
    if(position < 160 && !gb->rendering_off) output_pixel(gb, bg, has_object, object);
    gb->pixel_column++;
  }
  GB_bg_fetcher_step(gb);
}

void GB_window_y_check(GB_machine* gb) {
  if(!gb->window_y_seen && gb->lcd_line == gb->io_bytes[GB_IO_WY]) gb->window_y_seen = 1;
}

// ---- colours ----

static const uint8_t sgb_curve[32] = {0, 2, 5, 9, 15, 20, 27, 34, 42, 50, 58, 67, 76, 85, 94, 104,
                                      114, 123, 133, 143, 153, 163, 173, 182, 192, 202, 211, 220, 229, 238, 247, 255};
static const uint8_t agb_curve[32] = {0, 2, 5, 10, 15, 20, 26, 32, 38, 45, 52, 60, 68, 76, 84, 92,
                                      101, 110, 119, 128, 138, 148, 158, 168, 178, 189, 199, 210, 221, 232, 244, 255};
static const uint8_t cgb_curve[32] = {0, 2, 4, 7, 12, 18, 25, 34, 42, 52, 62, 73, 85, 97, 109, 121,
                                      134, 146, 158, 170, 182, 193, 203, 213, 221, 230, 237, 243, 248, 251, 253, 255};

static unsigned max3(unsigned a, unsigned b, unsigned c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
static unsigned min3(unsigned a, unsigned b, unsigned c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

uint32_t GB_rgb15_to_host(GB_machine* gb, uint16_t color) {
  if(!gb->rgb_encode) return 0;
  unsigned r = color & 31, g = (color >> 5) & 31, b = (color >> 10) & 31;
  if(gb->color_curve_mode == 0) {
    return gb->rgb_encode(gb, (uint8_t)((r << 3) | (r >> 2)), (uint8_t)((g << 3) | (g >> 2)), (uint8_t)((b << 3) | (b >> 2)));
  }
  if(GB_model_is_super(gb->model)) return gb->rgb_encode(gb, sgb_curve[r], sgb_curve[g], sgb_curve[b]);
  bool agb = gb->model == GB_MODEL_AGB;
  const uint8_t* curve = agb ? agb_curve : cgb_curve;
  unsigned cr = curve[r], cg = curve[g], cb = curve[b];
  unsigned nr = cr, ng = cg, nb = cb;
  if(gb->color_curve_mode >= 2) {
    if(agb) {
      ng = (3 * cg + cb) / 4;
      nb = (cr + 7 * cb) / 8;
      nr = (7 * cr + cg) / 8;
    } else {
      ng = (3 * cg + cb) / 4;
    }
  }
  if(gb->color_curve_mode == 3) {
    unsigned m = max3(nr, ng, nb), o = max3(cr, cg, cb);
    if(m) {
      nr = nr * o / m;
      ng = ng * o / m;
      nb = nb * o / m;
    }
    unsigned smallest = min3(nr, ng, nb), curved_smallest = min3(cr, cg, cb);
    if(smallest != 255) {
      nr = (uint8_t)(255 - ((255 - nr) * (255 - curved_smallest)) / (255 - smallest));
      ng = (uint8_t)(255 - ((255 - ng) * (255 - curved_smallest)) / (255 - smallest));
      nb = (uint8_t)(255 - ((255 - nb) * (255 - curved_smallest)) / (255 - smallest));
    }
  }
  return gb->rgb_encode(gb, (uint8_t)nr, (uint8_t)ng, (uint8_t)nb);
}

void GB_cgb_palette_entry_changed(GB_machine* gb, bool is_background, uint8_t byte_index) {
  if(!is_cgb(gb) || !gb->rgb_encode) return;
  const uint8_t* data = is_background ? gb->bg_palette_data : gb->obj_palette_data;
  unsigned at = byte_index & 0x3E;
  uint16_t color = (uint16_t)(data[at] | (data[at + 1] << 8));
  uint32_t host = GB_rgb15_to_host(gb, color);
  uint32_t* entries = is_background ? gb->bg_palette_rgb : gb->obj_palette_rgb;
  entries[(byte_index & 0x3F) / 2] = host;
}

void GB_dmg_palettes_fill(GB_machine* gb) {
  static const uint8_t greys[4] = {255, 170, 85, 0};
  for(unsigned i = 0; i < 4; i++) {
    uint32_t colour = gb->rgb_encode(gb, greys[i], greys[i], greys[i]);
    gb->bg_palette_rgb[i] = colour;
    gb->obj_palette_rgb[i] = colour;
    gb->obj_palette_rgb[4 + i] = colour;
  }
}

void GB_color_curve_select(GB_machine* gb, uint32_t mode) {
  gb->color_curve_mode = mode;
  if(!is_cgb(gb)) return;
  for(uint8_t i = 0; i < 64; i += 2) {
    GB_cgb_palette_entry_changed(gb, true, i);
    GB_cgb_palette_entry_changed(gb, false, i);
  }
}

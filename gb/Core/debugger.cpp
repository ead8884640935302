// Read-only views of video memory: the tile sheet, a tile map and the
// object list. Nothing here changes the machine.

#include "gb.h"

static bool is_cgb(const GB_machine* gb) { return GB_model_is_color(gb->model); }

// Each level goes through the host's encoder so the greys match its pixel format; without an
// encoder all four entries are 0.
static void greys(GB_machine* gb, uint32_t out[4]) {
  static const uint8_t levels[4] = {255, 170, 85, 0};
  for(unsigned i = 0; i < 4; i++) out[i] = gb->rgb_encode ? gb->rgb_encode(gb, levels[i], levels[i], levels[i]) : 0;
}

// Each row takes two bytes, the low plane first, and bit 7 is the leftmost pixel. Both x and y
// must be 0-7. With low 0x80 and high 0x80, x = 0 gives 3 and x = 1 gives 0.
static uint8_t tile_pixel(const uint8_t* tile, unsigned x, unsigned y) {
  uint8_t low = tile[y * 2], high = tile[y * 2 + 1];
  unsigned bit = 7 - x;
  return (uint8_t)((((high >> bit) & 1) << 1) | ((low >> bit) & 1));
}

// Writes 256x192 pixels into out and returns the height. Each 128-pixel half shows one bank's 384
// tiles, 16 to a row.
unsigned GB_debug_tile_sheet(GB_machine* gb, uint32_t* out, unsigned palette_type, uint8_t palette_index) {
  bool cgb = is_cgb(gb);
  uint32_t colours[4];
  greys(gb, colours);
  if(cgb && (palette_type == 1 || palette_type == 2)) {
    const uint32_t* palette = palette_type == 1 ? gb->bg_palette_rgb : gb->obj_palette_rgb;
    for(unsigned i = 0; i < 4; i++) colours[i] = palette[(palette_index & 7) * 4 + i];
  }
  // 0xE4 maps each index to itself: for index 2, (0xE4 >> 4) & 3 is 2.
  uint8_t map = 0xE4;
  if(!gb->color_program_mode && palette_type == 1) map = gb->io_bytes[GB_IO_BGP];
  if(!gb->color_program_mode && palette_type == 2) map = gb->io_bytes[palette_index ? GB_IO_OBP1 : GB_IO_OBP0];
  for(unsigned y = 0; y < 192; y++) {
    for(unsigned x = 0; x < 256; x++) {
      uint32_t& pixel = out[y * 256 + x];
      // Without a colour model the right half is a flat fill, so nothing is read at 0x2000 or
      // above.
      if(x >= 128 && !cgb) {
        pixel = gb->bg_palette_rgb[0];
        continue;
      }
      // The mask makes both halves count the same tiles: x = 136, y = 8 gives 16 + (17 & 15) = 17,
      // read from the second bank.
      unsigned tile = (y / 8) * 16 + (x / 8 & 15);
      const uint8_t* data = gb->vram + (x >= 128 ? 0x2000 : 0) + tile * 16;
      uint8_t index = tile_pixel(data, x & 7, y & 7);
      pixel = colours[(map >> (2 * index)) & 3];
    }
  }
  return 192;
}

unsigned GB_debug_map_view(GB_machine* gb, uint32_t* out, unsigned palette_type, uint8_t palette_index,
                           unsigned map_type, unsigned tileset_type) {
  bool cgb = is_cgb(gb), cgb_mode = gb->color_program_mode;
  uint8_t lcdc = gb->io_bytes[GB_IO_LCDC];
  // Types 1 and 2 force a map; other values follow LCDC bit 3.
  unsigned map = map_type == 1 ? 0x1800 : map_type == 2 ? 0x1C00 : (lcdc & 8) ? 0x1C00 : 0x1800;
  bool unsigned_tiles = tileset_type == 1 || (tileset_type == 0 && (lcdc & 0x10));
  uint32_t grey[4];
  greys(gb, grey);
  uint8_t shades = (!cgb_mode && (palette_type == 1 || palette_type == 3)) ? gb->io_bytes[GB_IO_BGP] : 0xE4;
  for(unsigned y = 0; y < 256; y++) {
    for(unsigned x = 0; x < 256; x++) {
      unsigned offset = map + (y / 8) * 32 + x / 8;
      uint8_t number = gb->vram[offset];
      // Attributes sit at the same offset in the second bank. Zero outside colour mode turns off
      // the flips and the bank switch below.
      uint8_t attributes = cgb_mode ? gb->vram[0x2000 + offset] : 0;
      // Signed numbers count from 0x1000: 0x00 gives 0x1000, 0x80 gives 0x800 and 0x7F gives
      // 0x17F0.
      unsigned tile = unsigned_tiles ? number * 16u : (unsigned)((int8_t)number + 256) * 16u;
      if(attributes & 8) tile += 0x2000;
      unsigned px = x & 7, py = y & 7;
      if(attributes & 0x20) px ^= 7;
      if(attributes & 0x40) py ^= 7;
      uint8_t index = tile_pixel(gb->vram + tile, px, py);
      uint32_t colour;
      if(!cgb || palette_type == 0) colour = grey[(shades >> (2 * index)) & 3];
      else if(palette_type == 3) colour = gb->bg_palette_rgb[(attributes & 7) * 4 + index];
      else if(!cgb_mode) colour = grey[(shades >> (2 * index)) & 3];
      else colour = (palette_type == 1 ? gb->bg_palette_rgb : gb->obj_palette_rgb)[(palette_index & 7) * 4 + index];
      out[y * 256 + x] = colour;
    }
  }
  return 256;
}

// out_objects needs room for 40 records. They are ordered by the first line that meets them, then
// by OAM index; objects on no line are left out. out_height may be null.
unsigned GB_debug_object_list(GB_machine* gb, GB_object_record* out_objects, uint8_t* out_height) {
  uint8_t height = (gb->io_bytes[GB_IO_LCDC] & 4) ? 16 : 8;
  if(out_height) *out_height = height;
  int record_of[40];
  for(int& r : record_of) r = -1;
  unsigned count = 0;
  for(unsigned line = 0; line < 144; line++) {
    unsigned on_line = 0;
    for(unsigned i = 0; i < 40; i++) {
      const uint8_t* entry = &gb->oam[i * 4];
      unsigned top = (unsigned)entry[0] - 16u;  // wraps for Y below 16: never on a line
      if(!(top <= line && line < top + height)) continue;
      if(record_of[i] < 0) {
        record_of[i] = (int)count;
        GB_object_record& record = out_objects[count++];
        record.x = entry[1];
        record.y = entry[0];
        // A tall object starts at an even tile: 0x35 becomes 0x34, and the lower half then reads
        // 0x35.
        record.tile = height == 16 ? entry[2] & 0xFE : entry[2];
        record.attributes = entry[3];
        record.oam_address = (uint16_t)(0xFE00 + 4 * i);
        record.obscured = 0;
      }
      if(++on_line == 11) out_objects[record_of[i]].obscured = 1;
    }
  }
  for(unsigned n = 0; n < count; n++) {
    GB_object_record& record = out_objects[n];
    uint8_t attributes = record.attributes;
    unsigned bank = is_cgb(gb) && (attributes & 8) ? 0x2000 : 0;
    for(unsigned y = 0; y < height; y++) {
      for(unsigned x = 0; x < 8; x++) {
        unsigned px = (attributes & 0x20) ? 7 - x : x;
        // The flip spans the full height, so a tall object's two tiles also swap: y = 0 reads row
        // 15, the second tile's last.
        unsigned py = (attributes & 0x40) ? height - 1 - y : y;
        uint8_t index = tile_pixel(gb->vram + bank + record.tile * 16u + (py / 8) * 16u, px, py & 7);
        uint32_t colour;
        if(gb->color_program_mode) {
          colour = gb->obj_palette_rgb[(attributes & 7) * 4 + index];
        } else {
          unsigned palette = (attributes >> 4) & 1;
          uint8_t shades = gb->io_bytes[palette ? GB_IO_OBP1 : GB_IO_OBP0];
          // The shade register is applied first, then the object palette's group of four: palette
          // 1 with shade 2 reads entry 6.
          colour = gb->obj_palette_rgb[palette * 4 + ((shades >> (2 * index)) & 3)];
        }
        record.image[y * 8 + x] = colour;
      }
    }
  }
  return count;
}

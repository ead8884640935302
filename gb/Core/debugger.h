/*
 * Declares functions that draw into buffers the caller owns and return a height or count.
 */
#pragma once
// Read-only views of video memory for a debugger window.

typedef struct {
  // Rows are 8 pixels wide; 8-line objects fill only the first 64 entries.
  uint32_t image[8 * 16];
  uint8_t x, y, tile, attributes;
  uint16_t oam_address;
  uint8_t obscured;
} GB_object_record;

unsigned GB_debug_tile_sheet(GB_machine* gb, uint32_t* out, unsigned palette_type, uint8_t palette_index);
unsigned GB_debug_map_view(GB_machine* gb, uint32_t* out, unsigned palette_type, uint8_t palette_index,
                           unsigned map_type, unsigned tileset_type);
unsigned GB_debug_object_list(GB_machine* gb, GB_object_record* out_objects, uint8_t* out_height);

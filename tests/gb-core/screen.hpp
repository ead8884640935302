#pragma once
// A Game Boy drawing into a picture of its own, with the palettes set to
// show each colour as itself, and the helpers the picture tests share.

#include <vector>

#include "rig.hpp"

namespace tarquil::test {

inline uint32_t screenEncode(GB_machine*, uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | g << 8 | b; }
inline constexpr uint32_t shades[4] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};

struct Screen : Rig {
  explicit Screen(uint32_t model = GB_MODEL_DMG_B) : Rig(model, cartridge(0, 0, 0x8000, {0x18, 0xFE})), pixels(160 * 144) {
    GB_on_rgb_encode(gb.get(), screenEncode);
    GB_attach_screen(gb.get(), pixels.data());
    GB_turbo_configure(gb.get(), true, true);
    write(0xFF47, 0xE4);
    write(0xFF48, 0xE4);
    write(0xFF49, 0x1B);
  }
  // A tile of one colour, in the unsigned tile area.
  void solidTile(unsigned tile, unsigned colour) {
    for(unsigned row = 0; row < 8; row++) {
      gb->vram[tile * 16 + row * 2] = (colour & 1) ? 0xFF : 0x00;
      gb->vram[tile * 16 + row * 2 + 1] = (colour & 2) ? 0xFF : 0x00;
    }
  }
  void fillMap(unsigned base, uint8_t tile) {
    for(unsigned i = 0; i < 0x400; i++) gb->vram[base + i] = tile;
  }
  void object(unsigned index, uint8_t y, uint8_t x, uint8_t tile, uint8_t attributes = 0) {
    uint8_t* entry = &gb->oam[index * 4];
    entry[0] = y;
    entry[1] = x;
    entry[2] = tile;
    entry[3] = attributes;
  }
  // Switches the LCD on and draws the second frame (the first is blanked).
  void frame(uint8_t lcdc) {
    write(0xFF40, lcdc);
    GB_run_until_vblank(gb.get());
    GB_run_until_vblank(gb.get());
  }
  uint32_t at(unsigned x, unsigned y) { return pixels[y * 160 + x]; }
  std::vector<uint32_t> pixels;
};

// Mode 3 on line 10 in dots.
inline unsigned mode3Length(Screen& s, uint8_t lcdc) {
  s.write(0xFF40, lcdc);
  while(s->lcd_line != 10) GB_tick(s.get(), 1);
  while((s->io_bytes[GB_IO_STAT] & 3) != 3) GB_tick(s.get(), 1);
  unsigned dots = 0;
  while((s->io_bytes[GB_IO_STAT] & 3) == 3) {
    GB_tick(s.get(), 1);
    dots++;
  }
  return dots;
}

}  // namespace tarquil::test

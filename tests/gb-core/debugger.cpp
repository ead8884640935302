// The video inspection views.

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// Packs a colour as 0xRRGGBB with the top byte zero, so expected pixels can be written as plain
// literals.
uint32_t encode(GB_machine*, uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | g << 8 | b; }

TEST(GBDebugViews, TileSheetHasNoSecondBankOnDmg) {
  Rig rig;
  GB_on_rgb_encode(rig.get(), encode);
  // 0x1800 bytes are 384 tiles of 16 bytes, which fill the sheet's left half as 16 columns by 24
  // rows. The right half must hold only the fill colour.
  for(unsigned i = 0; i < 0x1800; i++) rig->vram[i] = uint8_t(i * 13);
  std::vector<uint32_t> sheet(256 * 192);
  EXPECT_EQ(GB_debug_tile_sheet(rig.get(), sheet.data(), 0, 0), 192u);
  for(unsigned y = 0; y < 192; y++) {
    for(unsigned x = 128; x < 256; x++) ASSERT_EQ(sheet[y * 256 + x], rig->bg_palette_rgb[0]);
  }
  // Tile 1's first row, from its two bit planes.
  uint8_t low = rig->vram[16], high = rig->vram[17];
  const uint32_t grey[4] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};
  for(unsigned x = 0; x < 8; x++) {
    // Bit 7 is the leftmost pixel and the second byte gives the index's upper bit. Here the bytes
    // are 0xD0 and 0xDD, so the row's indexes are 3, 3, 0, 3, 2, 2, 0, 2.
    unsigned index = ((high >> (7 - x)) & 1) << 1 | ((low >> (7 - x)) & 1);
    EXPECT_EQ(sheet[8 + x], grey[index]);
  }
}

TEST(GBDebugViews, ObjectListSkipsHiddenObjectsAndMarksTheEleventh) {
  Rig rig;
  GB_on_rgb_encode(rig.get(), encode);
  rig->oam[0] = 8;  // Y 8: its 8 rows lie above the screen
  rig->oam[1] = 20;
  for(unsigned i = 1; i <= 12; i++) {
    rig->oam[i * 4] = 40;
    rig->oam[i * 4 + 1] = uint8_t(8 * i);
  }
  GB_object_record records[40];
  uint8_t height = 0;
  unsigned count = GB_debug_object_list(rig.get(), records, &height);
  EXPECT_EQ(height, 8);
  ASSERT_EQ(count, 12u);
  for(unsigned i = 0; i < count; i++) {
    // Object 0 is left out, so record 0 comes from OAM entry 1, at 0xFE04.
    EXPECT_EQ(records[i].oam_address, 0xFE00 + 4 * (i + 1));
    EXPECT_EQ(records[i].obscured, i == 10 ? 1 : 0) << i;
  }
}

TEST(GBDebugViews, MapViewFollowsTheTileNumbering) {
  Rig rig;
  GB_on_rgb_encode(rig.get(), encode);
  for(unsigned row = 0; row < 8; row++) {
    rig->vram[0x0010 + row * 2] = 0xFF;  // tile 1 in the unsigned area: colour 1
    rig->vram[0x1010 + row * 2 + 1] = 0xFF;  // tile 1 in the signed area: colour 2
  }
  // The first map cell names tile 1. The last argument picks the numbering: 1 reads the tile at
  // 0x0010, 2 reads it at 0x1010.
  rig->vram[0x1800] = 1;
  std::vector<uint32_t> map(256 * 256);
  EXPECT_EQ(GB_debug_map_view(rig.get(), map.data(), 0, 0, 1, 1), 256u);
  EXPECT_EQ(map[0], 0xAAAAAAu);
  GB_debug_map_view(rig.get(), map.data(), 0, 0, 1, 2);
  EXPECT_EQ(map[0], 0x555555u);
}

}  // namespace
}  // namespace tarquil::test

// Tiled backgrounds: every mode's layers and bit depths, palettes, 16x16
// tiles and flips, scroll and map sizes, hires, offset-per-tile, mosaic,
// direct colour and the priorities between layers.

#include <cstdint>
#include <string>
#include <vector>

#include "scene.hpp"

namespace PPULines {
namespace {

// Row r of every column is colour index r + 1: horizontal bands.
auto bandTile(uint32_t bpp) -> std::vector<uint16_t> {
  uint8_t pixels[64];
  for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t(n / 8 + 1);
  return planarTile(pixels, bpp);
}

struct Backgrounds : Scene {
  auto SetUp() -> void override {
    Scene::SetUp();
    palette();
    configuration.video.blurEmulation = false;
  }
  auto expectRow(uint32_t y, const std::vector<uint16_t>& colors, const char* what) -> void {
    for(uint32_t x = 0; x < colors.size(); x++) {
      ASSERT_EQ(at(y, x), shown(colors[x])) << what << " line " << y << " column " << x;
    }
  }
  // Map column j shows solid tile j % 15 + 1 in colour index j % 15 + 1.
  auto columnTiles(uint32_t n) -> void {
    for(uint32_t t = 1; t <= 15; t++) tile(n, t, solidTile(uint8_t(t), 4));
    std::vector<uint16_t> entries(1024);
    for(uint32_t i = 0; i < 1024; i++) entries[i] = uint16_t(i % 32 % 15 + 1);
    vram(mapBase(n), entries);
  }
};

// One layer of one mode: its bit depth, the palette its entries select.
struct LayerCase {
  uint8_t mode;
  uint8_t layer;  // 1-4
  uint8_t bpp;    // 0: not drawn in this mode
};

class ModeLayers : public Backgrounds, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(ModeLayers, DecodeTheirBitDepthAndPalette) {
  const auto [mode, layer, bpp] = GetParam();
  const std::vector<uint8_t> pattern2 = {1, 2, 3, 0, 3, 2, 1, 1};
  const std::vector<uint8_t> pattern4 = {1, 15, 8, 0, 4, 2, 9, 6};
  const std::vector<uint8_t> pattern8 = {0x81, 0x12, 0xff, 0x00, 0x40, 0x07, 0x80, 0x33};
  const std::vector<uint8_t>& pattern = bpp == 2 ? pattern2 : bpp == 8 ? pattern8 : pattern4;
  const uint32_t depth = bpp ? bpp : 2;
  uint8_t pixels[64];
  for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t(pattern[n % 8] & ((1 << depth) - 1));
  write(0x2105, mode);
  tile(layer, 1, planarTile(pixels, depth));
  map(layer, 0x0001 | 3 << 10);  // palette number 3
  screens(uint8_t(1 << (layer - 1)));
  display();
  frame();

  uint32_t paletteBase = mode == 0 ? (layer - 1) * 32 : 0;
  uint32_t shift = bpp == 2 ? 2 : bpp == 4 ? 4 : 8;
  std::vector<uint16_t> expected;
  for(uint32_t x = 0; x < 16; x++) {
    uint32_t index = pixels[x % 8];
    if(!bpp || !index) expected.push_back(paletteColor(0));
    else expected.push_back(paletteColor((paletteBase + (3 << shift) + index) & 0xff));
  }
  expectRow(30, expected, ("mode " + std::to_string(mode) + " layer " + std::to_string(layer)).c_str());
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeLayers, ::testing::Values(
  LayerCase{0, 1, 2}, LayerCase{0, 2, 2}, LayerCase{0, 3, 2}, LayerCase{0, 4, 2},
  LayerCase{1, 1, 4}, LayerCase{1, 2, 4}, LayerCase{1, 3, 2}, LayerCase{1, 4, 0},
  LayerCase{2, 1, 4}, LayerCase{2, 2, 4}, LayerCase{2, 3, 0},
  LayerCase{3, 1, 8}, LayerCase{3, 2, 4}, LayerCase{3, 3, 0},
  LayerCase{4, 1, 8}, LayerCase{4, 2, 2}, LayerCase{4, 4, 0}
), [](const auto& info) {
  return "mode" + std::to_string(info.param.mode) + "_bg" + std::to_string(info.param.layer);
});

TEST_F(Backgrounds, LargeTilesTakeTheirQuartersAndFlipWhole) {
  // A 16x16 tile from tiles 1, 2 (right), 17, 18 (below), each solid.
  write(0x2105, 0x11);  // mode 1, background 1 with 16x16 tiles
  tile(1, 1, solidTile(1, 4));
  tile(1, 2, solidTile(2, 4));
  tile(1, 17, solidTile(3, 4));
  tile(1, 18, solidTile(4, 4));
  map(1, 0x0001);
  mapEntry(1, 1, 0, 0x4001);  // second tile: horizontal flip
  mapEntry(1, 2, 0, 0x8001);  // third: vertical flip
  screens(0x01);
  display();
  frame();
  auto c = [](uint32_t index) { return paletteColor(index); };
  for(uint32_t y : {1u, 7u}) {
    expectRow(y, {c(1), c(1), c(1), c(1), c(1), c(1), c(1), c(1), c(2), c(2)}, "top");
    EXPECT_EQ(at(y, 16), shown(c(2))) << "hflip left half";
    EXPECT_EQ(at(y, 31), shown(c(1))) << "hflip right half";
    EXPECT_EQ(at(y, 32), shown(c(3))) << "vflip top";
  }
  for(uint32_t y : {8u, 15u}) {
    EXPECT_EQ(at(y, 0), shown(c(3)));
    EXPECT_EQ(at(y, 8), shown(c(4)));
    EXPECT_EQ(at(y, 16), shown(c(4)));
    EXPECT_EQ(at(y, 32), shown(c(1)));
  }
}

TEST_F(Backgrounds, TileRowFlipsMirrorPixelsAndRows) {
  // Plane bytes $C0 and $80 give indices 3, 1, 0, ... left to right.
  write(0x2105, 0x00);
  std::vector<uint16_t> words(8, 0x80c0);
  words[0] = 0;  // row 0 empty: vertical flip shows it at row 7
  tile(1, 1, words);
  map(1, 0x0001);
  mapEntry(1, 1, 0, 0x4001);
  mapEntry(1, 2, 0, 0x8001);
  screens(0x01);
  display();
  frame();
  auto c = [](uint32_t index) { return index ? paletteColor(index) : paletteColor(0); };
  expectRow(1, {c(3), c(1), c(0), c(0), c(0), c(0), c(0), c(0),
                c(0), c(0), c(0), c(0), c(0), c(0), c(1), c(3)}, "plain and mirrored");
  // Line 7 is row 7 of the plain tile, row 0 (empty) of the flipped one.
  EXPECT_EQ(at(7, 16), shown(c(0)));
  EXPECT_EQ(at(6, 16), shown(c(3)));
}

TEST_F(Backgrounds, ScrollStartsTheFirstColumnEarly) {
  write(0x2105, 0x01);
  columnTiles(1);
  write16(0x210d, 5);
  write16(0x210e, 0);
  screens(0x01);
  display();
  frame();
  // Pixel x shows layer pixel x + 5: columns 0-2 the rest of map column 0.
  std::vector<uint16_t> expected;
  for(uint32_t x = 0; x < 40; x++) expected.push_back(paletteColor((x + 5) / 8 % 15 + 1));
  expectRow(3, expected, "hscroll 5");
}

TEST_F(Backgrounds, VerticalScrollAndTallMaps) {
  // A 32x64 map (screen size 2): the lower screen sits 1024 words on.
  write(0x2105, 0x01);
  write(0x2107, uint8_t(mapBase(1) >> 8 | 2));
  tile(1, 1, solidTile(1, 4));
  tile(1, 2, solidTile(2, 4));
  fill(mapBase(1), 1024, 0x0001);
  fill(uint16_t(mapBase(1) + 1024), 1024, 0x0002);
  write16(0x210e, 256 - 16);  // the upper screen's last two rows, then the lower
  screens(0x01);
  display();
  frame();
  EXPECT_EQ(at(1, 0), shown(paletteColor(1)));
  EXPECT_EQ(at(15, 0), shown(paletteColor(1)));
  EXPECT_EQ(at(16, 0), shown(paletteColor(2)));
  EXPECT_EQ(at(200, 0), shown(paletteColor(2)));
}

TEST_F(Backgrounds, WideMapsPutTheRightScreenAfterTheLeft) {
  // 64x32 (screen size 1): map column 40 is entry 8 of the right screen.
  write(0x2105, 0x01);
  write(0x2107, uint8_t(mapBase(1) >> 8 | 1));
  tile(1, 1, solidTile(1, 4));
  tile(1, 2, solidTile(2, 4));
  fill(mapBase(1), 2048, 0x0001);
  vram(uint16_t(mapBase(1) + 1024 + 3 * 32 + 8), {0x0002});
  write16(0x210d, 40 * 8);
  write16(0x210e, 0);
  screens(0x01);
  display();
  frame();
  EXPECT_EQ(at(24, 0), shown(paletteColor(2)));  // map row 3
  EXPECT_EQ(at(24, 8), shown(paletteColor(1)));
  EXPECT_EQ(at(23, 0), shown(paletteColor(1)));
}

TEST_F(Backgrounds, HiresDrawsFiveHundredTwelveColumns) {
  // Mode 5: 16-pixel-wide tiles (tiles 1 and 2 side by side), background 1
  // on both screens: output column c is layer pixel c, but for column 0,
  // the sub-screen half that the line start leaves black.
  write(0x2105, 0x05);
  tile(1, 1, stripedTile({1, 2, 3, 4, 5, 6, 7, 8}, 4));
  tile(1, 2, stripedTile({9, 10, 11, 12, 13, 14, 15, 1}, 4));
  map(1, 0x0001);
  screens(0x01, 0x01);
  display();
  frame();
  ASSERT_EQ(capture().width, 512u);
  EXPECT_EQ(at(10, 0), 0);
  for(uint32_t c = 1; c < 48; c++) {
    uint32_t index = c % 16 < 8 ? c % 8 + 1 : (c % 8 + 9 == 16 ? 1 : c % 8 + 9);
    ASSERT_EQ(at(10, c), shown(paletteColor(index))) << "column " << c;
  }
  // Main screen only: the even columns show the sub screen's backdrop.
  screens(0x01, 0x00);
  frame();
  EXPECT_EQ(at(10, 2), shown(paletteColor(0)));
  EXPECT_EQ(at(10, 1), shown(paletteColor(2)));
  EXPECT_EQ(at(10, 21), shown(paletteColor(6)));
  EXPECT_EQ(at(10, 29), shown(paletteColor(14)));
}

TEST_F(Backgrounds, HiresMosaicCountsHiresPixels) {
  write(0x2105, 0x05);
  write(0x2106, 0x11);  // size 2 on background 1
  tile(1, 1, stripedTile({1, 2, 3, 4, 5, 6, 7, 8}, 4));
  map(1, 0x0001);
  screens(0x01, 0x01);
  display();
  frame();
  EXPECT_EQ(at(10, 0), 0);  // the line's first half-pixel
  for(uint32_t c = 1; c < 8; c++) EXPECT_EQ(at(10, c), shown(paletteColor((c & ~1u) + 1))) << c;
}

TEST_F(Backgrounds, WideFrameDoublesOrdinaryLines) {
  // One mode 5 line makes the whole frame 512 wide; a mode 1 line in it
  // shows every pixel twice.
  tile(1, 1, stripedTile({1, 2, 3, 4, 5, 6, 7, 8}, 4));
  map(1, 0x0001);
  screens(0x01);
  display();
  frame([&](uint32_t line) { write(0x2105, line == 200 ? 0x05 : 0x01); });
  ASSERT_EQ(capture().width, 512u);
  for(uint32_t x = 0; x < 8; x++) {
    EXPECT_EQ(at(50, 2 * x), shown(paletteColor(x + 1))) << x;
    EXPECT_EQ(at(50, 2 * x + 1), shown(paletteColor(x + 1))) << x;
  }
}

TEST_F(Backgrounds, HiresBlurBlendsNeighbours) {
  configuration.video.blurEmulation = true;
  write(0x2105, 0x05);
  color(1, rgb(30, 0, 0));
  color(2, rgb(0, 20, 0));
  tile(1, 1, stripedTile({1, 2, 1, 2, 1, 2, 1, 2}, 4));
  map(1, 0x0001);
  screens(0x01, 0x01);
  display();
  frame();
  auto average = [](uint16_t a, uint16_t b) { return uint16_t((a + b - ((a ^ b) & 0x0421)) >> 1); };
  uint16_t red = shown(rgb(30, 0, 0)), green = shown(rgb(0, 20, 0));
  // The line's first half-pixel is black, and column 0 blends with black
  // besides.
  EXPECT_EQ(at(10, 0), 0);
  EXPECT_EQ(at(10, 1), average(0, green));
  EXPECT_EQ(at(10, 2), average(green, red));
  EXPECT_EQ(at(10, 3), average(red, green));
}

TEST_F(Backgrounds, PseudoHiresOutputsSubThenMain) {
  write(0x2105, 0x01);
  write(0x2133, 0x08);
  tile(1, 1, solidTile(1, 4));
  tile(2, 1, solidTile(2, 4));
  map(1, 0x0001);
  map(2, 0x0001);
  screens(0x01, 0x02);
  display();
  frame();
  ASSERT_EQ(capture().width, 512u);
  EXPECT_EQ(at(40, 100), shown(paletteColor(2)));
  EXPECT_EQ(at(40, 101), shown(paletteColor(1)));
}

TEST_F(Backgrounds, HiresInterlaceDrawsAlternateRowsPerField) {
  write(0x2105, 0x05);
  write(0x2133, 0x01);
  tile(1, 1, bandTile(4));
  map(1, 0x0001);
  screens(0x01, 0x01);
  display();
  frame();
  ASSERT_EQ(capture().height, 480u);
  // Line y field f shows tile row (2y + f) & 7, both fields deinterlaced.
  for(uint32_t y : {1u, 2u, 3u, 100u}) {
    uint32_t position = y + 7;
    EXPECT_EQ(capture().at(6, 2 * position), shown(paletteColor((2 * y) % 8 + 1))) << y;
    EXPECT_EQ(capture().at(6, 2 * position + 1), shown(paletteColor((2 * y + 1) % 8 + 1))) << y;
  }
}

TEST_F(Backgrounds, OffsetPerTileInModeTwo) {
  write(0x2105, 0x02);
  columnTiles(1);
  tile(1, 14, solidTile(14, 4));
  // Map row 1 of column 3: tile 14, to see the vertical offset.
  mapEntry(1, 3, 1, 0x000e);
  // Background 3's map: row 0 horizontal, row 1 vertical offsets, entry j
  // for screen column j + 1; bit 13 marks them for background 1.
  mapEntry(3, 0, 0, 0x2000 | 16);  // screen column 1: map column 3
  mapEntry(3, 1, 0, 0x4000 | 16);  // screen column 2: for background 2 only
  mapEntry(3, 2, 1, 0x2000 | 8);   // screen column 3: one tile row down
  mapEntry(3, 31, 0, 0x2000 | 16); // column 32, off the screen: never column 0
  screens(0x01);
  display();
  frame();
  const uint32_t y = 4;
  EXPECT_EQ(at(y, 0), shown(paletteColor(1))) << "the first column keeps its scroll";
  EXPECT_EQ(at(y, 8), shown(paletteColor(4))) << "map column 3";
  EXPECT_EQ(at(y, 16), shown(paletteColor(3))) << "valid bit of background 2 only";
  EXPECT_EQ(at(y, 24), shown(paletteColor(14))) << "map row 1";
  EXPECT_EQ(at(y, 32), shown(paletteColor(5)));
}

TEST_F(Backgrounds, OffsetPerTileInModeFourPicksOneDirection) {
  write(0x2105, 0x04);
  // Mode 4: background 1 is 8 bits per pixel; solid tiles j + 1.
  for(uint32_t t = 1; t <= 15; t++) tile(1, t, solidTile(uint8_t(t), 8));
  std::vector<uint16_t> entries(1024);
  for(uint32_t i = 0; i < 1024; i++) entries[i] = uint16_t(i % 32 % 15 + 1);
  vram(mapBase(1), entries);
  tile(1, 14, solidTile(14, 8));
  mapEntry(1, 2, 1, 0x000e);
  // One entry per column: bit 15 clear horizontal, set vertical.
  mapEntry(3, 0, 0, 0x2000 | 16);           // screen column 1: map column 3
  mapEntry(3, 1, 0, 0x8000 | 0x2000 | 8);   // screen column 2: row 1
  screens(0x01);
  display();
  frame();
  EXPECT_EQ(at(4, 8), shown(paletteColor(4)));
  EXPECT_EQ(at(4, 16), shown(paletteColor(14)));
  EXPECT_EQ(at(4, 24), shown(paletteColor(4)));
}

TEST_F(Backgrounds, ModeSixIsHiresWithOffsetPerTile) {
  // Mode 6: background 1 in 16-pixel-wide 4-bit tiles; map column j is
  // tiles 2j + 1 (left) and 2j + 2 (right), each solid in its own number.
  // Offset-per-tile steps 8 hires pixels at a time and reads background 3's
  // map with 16-pixel columns too: its entry 0 serves steps 1 and 2.
  write(0x2105, 0x06);
  for(uint32_t t = 1; t <= 14; t++) tile(1, t, solidTile(uint8_t(t), 4));
  std::vector<uint16_t> entries(1024);
  for(uint32_t i = 0; i < 1024; i++) entries[i] = uint16_t(2 * (i % 32 % 7) + 1);
  vram(mapBase(1), entries);
  mapEntry(3, 0, 0, 0x2000 | 32);
  screens(0x01, 0x01);
  display();
  frame();
  ASSERT_EQ(capture().width, 512u);
  const struct { uint32_t column, index; } expected[] = {
    {1, 1}, {7, 1},    // the first step keeps the layer's own scroll
    {8, 6}, {15, 6},   // 8 + 32 = 40: map column 2, right half
    {16, 7}, {23, 7},  // 16 + 32 = 48: map column 3, left half
    {24, 4}, {32, 5},  // background 3 column 1 is empty: own scroll
  };
  for(auto& e : expected) EXPECT_EQ(at(20, e.column), shown(paletteColor(e.index))) << e.column;
}

TEST_F(Backgrounds, MosaicRepeatsBlocksBothWays) {
  write(0x2105, 0x01);
  uint8_t pixels[64];
  for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t((n % 8 + n / 8) % 15 + 1);
  tile(1, 1, planarTile(pixels, 4));
  map(1, 0x0001);
  write(0x2106, 0x31);  // size 4 on background 1
  screens(0x01);
  display();
  frame();
  // Lines 1-4 show tile row 1, lines 5-8 row 5; columns repeat pixel x & ~3.
  auto index = [&](uint32_t row, uint32_t x) { return paletteColor(pixels[row % 8 * 8 + (x & ~3u) % 8]); };
  for(uint32_t y = 1; y <= 8; y++) {
    uint32_t row = y <= 4 ? 1 : 5;
    for(uint32_t x = 0; x < 16; x++) ASSERT_EQ(at(y, x), shown(index(row, x))) << y << "," << x;
  }
}

TEST_F(Backgrounds, MosaicBlocksStartAtColumnZeroWhateverTheScroll) {
  write(0x2105, 0x01);
  columnTiles(1);
  write16(0x210d, 5);
  write(0x2106, 0x31);
  screens(0x01);
  display();
  frame();
  // Blocks of 4 from column 0, each the layer pixel at its first column.
  for(uint32_t x = 0; x < 32; x++) {
    uint32_t first = (x & ~3u) + 5;
    ASSERT_EQ(at(20, x), shown(paletteColor(first / 8 % 15 + 1))) << x;
  }
}

TEST_F(Backgrounds, DirectColourInModeThree) {
  write(0x2105, 0x03);
  write(0x2130, 0x01);
  tile(1, 1, stripedTile({255, 0, 0x07, 0xc0, 0, 0, 0, 0}, 8));
  map(1, 0x0001 | 7 << 10);
  mapEntry(1, 1, 0, 0x0001);  // palette number 0
  screens(0x01);
  display();
  frame();
  EXPECT_EQ(at(2, 0), shown(rgb(30, 30, 28)));
  EXPECT_EQ(at(2, 1), shown(paletteColor(0))) << "index 0 stays transparent";
  EXPECT_EQ(at(2, 2), shown(rgb(30, 2, 4)));
  EXPECT_EQ(at(2, 3), shown(rgb(2, 2, 28)));
  EXPECT_EQ(at(2, 8), shown(rgb(28, 28, 24)));
  // Without the direct-colour bit the palette is used.
  write(0x2130, 0x00);
  frame();
  EXPECT_EQ(at(2, 0), shown(paletteColor(255)));
}

TEST_F(Backgrounds, ModeOnePriorityOrder) {
  // Background 3 priority-1 tiles lie above objects only with bg3Priority.
  hideObjects();
  write(0x2105, 0x01);
  tile(3, 1, solidTile(1, 2));
  map(3, 0x2001);  // priority bit set
  tile(1, 1, solidTile(2, 4));
  map(1, 0x0001);  // background 1, priority 0: below background 3's high tiles?
  tile(0, 1, solidTile(3, 4));
  object(0, 100, 59, 1, 3 << 4);  // priority 3
  screens(0x15);
  display();
  frame();
  // Without bg3Priority: background 3 high (3) < background 1 low (6);
  // the object (10) over everything.
  EXPECT_EQ(at(62, 50), shown(paletteColor(2)));
  EXPECT_EQ(at(62, 104), shown(paletteColor(128 + 3)));
  write(0x2105, 0x09);
  frame();
  EXPECT_EQ(at(62, 50), shown(paletteColor(1)));
  EXPECT_EQ(at(62, 104), shown(paletteColor(1)));
}

}
}

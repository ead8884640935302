#include <string>

#include "fixture.hpp"

namespace PPUDotTest {

namespace {

// A different colour for every colour-memory entry: its low byte is the index.
constexpr auto paletteColor(uint32_t index) -> uint16_t { return uint16_t(index | (index & 0x7f) << 8); }

constexpr auto wordsPerTile(uint32_t bpp) -> uint16_t { return uint16_t(bpp * 4); }

struct DotBackgrounds : DotPPU {
  // Every colour-memory entry distinct, objects out of the way.
  auto base(Scene& scene) -> void {
    scene.hideObjects();
    scene.write(0x2121, 0);
    for(uint32_t n = 0; n < 256; n++) scene.write(0x2122, uint8_t(paletteColor(n))).write(0x2122, uint8_t(paletteColor(n) >> 8));
  }
  // Layer n: map at |map|, characters at |characters| (4 KiB-word steps).
  auto layer(Scene& scene, uint32_t n, uint16_t map, uint16_t characters, uint8_t screenSize = 0) -> void {
    scene.write(0x2107 + n, uint8_t(map >> 8 | screenSize));
    uint32_t reg = 0x210b + n / 2;
    uint8_t nibble = uint8_t(characters >> 12);
    uint8_t other = n % 2 ? characterNibble[n - 1] : characterNibble[n + 1];
    characterNibble[n] = nibble;
    scene.write(reg, n % 2 ? uint8_t(nibble << 4 | other) : uint8_t(other << 4 | nibble));
  }
  // Background 1 with its map at $4000 of the ramp tiles (character c is
  // rampTile(c)), map entry n showing character |entry|(n).
  template<typename Entry> auto rampLayer(Scene& scene, const Entry& entry) -> void {
    layer(scene, 0, 0x4000, 0x0000);
    for(uint32_t c = 0; c < 32; c++) scene.vram(uint16_t(c * 32), rampTile(c));
    std::vector<uint16_t> map(1024);
    for(uint32_t n = 0; n < 1024; n++) map[n] = uint16_t(entry(n));
    scene.vram(0x4000, map);
  }
  auto show(Scene& scene) -> void {
    scene.write(0x2100, 0x0f);
    play(scene);
    frame();
    frame();
  }

  uint8_t characterNibble[4] = {};
};

// The palette of a pixel: colour index plus the palette group scaled by
// the tile format; in mode 0 each background has its own 32 entries; 8-bit
// tiles ignore the group.
TEST_F(DotBackgrounds, TileFormatsAndPalettes) {
  struct Case { uint8_t mode; uint32_t layer; uint32_t bpp; uint8_t group; uint8_t color; uint8_t entry; };
  const Case cases[] = {
    {0, 0, 2, 1, 3, 7}, {0, 2, 2, 1, 3, 64 + 7}, {0, 3, 2, 7, 2, 96 + 30},
    {1, 0, 4, 2, 5, 37}, {1, 2, 2, 7, 1, 29},
    {3, 0, 8, 5, 200, 200}, {4, 1, 2, 3, 2, 14},
  };
  for(const Case& c : cases) {
    SetUp();
    Scene scene;
    base(scene);
    layer(scene, c.layer, 0x1000, 0x2000);
    scene.fill(0x1000, 1024, uint16_t(1 | c.group << 10));
    scene.vram(uint16_t(0x2000 + wordsPerTile(c.bpp)), solidTile(c.color, c.bpp));
    scene.write(0x2105, c.mode).write(0x212c, uint8_t(1 << c.layer));
    show(scene);
    EXPECT_EQ(column(100, 50), shown(paletteColor(c.entry))) << "mode " << int(c.mode) << " layer " << c.layer;
  }
}

// The fine scroll drops the first pixels of the first tile slot: screen
// column x shows layer pixel x + scroll.
TEST_F(DotBackgrounds, HorizontalScrollAlignsTheFirstTile) {
  for(uint16_t scroll : {0, 5, 13, 255, 0x3ff}) {
    SetUp();
    Scene scene;
    base(scene);
    layer(scene, 0, 0x4000, 0x0000, 1);  // two screens wide
    for(uint32_t c = 0; c < 64; c++) scene.vram(uint16_t(c * 32), rampTile(c));
    std::vector<uint16_t> map(2048);
    for(uint32_t c = 0; c < 64; c++) map[(c / 32) * 1024 + c % 32] = uint16_t(c);
    for(uint32_t r = 1; r < 32; r++) for(uint32_t c = 0; c < 32; c++) map[r * 32 + c] = map[c], map[1024 + r * 32 + c] = map[1024 + c];
    scene.vram(0x4000, map);
    scene.write16(0x210d, scroll).write(0x2105, 0x03).write(0x212c, 0x01);
    show(scene);
    for(uint32_t x = 0; x < 256; x++) {
      uint32_t position = (x + scroll) & 511;
      ASSERT_EQ(column(x, 50), shown(paletteColor(position % 255 + 1))) << "scroll " << scroll << " column " << x;
    }
  }
}

// Hires: 512 half-pixels a line from 16-pixel tiles with the scroll doubled;
// the even half of each column is the sub screen's, the odd half the main
// screen's, and the line's first half-pixel is black.
TEST_F(DotBackgrounds, HiresDrawsHalfPixelsFromBothScreens) {
  constexpr uint8_t left[8] = {1, 2, 3, 4, 5, 6, 7, 8}, right[8] = {9, 10, 11, 12, 13, 14, 15, 15};
  for(uint16_t scroll : {0, 3, 100}) {
    SetUp();
    Scene scene;
    base(scene);
    layer(scene, 0, 0x4000, 0x0000);
    scene.vram(0x0010, stripedTile({1, 2, 3, 4, 5, 6, 7, 8}, 4)).vram(0x0020, stripedTile({9, 10, 11, 12, 13, 14, 15, 15}, 4));
    std::vector<uint16_t> map(1024);
    for(uint32_t n = 0; n < 1024; n++) map[n] = uint16_t(1 | (n % 32 % 8) << 10);
    scene.vram(0x4000, map);
    scene.write16(0x210d, scroll).write(0x2105, 0x05).write(0x212c, 0x01).write(0x212d, 0x01);
    show(scene);
    auto expected = [&](uint32_t half) {
      uint32_t position = (half + 2 * scroll) & 511;
      uint32_t group = position / 16 % 8;
      uint32_t pixel = position % 8;
      uint32_t index = position / 8 & 1 ? right[pixel] : left[pixel];
      return shown(paletteColor(group * 16 + index));
    };
    uint32_t row = rowOf(50);
    EXPECT_EQ(pixel(0, row), 0) << scroll;
    for(uint32_t half = 1; half < 512; half++) {
      ASSERT_EQ(pixel(half, row), expected(half)) << "scroll " << scroll << " half-pixel " << half;
      ASSERT_EQ(pixel(half, row + 1), pixel(half, row));
    }
  }
}

// Offset-per-tile: background 3's entries of tile column c move the column
// c + 1 of backgrounds 1 (bit 13) and 2 (bit 14); column 0 never moves. In
// mode 4 one entry moves either horizontally or, with bit 15, vertically.
TEST_F(DotBackgrounds, OffsetPerTileMovesColumnsFromTheSecondOn) {
  struct Case { uint8_t mode; uint32_t layer; uint16_t horizontal; uint16_t vertical; int32_t columns; int32_t rows; const char* name; };
  const Case cases[] = {
    {2, 0, 0x2000 | 24, 0x0000, 3, 0, "mode 2, background 1 across"},
    {2, 1, 0x2000 | 24, 0x0000, 0, 0, "mode 2, background 2 ignores bit 13"},
    {2, 1, 0x4000 | 24, 0x0000, 3, 0, "mode 2, background 2 across"},
    {2, 0, 0x0000, 0x2000 | 16, 0, 2, "mode 2, background 1 down"},
    {2, 0, 0x2000 | 16 | 5, 0x0000, 2, 0, "the entry's low three bits are not used"},
    {4, 1, 0x4000 | 24, 0x0000, 3, 0, "mode 4 across"},
    {4, 1, 0xc000 | 16, 0x0000, 0, 2, "mode 4 down"},
    {4, 1, 0x4000 | 24, 0x4000 | 8, 3, 0, "mode 4 reads no vertical row"},
  };
  for(const Case& c : cases) {
    SetUp();
    Scene scene;
    base(scene);
    uint32_t bpp = c.mode == 2 ? 4 : 2;  // background 2 of mode 4 has 2-bit tiles
    layer(scene, c.layer, 0x4000, 0x0000);
    layer(scene, 2, 0x5000, 0x0000);
    scene.vram(wordsPerTile(bpp), solidTile(1, bpp));
    std::vector<uint16_t> map(1024), offsets(1024);
    for(uint32_t r = 0; r < 32; r++) {
      for(uint32_t m = 0; m < 32; m++) map[r * 32 + m] = uint16_t(1 | ((m + 2 * r) % 8) << 10);
    }
    for(uint32_t m = 0; m < 32; m++) offsets[m] = c.horizontal, offsets[32 + m] = c.vertical;
    scene.vram(0x4000, map).vram(0x5000, offsets);
    scene.write(0x2105, c.mode).write(0x212c, uint8_t(1 << c.layer));
    show(scene);
    uint32_t line = 50, row = line / 8;
    for(uint32_t tile = 0; tile < 32; tile++) {
      uint32_t moved = tile ? tile + c.columns : tile;
      uint32_t movedRow = tile ? row + c.rows : row;
      uint32_t group = (moved + 2 * movedRow) % 8;
      ASSERT_EQ(column(tile * 8 + 4, line), shown(paletteColor(group * (bpp == 2 ? 4 : 16) + 1))) << c.name << ", tile column " << tile;
    }
  }
}

// Horizontal mosaic repeats the first pixel of each block of the size;
// vertical mosaic repeats the first line of each block, blocks from line 1.
TEST_F(DotBackgrounds, MosaicRepeatsTheFirstPixelAndLineOfEachBlock) {
  for(uint8_t size : {1, 3, 16}) {
    for(bool enabled : {true, false}) {
      SetUp();
      Scene scene;
      base(scene);
      rampLayer(scene, [](uint32_t n) { return n % 32; });
      scene.write(0x2106, uint8_t((size - 1) << 4 | enabled)).write(0x2105, 0x03).write(0x212c, 0x01);
      show(scene);
      for(uint32_t x = 0; x < 256; x++) {
        uint32_t source = enabled ? x - x % size : x;
        ASSERT_EQ(column(x, 60), shown(paletteColor(source % 255 + 1))) << int(size) << " " << enabled << " " << x;
      }
    }
  }

  // Vertically: rows of the tile differ.
  SetUp();
  Scene scene;
  base(scene);
  layer(scene, 0, 0x4000, 0x0000);
  uint8_t rows[64];
  for(uint32_t n = 0; n < 64; n++) rows[n] = uint8_t(n / 8 + 1);
  scene.vram(0x0010, planarTile(rows, 4)).fill(0x4000, 1024, 0x0001);
  scene.write(0x2106, 0x31).write(0x2105, 0x01).write(0x212c, 0x01);  // size 4
  show(scene);
  for(uint32_t line = 1; line < 40; line++) {
    uint32_t source = 1 + (line - 1) / 4 * 4;
    ASSERT_EQ(column(10, line), shown(paletteColor(source % 8 + 1))) << line;
  }
}

// A layer on neither screen is passed over, and one turned on in the middle
// of a line must go on from where it would have been had it run all along:
// the same scene with the layer on the sub screen only (shown by nothing,
// but run) is the reference, for the picture and for the layer's own state
// at the end of a line it spent passed over. Mosaic blocks and the fine
// scroll carry state from pixel to pixel; a mosaic change in between
// catches the layer up at the old size.
TEST_F(DotBackgrounds, ALayerTurnedOnMidLineContinuesAsIfItHadRun) {
  struct Case {
    const char* name;
    uint8_t mosaic;  // $2106 before the frame
    uint8_t scroll;  // background 1's horizontal scroll
    uint8_t main;    // $212C before the frame
    std::vector<ColumnWrite> writes;  // on line 60
  };
  const Case cases[] = {
    {"Plain", 0x00, 0, 0x00, {{100, 0x212c, 0x01}}},
    {"FineScroll", 0x00, 3, 0x00, {{37, 0x212c, 0x01}}},
    {"MosaicBlocks", 0x21, 5, 0x00, {{101, 0x212c, 0x01}}},
    {"TwoPixelMosaic", 0x11, 7, 0x00, {{77, 0x212c, 0x01}}},
    {"LargeMosaic", 0xf1, 0, 0x00, {{130, 0x212c, 0x01}}},
    {"MosaicChangedWhilePassedOver", 0x21, 2, 0x00, {{40, 0x2106, 0x41}, {90, 0x212c, 0x01}}},
    {"OffAndOnAgain", 0x31, 6, 0x01, {{30, 0x212c, 0x00}, {95, 0x212c, 0x01}, {150, 0x212c, 0x00}, {200, 0x212c, 0x01}}},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> pictures[2];
    std::vector<uint32_t> states[2];
    for(uint32_t run = 0; run < 2; run++) {
      SetUp();
      Scene scene;
      base(scene);
      rampLayer(scene, [](uint32_t n) { return (n * 7 + n / 32) % 32; });
      scene.write(0x2106, c.mosaic).write(0x2105, 0x03).write(0x210d, c.scroll).write(0x210d, 0);
      scene.write(0x212c, c.main).write(0x212d, run == 0 ? 0x01 : 0x00);
      show(scene);
      at(59, 1200);  // past the line's dots
      const auto& layer = ppu.bg1;
      states[run] = {layer.mosaicCounter, layer.mosaicOutput.priority, layer.mosaicOutput.palette,
                     layer.mosaicOutput.paletteGroup, layer.tileIndex, layer.pixelIndex};
      for(const auto& tile : layer.tiles) states[run].insert(states[run].end(), std::begin(tile.planes), std::end(tile.planes));
      for(const auto& w : c.writes) {
        at(60, 58 + 4 * w.column);
        write(w.address, w.data);
      }
      frame();
      pictures[run] = linesOf(58, 64);
      uint32_t last = c.writes.back().column;
      EXPECT_NE(column(last + 20, 60), shown(paletteColor(0))) << "the layer shows after the last write";
    }
    EXPECT_EQ(states[0], states[1]);
    EXPECT_EQ(differing(pictures[0], pictures[1]), 0u);
  }
}

// Large tiles are four characters: +1 to the right, +16 below, each half
// flipped in place with the entry's flips.
TEST_F(DotBackgrounds, LargeTilesAndFlips) {
  struct Case { uint16_t entry; uint8_t topLeft, topRight, bottomLeft; };
  const Case cases[] = {
    {0x0001, 1, 2, 3},
    {0x8001, 3, 4, 1},  // vertical flip: the lower characters on top
    {0x4001, 2, 1, 4},
    {0xc001, 4, 3, 2},
  };
  for(const Case& c : cases) {
    SetUp();
    Scene scene;
    base(scene);
    layer(scene, 0, 0x4000, 0x0000);
    scene.vram(1 * 16, solidTile(1, 4)).vram(2 * 16, solidTile(2, 4)).vram(17 * 16, solidTile(3, 4)).vram(18 * 16, solidTile(4, 4));
    scene.fill(0x4000, 1024, c.entry).write(0x2105, 0x11).write(0x212c, 0x01);
    show(scene);
    EXPECT_EQ(column(4, 4), shown(paletteColor(c.topLeft))) << std::hex << c.entry;
    EXPECT_EQ(column(12, 4), shown(paletteColor(c.topRight))) << std::hex << c.entry;
    EXPECT_EQ(column(4, 12), shown(paletteColor(c.bottomLeft))) << std::hex << c.entry;
    EXPECT_EQ(column(20, 20), shown(paletteColor(c.topLeft))) << std::hex << c.entry;
  }
}

// A map of 64 x 64 entries: the right screens 1024 words on, the lower ones
// 2048. Tile column 40, row 35 is at 3 x 32 + 8 + 1024 + 2048.
TEST_F(DotBackgrounds, FourScreenMaps) {
  Scene scene;
  base(scene);
  layer(scene, 0, 0x4000, 0x0000, 3);
  scene.vram(0x10, solidTile(1, 4)).fill(0x4000, 4096, 0x0001).vram(0x4000 + 3 * 32 + 8 + 1024 + 2048, {0x1401});
  scene.write16(0x210d, 40 * 8).write16(0x210e, 35 * 8 - 1).write(0x2105, 0x01).write(0x212c, 0x01);
  show(scene);
  EXPECT_EQ(column(0, 1), shown(paletteColor(5 * 16 + 1)));
  EXPECT_EQ(column(7, 8), shown(paletteColor(5 * 16 + 1)));
  EXPECT_EQ(column(8, 1), shown(paletteColor(1)));
  EXPECT_EQ(column(0, 9), shown(paletteColor(1)));
}

struct DotMode7 : DotBackgrounds {
  // Map tile (column % 8) + 1 everywhere; character t all colour 16 t, and
  // character 0 all colour 200.
  auto mode7Scene(Scene& scene) -> void {
    base(scene);
    std::vector<uint16_t> words(16384);
    for(uint32_t w = 0; w < 16384; w++) {
      uint32_t tile = w / 64;
      uint8_t color = tile == 0 ? 200 : tile <= 8 ? uint8_t(16 * tile) : 0;
      words[w] = uint16_t(color << 8 | ((w % 128) % 8 + 1));
    }
    scene.vram(0x0000, words);
    scene.write16(0x211b, 0x0100).write16(0x211e, 0x0100).write(0x2105, 0x07).write(0x212c, 0x01);
  }
};

// The identity matrix with the screen scrolled 64 pixels left of the map:
// columns 0-63 fall outside. Repeat 0 and 1 wrap, 2 leaves them clear, 3
// fills them with character 0.
TEST_F(DotMode7, OutsideTheMapByRepeatMode) {
  for(uint8_t repeat : {0, 1, 2, 3}) {
    SetUp();
    Scene scene;
    mode7Scene(scene);
    scene.write(0x211a, uint8_t(repeat << 6)).write16(0x210d, 0x1fc0);  // -64 in 13 bits
    show(scene);
    for(uint32_t x = 0; x < 256; x++) {
      uint32_t inside = x >= 64 ? ((x - 64) / 8) % 8 + 1 : 0;
      uint16_t expected;
      if(x >= 64) expected = shown(paletteColor(16 * inside));
      else if(repeat < 2) expected = shown(paletteColor(16 * ((x / 8) % 8 + 1)));
      else if(repeat == 2) expected = shown(paletteColor(0));
      else expected = shown(paletteColor(200));
      ASSERT_EQ(column(x, 100), expected) << "repeat " << int(repeat) << " column " << x;
    }
  }
}

TEST_F(DotMode7, FlipsMirrorTheScreenPosition) {
  Scene scene;
  mode7Scene(scene);
  scene.write(0x211a, 0x01);
  show(scene);
  for(uint32_t x = 0; x < 256; x++) {
    ASSERT_EQ(column(x, 100), shown(paletteColor(16 * ((255 - x) / 8 % 8 + 1)))) << x;
  }
}

// EXTBG: background 2 takes bit 7 of the colour as its priority and the
// rest as the colour; 0x80 is transparent there.
TEST_F(DotMode7, ExtendedBackgroundTwo) {
  for(uint8_t color : {0x81, 0x80, 0x05}) {
    SetUp();
    Scene scene;
    base(scene);
    std::vector<uint16_t> words(16384);
    for(uint32_t w = 0; w < 16384; w++) words[w] = uint16_t(color << 8 | 0);
    scene.vram(0x0000, words);
    scene.write16(0x211b, 0x0100).write16(0x211e, 0x0100).write(0x2105, 0x07).write(0x2133, 0x40).write(0x212c, 0x03);
    show(scene);
    // Background 1 (priority 3) shows the whole value; background 2 wins
    // with its second priority (5) only when bit 7 is set.
    uint8_t entry = color & 0x80 ? (color == 0x80 ? 0x80 : color & 0x7f) : color;
    EXPECT_EQ(column(50, 50), shown(paletteColor(entry))) << std::hex << int(color);
  }
}

}

}

#include "fixture.hpp"

namespace PPUDotTest {

namespace {

// Object colour c of palette p: colour-memory entry 128 + 16p + c.
constexpr auto objectColor(uint32_t palette, uint32_t color) -> uint16_t { return rgb(color + 1, palette * 3, 31); }

struct DotObjects : DotPPU {
  auto base(Scene& scene) -> void {
    scene.hideObjects();
    for(uint32_t p = 0; p < 8; p++) {
      for(uint32_t c = 1; c < 16; c++) scene.color(uint8_t(128 + 16 * p + c), objectColor(p, c));
    }
    scene.write(0x212c, 0x10);
  }
  // Character n of the first table: every row the same, or row r colour f(r).
  auto character(Scene& scene, uint32_t n, const std::vector<uint16_t>& tile) -> void {
    scene.vram(uint16_t(n * 16), tile);
  }
  auto show(Scene& scene) -> void {
    scene.write(0x2100, 0x0f);
    play(scene);
  }
};

// 33 objects on a line: 32 are kept in rotation order, the 33rd raises the
// range-over flag and is not drawn on the next line.
TEST_F(DotObjects, TheThirtyThirdObjectOfALineIsDropped) {
  for(uint8_t first : {0, 1, 20}) {
    SetUp();
    Scene scene;
    base(scene);
    for(uint32_t n = 0; n < 33; n++) {
      character(scene, n, solidTile(uint8_t(n % 15 + 1), 4));
      scene.object(uint8_t(n), uint16_t(7 * n), 50, uint8_t(n), uint8_t((n / 15) << 1));
    }
    scene.write(0x2102, uint8_t(first * 2)).write(0x2103, 0x80);  // rotation from object |first|
    show(scene);
    at(50, 1100);
    EXPECT_EQ(ppu.obj.t.itemCount, 33u);
    at(51, 0);
    EXPECT_TRUE(ppu.obj.rangeOver);
    EXPECT_FALSE(ppu.obj.timeOver);
    EXPECT_EQ(read(0x213e) & 0xc0, 0x40);
    at(52);
    uint32_t dropped = (first + 32) % 33;  // the last of 0-32 in rotation order
    for(uint32_t n = 0; n < 33; n++) {
      uint16_t expected = n == dropped ? 0 : shown(objectColor(n / 15, n % 15 + 1));
      EXPECT_EQ(column(7 * n + 3, 51), expected) << "first " << int(first) << ", object " << n;
    }
  }
}

// 18 objects of 16 pixels want 36 rows; the pass takes them from the last
// object found backward, so the first in rotation order loses both of its.
TEST_F(DotObjects, TheThirtyFifthRowOfALineIsDropped) {
  Scene scene;
  base(scene);
  for(uint32_t n = 0; n < 18; n++) {
    for(uint32_t part : {0u, 1u, 16u, 17u}) character(scene, n * 2 + part, solidTile(uint8_t(n % 15 + 1), 4));
    scene.object(uint8_t(n), uint16_t(14 * n), 50, uint8_t(n * 2), uint8_t((n / 15) << 1), true);
  }
  show(scene);
  at(51);
  EXPECT_TRUE(ppu.obj.timeOver);
  EXPECT_FALSE(ppu.obj.rangeOver);
  at(52);
  EXPECT_EQ(column(0 + 5, 51), 0);
  for(uint32_t n = 1; n < 18; n++) EXPECT_EQ(column(14 * n + 5, 51), shown(objectColor(n / 15, n % 15 + 1))) << n;
}

// The tile pass counts every column from X below 256 or above 504 (and all
// of an object at exactly 256); the rest cost nothing.
TEST_F(DotObjects, ColumnsOffTheLineCostNoTime) {
  struct Case { uint16_t x; uint8_t baseSize; bool large; uint32_t rows; };
  const Case cases[] = {
    {256, 0, false, 1}, {200, 2, true, 7}, {480, 2, true, 4}, {505, 0, false, 1}, {504, 0, false, 0}, {0, 4, true, 8},
  };
  for(const Case& c : cases) {
    SetUp();
    Scene scene;
    base(scene);
    scene.object(0, c.x, 50, 0, 0x00, c.large).write(0x2101, uint8_t(c.baseSize << 5));
    show(scene);
    at(50, 1360);
    EXPECT_EQ(ppu.obj.t.tileCount, c.rows) << c.x;
  }
}

// X wraps at 512: an object at 509 shows its last five pixels at dots 0-4.
TEST_F(DotObjects, HorizontalWrap) {
  Scene scene;
  base(scene);
  character(scene, 0, stripedTile({1, 2, 3, 4, 5, 6, 7, 8}, 4));
  scene.object(0, 509, 50, 0, 0x00);
  show(scene);
  at(52);
  for(uint32_t x = 0; x < 5; x++) EXPECT_EQ(column(x, 51), shown(objectColor(0, x + 4))) << x;
  EXPECT_EQ(column(5, 51), 0);
  EXPECT_EQ(column(255, 51), 0);
}

// Y is used as written: what line N finds is drawn on line N + 1. An object
// at 250, 16 high, is found on lines 0-9 and drawn on lines 1-10 with its
// rows 6-15.
TEST_F(DotObjects, RowsFollowTheLineOfEvaluation) {
  uint8_t upper[64], lower[64];
  for(uint32_t n = 0; n < 64; n++) upper[n] = uint8_t(n / 8 + 1), lower[n] = uint8_t(n / 8 + 9 > 15 ? 15 : n / 8 + 9);
  auto rowColor = [](uint32_t r) { return r < 8 ? r + 1 : (r + 1 > 15 ? 15 : r + 1); };
  for(uint8_t y : {0, 100, 250}) {
    SetUp();
    Scene scene;
    base(scene);
    for(uint32_t part : {0u, 1u}) character(scene, part, planarTile(upper, 4)), character(scene, 16 + part, planarTile(lower, 4));
    scene.object(0, 40, y, 0, 0x00, true);
    show(scene);
    frame();
    at(20);
    for(uint32_t line = 1; line < 20; line++) {
      uint32_t row = (line - 1 - y) & 255;
      uint16_t expected = row < 16 ? shown(objectColor(0, rowColor(row))) : 0;
      EXPECT_EQ(column(45, line), expected) << "y " << int(y) << ", line " << line;
    }
    if(y == 100) {
      frame();
      at(120);
      for(uint32_t line = 101; line < 118; line++) {
        uint32_t row = line - 1 - y;
        EXPECT_EQ(column(45, line), row < 16 ? shown(objectColor(0, rowColor(row))) : 0) << line;
      }
    }
  }
}

// With object interlace a 16-line object spans 8 lines and takes every other
// row, from the field's own.
TEST_F(DotObjects, ObjectInterlaceTakesEveryOtherRow) {
  uint8_t upper[64], lower[64];
  for(uint32_t n = 0; n < 64; n++) upper[n] = uint8_t(n / 8 + 1), lower[n] = uint8_t(n / 8 + 8);
  Scene scene;
  base(scene);
  for(uint32_t part : {0u, 1u}) character(scene, part, planarTile(upper, 4)), character(scene, 16 + part, planarTile(lower, 4));
  scene.object(0, 40, 50, 0, 0x00, true).write(0x2133, 0x02);
  show(scene);
  at(60);
  for(uint32_t line = 51; line < 60; line++) {
    uint32_t row = 2 * (line - 51);
    uint16_t expected = line < 59 ? shown(objectColor(0, row < 8 ? row + 1 : row)) : 0;
    EXPECT_EQ(column(45, line), expected) << line;
  }
}

// Flips: columns mirror; rows mirror over the whole square object, and over
// each square half of a tall one.
TEST_F(DotObjects, FlipsMirrorSquareHalves) {
  // Character k's rows all have colour k + 1; k runs over the four
  // characters of a 16 x 32 object's left column.
  for(uint8_t attributes : {0x00, 0x80, 0x40, 0xc0}) {
    SetUp();
    Scene scene;
    base(scene);
    for(uint32_t k = 0; k < 4; k++) {
      character(scene, k * 16, stripedTile({uint8_t(k + 1), uint8_t(k + 1), uint8_t(k + 1), uint8_t(k + 1), 0, 0, 0, 0}, 4));
      character(scene, k * 16 + 1, stripedTile({uint8_t(k + 5), 0, 0, 0, 0, 0, 0, 0}, 4));
    }
    scene.object(0, 40, 50, 0, attributes).write(0x2101, 0xc0);  // 16 x 32 small
    show(scene);
    frame();
    at(100);
    bool hflip = attributes & 0x40, vflip = attributes & 0x80;
    for(uint32_t row = 0; row < 32; row++) {
      uint32_t source = vflip ? (row < 16 ? 15 - row : 47 - row) : row;
      uint32_t k = source / 8;
      // Left half: character k's first four pixels; right half: its
      // neighbour's first pixel.
      for(uint32_t x = 0; x < 16; x++) {
        uint32_t sx = hflip ? 15 - x : x;
        uint32_t color = sx < 4 ? k + 1 : sx == 8 ? k + 5 : 0;
        ASSERT_EQ(column(40 + x, 51 + row), color ? shown(objectColor(0, color)) : 0)
          << "attributes " << std::hex << int(attributes) << std::dec << ", row " << row << ", x " << x;
      }
    }
  }
}

// Where objects overlap, the first in rotation order is drawn whatever the
// priorities; the name select moves the second table.
TEST_F(DotObjects, OverlapsAndTheSecondTable) {
  for(bool rotate : {false, true}) {
    SetUp();
    Scene scene;
    base(scene);
    character(scene, 0, solidTile(1, 4));
    scene.vram(0x2000 + 16 * 5, solidTile(2, 4));  // name select 1: the table at $2000
    scene.object(0, 60, 50, 0, 0x00).object(1, 64, 50, 5, 0x31).write(0x2101, 0x08);
    if(rotate) scene.write(0x2102, 0x02).write(0x2103, 0x80);
    show(scene);
    at(52);
    EXPECT_EQ(column(62, 51), shown(objectColor(0, 1)));
    EXPECT_EQ(column(70, 51), shown(objectColor(0, 2)));
    EXPECT_EQ(column(65, 51), rotate ? shown(objectColor(0, 2)) : shown(objectColor(0, 1))) << rotate;
  }
}

// Forced blank: evaluation finds nothing; a pass under forced blank spends
// 8 clocks per object found and fetches nothing.
TEST_F(DotObjects, ForcedBlankStopsEvaluationAndFetch) {
  Scene scene;
  base(scene);
  character(scene, 0, solidTile(3, 4));
  for(uint32_t n = 0; n < 40; n++) scene.object(uint8_t(n), uint16_t(6 * n), 50, 0, 0x00);
  show(scene);
  at(50);
  write(0x2100, 0x8f);
  at(51);
  write(0x2100, 0x0f);
  EXPECT_FALSE(ppu.obj.rangeOver);
  at(52);
  EXPECT_TRUE(ppu.obj.rangeOver);
  EXPECT_EQ(column(3, 51), 0);
  at(53);
  EXPECT_EQ(column(3, 52), shown(objectColor(0, 3)));

  // Found with the display on, fetched under forced blank.
  at(55, 1080);
  EXPECT_EQ(ppu.obj.t.itemCount, 33u);
  write(0x2100, 0x8f);
  at(56);
  write(0x2100, 0x0f);
  EXPECT_FALSE(ppu.obj.t.buffer[ppu.obj.t.active].tiles[0].valid);  // the line start has not come yet
  at(57);
  EXPECT_EQ(column(3, 56), 0);
  EXPECT_EQ(column(3, 57 - 2), shown(objectColor(0, 3)));
}

// The fetch pass of the line before the vertical blank, and of every line
// after it, fetches nothing.
TEST_F(DotObjects, NoRowsAreFetchedForTheBlank) {
  Scene scene;
  base(scene);
  character(scene, 0, solidTile(3, 4));
  scene.object(0, 10, 220, 0, 0x00, true);
  show(scene);
  for(uint32_t line : {222u, 223u, 224u, 225u, 230u}) {
    at(line, 1300);
    EXPECT_EQ(ppu.obj.t.itemCount, 1u) << line;
    EXPECT_EQ(ppu.obj.t.tileCount, line < 224 ? 2u : 0u) << line;
  }
}

}

}

// Objects: the per-line limits with their flags, the rotation order and its
// precedence, positions that wrap, flips, sizes, interlace and priorities.

#include <cstdint>
#include <vector>

#include "scene.hpp"

namespace PPULines {
namespace {

struct Objects : Scene {
  auto SetUp() -> void override {
    Scene::SetUp();
    setUpObjects();
  }
  auto setUpObjects() -> void {
    palette();
    hideObjects();
    screens(0x10);
  }
  // Power again, for the settings that power reads.
  auto repower() -> void {
    ppu.power(false);
    high.fill(0);
    layout();
    setUpObjects();
  }
  // Object tile grid cell (column, row) as one tile.
  auto cell(uint32_t column, uint32_t row, const std::vector<uint16_t>& words) -> void {
    vram(uint16_t(objectBase + (row * 16 + column) * 16), words);
  }
  auto rangeOver() -> bool { return read(0x213e) & 0x40; }
  auto timeOver() -> bool { return read(0x213e) & 0x80; }
  // The colour of object palette p, index i.
  static auto objectColor(uint32_t p, uint32_t i) -> uint16_t { return paletteColor(128 + 16 * p + i); }
};

// Objects 0-31 (or more) side by side, 7 pixels apart, each 8x8 with its own
// tile and palette, plus objects placed by the case.
struct RangeCase {
  const char* name;
  uint32_t count;           // objects in the row
  uint32_t first;           // firstObject by priority rotation
  std::vector<uint32_t> extraX;  // further 16-wide objects on the same line
  bool rangeOver;
};

class ObjectRange : public Objects, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ObjectRange, HoldsThirtyTwoInRotationOrder) {
  const RangeCase& c = GetParam();
  for(uint32_t t = 1; t <= 15; t++) cell(t, 0, solidTile(uint8_t(t), 4));
  for(uint32_t n = 0; n < c.count; n++) object(n, n * 7, 99, uint8_t(n % 15 + 1), uint8_t((n % 8) << 1));
  uint32_t n = c.count;
  for(uint32_t x : c.extraX) object(n++, x, 99, 1, 0, true);  // base size 0: large is 16x16
  write(0x2102, uint8_t(c.first * 2));
  write(0x2103, 0x80);  // priority rotation from object |first|
  display();
  frame();
  EXPECT_EQ(rangeOver(), c.rangeOver) << c.name;

  // Held: the first 32 in rotation order from |first|; where two overlap
  // the one earlier in that order shows.
  std::vector<uint32_t> order;
  for(uint32_t i = 0; i < 128; i++) {
    uint32_t m = (c.first + i) % 128;
    if(m < c.count) order.push_back(m);
  }
  for(uint32_t m = 0; m < c.count; m++) {
    bool held = false;
    for(uint32_t i = 0; i < order.size() && i < 32; i++) held |= order[i] == m;
    uint16_t expected = held ? objectColor(m % 8, m % 15 + 1) : paletteColor(0);
    ASSERT_EQ(at(100, m * 7 + 3), shown(expected)) << c.name << " object " << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectRange, ::testing::Values(
  RangeCase{"thirty_two", 32, 0, {}, false},
  RangeCase{"thirty_three", 33, 0, {}, true},
  RangeCase{"thirty_three_rotated", 33, 1, {}, true},
  RangeCase{"thirty_three_rotated_far", 33, 20, {}, true},
  RangeCase{"right_of_the_screen_not_counted", 32, 0, {300}, false},
  RangeCase{"at_256_counted", 32, 0, {256}, true},
  RangeCase{"wrapping_in_from_the_left_counted", 32, 0, {500}, true}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Objects, NoSpriteLimitHoldsEveryObject) {
  configuration.hacks.ppu.noSpriteLimit = true;
  repower();
  for(uint32_t t = 1; t <= 15; t++) cell(t, 0, solidTile(uint8_t(t), 4));
  for(uint32_t n = 0; n < 36; n++) object(n, n * 7, 99, uint8_t(n % 15 + 1), uint8_t((n % 8) << 1));
  display();
  frame();
  EXPECT_FALSE(rangeOver());
  EXPECT_FALSE(timeOver());
  EXPECT_EQ(at(100, 35 * 7 + 3), shown(objectColor(35 % 8, 35 % 15 + 1)));
}

TEST_F(Objects, ThirtyFourTileRowsFromTheLastObjectBackward) {
  // Nine 32x32 objects, 24 pixels apart: 36 tile rows. The rows are taken
  // from object 8 backward, so object 0 keeps only its two left columns.
  write(0x2101, 0x20 | 0x03);  // base size 1: 8x8 / 32x32
  for(uint32_t r = 0; r < 4; r++) for(uint32_t c = 0; c < 4; c++) cell(c, r, solidTile(1, 4));
  for(uint32_t n = 0; n < 9; n++) object(n, n * 24, 99, 0, uint8_t((n % 8) << 1), true);
  display();
  frame();
  EXPECT_TRUE(timeOver());
  EXPECT_FALSE(rangeOver());
  EXPECT_EQ(at(100, 8), shown(objectColor(0, 1)));
  EXPECT_EQ(at(100, 15), shown(objectColor(0, 1)));
  EXPECT_EQ(at(100, 16), shown(paletteColor(0))) << "object 0's third column was not fetched";
  EXPECT_EQ(at(100, 28), shown(objectColor(1, 1)));
  EXPECT_EQ(at(100, 8 * 24 + 31), shown(objectColor(0, 1))) << "object 8, palette 0";
}

TEST_F(Objects, FlagsStayClearWhenObjectsAreOnNeitherScreen) {
  for(uint32_t n = 0; n < 40; n++) object(n, n * 6, 99, 0, 0);
  screens(0x00);
  display();
  frame();
  EXPECT_FALSE(rangeOver());
  EXPECT_FALSE(timeOver());
  screens(0x10);
  frame();
  EXPECT_TRUE(rangeOver());
  // Sticky only until the next frame starts.
  screens(0x00);
  frame();
  EXPECT_FALSE(rangeOver());
}

TEST_F(Objects, ObjectWrappingInFromTheRight) {
  // 16 wide at x = 500: only its right column is fetched, and shows its
  // last four pixels at dots 0-3.
  write(0x2101, 0x03);
  cell(0, 0, solidTile(1, 4));
  cell(1, 0, solidTile(2, 4));
  object(0, 500, 99, 0, 0, true);
  display();
  frame();
  for(uint32_t x = 0; x < 4; x++) EXPECT_EQ(at(100, x), shown(objectColor(0, 2))) << x;
  EXPECT_EQ(at(100, 4), shown(paletteColor(0)));
  EXPECT_EQ(at(100, 255), shown(paletteColor(0)));
}

TEST_F(Objects, ObjectRunningPastLine255ContinuesAtTheTop) {
  // 16 high written at y = 250: on screen on lines 1-10 with rows 6-15.
  std::vector<uint16_t> upper(16, 0), lower(16, 0);
  uint8_t pixels[64];
  for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t(n / 8 + 1);
  upper = planarTile(pixels, 4);
  for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t(15 - n / 8);
  lower = planarTile(pixels, 4);
  cell(0, 0, upper);
  cell(1, 0, upper);
  cell(0, 1, lower);
  cell(1, 1, lower);
  object(0, 40, 250, 0, 0, true);
  display();
  frame();
  for(uint32_t line = 1; line <= 10; line++) {
    uint32_t row = line + 5;
    uint32_t index = row < 8 ? row + 1 : 15 - (row - 8);
    EXPECT_EQ(at(line, 45), shown(objectColor(0, index))) << line;
  }
  EXPECT_EQ(at(11, 45), shown(paletteColor(0)));
}

TEST_F(Objects, VerticalFlipOfTallObjectsFlipsEachSquareHalf) {
  // 16x32 (base size 6, small): grid rows 0-3, solid k + 1 with tile row 7
  // in k + 5.
  write(0x2101, 0xc0 | 0x03);
  for(uint32_t k = 0; k < 4; k++) {
    uint8_t pixels[64];
    for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t(n / 8 == 7 ? k + 5 : k + 1);
    cell(0, k, planarTile(pixels, 4));
    cell(1, k, planarTile(pixels, 4));
  }
  object(0, 40, 49, 0, 0x80);  // vflip; rows from line 50
  display();
  frame();
  EXPECT_EQ(at(50, 41), shown(objectColor(0, 6))) << "row 0 shows row 15";
  EXPECT_EQ(at(58, 41), shown(objectColor(0, 5))) << "row 8 shows row 7";
  EXPECT_EQ(at(66, 41), shown(objectColor(0, 8))) << "row 16 shows row 31";
  EXPECT_EQ(at(74, 41), shown(objectColor(0, 7))) << "row 24 shows row 23";
}

TEST_F(Objects, ObjectInterlaceShowsEveryOtherRow) {
  // Base size 6 with object interlace: a small object is 16x16 and covers
  // 8 lines, showing rows 2 (L - y) + field.
  write(0x2101, 0xc0 | 0x03);
  write(0x2133, 0x02);
  uint8_t pixels[64];
  for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t(n / 8 + 1);
  for(uint32_t c = 0; c < 2; c++) {
    cell(c, 0, planarTile(pixels, 4));
    for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t(n / 8 + 8);
    cell(c, 1, planarTile(pixels, 4));
    for(uint32_t n = 0; n < 64; n++) pixels[n] = uint8_t(n / 8 + 1);
  }
  object(0, 40, 49, 0, 0);
  display();
  frame();
  for(uint32_t k = 0; k < 8; k++) {
    uint32_t row = 2 * k;
    uint32_t index = row < 8 ? row + 1 : row - 8 + 8;
    EXPECT_EQ(at(50 + k, 41), shown(objectColor(0, index))) << k;
  }
  EXPECT_EQ(at(58, 41), shown(paletteColor(0)));
}

TEST_F(Objects, EarlierObjectWinsEvenWhereABackgroundBeatsIt) {
  // Mode 1: background 1 (priority 6) between object priorities 0 (2) and
  // 3 (10). Object 0 (priority 0) over object 1 (priority 3) at 48-55.
  write(0x2105, 0x01);
  tile(1, 1, solidTile(1, 4));
  for(uint32_t r = 0; r < 32; r++) vram(uint16_t(mapBase(1) + r * 32 + 6), {0x0001});  // x 48-55
  cell(1, 0, solidTile(2, 4));
  object(0, 44, 99, 1, 0x00);
  object(1, 48, 99, 1, 0x30 | 1 << 1);
  screens(0x11);
  display();
  frame();
  EXPECT_EQ(at(100, 45), shown(objectColor(0, 2))) << "object 0 alone";
  EXPECT_EQ(at(100, 50), shown(paletteColor(1))) << "background over object 0; object 1 hidden";
  EXPECT_EQ(at(100, 54), shown(objectColor(1, 2))) << "object 1 alone, over the background";
  // x 52-55: object 0 has ended (44-51), so object 1 shows over the layer.
  EXPECT_EQ(at(100, 52), shown(objectColor(1, 2)));
}

TEST_F(Objects, HorizontalFlipAndNameSelect) {
  // 16x16 objects: tiles 0 and 1 of the grid; with hflip the right tile
  // comes first and each row is mirrored. Name select moves the grid 4096
  // words on (plus the name-select value's 4096-word steps).
  write(0x2101, 0x08 | 0x02);  // tiles at 0x4000, name select 1: second grid at 0x6000
  std::vector<uint16_t> left = stripedTile({1, 2, 3, 4, 5, 6, 7, 8}, 4);
  vram(0x4000, left);
  vram(0x4010, solidTile(9, 4));
  vram(0x6000, solidTile(10, 4));
  vram(0x6010, solidTile(10, 4));
  object(0, 16, 99, 0, 0x40, true);
  object(1, 64, 99, 0, 0x01, true);
  display();
  frame();
  EXPECT_EQ(at(100, 16), shown(objectColor(0, 9)));
  EXPECT_EQ(at(100, 24), shown(objectColor(0, 8)));
  EXPECT_EQ(at(100, 31), shown(objectColor(0, 1)));
  EXPECT_EQ(at(100, 64), shown(objectColor(0, 10)));
}

}
}

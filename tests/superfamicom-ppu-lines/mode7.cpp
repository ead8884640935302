// Mode 7 at console resolution (matrix, centre, scroll, flips, the screen-
// over modes, EXTBG, mosaic, direct colour) and HD Mode 7 (sample positions,
// output sizes at every scale, perspective correction, supersampling).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "scene.hpp"

namespace PPULines {
namespace {

// The test plane: tile map entry (u, v) is tile (u & 1) | (v & 1) << 1, but
// entry (0, 0) is tile 4; tiles 0-3 give plane pixel (px, py) the colour
// index (px & 15) | (py & 15) << 4, tile 4 is all 0xEE.
auto planeIndex(uint32_t px, uint32_t py) -> uint32_t {
  px &= 1023, py &= 1023;
  if(px < 8 && py < 8) return 0xee;
  return (px & 15) | (py & 15) << 4;
}
// Outside the plane with repeat mode 3: the pixel of tile 0.
auto tileZeroIndex(uint32_t px, uint32_t py) -> uint32_t { return (px & 7) | (py & 7) << 4; }

auto testPlane() -> std::vector<uint16_t> {
  std::vector<uint16_t> words(32768, 0);
  for(uint32_t v = 0; v < 128; v++) {
    for(uint32_t u = 0; u < 128; u++) words[v * 128 + u] = uint16_t((u & 1) | (v & 1) << 1);
  }
  words[0] = 4;
  for(uint32_t t = 0; t < 5; t++) {
    for(uint32_t r = 0; r < 8; r++) {
      for(uint32_t c = 0; c < 8; c++) {
        uint32_t index = t == 4 ? 0xee : ((t & 1) * 8 + c) | ((t >> 1) * 8 + r) << 4;
        uint16_t& word = words[t * 64 + r * 8 + c];
        word = uint16_t((word & 0xff) | index << 8);
      }
    }
  }
  return words;
}

// A plane whose colour index tells the column: index (px >> 2) & 127.
auto rulerPlane() -> std::vector<uint16_t> {
  std::vector<uint16_t> words(32768, 0);
  for(uint32_t v = 0; v < 128; v++) {
    for(uint32_t u = 0; u < 128; u++) words[v * 128 + u] = uint16_t(u & 63);
  }
  for(uint32_t t = 0; t < 64; t++) {
    for(uint32_t r = 0; r < 8; r++) {
      for(uint32_t c = 0; c < 8; c++) {
        uint16_t& word = words[t * 64 + r * 8 + c];
        word = uint16_t((word & 0xff) | (2 * t + (c >> 2)) << 8);
      }
    }
  }
  return words;
}

struct Mode7 : Scene {
  auto SetUp() -> void override {
    Scene::SetUp();
    palette();
    vram(0, testPlane());
    write(0x2105, 0x07);
    matrix(256, 0, 0, 256);
    screens(0x01);
  }
  auto matrix(int16_t a, int16_t b, int16_t c, int16_t d) -> void {
    write16(0x211b, uint16_t(a));
    write16(0x211c, uint16_t(b));
    write16(0x211d, uint16_t(c));
    write16(0x211e, uint16_t(d));
  }
  // Centre and scroll: 13-bit signed values.
  auto origin(int32_t x0, int32_t y0, int32_t h, int32_t v) -> void {
    write16(0x211f, uint16_t(x0 & 0x1fff));
    write16(0x2120, uint16_t(y0 & 0x1fff));
    write16(0x210d, uint16_t(h & 0x1fff));
    write16(0x210e, uint16_t(v & 0x1fff));
  }
  auto expectPlane(uint32_t y, uint32_t x, uint32_t index, const std::string& what) -> void {
    uint16_t expected = index ? paletteColor(index) : paletteColor(0);
    EXPECT_EQ(at(y, x), shown(expected)) << what << " at line " << y << " pixel " << x;
  }
};

TEST_F(Mode7, IdentityMatrixShowsThePlaneAsIs) {
  display();
  frame();
  for(uint32_t y : {1u, 5u, 10u, 100u, 224u}) {
    for(uint32_t x : {0u, 5u, 7u, 8u, 100u, 255u}) expectPlane(y, x, planeIndex(x, y), "identity");
  }
}

TEST_F(Mode7, MatrixCentreAndScroll) {
  struct Case {
    const char* name;
    int16_t a, b, c, d;
    int32_t x0, y0, h, v;
    int32_t (*px)(int32_t x, int32_t y);
    int32_t (*py)(int32_t x, int32_t y);
  };
  const Case cases[] = {
    {"half size", 512, 0, 256, 256, 0, 0, 0, 0,
     [](int32_t x, int32_t) { return 2 * x; }, [](int32_t x, int32_t y) { return x + y; }},
    {"half turn about (128, 112)", -256, 0, 0, -256, 128, 112, 0, 0,
     [](int32_t x, int32_t) { return 256 - x; }, [](int32_t, int32_t y) { return 224 - y; }},
    {"scroll", 256, 0, 0, 256, 0, 0, 40, 300,
     [](int32_t x, int32_t) { return x + 40; }, [](int32_t, int32_t y) { return y + 300; }},
  };
  for(auto& c : cases) {
    matrix(c.a, c.b, c.c, c.d);
    origin(c.x0, c.y0, c.h, c.v);
    display();
    frame();
    for(int32_t y : {1, 50, 200}) {
      for(int32_t x : {0, 9, 130, 255}) expectPlane(y, x, planeIndex(c.px(x, y), c.py(x, y)), c.name);
    }
  }
}

TEST_F(Mode7, ProductsDropTheirLowSixBits) {
  // B = 60 on line 1 with vertical scroll 4: 60 x 1 and 60 x 4 lose their
  // low bits (0 + 192), so the line starts at plane column 0, not at 1.
  matrix(256, 60, 0, 256);
  origin(0, 0, 0, 4);
  display();
  frame();
  for(uint32_t x : {0u, 1u, 77u}) expectPlane(1, x, planeIndex(x, 5), "masked products");
}

TEST_F(Mode7, FlipsMirrorTheScreen) {
  write(0x211a, 0x01);
  display();
  frame();
  for(uint32_t x : {0u, 20u, 255u}) expectPlane(30, x, planeIndex(255 - x, 30), "hflip");
  write(0x211a, 0x02);
  frame();
  for(uint32_t y : {1u, 30u, 224u}) expectPlane(y, 20, planeIndex(20, 255 - y), "vflip");
}

struct RepeatCase {
  uint8_t repeat;
  const char* name;
};

class Mode7Repeat : public Mode7, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(Mode7Repeat, OutsideThePlane) {
  // Scroll 8 left and 1024 + 8 up, so that columns 0-7 lie left of the
  // plane, and the lines near the top above it.
  const auto [repeat, name] = GetParam();
  write(0x211a, uint8_t(repeat << 6));
  origin(0, 0, -8, 0);
  display();
  frame();
  for(uint32_t x = 0; x < 16; x++) {
    int32_t px = int32_t(x) - 8, py = 20;
    uint32_t index;
    if(px >= 0) index = planeIndex(px, py);
    else if(repeat == 2) index = 0;
    else if(repeat == 3) index = tileZeroIndex(px, py);
    else index = planeIndex(px, py);  // wraps to column 1016 + x
    expectPlane(20, x, index, name);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Mode7Repeat, ::testing::Values(
  RepeatCase{0, "wrap"}, RepeatCase{1, "wrap_too"}, RepeatCase{2, "transparent"}, RepeatCase{3, "tile_zero"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mode7, RepeatModesAboveThePlane) {
  // Lines 1-15 at plane rows -16 to -2; row -1 + 1024 = 1023 wraps.
  origin(0, 0, 0, -17);
  write(0x211a, 0xc0);
  display();
  frame();
  expectPlane(3, 9, tileZeroIndex(9, uint32_t(3 - 17)), "repeat 3 above");
  write(0x211a, 0x00);
  frame();
  expectPlane(3, 9, planeIndex(9, uint32_t(1024 + 3 - 17)), "repeat 0 above");
}

TEST_F(Mode7, DirectColourUsesTheIndexBits) {
  write(0x2130, 0x01);
  display();
  frame();
  uint32_t k = planeIndex(100, 50);
  uint16_t direct = uint16_t((k & 7) << 2 | (k >> 3 & 7) << 7 | (k >> 6 & 3) << 13);
  EXPECT_EQ(at(50, 100), shown(direct));
}

TEST_F(Mode7, ExtBackgroundDrawsBackground2FromTheSameData) {
  // EXTBG: background 2's bit 7 is its priority (1 or 5), its colour the
  // low seven bits. An object of priority 1 (value 4) sits between them.
  write(0x2133, 0x40);
  hideObjects();
  vram(0x6010, solidTile(1, 4));
  object(0, 8, 0, 1, 0x10);      // lines 1-8, columns 8-15 (plane rows 1-8)
  object(1, 8, 8, 1, 0x10);      // lines 9-16 (plane rows 9-16: bit 7 set)
  screens(0x12);
  display();
  frame();
  const uint16_t objectColor = paletteColor(128 + 1);
  // Rows 1-7: indices below 0x80, background 2 low: the object covers it.
  EXPECT_EQ(at(3, 12), shown(objectColor));
  // Rows 8-15: indices 0x8_, background 2 high over the object.
  uint32_t k = planeIndex(12, 10);
  ASSERT_TRUE(k & 0x80);
  EXPECT_EQ(at(10, 12), shown(paletteColor(k & 0x7f)));
  // Where no object is: background 2 in either priority.
  EXPECT_EQ(at(3, 40), shown(paletteColor(planeIndex(40, 3))));
  EXPECT_EQ(at(10, 40), shown(paletteColor(planeIndex(40, 10) & 0x7f)));

  // Background 1 (priority 3) with background 2: low pixels stay under it.
  screens(0x03);
  frame();
  EXPECT_EQ(at(3, 40), shown(paletteColor(planeIndex(40, 3))));
  EXPECT_EQ(at(10, 40), shown(paletteColor(planeIndex(40, 10) & 0x7f)));
  // A background 2 index 0x80 is transparent, even with its bit 7: the
  // pixel shows background 1's 0x80.
  ASSERT_EQ(planeIndex(0, 8), 0x80u);
  EXPECT_EQ(at(8, 0), shown(paletteColor(0x80)));
}

TEST_F(Mode7, ExtBackgroundInHD) {
  // The same split at scale 2: index 0x85 is colour 5 above the object,
  // 0x80 is transparent.
  configuration.hacks.ppu.mode7.scale = 2;
  write(0x2133, 0x40);
  hideObjects();
  vram(0x6010, solidTile(1, 4));
  object(0, 0, 7, 1, 0x10);  // lines 8-15
  screens(0x12);
  display();
  frame();
  // Line 9, row 1 lies on plane row 9; pixel 5 sample 1 on column 5.
  ASSERT_EQ(planeIndex(5, 9), 0x95u);
  EXPECT_EQ(sample(9, 1, 2 * 5 + 1), shown(paletteColor(0x15)));
  // Pixel 0 sample 0 at plane (0, 9): 0x90 -> colour 0x10; plane (0, 8) is
  // 0x80: transparent, so the object shows there.
  ASSERT_EQ(planeIndex(0, 8), 0x80u);
  EXPECT_EQ(sample(9, 0, 0), shown(paletteColor(129)));
}

TEST_F(Mode7, ScrollDifferenceOfMinus1024) {
  // H - X0 = -1024: the console renderer moves the plane 1024 pixels left,
  // off it (transparent with repeat mode 2); HD takes the remainder, 0.
  write(0x211a, 0x80);
  origin(0, 0, -1024, 0);
  display();
  frame();
  expectPlane(50, 20, 0, "console");
  configuration.hacks.ppu.mode7.scale = 2;
  frame();
  EXPECT_EQ(sample(50, 1, 2 * 20 + 1), shown(paletteColor(planeIndex(20, 50))));
}

TEST_F(Mode7, MosaicRepeatsBlocks) {
  write(0x2106, 0x31);  // size 4 on background 1
  display();
  frame();
  // Lines 1-4 draw plane row 1, 5-8 row 5; pixels repeat x & ~3.
  for(uint32_t y = 1; y <= 8; y++) {
    for(uint32_t x : {0u, 1u, 3u, 4u, 7u, 9u}) {
      expectPlane(y, x, planeIndex(x & ~3u, y <= 4 ? 1 : 5), "mosaic");
    }
  }
}

// HD Mode 7 at every scale: the picture's size and the plane pixel of each
// sample (the samples of console pixel x lie at x - 0.5 + j / s).
class HDMode7 : public Mode7, public ::testing::WithParamInterface<uint32_t> {};

auto samplePosition(uint32_t console, uint32_t j, uint32_t s) -> uint32_t {
  // Truncated toward zero; only j / s = 1/2 lands on a whole number.
  if(2 * j >= s) return console;
  return console ? console - 1 : 0;
}

TEST_P(HDMode7, SizesAndSamplePositions) {
  const uint32_t s = GetParam();
  configuration.hacks.ppu.mode7.scale = s;
  display();
  frame();
  EXPECT_EQ(capture().width, 256 * s);
  EXPECT_EQ(capture().height, 240 * s);
  EXPECT_EQ(capture().pitch, 512 * s);
  EXPECT_EQ(capture().scale, s);
  for(uint32_t y : {1u, 10u, 111u, 224u}) {
    for(uint32_t x : {0u, 5u, 8u, 255u}) {
      for(uint32_t i = 0; i < s; i++) {
        for(uint32_t j = 0; j < s; j++) {
          uint32_t index = planeIndex(samplePosition(x, j, s), samplePosition(y, i, s));
          ASSERT_EQ(sample(y, i, x * s + j), shown(index ? paletteColor(index) : paletteColor(0)))
            << "scale " << s << " line " << y << " pixel " << x << " sample " << i << "," << j;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, HDMode7, ::testing::Values(2u, 3u, 4u, 5u, 6u, 7u, 8u));

TEST_F(Mode7, ScaleOneIsTheConsolePicture) {
  configuration.hacks.ppu.mode7.scale = 1;
  display();
  frame();
  EXPECT_EQ(capture().width, 256u);
  EXPECT_EQ(capture().pitch, 2048u);
  EXPECT_EQ(capture().scale, 1u);
  expectPlane(10, 5, planeIndex(5, 10), "scale 1");
}

TEST_F(Mode7, ScalesOutsideTheRangeAreKeptToIt) {
  // Above 8 the blocks of the lowest lines would lie beyond the picture
  // buffer; 0 is taken as 1.
  configuration.hacks.ppu.mode7.scale = 9;
  display();
  frame();
  EXPECT_EQ(capture().scale, 8u);
  EXPECT_EQ(capture().width, 2048u);
  configuration.hacks.ppu.mode7.scale = 1000;
  frame();
  EXPECT_EQ(capture().scale, 8u);
  configuration.hacks.ppu.mode7.scale = 0;
  frame();
  EXPECT_EQ(capture().scale, 1u);
}

TEST_F(Mode7, HDFrameKeepsOtherLayersAtConsoleResolution) {
  // An object pixel fills its whole 2x2 block.
  configuration.hacks.ppu.mode7.scale = 2;
  hideObjects();
  vram(0x6010, solidTile(1, 4));
  object(0, 20, 49, 1, 0x30);
  screens(0x11);
  display();
  frame();
  for(uint32_t i = 0; i < 2; i++) {
    for(uint32_t j = 0; j < 2; j++) EXPECT_EQ(sample(50, i, 2 * 21 + j), shown(paletteColor(129)));
  }
}

TEST_F(Mode7, HDWindowsWorkAtConsoleResolution) {
  // Window 1 over columns 10-20 hides background 1 on the main screen: all
  // samples of those pixels show the backdrop, their neighbours the plane.
  configuration.hacks.ppu.mode7.scale = 2;
  write(0x2126, 10);
  write(0x2127, 20);
  write(0x2123, 0x02);
  write(0x212e, 0x01);
  display();
  frame();
  for(uint32_t x : {10u, 15u, 20u}) {
    for(uint32_t j = 0; j < 2; j++) EXPECT_EQ(sample(60, 1, 2 * x + j), shown(paletteColor(0))) << x;
  }
  EXPECT_EQ(sample(60, 1, 2 * 9 + 1), shown(paletteColor(planeIndex(9, 60))));
  EXPECT_EQ(sample(60, 1, 2 * 21 + 0), shown(paletteColor(planeIndex(20, 60))));
  // The colour window clipping everywhere blacks every sample.
  write(0x2130, 0xc0);
  frame();
  EXPECT_EQ(sample(60, 1, 2 * 100), 0);
}

TEST_F(Mode7, HiresLinesInAnHDFrameSplitTheirBlocks) {
  // Lines 1-100 in Mode 7 make the frame HD; mode 5 lines below it put
  // their even pixel in the left part of each block, the odd one in the
  // right: at scale 3, column 0 and columns 1-2.
  configuration.hacks.ppu.mode7.scale = 3;
  configuration.video.blurEmulation = false;
  tile(1, 1, stripedTile({1, 2, 3, 4, 5, 6, 7, 8}, 4));
  duringVBlank([&] { vram(0x2000 + 32, std::vector<uint16_t>(16, 0)); });
  std::vector<uint16_t> entries(1024, 0x0001);
  auto perLine = [&](uint32_t line) {
    write(0x2105, line <= 100 ? 0x07 : 0x05);
    write(0x2107, line <= 100 ? 0x00 : uint8_t(mapBase(1) >> 8));
  };
  duringVBlank([&] { vram(mapBase(1), entries); });
  screens(0x01, 0x01);
  display();
  frame(perLine);
  ASSERT_EQ(capture().scale, 3u);
  // Pixels 0-7 are tile 1's; pixels 8-15 (tile 2) are transparent.
  for(uint32_t X = 0; X < 8; X++) {
    uint32_t even = 2 * X < 8 ? 2 * X + 1 : 0, odd = 2 * X + 1 < 8 ? 2 * X + 2 : 0;
    EXPECT_EQ(sample(150, 0, 3 * X + 0), shown(paletteColor(even))) << X;
    EXPECT_EQ(sample(150, 2, 3 * X + 1), shown(paletteColor(odd))) << X;
    EXPECT_EQ(sample(150, 1, 3 * X + 2), shown(paletteColor(odd))) << X;
  }
}

TEST_F(Mode7, InterlacedHDFrameKeepsFieldsInTheirRows) {
  // Scale 3, interlaced, one field per frame: field 0 owns row 0 of each
  // block, field 1 rows 1 and 2. (Background 1 stays off: HD Mode 7 redraws
  // every row of its blocks in each field.)
  configuration.hacks.ppu.mode7.scale = 3;
  configuration.hacks.ppu.deinterlace = false;
  write(0x2133, 0x01);
  hideObjects();
  vram(0x6010, solidTile(1, 4));
  object(0, 20, 49, 1, 0x30);
  screens(0x10);
  display();
  color(129, rgb(1, 2, 3));
  frame();
  color(129, rgb(4, 5, 6));
  frame();
  color(129, rgb(7, 8, 9));
  frame();
  uint16_t row0 = sample(50, 0, 3 * 21), row1 = sample(50, 1, 3 * 21), row2 = sample(50, 2, 3 * 21);
  EXPECT_EQ(row1, row2);
  EXPECT_NE(row0, row1);
  EXPECT_TRUE(row0 == shown(rgb(7, 8, 9)) || row1 == shown(rgb(7, 8, 9)));
}

TEST_F(Mode7, MosaicOptionKeepsTheConsoleLook) {
  // Mosaic of size 4 at scale 3: with the option on the layer is drawn at
  // console resolution with mosaic, each pixel a 3x3 block; off, in HD
  // without mosaic.
  configuration.hacks.ppu.mode7.scale = 3;
  write(0x2106, 0x31);
  display();
  frame();
  for(uint32_t i = 0; i < 3; i++) {
    for(uint32_t j = 0; j < 3; j++) {
      EXPECT_EQ(sample(6, i, 3 * 6 + j), shown(paletteColor(planeIndex(4, 5))));
    }
  }
  configuration.hacks.ppu.mode7.mosaic = false;
  frame();
  EXPECT_EQ(sample(6, 2, 3 * 6 + 2), shown(paletteColor(planeIndex(6, 6))));
  EXPECT_EQ(sample(6, 0, 3 * 6 + 0), shown(paletteColor(planeIndex(5, 5))));
  // Size 1 with the enable set is no mosaic at all: HD.
  configuration.hacks.ppu.mode7.mosaic = true;
  write(0x2106, 0x01);
  frame();
  EXPECT_EQ(sample(6, 0, 3 * 6 + 0), shown(paletteColor(planeIndex(5, 5))));
}

// Per-channel integer mean of colour-memory colours.
auto mean(const std::vector<uint16_t>& colors) -> uint16_t {
  uint32_t r = 0, g = 0, b = 0;
  for(uint16_t c : colors) r += c & 31, g += c >> 5 & 31, b += c >> 10 & 31;
  uint32_t n = uint32_t(colors.size());
  return uint16_t(r / n | (g / n) << 5 | (b / n) << 10);
}

TEST_F(Mode7, SupersamplingAveragesEachBlock) {
  configuration.hacks.ppu.mode7.scale = 2;
  configuration.hacks.ppu.mode7.supersample = true;
  display();
  frame();
  ASSERT_EQ(capture().width, 256u);
  ASSERT_EQ(capture().scale, 1u);
  for(uint32_t y : {9u, 100u}) {
    for(uint32_t x : {1u, 9u, 200u}) {
      std::vector<uint16_t> colors;
      for(uint32_t i = 0; i < 2; i++) {
        for(uint32_t j = 0; j < 2; j++) colors.push_back(paletteColor(planeIndex(x - 1 + j, y - 1 + i)));
      }
      EXPECT_EQ(at(y, x), shown(mean(colors))) << y << "," << x;
    }
  }
}

TEST_F(Mode7, SupersampledBlocksKeepTheirOwnColourMathRules) {
  // Background 1 on the main screen only, adding the sub screen with
  // halving: the sub screen shows no layer, so nothing is halved, with or
  // without supersampling.
  configuration.hacks.ppu.mode7.scale = 2;
  configuration.hacks.ppu.mode7.supersample = true;
  write(0x2130, 0x02);
  write(0x2131, 0x41);
  write(0x2132, 0x20 | 1);  // fixed colour: red 1
  display();
  frame();
  std::vector<uint16_t> colors;
  for(uint32_t i = 0; i < 2; i++) {
    for(uint32_t j = 0; j < 2; j++) colors.push_back(paletteColor(planeIndex(40 + j, 99 + i)));
  }
  uint16_t main = mean(colors);
  uint16_t sum = uint16_t(std::min<uint32_t>((main & 31) + 1, 31) | (main & 0x7fe0));
  EXPECT_EQ(at(100, 41), shown(sum));
}

TEST_F(Mode7, SupersamplingLeavesHDFramesAlone) {
  // A frame with EXTBG lines is output in HD even with supersampling on;
  // its other Mode 7 lines must keep their samples, not averages.
  configuration.hacks.ppu.mode7.scale = 2;
  configuration.hacks.ppu.mode7.supersample = true;
  display();
  frame([&](uint32_t line) { write(0x2133, line >= 1 && line <= 20 ? 0x40 : 0x00); });
  ASSERT_EQ(capture().scale, 2u);
  for(uint32_t x : {1u, 2u, 100u, 127u}) {
    for(uint32_t j = 0; j < 2; j++) {
      uint32_t index = planeIndex(samplePosition(x, j, 2), 99);
      EXPECT_EQ(sample(100, 0, 2 * x + j), shown(paletteColor(index))) << x << "," << j;
    }
  }
}

TEST_F(Mode7, SingleLineRunsRoundTripThroughSinglePrecision) {
  // A = 7 on every line: 1 / (1 / 7) in single precision is 6.9999995. With
  // scroll 1, sample 1 of pixel 255 at scale 2 lies at (255 + 1) x A / 256,
  // which truncates to 6, where the exact 7 would give 7.
  configuration.hacks.ppu.mode7.scale = 2;
  matrix(7, 0, 0, 256);
  origin(0, 0, 1, 0);
  display();
  frame();
  EXPECT_EQ(sample(50, 0, 2 * 255 + 1), shown(paletteColor(planeIndex(6, 49))));
  EXPECT_EQ(sample(50, 0, 2 * 255), shown(paletteColor(planeIndex(6, 49))));
}

TEST_F(Mode7, PerspectiveInterpolatesBetweenReferenceLines) {
  // Lines 10-90 in mode 7 with A rising by 4 a line: one run, reference
  // lines 20 (A 256) and 80 (A 496). Line 50's row 1 lies at 50.0, halfway:
  // the reciprocals are interpolated, so A is their harmonic mean, 337.7,
  // not the line's own 376. Without perspective the neighbour lines 49 and
  // 51 give 376.0.
  vram(0, rulerPlane());
  configuration.hacks.ppu.mode7.scale = 2;
  display();
  auto perLine = [&](uint32_t line) {
    bool mode7 = line >= 10 && line <= 90;
    write(0x2105, mode7 ? 0x07 : 0x01);
    if(mode7) write16(0x211b, uint16_t(256 + 4 * (int32_t(line) - 20)));
  };
  frame(perLine);
  // Sample 1 of pixel 255 lies at 255.0: column 255 x A / 256.
  EXPECT_EQ(sample(50, 1, 2 * 255 + 1), shown(paletteColor(336 >> 2)));
  configuration.hacks.ppu.mode7.perspective = false;
  frame(perLine);
  EXPECT_EQ(sample(50, 1, 2 * 255 + 1), shown(paletteColor(374 >> 2)));
}

TEST_F(Mode7, InterlacedHDFieldsRefillTheirOwnRows) {
  // Scale 3 interlaced, one field per frame: a field's render must refill
  // every entry of its rows, also at odd scales where a field's rows are
  // not half of the block's entries. Turning Mode 7 off for a frame must
  // leave its field's rows all backdrop, never older samples; the other
  // field's rows still show the frame before. The two frames with Mode 7
  // off are of different fields.
  configuration.hacks.ppu.mode7.scale = 3;
  configuration.hacks.ppu.deinterlace = false;
  write(0x2133, 0x01);
  display();
  for(bool on : {true, false, true, true, false}) {
    screens(on ? 0x01 : 0x00);
    frame();
    if(on) continue;
    for(uint32_t x : {0u, 40u, 127u}) {
      ASSERT_NE(planeIndex(x, 59), 0u);
      bool field0 = sample(60, 0, 3 * x) == 0;
      bool field1 = sample(60, 1, 3 * x) == 0 && sample(60, 2, 3 * x) == 0;
      EXPECT_TRUE(field0 != field1) << "pixel " << x;
    }
  }
}

TEST_F(Mode7, DegenerateMatricesShowThePlaneCorner) {
  // Line 49 with A = D = 0 and line 51 with 256: between them the
  // interpolated reciprocals are not numbers, so every sample of line 50
  // lies far outside the plane; with repeat mode 0 that is pixel (0, 0) of
  // the tile of map entry (0, 0), here tile 4 (0xEE), on every sample.
  configuration.hacks.ppu.mode7.scale = 2;
  configuration.hacks.ppu.mode7.perspective = false;
  display();
  frame([&](uint32_t line) {
    int16_t m = line == 49 ? 0 : 256;
    matrix(m, 0, 0, m);
  });
  for(uint32_t column : {0u, 1u, 200u, 511u}) {
    for(uint32_t row = 0; row < 2; row++) {
      EXPECT_EQ(sample(50, row, column), shown(paletteColor(0xee))) << row << "," << column;
    }
  }
}

TEST_F(Mode7, SupersampledFramesRefillOtherLinesForEitherField) {
  // Interlaced, one field per frame, supersampling: a mode 1 line below the
  // Mode 7 area is drawn at console resolution in either field, from fresh
  // buffers. An object that moved must not stay behind at its old place.
  configuration.hacks.ppu.mode7.scale = 2;
  configuration.hacks.ppu.mode7.supersample = true;
  configuration.hacks.ppu.deinterlace = false;
  write(0x2133, 0x01);
  hideObjects();
  vram(0x6010, solidTile(1, 4));
  screens(0x10);
  display();
  auto perLine = [&](uint32_t line) { write(0x2105, line <= 100 ? 0x07 : 0x01); };
  for(uint32_t x : {20u, 60u, 100u, 140u}) {
    duringVBlank([&] { object(0, x, 119, 1, 0x30); });
    frame(perLine);
    ASSERT_EQ(capture().height, 480u);
    // This frame's field is the row that shows the object where it is now.
    uint32_t position = 120 + 7;
    uint32_t row = capture().at(x + 2, 2 * position) == shown(paletteColor(129)) ? 2 * position : 2 * position + 1;
    ASSERT_EQ(capture().at(x + 2, row), shown(paletteColor(129))) << x;
    for(uint32_t old : {20u, 60u, 100u, 140u}) {
      if(old == x) continue;
      EXPECT_EQ(capture().at(old + 2, row), shown(paletteColor(0))) << "object now at " << x << ", seen at " << old;
    }
  }
}

// The run table of a flush batch, built from the queued lines' snapshots.
struct Mode7Runs : Mode7 {
  auto TearDown() -> void override {
    PPUfast::Line::start = PPUfast::Line::count = 0;
    Mode7::TearDown();
  }
  auto line(uint32_t y, bool mode7, int16_t a = 256) -> void {
    PPUfast::IO& io = ppufast.lines[y].io;
    io = PPUfast::IO{};
    io.forceBlank = false;
    io.bgMode = mode7 ? 7 : 1;
    io.bg1.tileMode = mode7 ? TileMode::Mode7 : TileMode::BPP4;
    io.bg1.mainEnable = true;
    io.mode7A = uint16_t(a);
    io.mode7D = 256;
  }
  auto build(uint32_t start, uint32_t count) -> const PPUfast::Mode7RunTable& {
    PPUfast::Line::start = start;
    PPUfast::Line::count = count;
    ppufast.prepareMode7Runs();
    return ppufast.mode7Runs;
  }
};

TEST_F(Mode7Runs, ReferenceLinesAnEighthInside) {
  for(uint32_t y = 1; y < 225; y++) line(y, y >= 40 && y <= 199);
  auto& runs = build(1, 224);
  ASSERT_EQ(runs.count, 1);
  EXPECT_EQ(runs.firstLine[0], 40u);
  EXPECT_EQ(runs.lastLine[0], 199u);
  EXPECT_EQ(runs.referenceLine0[0], 59u);
  EXPECT_EQ(runs.referenceLine1[0], 180u);
}

TEST_F(Mode7Runs, OpenRunEndsWithTheBatch) {
  for(uint32_t y = 100; y <= 120; y++) line(y, true);
  line(121, true);  // past the batch: must not extend the run
  auto& runs = build(100, 21);
  ASSERT_EQ(runs.count, 1);
  EXPECT_EQ(runs.firstLine[0], 100u);
  EXPECT_EQ(runs.lastLine[0], 120u);
  EXPECT_EQ(runs.referenceLine0[0], 102u);
  EXPECT_EQ(runs.referenceLine1[0], 118u);
}

TEST_F(Mode7Runs, BlankAndUnshownLinesEndRuns) {
  for(uint32_t y = 1; y <= 30; y++) line(y, true);
  ppufast.lines[10].io.forceBlank = true;
  ppufast.lines[20].io.bg1.mainEnable = false;  // Mode 7 on neither screen
  auto& runs = build(1, 30);
  ASSERT_EQ(runs.count, 3);
  EXPECT_EQ(runs.lastLine[0], 9u);
  EXPECT_EQ(runs.firstLine[1], 11u);
  EXPECT_EQ(runs.lastLine[1], 19u);
  EXPECT_EQ(runs.firstLine[2], 21u);
}

TEST_F(Mode7Runs, OnlyOneWayMatricesAreKept) {
  struct Case { const char* name; std::vector<int16_t> a; bool kept; };
  const Case cases[] = {
    {"rising", {100, 110, 120, 130, 140, 150, 160, 170, 180}, true},
    {"rising then falling", {100, 110, 120, 130, 140, 130, 120, 110, 100}, false},
    {"constant then rising", {100, 100, 100, 100, 100, 120, 140, 160, 180}, true},
    {"through zero", {300, 200, 0, 400, 500, 600, 700, 800, 900}, true},
    {"through negatives", {300, 200, -50, -10, 250, 200, 150, 100, 50}, true},
  };
  for(auto& c : cases) {
    // Nine lines: d = 1, references at the second and the eighth line.
    for(uint32_t i = 0; i < 9; i++) line(50 + i, true, c.a[i]);
    line(59, false);
    auto& runs = build(50, 10);
    ASSERT_EQ(runs.count, 1) << c.name;
    EXPECT_EQ(runs.referenceLine0[0] != PPUfast::Mode7RunTable::Discarded, c.kept) << c.name;
    EXPECT_EQ(runs.referenceLine1[0] != PPUfast::Mode7RunTable::Discarded, c.kept) << c.name;
  }
}

TEST_F(Mode7Runs, TableStopsAtThirtyTwoRuns) {
  for(uint32_t y = 1; y < 225; y++) line(y, y % 2 == 1);
  auto& runs = build(1, 224);
  ASSERT_EQ(runs.count, 32);
  EXPECT_EQ(runs.firstLine[31], 63u);
  EXPECT_EQ(runs.lastLine[31], 63u);
  EXPECT_EQ(runs.referenceLine0[31], 63u);
}

TEST_F(Mode7Runs, PerspectiveOffLeavesTheTableEmpty) {
  configuration.hacks.ppu.mode7.perspective = false;
  for(uint32_t y = 1; y < 225; y++) line(y, true);
  EXPECT_EQ(build(1, 224).count, 0);
}

}
}

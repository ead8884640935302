#include "fixture.hpp"

namespace PPUDotTest {

namespace {

constexpr uint16_t White = 0x7fff;

struct DotSchedule : DotPPU {
  // A white backdrop with the display on, everything else off.
  auto whiteBackdrop() -> void {
    Scene scene;
    scene.hideObjects().color(0, White).write(0x2100, 0x0f);
    play(scene);
  }
};

// Output column x is drawn by dot 29 + 2x, whose sub-steps run at clock
// 58 + 4x: a register written at clock h is seen by every column from there.
TEST_F(DotSchedule, OutputColumnsRunAtTheirDots) {
  struct Case { uint32_t h; uint32_t firstDark; };
  const Case cases[] = {{0, 0}, {56, 0}, {58, 0}, {60, 1}, {62, 1}, {64, 2}, {1076, 255}, {1078, 255}, {1080, 256}, {1200, 256}};
  for(const Case& c : cases) {
    SetUp();
    whiteBackdrop();
    at(10, c.h);
    write(0x2100, 0x00);  // brightness 0
    at(11);
    write(0x2100, 0x0f);
    frame();
    for(uint32_t x = 0; x < 256; x++) {
      ASSERT_EQ(column(x, 10), x < c.firstDark ? shown(White) : 0) << "written at " << c.h << ", column " << x;
    }
    EXPECT_EQ(column(0, 9), shown(White));
    EXPECT_EQ(column(0, 11), shown(White));
  }
}

// The tile pass begins at clock 1080, after the last dot: the first row's
// OAM address is latched then. It yields after each step, so a forced blank
// that arrives between the two words of a row keeps the second one out.
TEST_F(DotSchedule, TheObjectPassStartsAt1080AndYieldsBetweenWords) {
  Scene scene;
  scene.hideObjects().object(5, 100, 10, 0, 0x00).vram(0x0000, solidTile(15, 4));
  for(uint32_t n = 0; n < 16; n++) scene.color(uint8_t(128 + n), rgb(n + 1, 0, 0));
  scene.write(0x212c, 0x10).write(0x2100, 0x0f);
  play(scene);

  at(10, 1080);
  EXPECT_EQ(ppu.latch.oamAddressLatch, 5);  // the last object found
  at(10, 1082);
  EXPECT_EQ(ppu.latch.oamAddressLatch, 0x200 + 5 / 4);
  write(0x2100, 0x8f);  // before the second word at 1084
  at(11);
  write(0x2100, 0x0f);
  at(12);
  EXPECT_EQ(column(100, 11), shown(rgb(3 + 1, 0, 0)));  // planes 0 and 1 only
  EXPECT_EQ(column(107, 11), shown(rgb(3 + 1, 0, 0)));
  EXPECT_EQ(column(108, 11), 0);  // the backdrop is black
}

// Line 0 runs the whole schedule but fetches and draws nothing; line 240 is
// still a visible line, line 241 only passes time. Objects are found on
// every line that runs the schedule.
TEST_F(DotSchedule, WhichLinesDrawFetchAndEvaluate) {
  Scene scene;
  scene.hideObjects().object(0, 10, 0, 0, 0).object(1, 20, 240, 0, 0);
  scene.fill(0x1000, 1024, 0x0012).write(0x2107, 0x10);  // map of tile 0x12
  scene.color(0, White).write(0x212c, 0x01).write(0x2100, 0x0f);
  play(scene);
  ppu.bg1.tiles[0].character = 0x3ff;

  at(0, 1080);
  EXPECT_EQ(ppu.obj.t.itemCount, 1u);
  EXPECT_EQ(ppu.bg1.tiles[0].character, 0x3ff);  // no fetch on line 0
  at(1, 1080);
  EXPECT_EQ(ppu.bg1.tiles[0].character, 0x12);
  at(240, 1080);
  EXPECT_EQ(ppu.obj.t.itemCount, 1u);
  at(241, 1080);
  EXPECT_EQ(ppu.obj.t.itemCount, 0u);  // the object covers 240-247
  frame();
  EXPECT_EQ(column(0, 0), 0);  // line 0 writes no pixel
  EXPECT_EQ(column(0, 1), shown(White));
}

// One call of the scanline loop spends exactly the line: 682 steps of a
// 1364-clock line past 240, and for a visible line its dots, the tile pass
// and the tail together.
TEST_F(DotSchedule, ALineSpendsExactlyItsLength) {
  struct Case { uint32_t region; bool interlace; bool field; uint32_t line; uint32_t clocks; };
  const Case cases[] = {
    {System::NTSC, false, false, 0, 1364},
    {System::NTSC, false, false, 100, 1364},
    {System::NTSC, false, true, 240, 1360},  // the short line is visible
    {System::NTSC, false, false, 241, 1364},
    {System::NTSC, false, false, 261, 1364},
    {System::PAL, true, true, 311, 1368},    // the long line lies past 240
  };
  for(const Case& c : cases) {
    SuperFamicom::system.region = c.region;
    ppu.beam.interlace = c.interlace;
    ppu.beam.field = c.field;
    ppu.beam.frameLines = c.region == System::NTSC ? 262 : 312;
    ppu.beam.vcounter = c.line;
    ppu.beam.hcounter = 0;
    ppu.beam.lineClocks = c.clocks;
    ppu.clock = -(int64_t(1) << 40);
    int64_t before = ppu.clock;
    ppu.main();  // on the host: the clock stays far behind, nothing yields
    EXPECT_EQ(ppu.clock - before, int64_t(c.clocks)) << c.line;
    EXPECT_EQ(ppu.vcounter(), c.line + 1 == ppu.beam.frameLines ? 0 : c.line + 1) << c.line;
    EXPECT_EQ(ppu.hcounter(), 0u) << c.line;
  }
}

// Hires: even dots run the sub-screen pixel step, odd dots the main one, so
// a write between them splits a column. Column 1's sub step runs at clock 60.
TEST_F(DotSchedule, TheSubScreenStepRunsADotBeforeTheMainStep) {
  constexpr uint16_t Layer = rgb(0, 31, 0), Back = rgb(0, 0, 31);
  for(uint32_t h : {60u, 62u}) {
    SetUp();
    Scene scene;
    // Each 16-pixel hires tile is characters 1 and 2.
    std::vector<uint16_t> tiles = solidTile(1, 4), second = solidTile(1, 4);
    tiles.insert(tiles.end(), second.begin(), second.end());
    scene.hideObjects().fill(0x1000, 2048, 0x0001).write(0x2107, 0x10).vram(0x0010, tiles);
    scene.color(0, Back).color(1, Layer).write(0x2105, 0x05).write(0x212d, 0x01).write(0x2100, 0x0f);
    play(scene);
    at(10, h);
    write(0x212d, 0x00);
    frame();
    uint32_t row = rowOf(10);
    EXPECT_EQ(pixel(2, row), h <= 60 ? shown(Back) : shown(Layer)) << h;  // column 1, even half
    EXPECT_EQ(pixel(3, row), shown(Back)) << h;                           // main screen: backdrop
    EXPECT_EQ(pixel(4, row), shown(Back)) << h;                           // column 2: after the write
    EXPECT_EQ(pixel(0, row), 0) << h;  // a hires line's first half-pixel is black
  }
}

// The interlace and overscan settings reach the picture only at line 0.
TEST_F(DotSchedule, OverscanTakesEffectAtTheNextFrame) {
  Scene scene;
  scene.hideObjects().color(0, White).write(0x2100, 0x0f);
  play(scene);
  at(100);
  write(0x2133, 0x04);
  EXPECT_EQ(ppu.vblankLine, 240u);  // at once for the S-CPU
  frame();
  EXPECT_FALSE(ppu.frameOverscan);
  EXPECT_EQ(pixel(0, rowOf(1, true)), 0);  // position 1 has no line yet
  frame();
  EXPECT_TRUE(ppu.frameOverscan);
  EXPECT_EQ(pixel(0, rowOf(1, true)), shown(White));
}

// Leaving overscan blanks the rows that only the longer picture used:
// positions 1-7 and 232-239, both rows, decided by the setting latched for
// the frame that ends against the register at line 0.
TEST_F(DotSchedule, LeavingOverscanClearsTheExtraRows) {
  struct Case { bool latched; bool now; bool cleared; };
  const Case cases[] = {{true, false, true}, {false, true, false}, {true, true, false}, {false, false, false}};
  for(const Case& c : cases) {
    SetUp();
    frame();
    ppu.frameOverscan = c.latched;
    ppu.io.overscan = c.now;
    for(auto& row : ppu.output) for(auto& p : row) p = 0x1234;
    at(0, 2);
    for(uint32_t y = 0; y < 240; y++) {
      bool extra = (y >= 1 && y <= 7) || y >= 232;
      uint16_t expected = c.cleared && extra ? 0 : 0x1234;
      ASSERT_EQ(pixel(0, 2 * y), expected) << y;
      ASSERT_EQ(pixel(511, 2 * y + 1), expected) << y;
    }
  }
}

}

}

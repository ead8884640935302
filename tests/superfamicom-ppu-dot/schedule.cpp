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

// Each fetch reads VRAM at its own phase of the tile column: a word written
// (under a forced blank) at the clock of the fetch's dot is seen by it, one
// written a dot later is not. Map and tile data at VRAM 0 (all zero), no
// scroll: tile column 5 of line 10 reads map word 0x25 and the row of
// character 0 at word 2 + 8 x pair. Modes 0, 1 and 3 fetch columns in rows,
// mode 2 dot by dot.
TEST_F(DotSchedule, EachFetchReadsVRAMAtItsPhase) {
  constexpr int32_t Map = -1;
  struct Case { uint8_t mode; uint32_t layer; int32_t pair; uint32_t phase; };
  const Case cases[] = {
    {0, 3, Map, 0}, {0, 0, 0, 7}, {1, 1, Map, 1}, {1, 2, 0, 3}, {1, 1, 1, 5}, {1, 0, 1, 7},
    {3, 0, Map, 1}, {3, 1, 1, 3}, {3, 0, 3, 7}, {2, 0, 1, 7}, {2, 1, Map, 0},
  };
  for(const Case& c : cases) {
    for(bool late : {false, true}) {
      SetUp();
      Scene scene;
      uint16_t address = c.pair == Map ? 0x25 : uint16_t(2 + 8 * c.pair);
      scene.hideObjects().write(0x2105, c.mode).write(0x2115, 0x80).write(0x2116, uint8_t(address)).write(0x2117, 0).write(0x2100, 0x80);
      play(scene);
      at(10, 32 * 5 + 4 * c.phase + (late ? 2 : 0));
      write(0x2118, 0x03);
      write(0x2119, 0x00);
      at(10, 1080);
      PPU::Background* layers[4] = {&ppu.bg1, &ppu.bg2, &ppu.bg3, &ppu.bg4};
      const auto& tile = layers[c.layer]->tiles[5];
      const bool seen = c.pair == Map ? tile.character == 3 : tile.planes[c.pair] != 0;
      EXPECT_EQ(seen, !late) << "mode " << uint32_t(c.mode) << ", background " << c.layer + 1 << ", pair " << c.pair << ", phase " << c.phase;
    }
  }
}

// The cursors of the work behind the beam are not in a state: one with
// the picture thread's stack, loaded while it waits for the S-CPU in the
// middle of a line, leaves them as the console had them. Back from the
// S-CPU the work goes on from the beam, as the state's own run did.
TEST_F(DotSchedule, WorkGoesOnFromTheBeamWhateverTheCursorsHeld) {
  std::vector<uint16_t> pictures[2];
  std::vector<uint32_t> states[2];
  for(uint32_t pass = 0; pass < 2; pass++) {
    SetUp();
    Scene scene;
    scene.hideObjects().object(0, 100, 9, 1, 0x30).write(0x2101, 0x00).vram(0x0010, solidTile(3, 4));
    scene.fill(0x1000, 1024, 0x0001).write(0x2107, 0x10).write(0x2105, 0x01);
    scene.color(3, White).color(128 + 3, rgb(31, 0, 0)).write(0x212c, 0x11).write(0x2100, 0x0f);
    play(scene);
    at(10, 400);
    if(pass == 1) ppu.workDot = ppu.pixelDot = 0;
    at(10, 1080);
    states[pass] = {ppu.obj.t.itemCount, uint32_t(ppu.bg1.tileIndex), uint32_t(ppu.bg1.pixelIndex), ppu.pixelCalls};
    at(12);
    pictures[pass] = linesOf(10, 12);
  }
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(differing(pictures[0], pictures[1]), 0u);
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

// The work of a line (object evaluations, tile fetches, pixels) is done
// behind the beam in runs, up to the dot the beam is at whenever the S-CPU
// may run. The picture and the units' state must be the same whether the
// S-CPU runs at every dot (runs of one dot) or only at its writes (runs of
// many), with writes in the middle of the line that change the mode,
// scroll, mosaic, windows, colour math, VRAM and the objects. From hires
// to lores the drawing is ahead of the tile fetches: they reach slots that
// pixels still to be drawn read, which must read them as they were. Lores
// fetches run as rows of columns, the offset-per-tile modes dot by dot.
TEST_F(DotSchedule, PixelsDrawnInRunsAsDotByDot) {
  struct Case {
    const char* name;
    uint8_t mode;     // $2105 before the frame
    uint8_t mosaic;   // $2106
    std::vector<ColumnWrite> writes;  // on line 60
    // Runs only: a state of the renderer saved after the writes is loaded
    // into one whose line had no hires stretch, as after another line.
    bool reload = false;
  };
  const Case cases[] = {
    {"HiresToLores", 0x05, 0x00, {{100, 0x2105, 0x01}}},
    {"HiresToLoresLoadedPartWay", 0x05, 0x00, {{100, 0x2105, 0x01}}, true},
    {"LoresToHires", 0x01, 0x00, {{90, 0x2105, 0x05}, {200, 0x2105, 0x01}}},
    {"ScrollAndMath", 0x00, 0x00, {{50, 0x210d, 0x13}, {50, 0x210d, 0x00}, {120, 0x2131, 0x00}, {121, 0x2130, 0x00}}},
    {"MosaicAndWindow", 0x01, 0x31, {{33, 0x2106, 0x63}, {70, 0x2123, 0x00}, {150, 0x212c, 0x00}, {151, 0x212c, 0x17}}},
    {"Mode7AndBack", 0x07, 0x11, {{60, 0x2105, 0x01}, {140, 0x2105, 0x07}}},
    // The columns drawn at once: window edges, clip and prevent rules,
    // subtraction and the objects' window changed between runs.
    {"WindowEdgesAndClip", 0x01, 0x00, {{30, 0x2126, 90}, {64, 0x2130, 0x52}, {100, 0x2127, 120}, {160, 0x2130, 0x92}}},
    {"SubtractAndObjects", 0x00, 0x00, {{20, 0x2131, 0xd3}, {80, 0x2125, 0x0a}, {90, 0x212e, 0x13}, {170, 0x2131, 0x93}}},
    {"FixedColourPartner", 0x01, 0x00, {{40, 0x2130, 0x00}, {41, 0x2132, 0xff}, {120, 0x2125, 0x02}, {121, 0x212f, 0x10}}},
    // Runs of a pixel or two, many showing nothing on a screen: what the
    // layers keep from each run's last column is read by the next.
    {"ShortRuns", 0x00, 0x00, {{30, 0x2132, 0x21}, {31, 0x2132, 0x42}, {32, 0x2132, 0x63}, {34, 0x212d, 0x03}, {35, 0x2132, 0x84}, {37, 0x212c, 0x0c}, {38, 0x2132, 0x25}}},
    // The fetches after a write read the registers and VRAM as they are
    // from there on, those before it as they were: scroll and map address
    // of the 8-bit mode, mode changes to and from offset-per-tile between
    // two columns' fetches, and VRAM rewritten under a forced blank.
    {"Mode3Scroll", 0x03, 0x00, {{20, 0x210f, 0x35}, {20, 0x210f, 0x01}, {90, 0x2108, 0x20}, {91, 0x2110, 0x47}, {91, 0x2110, 0x00}}},
    {"IntoAndOutOfOffsetPerTile", 0x01, 0x00, {{40, 0x2105, 0x02}, {97, 0x2105, 0x01}, {150, 0x2105, 0x04}, {203, 0x2105, 0x00}}},
    {"VRAMUnderForcedBlank", 0x01, 0x00, {{60, 0x2100, 0x80}, {60, 0x2116, 0x00}, {60, 0x2117, 0x40}, {61, 0x2118, 0x00}, {61, 0x2119, 0x00},
                                         {62, 0x2118, 0x35}, {62, 0x2119, 0x41}, {63, 0x2116, 0x80}, {64, 0x2118, 0xff}, {64, 0x2119, 0xff}, {66, 0x2100, 0x0f}}},
    // Objects found by the evaluations after a write of the object size,
    // and OAM written while the line is drawn, to the byte that the
    // evaluation looks at.
    {"ObjectSizeAndOAM", 0x01, 0x00, {{30, 0x2101, 0x05}, {70, 0x2104, 0x12}, {71, 0x2104, 0x34}, {130, 0x2101, 0x60}, {131, 0x2104, 0x56}}},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> pictures[2];
    std::vector<uint32_t> states[2];
    for(uint32_t pass = 0; pass < 2; pass++) {
      SetUp();
      // Power leaves the slots as they were: both passes start from the same.
      for(PPU::Background* layer : {&ppu.bg1, &ppu.bg2, &ppu.bg3, &ppu.bg4}) {
        for(auto& tile : layer->tiles) tile = {};
      }
      Scene scene;
      uint32_t seed = 0x2545f491;
      auto random = [&] {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return seed;
      };
      scene.hideObjects();
      // Objects of random positions and attributes on the lines drawn.
      for(uint8_t n = 0; n < 24; n++) scene.object(n, uint16_t(random() % 280), uint8_t(40 + random() % 24), uint8_t(random()), uint8_t(random()), random() & 1);
      scene.write(0x2101, 0x60).write(0x2115, 0x80).write(0x2116, 0).write(0x2117, 0);
      for(uint32_t n = 0; n < 0x8000; n++) scene.write(0x2118, uint8_t(random())).write(0x2119, uint8_t(random()));
      scene.write(0x2121, 0);
      for(uint32_t n = 0; n < 512; n++) scene.write(0x2122, uint8_t(random()));
      for(uint32_t layer = 0; layer < 4; layer++) {
        scene.write(0x2107 + layer, uint8_t((0x40 + layer * 0x10) | 3));
        scene.write(0x210d + 2 * layer, uint8_t(random())).write(0x210d + 2 * layer, uint8_t(random() & 3));
      }
      scene.write(0x210b, 0x10).write(0x210c, 0x32).write(0x2105, c.mode).write(0x2106, c.mosaic);
      scene.write(0x2126, 40).write(0x2127, 200).write(0x2123, 0x23).write(0x212e, 0x03);
      scene.write(0x212c, 0x1f).write(0x212d, 0x1c).write(0x2130, 0x02).write(0x2131, 0x53).write(0x2100, 0x0f);
      play(scene);
      frame();
      // What the layers keep between runs, after each write drawn up to it.
      auto keep = [&] {
        ppu.catchUpDots(ppu.dotUnderBeam());
        for(const PPU::Background* layer : {&ppu.bg1, &ppu.bg2, &ppu.bg3, &ppu.bg4}) {
          states[pass].insert(states[pass].end(), {uint32_t(layer->mosaicCounter), layer->mosaicOutput.word(), layer->mainOutput.word(),
                                                   layer->subOutput.word(), uint32_t(layer->tileIndex), uint32_t(layer->pixelIndex)});
        }
        states[pass].insert(states[pass].end(), {ppu.obj.t.itemCount, uint32_t(ppu.latch.oamAddressLatch)});
      };
      if(pass == 0) {
        at(58);
        // The S-CPU at every dot up to the writes and on past the line.
        auto stepTo = [&](uint32_t v, uint32_t h) {
          while(ppu.vcounter() != v || ppu.hcounter() < h) run(2);
        };
        for(const auto& w : c.writes) {
          stepTo(60, 58 + 4 * w.column);
          write(w.address, w.data);
          keep();
        }
        stepTo(62, 0);
      } else {
        for(const auto& w : c.writes) {
          at(60, 58 + 4 * w.column);
          write(w.address, w.data);
          keep();
        }
        if(c.reload) {
          at(60, 58 + 4 * 110);
          molv::serializer size;
          ppu.serialize(size);
          molv::serializer state(size.size());
          ppu.serialize(state);
          ppu.hiresSeen = false;
          molv::serializer from(state.data(), state.size());
          ppu.serialize(from);
        }
        at(62);
      }
      for(const PPU::Background* layer : {&ppu.bg1, &ppu.bg2, &ppu.bg3, &ppu.bg4}) {
        states[pass].insert(states[pass].end(), {uint32_t(layer->mosaicCounter), uint32_t(layer->mosaicX), layer->mosaicOutput.word(),
                                               layer->mainOutput.word(), layer->subOutput.word(), uint32_t(layer->tileIndex), uint32_t(layer->pixelIndex)});
        states[pass].insert(states[pass].end(), {uint32_t(layer->offsetEntryH), uint32_t(layer->offsetEntryV)});
        for(const auto& tile : layer->tiles) {
          states[pass].insert(states[pass].end(), std::begin(tile.planes), std::end(tile.planes));
          states[pass].insert(states[pass].end(), {uint32_t(tile.address), uint32_t(tile.character), uint32_t(tile.palette), uint32_t(tile.priority), uint32_t(tile.hflip)});
        }
      }
      const auto& objects = ppu.obj.t;
      states[pass].insert(states[pass].end(), {objects.itemCount, objects.tileCount, uint32_t(ppu.latch.oamAddressLatch)});
      for(const auto& buffer : objects.buffer) {
        for(const auto& item : buffer.items) states[pass].insert(states[pass].end(), {uint32_t(item.valid), uint32_t(item.index)});
        for(const auto& tile : buffer.tiles) states[pass].insert(states[pass].end(), {uint32_t(tile.valid), uint32_t(tile.x), tile.data});
      }
      states[pass].insert(states[pass].end(), {uint32_t(ppu.screen.lastMainColor), uint32_t(ppu.screen.subColor), uint32_t(ppu.latch.cgramAddressLatch), ppu.pixelCalls});
      const auto& screen = ppu.screen;
      states[pass].insert(states[pass].end(), {uint32_t(screen.lastMainVisible), uint32_t(screen.lastMathActive), uint32_t(screen.subTransparent),
                                               uint32_t(screen.lastPartnerIsSub), uint32_t(screen.lastHalve), uint32_t(ppu.window.mainVisible),
                                               uint32_t(ppu.window.mathAllowed), uint32_t(ppu.obj.above.priority), uint32_t(ppu.obj.below.priority)});
      pictures[pass] = linesOf(58, 62);
    }
    EXPECT_EQ(states[0], states[1]);
    EXPECT_EQ(differing(pictures[0], pictures[1]), 0u);
  }
}

}

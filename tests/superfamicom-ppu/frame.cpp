#include <omp.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "fixture.hpp"

namespace PPUTest {

namespace {

using Frame = Console;
using Layout = Headless::Frame;

constexpr uint16_t Red = 0x001f, Green = 0x03e0, Blue = 0x7c00, Grey = 0x4210;

// Position of line y in a frame without (or with) overscan.
auto position(uint32_t y, bool overscan = false) -> uint32_t { return overscan ? y : y + 7; }

// Every pixel of a picture row, as one value or the first mismatch.
auto rowIs(const Layout& frame, uint32_t row, uint16_t value, uint32_t from = 0, uint32_t to = 0) -> ::testing::AssertionResult {
  if(!to) to = frame.width;
  for(uint32_t x = from; x < to; x++) {
    if(frame.at(x, row) != value) {
      return ::testing::AssertionFailure() << "row " << row << " x " << x << ": " << std::hex << frame.at(x, row) << " != " << value;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(Frame, ALineKeepsTheColoursOfItsRenderCycle) {
  // The test is the S-CPU: it runs ahead, and the picture thread catches up
  // at every register access (or here, explicitly).
  auto cpuRuns = [&](int64_t clocks) {
    ppu.clock -= clocks;
    ppu.synchronizePPU();
  };
  backdrop(Red);
  cpuRuns(1364);            // line 0
  cpuRuns(400);             // line 1, before its render cycle at 512
  EXPECT_EQ(PPUfast::Line::count, 0u);
  color(0, Green);          // reaches line 1
  cpuRuns(400);             // past the render cycle: line 1 is queued
  EXPECT_EQ(PPUfast::Line::count, 1u);
  color(0, Blue);           // too late for line 1, in time for line 2
  cpuRuns(1364);
  ASSERT_EQ(PPUfast::Line::count, 2u);
  EXPECT_EQ(ppufast.lines[1].cgram[0], Green);
  EXPECT_EQ(ppufast.lines[2].cgram[0], Blue);
  PPUfast::Line::flush();
  EXPECT_EQ(PPUfast::Line::count, 0u);
  EXPECT_EQ(pixel(0, 2 * position(1)), lit(Green));
  EXPECT_EQ(pixel(255, 2 * position(2)), lit(Blue));
}

TEST_F(Frame, AForcedBlankLineIsBlackWhateverTheRegistersSay) {
  backdrop(Red);
  frame([&](uint32_t y) {
    if(y == 3) write(0x2100, 0x8f);
    if(y == 4) write(0x2100, 0x0f);
  });
  ASSERT_EQ(screen.frames().size(), 1u);
  const auto& picture = screen.frames()[0];
  EXPECT_TRUE(rowIs(picture, position(2), lit(Red)));
  EXPECT_TRUE(rowIs(picture, position(3), 0));
  EXPECT_TRUE(rowIs(picture, position(4), lit(Red)));
}

TEST_F(Frame, A224LinePictureSitsInPositions8To231) {
  backdrop(Grey);
  frame();
  ASSERT_EQ(screen.frames().size(), 1u);
  const auto& picture = screen.frames()[0];
  EXPECT_EQ(picture.height, 240u);
  for(uint32_t y = 0; y < 240; y++) {
    EXPECT_TRUE(rowIs(picture, y, y >= 8 && y <= 231 ? lit(Grey) : 0)) << y;
  }
  // Lines from the vertical blank on are queued blank.
  EXPECT_TRUE(ppufast.lines[225].io.forceBlank);
  EXPECT_TRUE(ppufast.lines[239].io.forceBlank);
  EXPECT_FALSE(ppufast.lines[224].io.forceBlank);
  EXPECT_EQ(PPUfast::Line::count, 0u);  // line 240 flushed the rest
}

TEST_F(Frame, A239LinePictureStartsAtPosition1) {
  write(0x2133, 0x04);
  backdrop(Grey);
  frame();
  ASSERT_EQ(screen.frames().size(), 1u);
  const auto& picture = screen.frames()[0];
  EXPECT_TRUE(ppu.frameOverscan);
  EXPECT_EQ(ppu.vblankLine, 240u);
  EXPECT_TRUE(rowIs(picture, 0, 0));
  for(uint32_t y = 1; y < 240; y++) EXPECT_TRUE(rowIs(picture, y, lit(Grey))) << y;
}

TEST_F(Frame, TurningOverscanOffClearsTheRowsOnlyItWrote) {
  write(0x2133, 0x04);
  backdrop(Grey);
  frame();
  write(0x2133, 0x00);
  frame();
  ASSERT_EQ(screen.frames().size(), 2u);
  const auto& picture = screen.frames()[1];
  for(uint32_t y = 0; y < 240; y++) {
    EXPECT_TRUE(rowIs(picture, y, y >= 8 && y <= 231 ? lit(Grey) : 0)) << y;
  }
}

TEST_F(Frame, FrameStateIsLatchedWhenLine0Begins) {
  backdrop(Grey);
  frame([&](uint32_t y) { if(y == 10) write(0x2133, 0x01); });
  EXPECT_EQ(screen.frames()[0].height, 240u);
  EXPECT_FALSE(ppu.frameInterlace);
  line();  // the next frame's line 0 latches it
  EXPECT_TRUE(ppu.frameInterlace);
}

struct SizeCase {
  const char* name;
  std::function<void (Console&)> before;
  std::function<void (Console&, uint32_t)> perLine;
  uint32_t pitch, width, height, scale;
};

auto PrintTo(const SizeCase& c, std::ostream* out) -> void { *out << c.name; }

class FrameSize : public Console, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FrameSize, FollowsHiresInterlaceAndHDMode7) {
  const SizeCase& c = GetParam();
  backdrop(Grey);
  if(c.before) c.before(*this);
  frame([&](uint32_t y) { if(c.perLine) c.perLine(*this, y); });
  ASSERT_EQ(screen.frames().size(), 1u);
  const auto& picture = screen.frames()[0];
  EXPECT_EQ(picture.pitch, c.pitch);
  EXPECT_EQ(picture.width, c.width);
  EXPECT_EQ(picture.height, c.height);
  EXPECT_EQ(picture.scale, c.scale);
  EXPECT_EQ(ppufast.previousPitch * 2, c.pitch);
}

auto mode(uint8_t m) { return [m](Console& c) { c.write(0x2105, m); }; }
auto scaled(uint32_t s, bool supersample = false) {
  return [s, supersample](Console& c) {
    configuration.hacks.ppu.mode7.scale = s;
    configuration.hacks.ppu.mode7.supersample = supersample;
    c.write(0x2105, 0x07);
  };
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameSize, ::testing::Values(
  SizeCase{"Mode1", mode(1), {}, 2048, 256, 240, 1},
  SizeCase{"OneMode5LineMakesTheFrameWide", {}, [](Console& c, uint32_t y) {
    if(y == 100) c.write(0x2105, 0x05);
    if(y == 101) c.write(0x2105, 0x01);
  }, 2048, 512, 240, 1},
  SizeCase{"Mode6", mode(6), {}, 2048, 512, 240, 1},
  SizeCase{"Mode5InVerticalBlankOnly", {}, [](Console& c, uint32_t y) { if(y == 230) c.write(0x2105, 0x05); }, 2048, 256, 240, 1},
  SizeCase{"PseudoHires", [](Console& c) { c.write(0x2133, 0x08); }, {}, 2048, 512, 240, 1},
  SizeCase{"Interlaced", [](Console& c) { c.write(0x2133, 0x01); }, {}, 1024, 256, 480, 1},
  SizeCase{"InterlacedHires", [](Console& c) { c.write(0x2133, 0x09); }, {}, 1024, 512, 480, 1},
  SizeCase{"Mode7Scale1", scaled(1), {}, 2048, 256, 240, 1},
  SizeCase{"Mode7Scale2", scaled(2), {}, 1024, 512, 480, 2},
  SizeCase{"Mode7Scale4", scaled(4), {}, 2048, 1024, 960, 4},
  SizeCase{"Mode7Scale2Supersampled", scaled(2, true), {}, 2048, 256, 240, 1},
  SizeCase{"Mode7Scale2SupersampledWithExtBackground", [](Console& c) {
    scaled(2, true)(c);
    c.write(0x2133, 0x40);
  }, {}, 1024, 512, 480, 2},
  SizeCase{"Mode7Scale9IsScale8", scaled(9), {}, 4096, 2048, 1920, 8},
  SizeCase{"Mode7Scale0IsScale1", scaled(0), {}, 2048, 256, 240, 1},
  SizeCase{"Mode5AtScale2WithoutMode7", [](Console& c) {
    configuration.hacks.ppu.mode7.scale = 2;
    c.write(0x2105, 0x05);
  }, {}, 2048, 512, 240, 1}),
  [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(Frame, InterlacedLinesFillOneRowPerFieldOrBothWhenDeinterlaced) {
  for(bool deinterlace : {true, false}) {
    ppu.power(false);
    screen.clearFrames();
    configuration.hacks.ppu.deinterlace = deinterlace;
    write(0x2133, 0x01);
    backdrop(Grey);
    frame();  // latches interlace at its line 0, field 0
    ASSERT_EQ(screen.frames().size(), 1u);
    const auto& picture = screen.frames()[0];
    ASSERT_EQ(picture.height, 480u);
    for(uint32_t y : {1u, 100u, 224u}) {
      EXPECT_TRUE(rowIs(picture, 2 * position(y), lit(Grey))) << deinterlace;
      EXPECT_TRUE(rowIs(picture, 2 * position(y) + 1, deinterlace ? lit(Grey) : 0)) << deinterlace;
    }
  }
}

TEST_F(Frame, FrameSkipQueuesAndHandsOutEveryThirdFrame) {
  SuperFamicom::system.frameSkip = 2;
  backdrop(Grey);
  std::vector<uint32_t> counters, queued;
  for(uint32_t n = 0; n < 6; n++) {
    frame([&](uint32_t y) { if(y == 101) queued.push_back(PPUfast::Line::count); });
    counters.push_back(SuperFamicom::system.frameCounter);
  }
  EXPECT_EQ(screen.frames().size(), 2u);
  EXPECT_EQ(counters, (std::vector<uint32_t>{1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(queued, (std::vector<uint32_t>{100, 0, 0, 100, 0, 0}));
}

TEST_F(Frame, RunAheadQueuesNothingAndHandsNothingOut) {
  SuperFamicom::system.runAhead = true;
  backdrop(Grey);
  uint32_t most = 0;
  frame([&](uint32_t) { most = std::max(most, PPUfast::Line::count); });
  EXPECT_EQ(most, 0u);
  EXPECT_TRUE(screen.frames().empty());
  EXPECT_EQ(pixel(0, 2 * position(100)), 0);
  EXPECT_EQ(SuperFamicom::system.frameCounter, 0u);
}

TEST_F(Frame, AGapInTheQueueRendersWhatWaitsFirst) {
  backdrop(Grey);
  for(uint32_t n = 0; n < 51; n++) line();  // lines 1-50 queued
  ASSERT_EQ(PPUfast::Line::count, 50u);
  SuperFamicom::system.runAhead = true;
  for(uint32_t n = 0; n < 50; n++) line();
  SuperFamicom::system.runAhead = false;
  line();  // line 101
  EXPECT_EQ(PPUfast::Line::start, 101u);
  EXPECT_EQ(PPUfast::Line::count, 1u);
  EXPECT_EQ(pixel(0, 2 * position(50)), lit(Grey));
}

TEST_F(Frame, EveryLineEndsInItsOwnCallWhateverTheRenderCycle) {
  for(uint32_t cycle : {0u, 511u, 1362u, 1364u, 5000u}) {
    ppu.power(false);
    configuration.hacks.ppu.renderCycle = cycle;
    backdrop(Grey);
    for(uint32_t n = 0; n < 100; n++) line();
    EXPECT_EQ(ppufast.counter.vcounter(), 100u) << cycle;
    EXPECT_EQ(ppufast.counter.hcounter(), 0u) << cycle;
    EXPECT_EQ(PPUfast::Line::count, 99u) << cycle;
    for(uint32_t n = 100; n < 262; n++) line();
    EXPECT_EQ(ppufast.counter.vcounter(), 0u) << cycle;
    EXPECT_EQ(PPUfast::Line::count, 0u) << cycle;  // line 240 had its flush
  }
}

TEST_F(Frame, VerticalMosaicCountsDownFromLine1) {
  struct Case { uint8_t mosaic; std::vector<uint8_t> countdowns; };
  const Case cases[] = {
    {0x21, {3, 2, 1, 3, 2, 1, 3}},
    {0x31, {4, 3, 2, 1, 4, 3, 2}},
    {0x01, {1, 1, 1, 1, 1, 1, 1}},
    {0x30, {0, 0, 0, 0, 0, 0, 0}},
  };
  for(const auto& c : cases) {
    ppu.power(false);
    backdrop(Grey);
    write(0x2106, c.mosaic);
    for(uint32_t n = 0; n <= c.countdowns.size(); n++) line();
    for(uint32_t y = 1; y <= c.countdowns.size(); y++) {
      EXPECT_EQ(ppufast.lines[y].io.mosaicCountdown, c.countdowns[y - 1]) << std::hex << int(c.mosaic) << " line " << y;
    }
  }
}

TEST_F(Frame, TheVblankLineReloadsTheOAMAddressUnlessForcedBlank) {
  for(bool blank : {false, true}) {
    ppu.power(false);
    write(0x2103, 0x80);
    write(0x2102, 0x10);
    backdrop(Grey);
    if(blank) write(0x2100, 0x80);
    for(uint32_t n = 0; n < 225; n++) line();
    ppufast.io.oamAddress = 0x155;
    ppufast.io.obj.firstObject = 0x55;
    line();  // line 225
    EXPECT_EQ(ppufast.io.oamAddress, blank ? 0x155 : 0x020) << blank;
    EXPECT_EQ(ppufast.io.obj.firstObject, blank ? 0x55 : 8) << blank;
  }
}

TEST_F(Frame, SpriteOverflowFlagsLastUntilTheNextFrame) {
  backdrop(Grey);
  frame();
  ppufast.io.obj.rangeOver = ppufast.io.obj.timeOver = true;
  EXPECT_EQ(read(0x213e) & 0xc0, 0xc0);
  line();  // line 0 of the next frame
  EXPECT_EQ(read(0x213e) & 0xc0, 0x00);
}

TEST_F(Frame, AVRAMWriteRendersTheWaitingLinesWithTheOldContents) {
  // Background 1 in mode 0: every map entry is tile 0, whose pixels are all
  // colour 1 until the tile is cleared in the middle of the frame.
  beamAt(230);
  write(0x2105, 0x00);
  write(0x210b, 0x01);  // tiles at word 0x1000
  write(0x212c, 0x01);
  write(0x2115, 0x80);
  write(0x2116, 0x00);
  write(0x2117, 0x10);
  for(uint32_t r = 0; r < 8; r++) { write(0x2118, 0xff); write(0x2119, 0x00); }
  color(1, Red);
  backdrop(Blue);
  frame([&](uint32_t y) {
    if(y != 51) return;
    EXPECT_EQ(PPUfast::Line::count, 50u);
    write(0x2100, 0x80);
    write(0x2116, 0x00);
    write(0x2117, 0x10);
    write(0x2118, 0x00);  // the first write that goes ahead flushes
    EXPECT_EQ(PPUfast::Line::count, 0u);
    write(0x2119, 0x00);
    for(uint32_t r = 1; r < 8; r++) { write(0x2118, 0x00); write(0x2119, 0x00); }
    write(0x2100, 0x0f);
  });
  const auto& picture = screen.frames().at(0);
  EXPECT_TRUE(rowIs(picture, position(1), lit(Red)));
  EXPECT_TRUE(rowIs(picture, position(50), lit(Red)));
  EXPECT_TRUE(rowIs(picture, position(51), lit(Blue)));
  EXPECT_TRUE(rowIs(picture, position(224), lit(Blue)));
}

// A line flushed before a later line turns on hires keeps its pixels but
// in the frame's width; without the conversion its right half would show
// whatever an older frame left there.
TEST_F(Frame, LinesFlushedBeforeTheFrameTurnsWideAreWidened) {
  // An older wide frame leaves its colour in every right half.
  backdrop(Blue);
  write(0x2105, 0x05);
  frame();
  write(0x2105, 0x01);
  backdrop(Red);
  frame([&](uint32_t y) {
    if(y == 101) {
      PPUfast::Line::flush();  // as a VRAM write would
      write(0x2105, 0x05);
      color(0, Green);
    }
  });
  ASSERT_EQ(screen.frames().size(), 2u);
  const auto& picture = screen.frames()[1];
  ASSERT_EQ(picture.width, 512u);
  EXPECT_TRUE(rowIs(picture, position(1), lit(Red)));
  EXPECT_TRUE(rowIs(picture, position(100), lit(Red)));
  // Hires: the line's first half-pixel is black, and the blur carries it
  // into the second.
  EXPECT_TRUE(rowIs(picture, position(150), lit(Green), 2));
}

TEST_F(Frame, LinesFlushedBeforeTheFrameTurnsHDAreEnlarged) {
  configuration.hacks.ppu.mode7.scale = 2;
  backdrop(Red);
  write(0x2105, 0x01);
  frame([&](uint32_t y) {
    if(y == 101) {
      PPUfast::Line::flush();
      write(0x2105, 0x07);  // background 1 stays off: the backdrop shows
      color(0, Green);
    }
  });
  const auto& picture = screen.frames().at(0);
  ASSERT_EQ(picture.scale, 2u);
  for(uint32_t row : {0u, 1u}) {
    EXPECT_TRUE(rowIs(picture, 2 * position(1) + row, lit(Red)));
    EXPECT_TRUE(rowIs(picture, 2 * position(100) + row, lit(Red)));
    EXPECT_TRUE(rowIs(picture, 2 * position(101) + row, lit(Green)));
    EXPECT_TRUE(rowIs(picture, 2 * position(224) + row, lit(Green)));
  }
}

TEST_F(Frame, BlankLinesDrawnInAnOlderLayoutShowBlack) {
  // An HD frame at scale 4; its blocks cover the rows of the normal layout
  // that the next frame's blank lines own, and its pitch of 1024 pixels is
  // the next frame's too, so the border is not cleared.
  configuration.hacks.ppu.mode7.scale = 4;
  backdrop(Red);
  write(0x2105, 0x07);
  frame();
  write(0x2105, 0x01);
  color(0, Green);
  frame();
  ASSERT_EQ(screen.frames().size(), 2u);
  const auto& picture = screen.frames()[1];
  ASSERT_EQ(picture.scale, 1u);
  for(uint32_t y = 8; y < 232; y++) EXPECT_TRUE(rowIs(picture, y, lit(Green))) << y;
  for(uint32_t y = 232; y < 240; y++) EXPECT_TRUE(rowIs(picture, y, 0)) << y;
}

TEST_F(Frame, TheBorderIsClearedOnlyWhenPitchWidthAndHeightAllChange) {
  backdrop(Grey);
  frame();
  for(uint32_t row : {6u, 7u}) ppufast.output[row * 512 + 10] = 0x1234;
  frame();  // same size: the border keeps it
  EXPECT_EQ(screen.frames().at(1).at(10, 3), 0x1234);
  write(0x2105, 0x05);  // 512 wide only: still kept
  frame();
  EXPECT_EQ(screen.frames().at(2).at(10, 3), 0x1234);
  write(0x2105, 0x01);
  write(0x2133, 0x01);  // now 256 wide, interlaced: all three change
  frame();
  const auto& picture = screen.frames().at(3);
  ASSERT_EQ(picture.height, 480u);
  uint32_t field = ppufast.counter.field() ? 0 : 1;  // the field of that frame
  EXPECT_EQ(picture.at(10, 6 + field), 0);
}

TEST(FlushGroup, BelowEightLinesTheCallingThreadRendersAlone) {
  uint32_t cores = WorkerGroup::availableCores();
  auto expected = [&](uint32_t members) { return std::min({members, cores, PPUfast::Line::MaximumFlushMembers}); };
  omp_set_num_threads(3);
  EXPECT_EQ(PPUfast::Line::flushGroup(1), 1u);
  EXPECT_EQ(PPUfast::Line::flushGroup(7), 1u);
  EXPECT_EQ(PPUfast::Line::flushGroup(8), expected(3));
  EXPECT_EQ(PPUfast::Line::flushGroup(239), expected(3));
  // However many the runtime offers, a flush takes a few.
  omp_set_num_threads(64);
  EXPECT_EQ(PPUfast::Line::flushGroup(239), expected(64));
  omp_set_num_threads(1);
  EXPECT_EQ(PPUfast::Line::flushGroup(239), 1u);
}

// A busy scene from pseudo-random memories: four layers, sprites, windows,
// colour math, a mode change and per-line scrolling.
struct Busy : Console {
  auto random() -> uint32_t {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  }

  auto scene(bool mode7) -> void {
    seed = 0x2545f491;
    beamAt(230);
    write(0x2115, 0x80);
    write(0x2116, 0x00);
    write(0x2117, 0x00);
    for(uint32_t n = 0; n < 32768; n++) {
      uint32_t r = random();
      write(0x2118, uint8_t(r));
      write(0x2119, uint8_t(r >> 8));
    }
    write(0x2121, 0x00);
    for(uint32_t n = 0; n < 512; n++) write(0x2122, uint8_t(random()));
    write(0x2102, 0x00);
    write(0x2103, 0x00);
    for(uint32_t n = 0; n < 544; n++) write(0x2104, uint8_t(random()));
    write(0x2101, 0x62);
    write(0x2107, 0x10); write(0x2108, 0x20); write(0x2109, 0x31); write(0x210a, 0x43);
    write(0x210b, 0x21); write(0x210c, 0x43);
    write(0x212c, 0x17);
    write(0x212d, 0x0c);
    write(0x2126, 40); write(0x2127, 200); write(0x2128, 90); write(0x2129, 120);
    write(0x2123, 0x32);
    write(0x212e, 0x01);
    write(0x2130, 0x12);
    write(0x2131, 0x63);
    write(0x2132, 0xe4);
    if(mode7) {
      write(0x211b, 0x80); write(0x211b, 0x00);
      write(0x211c, 0x20); write(0x211c, 0x00);
      write(0x211d, 0xe0); write(0x211d, 0xff);
      write(0x211e, 0x00); write(0x211e, 0x01);
      write(0x2105, 0x07);
    } else {
      write(0x2105, 0x09);
    }
    write(0x2100, 0x0f);
  }

  auto run(bool mode7, const std::function<void(uint32_t)>& also = {}) -> std::vector<uint16_t> {
    ppu.power(false);
    // Drawing ahead on, as a machine with cores to spare keeps it.
    ppufast.aheadChoice.reset();
    screen.clearFrames();
    scene(mode7);
    frame([&](uint32_t y) {
      write(0x210d, uint8_t(y * 3));
      write(0x210d, 0x00);
      if(!mode7 && y == 120) write(0x2105, 0x03);
      if(mode7 && y == 120) { write(0x211c, 0x40); write(0x211c, 0x00); }
      if(also) also(y);
    });
    flags = read(0x213e) & 0xc0;
    const auto& picture = screen.frames().at(0);
    return picture.pixels;
  }

  uint32_t seed = 0;
  uint8_t flags = 0;
};

TEST_F(Busy, AParallelFlushGivesTheSamePixelsAsASerialOne) {
  struct Case { bool mode7; uint32_t scale; };
  for(Case c : {Case{false, 1}, Case{true, 1}, Case{true, 3}}) {
    configuration.hacks.ppu.mode7.scale = c.scale;
    omp_set_num_threads(1);
    auto serial = run(c.mode7);
    uint8_t serialFlags = flags;
    omp_set_num_threads(5);
    auto parallel = run(c.mode7);
    omp_set_num_threads(omp_get_num_procs());
    EXPECT_EQ(serialFlags, flags);
    ASSERT_EQ(serial.size(), parallel.size());
    EXPECT_TRUE(serial == parallel) << "mode 7 " << c.mode7 << " scale " << c.scale;
    std::set<uint16_t> colours(serial.begin(), serial.end());
    EXPECT_GT(colours.size(), 50u) << "the scene should be busy";
  }
}

// What the S-CPU may do in the middle of a frame while the helpers draw its
// lines as they are queued: each must give the picture, the object flags
// and the state one thread gives.
TEST_F(Busy, MidFrameWritesAndSavesGiveWhatOneThreadGives) {
  auto save = [] {
    molv::serializer size;
    ppufast.serialize(size);
    molv::serializer s(size.size());
    ppufast.serialize(s);
    return std::vector<uint8_t>(s.data(), s.data() + s.size());
  };
  std::vector<uint8_t> saved;
  struct Case {
    const char* name;
    std::function<void(Busy&)> act;  // at line 100
  };
  const Case cases[] = {
    {"a VRAM write under force blank", [](Busy& b) {
      b.write(0x2100, 0x80);
      b.write(0x2115, 0x80);
      b.write(0x2116, 0x00);
      b.write(0x2117, 0x10);  // background 1's first 128 tiles
      for(uint32_t n = 0; n < 2048; n++) { b.write(0x2118, 0x55); b.write(0x2119, 0xaa); }
      b.write(0x2100, 0x0f);
    }},
    {"an object-table write under force blank", [](Busy& b) {
      b.write(0x2100, 0x80);
      b.write(0x2102, 0x00);
      b.write(0x2103, 0x00);
      for(uint32_t n = 0; n < 256; n++) b.write(0x2104, uint8_t(n * 37));
      b.write(0x2100, 0x0f);
    }},
    {"colour memory written", [](Busy& b) { for(uint8_t n = 0; n < 32; n++) b.color(n, uint16_t(n * 1000)); }},
    {"a state saved", [&](Busy&) { saved = save(); }},
  };
  for(bool mode7 : {false, true}) {
    for(const auto& c : cases) {
      bool streamed = false;
      auto act = [&](uint32_t y) {
        if(y != 100) return;
        streamed = ppufast.workers.streaming();
        // The helpers have drawn what they were given, as they may have
        // when the emulation is slower than they are.
        for(uint32_t n = 0; n < 100'000 && !ppufast.workers.idle(); n++) std::this_thread::yield();
        c.act(*this);
      };
      omp_set_num_threads(1);
      auto serial = run(mode7, act);
      uint8_t serialFlags = flags;
      auto serialState = saved;
      omp_set_num_threads(5);
      auto parallel = run(mode7, act);
      omp_set_num_threads(omp_get_num_procs());
      if(PPUfast::Line::flushGroup(224) > 1) {
        EXPECT_TRUE(streamed) << c.name << ": the lines were not drawn ahead";
      }
      EXPECT_EQ(serialFlags, flags) << c.name;
      EXPECT_TRUE(serial == parallel) << c.name << ", mode 7 " << mode7;
      EXPECT_TRUE(serialState == saved) << c.name;
    }
    // A save draws what waits and changes nothing else.
    omp_set_num_threads(1);
    auto plain = run(mode7);
    auto withSave = run(mode7, [&](uint32_t y) { if(y == 100) save(); });
    omp_set_num_threads(omp_get_num_procs());
    EXPECT_TRUE(plain == withSave) << "mode 7 " << mode7;
  }
}

}

// The S-CPU flushes from its own cooperative thread: with one member the
// whole batch renders on that thread's stack, which must hold it.
TEST_F(Busy, AWholeBatchRendersOnAComponentThreadsStack) {
  static lomvar_thread caller = nullptr;
  for(uint32_t scale : {1u, 8u}) {
    configuration.hacks.ppu.mode7.scale = scale;
    omp_set_num_threads(1);
    ppu.power(false);
    scene(scale > 1);
    while(ppufast.counter.vcounter() != ppu.vblankLine) line();
    ASSERT_EQ(PPUfast::Line::count, 224u);
    caller = lomvar_active();
    lomvar_thread component = lomvar_create(Thread::StackSize, [] {
      PPUfast::Line::flush();
      while(true) lomvar_switch(caller);
    });
    ASSERT_NE(component, nullptr);
    lomvar_switch(component);
    lomvar_delete(component);
    omp_set_num_threads(omp_get_num_procs());
    EXPECT_EQ(PPUfast::Line::count, 0u) << scale;
    uint32_t start = scale > 1 ? position(100) * scale * scale * 256 : position(100) * 1024;
    EXPECT_NE(ppufast.output[start + 10], 0) << scale;
  }
}

}

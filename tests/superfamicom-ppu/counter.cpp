/*
 * Checks the PPU's beam counter: the length of lines and frames by region, field and interlace,
 * positions a few clocks in the past, the mapping from clocks to dots, and saving and loading. The
 * counter takes region and interlace from the globals system and ppu, so the fixture resets both
 * around each test, and a test sets them before the ticks they should affect. Tests then tick a
 * local PPUcounter or write its beam directly, and compare positions.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <superfamicom/ppu/counter.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/system.hpp>

namespace {

using SuperFamicom::PPUcounter;
using SuperFamicom::System;
using SuperFamicom::ppu;

struct Counter : ::testing::Test {
  auto SetUp() -> void override {
    SuperFamicom::system = System{};
    ppu.frameInterlace = false;
  }
  // Region and interlace are process-wide, so a case that set PAL or interlace would otherwise
  // leave it for the next test.
  auto TearDown() -> void override {
    SuperFamicom::system = System{};
    ppu.frameInterlace = false;
  }

  // Master clocks from the current position to the next wrap to line 0,
  // in two-clock steps, with the line count seen on the way.
  static auto runFrame(PPUcounter& counter, uint32_t& lines) -> uint64_t {
    uint64_t clocks = 0;
    lines = 0;
    do {
      uint32_t line = counter.vcounter();
      counter.tick();
      clocks += 2;
      if(counter.vcounter() != line) lines++;
    } while(counter.vcounter() != 0 || counter.hcounter() != 0);
    return clocks;
  }
};

TEST_F(Counter, ResetStartsAFrameWithTheRegionsLength) {
  for(uint32_t region : {System::NTSC, System::PAL}) {
    SuperFamicom::system.region = region;
    PPUcounter counter;
    // Leaves the start position, so the zeros below are the work of reset and not of construction.
    counter.tick(1000);
    counter.reset();
    EXPECT_EQ(counter.vcounter(), 0u);
    EXPECT_EQ(counter.hcounter(), 0u);
    EXPECT_EQ(counter.lineClocks(), 1364u);
    EXPECT_EQ(counter.frameLines(), region == System::NTSC ? 262u : 312u);
    EXPECT_FALSE(counter.field());
    EXPECT_FALSE(counter.interlace());
  }
}

// Two consecutive frames (even field, then odd) from reset.
struct FrameCase {
  uint32_t region;
  bool interlace;
  uint32_t evenLines, oddLines;
  uint64_t evenClocks, oddClocks;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in FrameCase's namespace.
auto PrintTo(const FrameCase& c, std::ostream* out) -> void {
  *out << (c.region == System::NTSC ? "NTSC" : "PAL") << (c.interlace ? " interlaced" : " progressive");
}

class FrameLengths : public Counter, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameLengths, AlternateByField) {
  const FrameCase& c = GetParam();
  SuperFamicom::system.region = c.region;
  ppu.frameInterlace = c.interlace;
  PPUcounter counter;
  counter.reset();
  uint32_t lines = 0;
  EXPECT_EQ(runFrame(counter, lines), c.evenClocks);
  EXPECT_EQ(lines, c.evenLines);
  EXPECT_TRUE(counter.field());
  EXPECT_EQ(counter.vcounterBefore(2), c.evenLines - 1);
  EXPECT_EQ(runFrame(counter, lines), c.oddClocks);
  EXPECT_EQ(lines, c.oddLines);
  EXPECT_FALSE(counter.field());
}

// Test names can't hold spaces, so PrintTo's text won't do here.
auto frameCaseName(const ::testing::TestParamInfo<FrameCase>& info) -> std::string {
  return std::string(info.param.region == System::NTSC ? "NTSC" : "PAL") + (info.param.interlace ? "Interlaced" : "Progressive");
}

INSTANTIATE_TEST_SUITE_P(Regions, FrameLengths, ::testing::Values(
  // NTSC: line 240 of the odd field is 1360 clocks when not interlaced.
  FrameCase{System::NTSC, false, 262, 262, 262 * 1364, 262 * 1364 - 4},
  // Interlaced: a 263rd line in the even field, no short line.
  FrameCase{System::NTSC, true, 263, 262, 263 * 1364, 262 * 1364},
  FrameCase{System::PAL, false, 312, 312, 312 * 1364, 312 * 1364},
  // PAL interlaced: 313 lines, then 312 with a 1368-clock line 311.
  FrameCase{System::PAL, true, 313, 312, 313 * 1364, 312 * 1364 + 4}), frameCaseName);

TEST_F(Counter, ShortLineIsLine240OfTheOddField) {
  PPUcounter counter;
  counter.reset();
  uint32_t lines = 0;
  runFrame(counter, lines);
  while(counter.vcounter() != 240) counter.tick(counter.lineClocks() - counter.hcounter());
  EXPECT_EQ(counter.lineClocks(), 1360u);
  counter.tick(1360);
  EXPECT_EQ(counter.vcounter(), 241u);
  EXPECT_EQ(counter.lineClocks(), 1364u);
}

TEST_F(Counter, InterlaceCountsOnlyAsLatchedAtLine128) {
  PPUcounter counter;
  counter.reset();
  while(counter.vcounter() != 129) counter.tick(1364);
  ppu.frameInterlace = true;  // too late for this frame
  uint32_t lines = 0;
  EXPECT_EQ(runFrame(counter, lines), uint64_t(262 - 129) * 1364);
  EXPECT_FALSE(counter.interlace());
  EXPECT_EQ(counter.vcounterBefore(10), 261u);  // the frame had 262 lines
  // The next (odd) frame latches it: 262 lines, none of them short.
  EXPECT_EQ(runFrame(counter, lines), uint64_t(262) * 1364);
  EXPECT_TRUE(counter.interlace());
}

TEST_F(Counter, PositionsBeforeReachIntoTheLastLineAndFrame) {
  ppu.frameInterlace = true;
  PPUcounter counter;
  counter.reset();
  uint32_t lines = 0;
  runFrame(counter, lines);  // 263 lines
  counter.tick(4);
  EXPECT_EQ(counter.vcounterBefore(10), 262u);
  // Ten clocks back from clock 4 crosses into the previous line: 1364 + 4 - 10 = 1358. Four back
  // lands exactly on clock 0 and must not cross.
  EXPECT_EQ(counter.hcounterBefore(10), 4u + 1364 - 10);
  EXPECT_EQ(counter.vcounterBefore(4), 0u);
  EXPECT_EQ(counter.hcounterBefore(4), 0u);
}

TEST_F(Counter, TickCarriesTheRemainderIntoTheNextLine) {
  PPUcounter counter;
  counter.reset();
  uint32_t calls = 0;
  counter.scanline = [&] { calls++; };
  counter.tick(1000);
  counter.tick(1000);
  // 2000 clocks are one line of 1364 and 636 over, so the callback runs once.
  EXPECT_EQ(counter.vcounter(), 1u);
  EXPECT_EQ(counter.hcounter(), 636u);
  EXPECT_EQ(calls, 1u);
  counter.reset();
  EXPECT_TRUE(bool(counter.scanline));  // reset keeps the callback
}

struct DotCase { uint32_t lineClocks, hcounter, dot; };

// Dots take 4 clocks, but 323 and 327 take 6 on lines of 1364 and 1368: 323 spans clocks
// 1292-1297, and 1362 gives (1362 - 4) / 4 = 339. A 1360-clock line has no long dots, so 1296 is
// already dot 324.
TEST_F(Counter, DotPositionHasTwoLongDots) {
  const DotCase cases[] = {
    {1364, 0, 0}, {1364, 1291, 322}, {1364, 1292, 323}, {1364, 1294, 323}, {1364, 1296, 323},
    {1364, 1298, 324}, {1364, 1310, 327}, {1364, 1312, 327}, {1364, 1314, 327}, {1364, 1316, 328},
    {1364, 1362, 339}, {1360, 1296, 324}, {1360, 1358, 339}, {1368, 1366, 340},
  };
  for(const auto& c : cases) {
    PPUcounter counter;
    counter.beam.lineClocks = c.lineClocks;
    counter.beam.hcounter = c.hcounter;
    EXPECT_EQ(counter.dotPosition(), c.dot) << c.lineClocks << " " << c.hcounter;
  }
}

TEST_F(Counter, StateIs26BytesAndRoundTrips) {
  PPUcounter counter;
  counter.reset();
  for(uint32_t n = 0; n < 130; n++) counter.tick(1364);
  counter.tick(700);
  molv::serializer size;
  counter.serialize(size);
  EXPECT_EQ(size.size(), 26u);

  molv::serializer save(26);
  counter.serialize(save);
  EXPECT_EQ(save.data()[2], 262 & 0xff);  // frameLines, least significant byte first
  EXPECT_EQ(save.data()[10], 130u);       // vcounter

  molv::serializer load(save.data(), 26);
  load.setMode(molv::serializer::Load);
  PPUcounter copy;
  copy.serialize(load);
  EXPECT_EQ(copy.vcounter(), 130u);
  EXPECT_EQ(copy.hcounter(), 700u);
  EXPECT_EQ(copy.lineClocks(), 1364u);
  EXPECT_EQ(copy.frameLines(), 262u);
}

TEST_F(Counter, DamagedStateIsBroughtToAReachablePosition) {
  PPUcounter counter;
  // Each number is out of range, and the odd clock would never meet a line end exactly in
  // two-clock steps.
  counter.beam = {true, true, 9999, 7, 5000, 100001, 0, 3};
  molv::serializer save(26);
  counter.serialize(save);
  molv::serializer load(save.data(), 26);
  load.setMode(molv::serializer::Load);
  PPUcounter copy;
  copy.serialize(load);
  EXPECT_EQ(copy.lineClocks(), 1364u);
  EXPECT_EQ(copy.frameLines(), 262u);
  EXPECT_LT(copy.vcounter(), copy.frameLines());
  EXPECT_LT(copy.hcounter(), copy.lineClocks());
  EXPECT_EQ(copy.hcounter() % 2, 0u);
  EXPECT_EQ(copy.beam.lastFrameLines, 262u);
  EXPECT_EQ(copy.beam.lastLineClocks, 1364u);
  // And it still meets every line end.
  uint32_t line = copy.vcounter();
  // 700 ticks are 1400 clocks: more than one line of 1364 and less than two, so the line must have
  // changed wherever the copy started.
  for(uint32_t i = 0; i < 700; i++) copy.tick();
  EXPECT_NE(copy.vcounter(), line);
}

}

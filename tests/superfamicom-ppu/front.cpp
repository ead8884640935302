/*
 * Checks the picture processor's shared front end: the brightness table, configuration loading,
 * handing pictures to the host, power-on, register routing, counter latches and saved state. Tests
 * on Front run with the dot-based renderer selected, write its output buffer directly and look at
 * what refresh() hands to the screen. Tests on Console start with the fast renderer and check that
 * power, bus reads, latches and serialization reach it. The renderer flag takes effect for
 * register handlers at power, so a test that changes it must call ppu.power() afterwards.
 */
#include "fixture.hpp"

namespace PPUTest {

namespace {

// Both renderers hold their own table, so each case is checked in both. At brightness 15 the
// channels keep their values, which isolates the swap: 0x1234 is red 0x14, green 0x11, blue 0x04,
// and comes out with 0x14 on top and 0x04 at the bottom.
TEST(LightTable, ScalesEachChannelToTheNearestIntegerAndSwapsRedAndBlue) {
  struct Case { uint32_t brightness; uint16_t color; uint16_t pixel; };
  const Case cases[] = {
    {15, 0x001f, 0x7c00},  // red moves to the top
    {15, 0x7c00, 0x001f},
    {15, 0x03e0, 0x03e0},
    {15, 0x1234, (0x14 << 10) | (0x11 << 5) | 0x04},
    {0, 0x7fff, 0x0000},
    {8, 0x001f, 17 << 10},             // 31 x 8 / 15 = 16.53
    {7, 0x0001 | 2 << 5 | 30 << 10, (0 << 10) | (1 << 5) | 14},  // 0.47, 0.93, 14.0
    {1, 0x7fff, (2 << 10) | (2 << 5) | 2},  // 31 / 15 = 2.07
  };
  for(const auto& c : cases) {
    EXPECT_EQ(ppu.lightTable[c.brightness][c.color], c.pixel) << c.brightness << " " << c.color;
    EXPECT_EQ(ppufast.lightTable[c.brightness][c.color], c.pixel) << c.brightness << " " << c.color;
  }
}

// The flag is cleared before power, which reads it, and after the base SetUp. TearDown sets it
// back before the base class cleans up, because the system object outlives the test.
struct Front : Console {
  auto SetUp() -> void override {
    Console::SetUp();
    SuperFamicom::system.fastPPU = false;
    ppu.power(false);
  }
  auto TearDown() -> void override {
    SuperFamicom::system.fastPPU = true;
    Console::TearDown();
  }
};

TEST_F(Front, LoadLimitsTheVersionAndTheVRAMMask) {
  struct Case { uint32_t version; uint32_t vramSize; uint8_t ppu2Version; uint16_t vramMask; };
  const Case cases[] = {
    {0, 0x10000, 1, 0x7fff}, {1, 0x20000, 1, 0xffff}, {2, 0x8000, 2, 0x7fff},
    {3, 0x10000, 3, 0x7fff}, {7, 0x20000, 3, 0xffff}, {3, 0x30000, 3, 0x7fff},
  };
  // Versions are clamped to 1 to 3, so 0 gives 1 and 7 gives 3. Only a size of exactly 0x20000
  // opens the full mask; 0x8000 and 0x30000 both fall back to 0x7fff.
  for(const auto& c : cases) {
    configuration.system.ppu2.version = c.version;
    configuration.system.ppu1.vram.size = c.vramSize;
    EXPECT_TRUE(ppu.load());
    EXPECT_EQ(ppu.ppu1Version, 1);
    EXPECT_EQ(ppu.ppu2Version, c.ppu2Version) << c.version;
    EXPECT_EQ(ppu.vramMask, c.vramMask) << c.vramSize;
  }
}

TEST_F(Front, RefreshBlursEachPixelWithItsRightNeighbour) {
  // Channels are averaged separately and rounded down. Row 10 mixes 31 with 0, giving 15 in each
  // channel, or 0x3def. Row 12 mixes 1 with 0, giving 0; halving the whole word instead would turn
  // 0x0421 into 0x0210 and leak bits into the next channel.
  for(uint32_t x = 0; x < 512; x++) {
    ppu.output[10][x] = x & 1 ? 0x0000 : 0x7fff;
    ppu.output[11][x] = 0x1234;
    ppu.output[12][x] = uint16_t(x & 1 ? 0x0421 : 0x0000);  // lowest bit of each channel
  }
  ppu.refresh();
  ASSERT_EQ(screen.frames().size(), 1u);
  const auto& frame = screen.frames()[0];
  EXPECT_EQ(frame.pitch, 1024u);
  EXPECT_EQ(frame.width, 512u);
  EXPECT_EQ(frame.height, 480u);
  EXPECT_EQ(frame.scale, 1u);
  for(uint32_t x = 0; x < 511; x++) {
    ASSERT_EQ(frame.at(x, 10), 0x3def) << x;
    ASSERT_EQ(frame.at(x, 11), 0x1234) << x;
    ASSERT_EQ(frame.at(x, 12), 0x0000) << x;  // remainders dropped
  }
  EXPECT_EQ(frame.at(511, 10), 0x0000);  // the last pixel keeps its colour
  EXPECT_EQ(frame.at(511, 12), 0x0421);
}

TEST_F(Front, RefreshWithoutBlurHandsTheBufferOverAsItIs) {
  configuration.video.blurEmulation = false;
  // With the blur on, this pixel would mix with its black neighbour and arrive as 0x3def. The
  // opposite corner shows that the full 512 by 480 buffer is handed over.
  ppu.output[0][0] = 0x7fff;
  ppu.output[479][511] = 0x0001;
  ppu.refresh();
  ASSERT_EQ(screen.frames().size(), 1u);
  EXPECT_EQ(screen.frames()[0].at(0, 0), 0x7fff);
  EXPECT_EQ(screen.frames()[0].at(1, 0), 0x0000);
  EXPECT_EQ(screen.frames()[0].at(511, 479), 0x0001);
}

TEST_F(Front, RunAheadHandsNothingOverAndLeavesTheBufferUnblurred) {
  SuperFamicom::system.runAhead = true;
  ppu.output[0][0] = 0x7fff;
  bool drawn = false;
  ppu.links.drawCursor = [&](uint16_t*, uint32_t, uint32_t, uint32_t) { drawn = true; };
  ppu.refresh();
  EXPECT_TRUE(screen.frames().empty());
  EXPECT_FALSE(drawn);
  EXPECT_EQ(ppu.output[0][0], 0x7fff);
}

TEST_F(Front, TheCursorIsDrawnAfterTheBlur) {
  ppu.links.drawCursor = [&](uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height) {
    EXPECT_EQ(pitch, 1024u);
    EXPECT_EQ(width, 512u);
    EXPECT_EQ(height, 480u);
    // The pitch is in bytes, so a row is 512 pixels apart. A blur after the cursor would turn both
    // this pixel and the one to its left into 0x3def.
    data[100 * 512 + 200] = 0x7fff;  // its neighbours stay black
  };
  ppu.refresh();
  ASSERT_EQ(screen.frames().size(), 1u);
  EXPECT_EQ(screen.frames()[0].at(200, 100), 0x7fff);
  EXPECT_EQ(screen.frames()[0].at(199, 100), 0x0000);
}

TEST_F(Front, DotBasedPowerResetsTheCounterAndClearsThePicture) {
  ppu.tick(1364 * 3 + 10);
  ppu.output[5][5] = 0x1234;
  ppu.vram[100] = 0x5678;
  ppu.power(true);
  EXPECT_EQ(ppu.vcounter(), 0u);
  EXPECT_EQ(ppu.hcounter(), 0u);
  EXPECT_EQ(ppu.clock, 0);
  EXPECT_EQ(ppu.frequency, uint32_t(SuperFamicom::system.cpuFrequency));
  EXPECT_EQ(ppu.output[5][5], 0);
}

TEST_F(Front, TheTwoClockStepAdvancesBeamAndClock) {
  // A negative clock means the picture processor is behind the S-CPU. Starting at -100 keeps both
  // steps below zero, so neither one hands over control.
  ppu.clock = -100;
  ppu.step();
  ppu.step();
  EXPECT_EQ(ppu.clock, -96);
  EXPECT_EQ(ppu.hcounter(), 4u);
  // Caught up: the step hands control to the S-CPU (here the running host).
  ppu.clock = -2;
  ppu.step();
  EXPECT_EQ(ppu.clock, 0);
}

TEST_F(Console, TheSwitchIsReadAtPowerAndSelectsTheRegisterHandlers) {
  // Fast renderer: $213F answers with the PPU2 version and the field.
  EXPECT_EQ(bus.read(0x00213f, 0x00) & 0x0f, 3);
  // Bank $80 mirrors the same registers.
  EXPECT_EQ(bus.read(0x80213f, 0x00) & 0x0f, 3);
  // Switching the setting does nothing until the next power.
  configuration.hacks.ppu.fast = false;
  SuperFamicom::system.fastPPU = false;
  EXPECT_EQ(bus.read(0x00213f, 0x00) & 0x0f, 3);
  ppu.power(true);
  // The dot-based $213E keeps bit 4 of the PPU1 bus ($FF after power).
  EXPECT_EQ(bus.read(0x00213e, 0x00), 0x11);
  // Either renderer gives this answer, so it is the $213E read above that proves the handlers
  // changed.
  EXPECT_EQ(bus.read(0x00213f, 0x00) & 0x0f, 3);
  SuperFamicom::system.fastPPU = true;
  ppu.power(true);
  EXPECT_EQ(bus.read(0x00213f, 0x00) & 0x0f, 3);
  EXPECT_EQ(bus.read(0x002140, 0x77), 0x77);  // outside the window
}

TEST_F(Console, FastPowerLeavesTheDotBasedStateAlone) {
  ppu.output[3][3] = 0x1111;
  ppu.vram[7] = 0x2222;
  // More than three lines of 1364 clocks, so a reset of the beam would show.
  ppu.tick(5000);
  uint32_t line = ppu.vcounter();
  ppu.power(false);
  EXPECT_EQ(ppu.output[3][3], 0x1111);
  EXPECT_EQ(ppu.vram[7], 0x2222);
  EXPECT_EQ(ppu.vcounter(), line);
  EXPECT_EQ(ppu.clock, 0);
}

TEST_F(Console, CounterLatchesFollowTheSwitch) {
  // Explicit arguments are horizontal first and stored unchanged. Without arguments the S-CPU's
  // beam is used, and its clock position is divided by four: 400 becomes dot 100.
  ppu.latchCounters(17, 99);
  EXPECT_EQ(ppufast.io.hcounterLatch, 17);
  EXPECT_EQ(ppufast.io.vcounterLatch, 99);
  EXPECT_TRUE(ppufast.latch.countersLatched);
  cpuBeam.beam.vcounter = 42;
  cpuBeam.beam.hcounter = 400;
  ppu.latchCounters();
  EXPECT_EQ(ppufast.io.hcounterLatch, 100);
  EXPECT_EQ(ppufast.io.vcounterLatch, 42);
}

TEST_F(Console, StateOfTheFastRendererCarriesTheSharedDisplayFields) {
  // A serializer built without a size only counts bytes; the total then sizes the real buffer.
  molv::serializer size;
  ppu.serialize(size);
  EXPECT_EQ(size.size(), 67'601u);

  ppu.frameInterlace = true;
  ppu.frameOverscan = true;
  ppu.vblankLine = 240;
  molv::serializer save(size.size());
  ppu.serialize(save);
  // Overwriting the fields before loading ensures that the values checked below come from the
  // saved state.
  ppu.frameInterlace = ppu.frameOverscan = false;
  ppu.vblankLine = 225;
  save.setMode(molv::serializer::Load);
  ppu.serialize(save);
  EXPECT_TRUE(ppu.frameInterlace);
  EXPECT_TRUE(ppu.frameOverscan);
  EXPECT_EQ(ppu.vblankLine, 240u);
}

TEST_F(Console, ALoadedVblankLineIsEither225Or240) {
  // The neighbours 224 and 239 show that nothing is rounded to the closer line: a value other than
  // 240 comes back as 225.
  for(uint32_t stored : {0u, 224u, 239u, 1000u}) {
    ppu.vblankLine = stored;
    molv::serializer save(67'601);
    ppu.serialize(save);
    save.setMode(molv::serializer::Load);
    ppu.serialize(save);
    EXPECT_EQ(ppu.vblankLine, 225u) << stored;
  }
}

}

}

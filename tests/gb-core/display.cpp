// Display timing: line and frame lengths, LY around line 153, the STAT and
// VBlank requests, the frame signal and the line callbacks.

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// A machine whose processor spins in place while the display runs; the LCD
// is switched on with lcdc.
struct Display : Rig {
  explicit Display(uint32_t model, uint8_t lcdc = 0x91) : Rig(model, cartridge(0, 0, 0x8000, {0x18, 0xFE})) {
    write(0xFF40, lcdc);
  }
  // One dot at single speed.
  void dot() { GB_tick(gb.get(), 1); }
  uint8_t ly() { return gb->io_bytes[GB_IO_LY]; }
  uint8_t mode() { return gb->io_bytes[GB_IO_STAT] & 3; }
  // Runs until pred holds, at most limit dots; returns the dots it took.
  template<typename Pred> unsigned until(Pred pred, unsigned limit = 200000) {
    unsigned dots = 0;
    while(!pred() && dots < limit) {
      dot();
      dots++;
    }
    return dots;
  }
};

TEST(GBDisplay, VisibleLinesLast456Dots) {
  Display d(GB_MODEL_DMG_B);
  d.until([&] { return d.ly() == 2; });
  for(uint8_t line = 3; line < 140; line++) {
    ASSERT_EQ(d.until([&] { return d.ly() == line; }), 456u) << "line " << int(line - 1);
  }
  // However long mode 3 takes: ten objects, fine scroll and the window.
  Display busy(GB_MODEL_DMG_B, 0x00);
  for(unsigned i = 0; i < 10; i++) {
    busy->oam[i * 4] = 16;
    busy->oam[i * 4 + 1] = uint8_t(i * 9);
  }
  busy.write(0xFF43, 5);
  busy.write(0xFF4B, 60);
  busy.write(0xFF40, 0xB7);  // window, tall objects, objects, background
  busy.until([&] { return busy.ly() == 2; });
  for(uint8_t line = 3; line < 15; line++) {
    ASSERT_EQ(busy.until([&] { return busy.ly() == line; }), 456u) << "busy line " << int(line - 1);
  }
}

TEST(GBDisplay, Line153ShowsZeroEarly) {
  struct Case {
    uint32_t model;
    unsigned dots153;
  };
  // The Super Game Boy models count as DMG-class here.
  for(Case c : {Case{GB_MODEL_DMG_B, 6}, Case{GB_MODEL_SGB_NO_SFC, 6}, Case{GB_MODEL_SGB2_NO_SFC, 6}, Case{GB_MODEL_CGB_E, 8}}) {
    Display d(c.model);
    d.until([&] { return d.ly() == 153; });
    EXPECT_EQ(d.until([&] { return d.ly() != 153; }), c.dots153) << std::hex << c.model;
    EXPECT_EQ(d.ly(), 0);
    // Visible lines show their LY from their fourth dot.
    EXPECT_EQ(d.until([&] { return d.ly() == 1; }), 456u - c.dots153 + 456u + 3u) << "the rest of line 153 and line 0";
  }
}

TEST(GBDisplay, ModesWithinALine) {
  Display d(GB_MODEL_DMG_B);
  d.until([&] { return d.ly() == 5; });
  unsigned toMode2 = d.until([&] { return d.mode() == 2; });
  unsigned mode2 = d.until([&] { return d.mode() == 3; });
  unsigned mode3 = d.until([&] { return d.mode() == 0; });
  EXPECT_LE(toMode2, 4u);
  EXPECT_EQ(mode2, 80u);
  EXPECT_GE(mode3, 172u);
  EXPECT_LE(mode3, 176u);
}

TEST(GBDisplay, FramesAre70224DotsWithTheLcdOnOrOff) {
  for(uint8_t lcdc : {uint8_t(0x91), uint8_t(0x00)}) {
    Display d(GB_MODEL_DMG_B, lcdc);
    d.until([&] { return d->vblank_seen; });
    d->vblank_seen = false;
    EXPECT_EQ(d.until([&] { return d->vblank_seen; }), 70224u) << "LCDC " << int(lcdc);
  }
}

TEST(GBDisplay, StatRequests) {
  // LYC = 0 with the LYC source on: switching the LCD on requests at once.
  Display on(GB_MODEL_DMG_B, 0x00);
  on.write(0xFF45, 0);
  on.write(0xFF41, 0x40);
  on->io_bytes[GB_IO_IF] = 0;
  on.write(0xFF40, 0x91);
  on.until([] { return false; }, 4);
  EXPECT_TRUE(on->io_bytes[GB_IO_IF] & GB_INT_STAT);

  // Line 144 with the mode-2 source raises STAT along with VBlank.
  Display vblank(GB_MODEL_DMG_B);
  vblank.write(0xFF41, 0x20);
  vblank.until([&] { return vblank.ly() == 143 && vblank.mode() == 0; });
  vblank->io_bytes[GB_IO_IF] = 0;
  vblank.until([&] { return vblank.mode() == 1; });
  vblank.dot();
  EXPECT_EQ(vblank->io_bytes[GB_IO_IF] & 3, 3);

  // LY == LYC sets STAT bit 2 on that line.
  Display lyc(GB_MODEL_DMG_B);
  lyc.write(0xFF45, 40);
  lyc.until([&] { return lyc.ly() == 40; });
  lyc.until([] { return false; }, 10);
  EXPECT_TRUE(lyc.read(0xFF41) & 4);
  lyc.until([&] { return lyc.ly() == 41; });
  lyc.until([] { return false; }, 10);
  EXPECT_FALSE(lyc.read(0xFF41) & 4);
}

struct Counts {
  unsigned lineEnds = 0, frameStarts = 0, pixels = 0, frames = 0;
  uint8_t lyAtFrame = 0;
};
Counts counts;

TEST(GBDisplay, SuperGameBoyLineAndFrameSignals) {
  counts = {};
  Display d(GB_MODEL_SGB_NO_SFC);
  GB_turbo_configure(d.get(), true, true);
  GB_on_icd_line_end(d.get(), [](GB_machine*) { counts.lineEnds++; });
  GB_on_icd_frame_start(d.get(), [](GB_machine*) { counts.frameStarts++; });
  GB_on_icd_pixel(d.get(), [](GB_machine* gb, uint8_t shade) {
    counts.pixels++;
    EXPECT_LT(shade, 4) << int(gb->lcd_line);
  });
  GB_on_vblank(d.get(), [](GB_machine* gb) {
    counts.frames++;
    counts.lyAtFrame = gb->io_bytes[GB_IO_LY];
  });
  d.until([&] { return counts.frameStarts == 1; });
  counts = {};
  d.until([&] { return counts.frameStarts == 1; });
  EXPECT_EQ(counts.lineEnds, 144u);
  EXPECT_EQ(counts.pixels, 144u * 160u);
  EXPECT_EQ(counts.frames, 1u);
  EXPECT_EQ(counts.lyAtFrame, 143) << "the signal comes at the end of line 143";
}

TEST(GBDisplay, StoppedSuperGameBoySignalsFramesAnyway) {
  counts = {};
  Display d(GB_MODEL_SGB_NO_SFC);
  GB_turbo_configure(d.get(), true, true);
  GB_on_vblank(d.get(), [](GB_machine*) { counts.frames++; });
  d->stopped = true;
  uint8_t ly = d.ly();
  for(int i = 0; i < 70224; i++) GB_tick(d.get(), 1);  // 140,448 ticks
  EXPECT_EQ(counts.frames, 2u);
  EXPECT_EQ(d.ly(), ly) << "the display does not move";
}

TEST(GBDisplay, AModelWithoutAScreenRuns) {
  Rig rig(GB_MODEL_DMG_B, cartridge(0, 0, 0x8000, {0x18, 0xFE}));
  rig.write(0xFF40, 0x93);
  for(int i = 0; i < 3; i++) GB_run_until_vblank(rig.get());
  SUCCEED();
}

}  // namespace
}  // namespace tarquil::test

// The pixel pipeline: background, window and objects on screen, the cost of
// objects in mode 3, and colour conversion.

#include <gtest/gtest.h>

#include "screen.hpp"

namespace tarquil::test {
namespace {

TEST(GBPixels, BackgroundThroughBgp) {
  Screen s;
  s.solidTile(1, 1);
  s.fillMap(0x1800, 1);
  s.frame(0x91);
  EXPECT_EQ(s.at(0, 0), shades[1]);
  EXPECT_EQ(s.at(159, 143), shades[1]);
}

TEST(GBPixels, BackgroundOffShowsTheShadeOfColourZero) {
  Screen s;
  s.solidTile(1, 3);
  s.fillMap(0x1800, 1);
  s.write(0xFF47, 0xE7);  // colour 0 is black
  s.solidTile(2, 1);
  s.object(0, 16, 8, 2);
  s.frame(0x92);  // background off, objects on
  EXPECT_EQ(s.at(80, 80), shades[3]);
  EXPECT_EQ(s.at(0, 0), shades[1]) << "objects are never hidden";
}

TEST(GBPixels, WindowStartsAtWx7AndNeverPast166) {
  for(uint8_t wx : {uint8_t(7), uint8_t(87), uint8_t(167)}) {
    Screen s;
    s.solidTile(1, 1);
    s.solidTile(2, 2);
    s.fillMap(0x1800, 1);
    s.fillMap(0x1C00, 2);
    s.write(0xFF4A, 0);
    s.write(0xFF4B, wx);
    s.frame(0xF1);  // window on, from the map at $9C00
    unsigned first = wx < 167 ? wx - 7u : 160u;
    for(unsigned x : {0u, 40u, 79u, 80u, 120u, 159u}) {
      EXPECT_EQ(s.at(x, 10), x >= first ? shades[2] : shades[1]) << "WX " << int(wx) << " x " << x;
    }
  }
}

// A window tile whose first column alone is dark shows where each window
// tile starts: at x = WX - 7 + 8k, also when WX - 7 is left of the screen.
// The window holds the pixels back 6 dots wherever it starts.
TEST(GBPixels, TheWindowIsPlacedAndTimedByWxEvenLeftOfTheScreen) {
  Screen plain;
  unsigned base = mode3Length(plain, 0x91);
  for(uint8_t wx : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(4), uint8_t(6), uint8_t(7), uint8_t(8), uint8_t(15),
                    uint8_t(87), uint8_t(166)}) {
    Screen s;
    s.solidTile(1, 0);
    s.fillMap(0x1800, 1);
    for(unsigned row = 0; row < 8; row++) s->vram[2 * 16 + row * 2] = s->vram[2 * 16 + row * 2 + 1] = 0x80;
    s.fillMap(0x1C00, 2);
    s.write(0xFF4A, 0);
    s.write(0xFF4B, wx);
    EXPECT_EQ(mode3Length(s, 0xF1), base + 6) << "WX " << int(wx);
    GB_run_until_vblank(s.get());
    GB_run_until_vblank(s.get());
    for(unsigned x = 0; x < 160; x++) {
      bool tileStart = int(x) >= wx - 7 && (int(x) - (wx - 7)) % 8 == 0;
      ASSERT_EQ(s.at(x, 20), tileStart ? shades[3] : shades[0]) << "WX " << int(wx) << " x " << x;
    }
  }
}

// Skipping a frame's pixels must not change how long mode 3 takes.
TEST(GBPixels, Mode3LastsAsLongWhenTheFrameIsNotDrawn) {
  for(bool window : {false, true}) {
    unsigned length[2];
    for(bool off : {false, true}) {
      Screen s;
      s.write(0xFF43, 5);
      s.write(0xFF4B, 3);
      for(unsigned i = 0; i < 4; i++) s.object(i, 16 + 10, uint8_t(30 * i + 3), 0);
      GB_rendering_suppress(s.get(), off);
      length[off] = mode3Length(s, window ? 0xF3 : 0x93);
    }
    EXPECT_EQ(length[true], length[false]) << (window ? "with the window" : "background only");
  }
}

TEST(GBPixels, WindowRowsSkipTheLinesItWasOff) {
  Screen s;
  // Window rows differ every 8 lines: tile row n of the window map is tile n + 1.
  for(unsigned t = 0; t < 18; t++) {
    for(unsigned row = 0; row < 8; row++) {
      s->vram[(t + 1) * 16 + row * 2] = uint8_t(t);
      s->vram[(t + 1) * 16 + row * 2 + 1] = 0;
    }
    for(unsigned column = 0; column < 32; column++) s->vram[0x1C00 + t * 32 + column] = uint8_t(t + 1);
  }
  s.write(0xFF4A, 0);
  s.write(0xFF4B, 7);
  s.write(0xFF40, 0xF1);
  GB_run_until_vblank(s.get());
  // Off for lines 50-59.
  while(s->lcd_line != 50) GB_tick(s.get(), 4);
  s.write(0xFF40, 0xD1);
  while(s->lcd_line != 60) GB_tick(s.get(), 4);
  s.write(0xFF40, 0xF1);
  GB_run_until_vblank(s.get());
  EXPECT_EQ(s->window_line, 134) << "the ten lines it was off drew no row";
  GB_run_until_vblank(s.get());
  EXPECT_EQ(s->window_line, 144) << "a new frame starts over";
}

// WX 0 under a fine scroll holds the pixels back a dot more than any other
// window start; without a fine scroll, or at WX 1, it costs the usual 6.
TEST(GBPixels, WindowAtWx0UnderAFineScrollCostsADotMore) {
  struct Case {
    uint8_t scx, wx;
    unsigned extra;
  };
  const Case table[] = {{0, 0, 6}, {1, 0, 7}, {3, 0, 7}, {7, 0, 7}, {3, 1, 6}, {7, 7, 6}};
  for(const Case& c : table) {
    Screen plain, s;
    plain.write(0xFF43, c.scx);
    unsigned base = mode3Length(plain, 0x91);
    s.write(0xFF43, c.scx);
    s.write(0xFF4A, 0);
    s.write(0xFF4B, c.wx);
    EXPECT_EQ(mode3Length(s, 0xF1), base + c.extra) << "SCX " << int(c.scx) << " WX " << int(c.wx);
  }
}

// A window met by WY but placed past the right edge counts no rows: at
// WX 166 it shows one column, at 167 and above none, and either way the
// row drawn later is the one the lines that drew a window give. Window map
// row 0 is black, row 1 dark grey, the rest white; the background is light.
TEST(GBPixels, AWindowPastTheRightEdgeCountsNoRows) {
  Screen s;
  s.solidTile(1, 1);
  s.solidTile(2, 3);
  s.solidTile(3, 2);
  s.solidTile(4, 0);
  s.fillMap(0x1800, 1);
  s.fillMap(0x1C00, 4);
  for(unsigned x = 0; x < 32; x++) s->vram[0x1C00 + x] = 2, s->vram[0x1C20 + x] = 3;
  s.write(0xFF4A, 0);
  s.write(0xFF4B, 200);
  s.write(0xFF40, 0xF1);
  GB_run_until_vblank(s.get());
  for(unsigned line = 0; line < 144; line++) {
    while(s->lcd_line != line || (s->io_bytes[GB_IO_STAT] & 3) != 2) GB_tick(s.get(), 1);
    s.write(0xFF4B, line < 40 ? 200 : line < 48 ? 166 : line < 56 ? 167 : 7);
  }
  GB_run_until_vblank(s.get());
  EXPECT_EQ(s.at(80, 20), shades[1]);
  EXPECT_EQ(s.at(159, 44), shades[3]) << "WX 166 shows the window's first column";
  EXPECT_EQ(s.at(158, 44), shades[1]);
  EXPECT_EQ(s.at(159, 52), shades[1]);
  for(unsigned line : {56u, 63u}) EXPECT_EQ(s.at(80, line), shades[3]) << "window row " << line - 56;
  for(unsigned line : {64u, 71u}) EXPECT_EQ(s.at(80, line), shades[2]) << "window row " << line - 56;
  EXPECT_EQ(s.at(80, 72), shades[0]);
}

TEST(GBPixels, LowerOamIndexWinsAtEqualX) {
  Screen s;
  s.solidTile(1, 1);
  s.solidTile(2, 3);
  s.object(0, 16 + 8, 20, 1);
  s.object(1, 16 + 8, 20, 2);
  s.frame(0x93);
  EXPECT_EQ(s.at(12, 8), shades[1]);
  EXPECT_EQ(s.at(12, 16), shades[0]);
}

TEST(GBPixels, OnlyTenObjectsPerLine) {
  Screen s;
  s.solidTile(1, 3);
  for(unsigned i = 0; i < 11; i++) s.object(i, 16, uint8_t(8 + 12 * i), 1);
  s.frame(0x93);
  for(unsigned i = 0; i < 10; i++) EXPECT_EQ(s.at(12 * i, 0), shades[3]) << i;
  EXPECT_EQ(s.at(120, 0), shades[0]) << "the eleventh is not drawn";
}

TEST(GBPixels, ObjectsAndFineScrollLengthenMode3) {
  Screen plain;
  unsigned base = mode3Length(plain, 0x91);

  Screen scrolled;
  scrolled.write(0xFF43, 7);
  EXPECT_EQ(mode3Length(scrolled, 0x91), base + 7) << "SCX & 7 pixels are discarded";

  Screen hidden;
  for(unsigned i = 0; i < 10; i++) hidden.object(i, 16 + 10, uint8_t(8 + 16 * i), 0);
  EXPECT_EQ(mode3Length(hidden, 0x91), base) << "objects off cost nothing on DMG";
  EXPECT_GT(mode3Length(hidden, 0x93) , base + 60) << "ten objects on";

  Screen atZero, atZeroScrolled;
  atZero.object(0, 16 + 10, 0, 0);
  atZeroScrolled.object(0, 16 + 10, 0, 0);
  atZeroScrolled.write(0xFF43, 7);
  unsigned plainCost = mode3Length(atZero, 0x93) - base;
  unsigned scrolledCost = mode3Length(atZeroScrolled, 0x93) - (base + 7);
  // Unscrolled, the fetch waits 5 dots for the fetcher's data, then 6 dots.
  EXPECT_EQ(plainCost, 5u + 6u);
  // Scrolled by 7, the fetcher is already done when the object comes due,
  // and an object at X 0 waits out the 7 dots of fine scroll.
  EXPECT_EQ(scrolledCost, 6u + 7u);
}

// One object on line 10 at each X: what it adds to mode 3. The fetch waits
// for the background fetcher's tile (5 dots less its offset into the tile,
// SCX 0), then takes 6 dots; past X 167 nothing is fetched.
TEST(GBPixels, AnObjectsCostFollowsItsPlaceInTheTileAcrossTheLine) {
  Screen plain;
  unsigned base = mode3Length(plain, 0x93);
  for(unsigned x = 1; x <= 170; x += 7) {
    Screen s;
    s.object(0, 16 + 10, uint8_t(x), 0);
    unsigned want = x >= 168 ? 0 : 6 + (x % 8 < 5 ? 5 - x % 8 : 0);
    EXPECT_EQ(mode3Length(s, 0x93) - base, want) << "X " << x;
  }
  // Several at the right edge: only the first waits for the fetcher.
  for(uint8_t x : {uint8_t(160), uint8_t(161)}) {
    for(unsigned count : {1u, 4u, 10u}) {
      Screen s;
      for(unsigned i = 0; i < count; i++) s.object(i, 16 + 10, x, 0);
      EXPECT_EQ(mode3Length(s, 0x93) - base, (x == 160 ? 5 : 4) + 6 * count) << "X " << int(x) << ", " << count;
    }
  }
}

TEST(GBPixels, ObjectsOnTheRightHalfAreDrawn) {
  Screen s;
  s.solidTile(1, 3);
  s.object(0, 16, 140, 1);
  s.object(1, 16, 167, 1);
  s.frame(0x93);
  EXPECT_EQ(s.at(132, 0), shades[3]);
  EXPECT_EQ(s.at(139, 0), shades[3]);
  EXPECT_EQ(s.at(159, 0), shades[3]) << "an object at X 167 shows its first column";
  EXPECT_EQ(s.at(131, 0), shades[0]);
}

TEST(GBPixels, ColourConversion) {
  Screen s(GB_MODEL_CGB_E);
  EXPECT_EQ(GB_rgb15_to_host(s.get(), 0x7FFF), 0xFFFFFFu);
  EXPECT_EQ(GB_rgb15_to_host(s.get(), 0x001F), 0xFF0000u);
  EXPECT_EQ(GB_rgb15_to_host(s.get(), 0x0421), 0x080808u) << "(c << 3) | (c >> 2)";
  s.write(0xFF68, 0x80 | 0x02);
  s.write(0xFF69, 0x1F);
  s.write(0xFF69, 0x00);
  EXPECT_EQ(s->bg_palette_rgb[1], 0xFF0000u);
  EXPECT_EQ(s.read(0xFF68), 0xC4) << "the index moved on";
}

}  // namespace
}  // namespace tarquil::test

// Register writes in the middle of a line or a frame: when the picture
// takes them up.

#include <gtest/gtest.h>

#include <string>

#include "screen.hpp"

namespace tarquil::test {
namespace {

// A picture whose background columns tell their tile apart: map column c
// holds tile c % 4 + 1, a solid tile of colour c % 4.
struct Columns : Screen {
  Columns() {
    for(unsigned colour = 0; colour < 4; colour++) solidTile(colour + 1, colour);
    for(unsigned i = 0; i < 0x400; i++) gb->vram[0x1800 + i] = uint8_t(i % 4 + 1);
  }
  // Into the second frame after switching on (the first is blank), at the
  // given dot of mode 3 on the given line.
  void toMode3(uint8_t lcdc, unsigned line, unsigned dot) {
    write(0xFF40, lcdc);
    GB_run_until_vblank(gb.get());
    while(gb->lcd_line != line) GB_tick(gb.get(), 1);
    while((gb->io_bytes[GB_IO_STAT] & 3) != 3) GB_tick(gb.get(), 1);
    GB_tick(gb.get(), uint8_t(dot));
  }
  void finish() { GB_run_until_vblank(gb.get()); }
  // A black window from the top of the screen at WX, its map at $9C00.
  void blackWindow(uint8_t wx) {
    solidTile(5, 3);
    fillMap(0x1C00, 5);
    write(0xFF4A, 0);
    write(0xFF4B, wx);
  }
  unsigned colourAt(unsigned x, unsigned y) {
    for(unsigned c = 0; c < 4; c++) {
      if(at(x, y) == shades[c]) return c;
    }
    return 99;
  }
  // The first 8-pixel group of the line whose colour is not that of the
  // unscrolled column; 20 when there is none.
  unsigned firstShiftedGroup(unsigned line) {
    for(unsigned group = 0; group < 20; group++) {
      if(colourAt(group * 8, line) != group % 4) return group;
    }
    return 20;
  }
};

// SCX's upper bits are read at each tile fetch: a write moving the
// background one tile left shows from the fetch after it, on a tile edge.
TEST(GBMidLine, ScxUpperBitsTakeEffectAtTheNextFetch) {
  struct Case {
    unsigned dot;    // into mode 3
    unsigned group;  // the first group drawn from the new column
  };
  const Case table[] = {{0, 0}, {20, 2}, {28, 3}, {36, 4}, {84, 10}, {148, 18}, {172, 20}};
  for(const Case& c : table) {
    Columns s;
    s.toMode3(0x91, 10, c.dot);
    s.write(0xFF43, 8);
    s.finish();
    EXPECT_EQ(s.firstShiftedGroup(10), c.group) << "SCX written at dot " << c.dot;
    for(unsigned x = c.group * 8; x < 160; x++) {
      ASSERT_EQ(s.colourAt(x, 10), (x / 8 + 1) % 4) << "dot " << c.dot << " x " << x;
    }
    EXPECT_EQ(s.firstShiftedGroup(11), 0u) << "the next line is scrolled throughout";
  }
}

// The fine scroll is taken once, at the line's start: a mid-line write of
// the low bits leaves the line's tiles on their 8-pixel grid.
TEST(GBMidLine, ScxLowBitsWaitForTheNextLine) {
  Columns s;
  s.toMode3(0x91, 10, 40);
  s.write(0xFF43, 3);
  s.finish();
  for(unsigned x = 0; x < 160; x++) ASSERT_EQ(s.colourAt(x, 10), x / 8 % 4) << "x " << x;
  EXPECT_EQ(s.colourAt(0, 11), 0u);
  EXPECT_EQ(s.colourAt(4, 11), 0u);
  EXPECT_EQ(s.colourAt(5, 11), 1u) << "three pixels of the first tile are scrolled off";
}

// The window starts in a frame only once LY has equalled WY in it, and then
// stays on whatever WY does; its rows count the lines that drew it.
struct WindowFrame : Screen {
  WindowFrame() {
    solidTile(1, 1);
    solidTile(2, 2);
    fillMap(0x1800, 1);
    fillMap(0x1C00, 2);
    write(0xFF4B, 7);
  }
  bool windowOn(unsigned line) { return at(80, line) == shades[2]; }
  // The first line of the last frame that shows the window, 144 for none.
  unsigned firstWindowLine() {
    unsigned line = 0;
    while(line < 144 && !windowOn(line)) line++;
    return line;
  }
};

// Where in line N a WY write lands: the line's first dots (LY still reads
// N-1, the line's own check is still to come), the OAM scan, or H-blank.
enum class WyWrite { LineStart, OamScan, LateOamScan, HBlank };
const char* const wyWriteNames[] = {"at the line's start", "in the OAM scan", "late in the OAM scan", "in H-blank"};

TEST(GBMidLine, TheWindowWaitsForLyToMeetWy) {
  struct Case {
    uint8_t wyBefore;   // at the frame's start
    unsigned writeAt;   // line N of the WY write
    WyWrite when;
    uint8_t wyAfter;
    unsigned firstOn;   // first line with the window this frame, 144 none
    unsigned firstOnNext;
  };
  const Case table[] = {
    {200, 40, WyWrite::HBlank, 30, 144, 30},  // WY moved to a line already passed: not this frame
    {200, 40, WyWrite::HBlank, 60, 60, 60},   // to a line still to come
    {10, 50, WyWrite::HBlank, 100, 10, 100},  // moved away after the window started: it stays
    // WY = LY: the window's top line is WY, so it shows only if that line
    // is still to be drawn.
    {200, 40, WyWrite::HBlank, 40, 144, 40},     // line 40 is drawn
    {200, 40, WyWrite::HBlank, 41, 41, 41},      // the next line meets it
    {200, 40, WyWrite::OamScan, 40, 40, 40},     // line 40's pixels are still to come
    {200, 40, WyWrite::LateOamScan, 40, 40, 40},
    {200, 40, WyWrite::LineStart, 39, 144, 39},  // what LY reads, but line 39 is past
    {200, 40, WyWrite::LineStart, 40, 40, 40},
    {200, 0, WyWrite::OamScan, 0, 0, 0},
  };
  for(const Case& c : table) {
    WindowFrame s;
    s.write(0xFF4A, c.wyBefore);
    s.write(0xFF40, 0xF1);
    GB_run_until_vblank(s.get());
    while(s->lcd_line != c.writeAt) GB_tick(s.get(), 1);
    auto mode = [&] { return s->io_bytes[GB_IO_STAT] & 3; };
    switch(c.when) {
    case WyWrite::LineStart: break;
    case WyWrite::OamScan:
    case WyWrite::LateOamScan:
      while(mode() != 2) GB_tick(s.get(), 1);
      if(c.when == WyWrite::LateOamScan) GB_tick(s.get(), 70);
      ASSERT_EQ(mode(), 2);
      break;
    case WyWrite::HBlank:
      // The line's own window check is past.
      while(mode() != 3) GB_tick(s.get(), 1);
      while(mode() != 0) GB_tick(s.get(), 1);
      break;
    }
    ASSERT_EQ(s->lcd_line, c.writeAt);
    if(c.when == WyWrite::LineStart) {
      ASSERT_EQ(s->io_bytes[GB_IO_LY], c.writeAt - 1);
    }
    s.write(0xFF4A, c.wyAfter);
    GB_run_until_vblank(s.get());
    std::string where = "WY " + std::to_string(c.wyBefore) + " -> " + std::to_string(c.wyAfter) + " on line " +
                        std::to_string(c.writeAt) + " " + wyWriteNames[int(c.when)];
    unsigned first = s.firstWindowLine();
    EXPECT_EQ(first, c.firstOn) << where;
    for(unsigned line = first; line < 144; line++) {
      ASSERT_TRUE(s.windowOn(line)) << "latched from line " << first << ", off at " << line << "; " << where;
    }
    // Its rows count from the first line that drew it.
    if(first < 144) {
      EXPECT_EQ(s->window_line, 144 - first) << where;
    }
    GB_run_until_vblank(s.get());
    EXPECT_EQ(s.firstWindowLine(), c.firstOnNext) << "the next frame; " << where;
  }
}

// The window switched off in the middle of a line gives way to the
// background for the rest of it; switched on again in the same line it
// does not come back. It still drew a row on that line.
TEST(GBMidLine, AWindowSwitchedOffMidLineStaysOffToTheLinesEnd) {
  for(bool again : {false, true}) {
    WindowFrame s;
    s.write(0xFF4A, 0);
    s.write(0xFF40, 0xF1);
    GB_run_until_vblank(s.get());
    while(s->lcd_line != 20) GB_tick(s.get(), 1);
    while((s->io_bytes[GB_IO_STAT] & 3) != 3) GB_tick(s.get(), 1);
    GB_tick(s.get(), 60);
    s.write(0xFF40, 0xD1);
    if(again) {
      GB_tick(s.get(), 30);
      s.write(0xFF40, 0xF1);
    } else {
      while(s->lcd_line != 21) GB_tick(s.get(), 1);
      s.write(0xFF40, 0xF1);
    }
    GB_run_until_vblank(s.get());
    EXPECT_TRUE(s.at(20, 20) == shades[2]) << "drawn before the write";
    for(unsigned x = 60; x < 160; x++) ASSERT_EQ(s.at(x, 20), shades[1]) << "x " << x << (again ? ", on again" : "");
    EXPECT_TRUE(s.windowOn(21));
    EXPECT_EQ(s->window_line, 144) << "line 20 drew a row";
  }
}

// LCDC bit 4 flipped during mode 3. Tile 1 is colour 1 in the area at
// $8000 and colour 2 in the one at $8800; a tile whose two bytes come from
// both areas shows colour 3. That happens only for a write between the
// fetch of a tile's low byte and of its high byte: as many write positions
// with objects on the line as without, for an object fetch waits until the
// background tile has both bytes.
TEST(GBMidLine, TileDataSelectSplitsATileOnlyBetweenItsTwoReads) {
  auto splittingWrites = [](unsigned objects) {
    unsigned count = 0;
    for(unsigned dot = 0; dot < 260; dot++) {
      Columns s;
      for(unsigned row = 0; row < 8; row++) {
        s->vram[0x0010 + row * 2] = 0xFF;
        s->vram[0x0011 + row * 2] = 0x00;
        s->vram[0x1010 + row * 2] = 0x00;
        s->vram[0x1011 + row * 2] = 0xFF;
      }
      s.fillMap(0x1800, 1);
      for(unsigned i = 0; i < objects; i++) s.object(i, 16 + 10, uint8_t(20 + 17 * i), 0);  // transparent
      s.toMode3(0x93, 10, dot);
      s.write(0xFF40, 0x83);
      while(s->lcd_line == 10) GB_tick(s.get(), 4);
      bool split = false;
      for(unsigned x = 0; x < 160; x++) split = split || s.colourAt(x, 10) == 3;
      count += split;
    }
    return count;
  };
  unsigned plain = splittingWrites(0);
  EXPECT_GT(plain, 0u);
  EXPECT_EQ(splittingWrites(4), plain);
  EXPECT_EQ(splittingWrites(10), plain);
}

// An OAM DMA running through the OAM scan: the scan sees the bytes the DMA
// is writing, not OAM's old contents. Mode 3 on line 10 tells how many
// objects the scan found.
TEST(GBMidLine, AnOamDmaOverTheScanShowsItsSourceBytes) {
  struct Case {
    uint8_t source;  // every byte of the DMA's source page
    uint8_t before;  // every byte of OAM before it
    bool objects;    // found on line 10
  };
  const Case table[] = {
    {16 + 10, 0, true},   // a Y and X of 26: ten objects on line 10
    {0, 16 + 10, false},  // OAM's old objects are out of sight
  };
  Screen plain;
  unsigned base = mode3Length(plain, 0x93);
  for(const Case& c : table) {
    Screen s;
    for(unsigned i = 0; i < 160; i++) s->oam[i] = c.before;
    for(unsigned i = 0; i < 256; i++) s.write(uint16_t(0xC100 + i), c.source);
    s.write(0xFF40, 0x93);
    while(s->lcd_line != 9) GB_tick(s.get(), 1);
    while((s->io_bytes[GB_IO_STAT] & 3) != 3) GB_tick(s.get(), 1);
    while((s->io_bytes[GB_IO_STAT] & 3) != 0) GB_tick(s.get(), 1);
    s.write(0xFF46, 0xC1);
    while(s->lcd_line != 10) GB_tick(s.get(), 1);
    while((s->io_bytes[GB_IO_STAT] & 3) != 3) GB_tick(s.get(), 1);
    ASSERT_NE(s->oam_dma_bytes_left, 0) << "the DMA still runs in mode 3";
    unsigned dots = 0;
    for(; (s->io_bytes[GB_IO_STAT] & 3) == 3; dots++) GB_tick(s.get(), 1);
    if(c.objects) EXPECT_GT(dots, base + 60) << "source byte " << int(c.source);
    else EXPECT_EQ(dots, base) << "OAM byte " << int(c.before);
  }
}

// LCDC bit 2 changed while two objects at the same X are fetched, one after
// the other. Object A's row is drawn from tiles 4 and 5 (left half), B's
// from tiles 6 and 7 (right half); in each pair the even tile holds only
// low bytes and the odd one only high bytes. Tall objects read the even
// tile, short ones the odd tile, so a tile byte read under each size shows
// as colour 0 or 3.
struct ObjectSize : Screen {
  ObjectSize() {
    tileRow(4, 0xF0, 0x00);
    tileRow(5, 0x00, 0xF0);
    tileRow(6, 0x0F, 0x00);
    tileRow(7, 0x00, 0x0F);
    object(0, 16 + 10 - 2, 48, 5);  // row 2 on line 10 in either size
    object(1, 16 + 10 - 2, 48, 7);
  }
  void tileRow(unsigned tile, uint8_t low, uint8_t high) {
    for(unsigned row = 0; row < 8; row++) {
      gb->vram[tile * 16 + row * 2] = low;
      gb->vram[tile * 16 + row * 2 + 1] = high;
    }
  }
  void toMode3(uint8_t lcdc, unsigned dot) {
    write(0xFF40, lcdc);
    GB_run_until_vblank(gb.get());
    while(gb->lcd_line != 10) GB_tick(gb.get(), 1);
    while((gb->io_bytes[GB_IO_STAT] & 3) != 3) GB_tick(gb.get(), 1);
    GB_tick(gb.get(), uint8_t(dot));
  }
  void finishLine() {
    while(gb->lcd_line == 10) GB_tick(gb.get(), 4);
  }
  unsigned colourAt(unsigned x) {
    for(unsigned c = 0; c < 4; c++) {
      if(at(x, 10) == shades[c]) return c;
    }
    return 99;
  }
};

// Each of an object's two tile bytes is read under the size of its own
// dot. The two fetches follow each other, 6 dots apart, the low byte read
// 2 dots before the high one: a write on dot 61 or 62 of mode 3 lands
// between A's two reads, one on 67 or 68 between B's.
TEST(GBMidLine, AnObjectSizeChangeSplitsTheObjectBeingFetched) {
  struct Case {
    uint8_t lcdc;  // at the OAM scan; the write flips bit 2
    unsigned dot;  // of the write, into mode 3
    unsigned a, b;
  };
  const Case table[] = {
    // tall to short: short reads colour 2, tall 1; low tall + high short 3
    {0x97, 0, 2, 2},  {0x97, 57, 2, 2}, {0x97, 60, 2, 2}, {0x97, 61, 3, 2}, {0x97, 62, 3, 2},
    {0x97, 63, 1, 2}, {0x97, 66, 1, 2}, {0x97, 67, 1, 3}, {0x97, 68, 1, 3}, {0x97, 69, 1, 1},
    // short to tall: low short + high tall is colour 0
    {0x93, 0, 1, 1},  {0x93, 60, 1, 1}, {0x93, 61, 0, 1}, {0x93, 62, 0, 1}, {0x93, 63, 2, 1},
    {0x93, 67, 2, 0}, {0x93, 69, 2, 2},
  };
  for(const Case& c : table) {
    ObjectSize s;
    s.toMode3(c.lcdc, c.dot);
    s.write(0xFF40, c.lcdc ^ 4);
    s.finishLine();
    EXPECT_EQ(s.colourAt(40), c.a) << "LCDC " << std::hex << int(c.lcdc) << std::dec << ", dot " << c.dot;
    EXPECT_EQ(s.colourAt(44), c.b) << "LCDC " << std::hex << int(c.lcdc) << std::dec << ", dot " << c.dot;
  }
}

// A state saved between an object's two reads keeps the size the first one
// saw. A state from before the reads were told apart has no sizes: its
// fetch reads both bytes under the size at the push.
TEST(GBMidLine, AnObjectFetchGoesOnFromAState) {
  for(bool older : {false, true}) {
    ObjectSize s;
    s.toMode3(0x97, 58);
    while(s->lcd_resume_point != 40) GB_tick(s.get(), 1);  // A's low byte is read
    s.write(0xFF40, 0x93);
    if(older) {
      while(s->lcd_resume_point != 20) GB_tick(s.get(), 1);
      s->object_low_height = s->object_high_height = 0;
    }
    std::vector<uint8_t> state(GB_state_size(s.get()));
    GB_state_to_bytes(s.get(), state.data());
    ObjectSize loaded;
    ASSERT_EQ(GB_state_from_bytes(loaded.get(), state.data(), state.size()), 0);
    loaded.finishLine();
    EXPECT_EQ(loaded.colourAt(40), older ? 2u : 3u) << (older ? "older state" : "state");
    EXPECT_EQ(loaded.colourAt(44), 2u);
  }
}

// Switched off and on again, the window starts over when WX meets the
// column counter once more: from its first tile, on its next row, and the
// line still counts a row at its end. Window rows alternate black (even)
// and dark grey (odd); window map column 0 holds a light tile.
TEST(GBMidLine, AWindowOnAgainAndMetByWxStartsOverOnItsNextRow) {
  Columns s;
  s.solidTile(5, 1);
  for(unsigned row = 0; row < 8; row++) {
    s->vram[6 * 16 + row * 2] = row % 2 ? 0x00 : 0xFF;
    s->vram[6 * 16 + row * 2 + 1] = 0xFF;
  }
  s.fillMap(0x1800, 5);
  s.fillMap(0x1C00, 6);
  for(unsigned row = 0; row < 32; row++) s->vram[0x1C00 + row * 32] = 1;  // colour 0
  s.write(0xFF4A, 0);
  s.write(0xFF4B, 7);
  s.toMode3(0xF1, 10, 40);
  s.write(0xFF40, 0xD1);
  GB_tick(s.get(), 10);
  s.write(0xFF40, 0xF1);
  s.write(0xFF4B, 87);
  while(s->lcd_line != 11) GB_tick(s.get(), 1);
  EXPECT_EQ(s->window_line, 12) << "two starts on line 10";
  s.finish();
  EXPECT_EQ(s.at(4, 10), shades[0]) << "window row 10, first tile";
  EXPECT_EQ(s.at(20, 10), shades[3]) << "window row 10";
  EXPECT_EQ(s.at(60, 10), shades[1]) << "background while off";
  EXPECT_EQ(s.at(84, 10), shades[0]) << "the first tile again";
  EXPECT_EQ(s.at(100, 10), shades[2]) << "window row 11";
  EXPECT_EQ(s.at(100, 11), shades[3]) << "window row 12 on the next line";
}

// The processor moving WX from 5 to 4 around the dot where the window's
// comparator meets column -2: between the dots for columns -3 and -2 the
// change loses the window (-3 still saw 5, -2 sees 4). The DMG's
// comparator sees the old value through the whole writing cycle, which
// puts that one dot at 74 into the line for this code; the mealybug WX
// pictures show the window on the line whose write lands a dot later.
TEST(GBMidLine, WxMovedByTheProcessorAcrossTheMatchLosesTheWindowOnOneDot) {
  for(unsigned dot = 60; dot < 84; dot++) {
    Columns s;
    s.blackWindow(5);
    s.write(0xFF40, 0xF1);
    GB_run_until_vblank(s.get());
    while(s->lcd_line != 10 || (s->io_bytes[GB_IO_STAT] & 3) != 2) GB_tick(s.get(), 1);
    GB_tick(s.get(), uint8_t(dot));
    s.code({0x3E, 0x04, 0xE0, 0x4B, 0x18, 0xFE});
    s.step();
    s.step();
    s.finish();
    uint32_t want = dot == 74 ? shades[0] : shades[3];
    EXPECT_EQ(s.at(4, 10), want) << "written " << dot << " dots into the line";
    EXPECT_EQ(s.at(100, 10), want) << "written " << dot << " dots into the line";
  }
}

// The processor switching the background off and on again in mode 3: the
// two LCDC writes land 20 dots apart (LD A,n and LDH (n),A take 5 cycles),
// yet the background stays off for 19 pixels, since the DMG shows a newly
// set enable bit a dot before the write's end.
TEST(GBMidLine, BackgroundSwitchedOnByTheProcessorShowsADotEarly) {
  Columns s;
  s.solidTile(1, 1);
  s.fillMap(0x1800, 1);
  s.toMode3(0x91, 10, 40);
  s.code({0x3E, 0x90, 0xE0, 0x40, 0x3E, 0x91, 0xE0, 0x40, 0x18, 0xFE});
  for(int i = 0; i < 4; i++) s.step();
  s.finish();
  unsigned off = 0, first = 160;
  for(unsigned x = 0; x < 160; x++) {
    if(s.at(x, 10) != shades[0]) continue;
    if(!off) first = x;
    off++;
  }
  EXPECT_EQ(off, 19u);
  for(unsigned x = first; x < first + off; x++) EXPECT_EQ(s.at(x, 10), shades[0]) << "one run, x " << x;
  EXPECT_GT(first, 0u) << "the first pixels were drawn before the first write";
}

// WX written while the window is drawn meets the column counter again: on
// the dot a later window tile is pushed the DMG puts out one pixel of
// colour 0 and the window's pixels move one column right; elsewhere the
// second match does nothing.
TEST(GBMidLine, WxMetAgainAtATilePushInsertsAColourZeroPixel) {
  struct Case {
    uint8_t wx;       // written while the window's first tile is drawn
    int inserted;     // the column of the colour-0 pixel, -1 none
  };
  const Case table[] = {{15, 8}, {23, 16}, {14, -1}, {16, -1}, {7, -1}};
  for(const Case& c : table) {
    Columns s;
    s.blackWindow(7);
    s.toMode3(0xF1, 10, 16);  // the window started at column 0
    s.write(0xFF4B, c.wx);
    s.finish();
    for(unsigned x = 0; x < 160; x++) {
      unsigned want = int(x) == c.inserted ? 0 : 3;
      ASSERT_EQ(s.colourAt(x, 10), want) << "WX " << int(c.wx) << " x " << x;
    }
  }
}

// WX met at a background tile's push with the window switched off, once LY
// has equalled WY in the frame: the DMG puts out one pixel of colour 0
// there and the background moves one column right.
TEST(GBMidLine, WxMetWithTheWindowOffInsertsAColourZeroPixel) {
  struct Case {
    uint8_t wx, wy;
    int inserted;  // the column of the colour-0 pixel, -1 none
  };
  const Case table[] = {{15, 0, 8}, {39, 5, 32}, {14, 0, -1}, {7, 0, -1}, {15, 11, -1}};
  for(const Case& c : table) {
    Columns s;
    s.write(0xFF4A, c.wy);
    s.write(0xFF4B, c.wx);
    s.toMode3(0xD1, 10, 0);
    s.finish();
    for(unsigned x = 0; x < 160; x++) {
      int column = c.inserted >= 0 && int(x) > c.inserted ? int(x) - 1 : int(x);
      unsigned want = int(x) == c.inserted ? 0 : unsigned(column / 8) % 4;
      ASSERT_EQ(s.colourAt(x, 10), want) << "WX " << int(c.wx) << " WY " << int(c.wy) << " x " << x;
    }
  }
}

}  // namespace
}  // namespace tarquil::test

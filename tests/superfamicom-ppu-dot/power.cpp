/*
 * Checks what power-on and reset leave in the dot-based renderer's registers, VRAM and colour
 * memory. One test expects fixed values; the others install a counting generator before calling
 * power(), since the draws and fills happen during that call. Because the k-th draw returns k, a
 * field's value shows which draw it took, and a field added, removed or moved in the power
 * sequence shifts the values after it.
 */
#include "fixture.hpp"

namespace PPUDotTest {

namespace {

// A generator whose k-th draw is k, and whose fills write each byte's
// position; it counts what it was asked for.
struct CountingEntropy : SuperFamicom::Dot::Entropy {
  auto level() -> Level override { return Low; }
  // Counts before returning, so the first draw gives 1 and the total equals the last value handed
  // out.
  auto draw() -> uint64_t override { return ++draws; }
  auto fill(uint8_t* data, uint32_t size) -> void override {
    // The position is cut to eight bits, so the pattern repeats every 256 bytes.
    for(uint32_t n = 0; n < size; n++) data[n] = uint8_t(n);
    filled.push_back(size);
  }
  uint64_t draws = 0;
  std::vector<uint32_t> filled;
};

using DotPower = DotPPU;

TEST_F(DotPower, EntropyNoneGivesFixedValues) {
  // Non-zero marks, so that the zeros expected below can only come from power() clearing both
  // memories.
  ppu.vram[1234] = 0x5555;
  ppu.screen.cgram[7] = 0x1111;
  ppu.power(false);
  EXPECT_EQ(ppu.ppu1Bus, 0xff);
  EXPECT_EQ(ppu.ppu2Bus, 0xff);
  EXPECT_EQ(ppu.io.mosaicSize, 1);
  EXPECT_TRUE(ppu.io.vramIncrementHigh);
  EXPECT_TRUE(ppu.io.forceBlank);
  EXPECT_EQ(ppu.io.vramStep, 1);
  EXPECT_EQ(ppu.vram[1234], 0);
  EXPECT_EQ(ppu.screen.cgram[7], 0);
  EXPECT_EQ(ppu.bg3.io.hoffset, 0);
  EXPECT_FALSE(ppu.bg2.io.mainEnable);
  EXPECT_FALSE(ppu.window.bg1.window1Enable);
  EXPECT_EQ(ppu.window.window2Right, 0);
  EXPECT_EQ(ppu.obj.baseSize, 0);
  EXPECT_EQ(ppu.screen.fixedColor.color(), 0);
  EXPECT_EQ(ppu.vblankLine, 225u);
  EXPECT_EQ(ppu.bg1.io.priority[1], 11);  // mode 0 after the video-mode update
}

// Every field that the console leaves undefined takes one draw, in a fixed
// order: 30 for the PPU's own registers, 9 for each background, 6 for the
// objects, 46 for the windows and 13 for the screen. VRAM is filled at
// power-on only, colour memory at every power.
TEST_F(DotPower, EntropyDrawsEachUndefinedField) {
  CountingEntropy source;
  ppu.entropy = &source;
  ppu.power(false);
  // 30 + 4 x 9 + 6 + 46 + 13 = 131.
  EXPECT_EQ(source.draws, 131u);
  ASSERT_EQ(source.filled.size(), 2u);
  EXPECT_EQ(source.filled[0], 0x20000u);
  EXPECT_EQ(source.filled[1], 512u);

  struct Field { const char* name; uint32_t value; uint32_t expected; };
  // Each expected value is the draw's number cut to the field's width. Background 2 starts at draw
  // 30 + 9 + 1 = 40, and 40 & 15 = 8 gives $8000; the object sizes take draw 70, and 70 & 7 = 6;
  // fixed red takes the last, and 131 & 31 = 3.
  const Field fields[] = {
    {"ppu1Bus", ppu.ppu1Bus, 1}, {"ppu2Bus", ppu.ppu2Bus, 2}, {"vramReadBuffer", ppu.latch.vramReadBuffer, 3},
    {"hscrollLatch", ppu.latch.hscrollLatch, 7}, {"mode7Latch", ppu.latch.mode7Latch, 8},
    {"oamReloadAddress", ppu.io.oamReloadAddress, 8}, {"oamAddress", ppu.io.oamAddress, 10},
    {"oamPriorityRotation", ppu.io.oamPriorityRotation, 1}, {"vramIncrementHigh", ppu.io.vramIncrementHigh, 0},
    {"vramRemap", ppu.io.vramRemap, 3}, {"vramAddress", ppu.io.vramAddress, 16}, {"mode7Repeat", ppu.io.mode7Repeat, 1},
    {"mode7HFlip", ppu.io.mode7HFlip, 1}, {"mode7A", ppu.io.mode7A, 20}, {"mode7Y", ppu.io.mode7Y, 25},
    {"cgramAddress", ppu.io.cgramAddress, 26}, {"pseudoHires", ppu.io.pseudoHires, 1}, {"mosaicSize", ppu.io.mosaicSize, 15},
    {"bg1 characters", ppu.bg1.io.tiledataAddress, 0xf000}, {"bg1 map", ppu.bg1.io.screenAddress, 0x2000},
    {"bg1 map size", ppu.bg1.io.screenSize, 1}, {"bg1 main", ppu.bg1.io.mainEnable, 1}, {"bg1 hoffset", ppu.bg1.io.hoffset, 37},
    {"bg1 mosaic", ppu.bg1.mosaicEnable, 1}, {"bg2 characters", ppu.bg2.io.tiledataAddress, (40 & 15) << 12},
    {"bg4 voffset", ppu.bg4.io.voffset, 65},
    {"object main", ppu.obj.mainEnable, 1}, {"object interlace", ppu.obj.interlace, 1}, {"object sizes", ppu.obj.baseSize, 6},
    {"object name select", ppu.obj.nameSelect, 3},
    {"bg1 window logic", ppu.window.bg1.windowLogic, 1}, {"bg2 window logic", ppu.window.bg2.windowLogic, 0},
    {"bg1 window 1", ppu.window.bg1.window1Enable, 1}, {"colour clip", ppu.window.colorWindow.clipMode, 1},
    {"colour prevent", ppu.window.colorWindow.preventMode, 2}, {"window 1 left", ppu.window.window1Left, 115},
    {"window 2 right", ppu.window.window2Right, 118}, {"main visible", ppu.window.mainVisible, 0},
    {"add the sub screen", ppu.screen.addSubscreen, 1}, {"direct colour", ppu.screen.directColor, 0},
    {"subtract", ppu.screen.colorSubtract, 1}, {"math for bg3", ppu.screen.mathEnable[2], 1},
    {"math for the backdrop", ppu.screen.mathEnable[5], 0}, {"fixed blue", ppu.screen.fixedColor.blue, 1},
    {"fixed red", ppu.screen.fixedColor.red, 3},
  };
  for(const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
  // Word $1234 is made of bytes $2468 and $2469, filled with $68 and $69; low byte first, that
  // reads $6968.
  EXPECT_EQ(ppu.vram[0x1234], uint16_t((0x2468 & 0xff) | (0x2469 & 0xff) << 8));
  EXPECT_EQ(ppu.screen.cgram[0x40], uint16_t((0x81 << 8 | 0x80) & 0x7fff));  // masked to 15 bits
  EXPECT_EQ(ppu.io.brightness, 0);  // never drawn
  EXPECT_TRUE(ppu.io.forceBlank);
}

TEST_F(DotPower, AResetKeepsVRAM) {
  CountingEntropy source;
  ppu.entropy = &source;
  // The fill pattern would leave $4342 in this word, so a refill could not pass for the kept
  // value.
  ppu.vram[0x4321] = 0xcafe;
  // Leaves mode 0 first; otherwise the mode checks at the end would hold even if the reset changed
  // nothing.
  write(0x2105, 0x03);
  ppu.power(true);
  EXPECT_EQ(ppu.vram[0x4321], 0xcafe);
  ASSERT_EQ(source.filled.size(), 1u);  // colour memory only
  EXPECT_EQ(source.filled[0], 512u);
  EXPECT_EQ(ppu.io.bgMode, 0);
  // The tile format follows from the mode, so the reset must redo the video-mode update as well as
  // clear bgMode.
  EXPECT_EQ(ppu.bg1.io.tileMode, TileMode::BPP2);
}

}

}

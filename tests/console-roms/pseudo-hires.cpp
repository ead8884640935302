#include <gtest/gtest.h>

#include <set>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>

// A pseudo-hires picture through the whole console: different main and sub
// screens with colour math between them, and colours that HDMA changes every
// 8 lines in the horizontal blank. Both renderers must hand out the same
// 512 half-pixels of every line.

namespace {

auto pseudoHiresProgram() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom(4);
  Headless::RandomBytes random{0x9e3779b9};
  Headless::fillPictureNoise(rom, random);                           // VRAM, CGRAM
  rom.at(3, 1) &= 0x7f;
  // Two HDMA tables (transfer mode 3: $2121 twice, $2122 twice), each
  // setting one colour every 8 lines, never colour 0.
  for(uint32_t table = 0; table < 2; table++) {
    uint32_t offset = 0x400 + table * 0x100;
    for(uint32_t k = 0; k < 28; k++, offset += 5) {
      uint8_t index = uint8_t(1 + (k * 7 + table * 16) % 63);
      uint16_t color = uint16_t((k * 2654435761u + table * 977u) >> 11 & 0x7fff);
      rom.at(3, offset) = 8;
      rom.at(3, offset + 1) = index;
      rom.at(3, offset + 2) = index;
      rom.at(3, offset + 3) = uint8_t(color);
      rom.at(3, offset + 4) = uint8_t(color >> 8);
    }
    rom.at(3, offset) = 0;
  }

  Headless::Code code{rom, 0x8000};
  code.emit({0x78, 0x18, 0xfb, 0xc2, 0x10});  // sei; clc; xce; rep #$10
  code.set8(0x2100, 0x80);
  code.set8(0x2115, 0x80).set16(0x2116, 0x0000);
  code.dma(0x01, 0x18, 1, 0, 0x8000);
  code.dma(0x01, 0x18, 2, 0, 0x8000);
  code.set8(0x2121, 0x00).dma(0x00, 0x22, 3, 0, 512);
  // Colour 0 is the fixed colour too: where the sub screen shows no layer
  // the renderers take different partners for the main pixel, one colour 0,
  // the other the fixed colour.
  code.set8(0x2121, 0x00).set8(0x2122, 0x23).set8(0x2122, 0x6d);  // red 3, green 9, blue 27
  code.set8(0x2132, 0x20 | 3).set8(0x2132, 0x40 | 9).set8(0x2132, 0x80 | 27);
  // The dot-based renderer powers on with registers drawn from the
  // entropy setting: set every one the picture depends on.
  for(uint16_t reg : {0x2106, 0x2109, 0x210a, 0x210c, 0x2123, 0x2124, 0x2128, 0x2129, 0x212a, 0x212b, 0x212e, 0x212f}) {
    code.set8(reg, 0x00);
  }
  for(uint16_t reg = 0x210d; reg <= 0x2114; reg++) code.set8(reg, 0x00).set8(reg, 0x00);
  code.set8(0x2105, 0x00);                    // mode 0: four colours a palette
  code.set8(0x2107, 0x10).set8(0x2108, 0x20).set8(0x210b, 0x00);
  code.set8(0x2133, 0x08);                    // pseudo-hires
  code.set8(0x212c, 0x01).set8(0x212d, 0x02);  // main: BG1; sub: BG2
  code.set8(0x2125, 0x20).set8(0x2126, 30).set8(0x2127, 200);  // colour window 1
  code.set8(0x2130, 0x40 | 0x02);             // black outside it; add the sub screen
  code.set8(0x2131, 0x40 | 0x20 | 0x01);      // halved, on BG1 and the backdrop
  code.hdma(1, 0x03, 0x21, 3, 0x400).hdma(2, 0x03, 0x21, 3, 0x500);
  // Channels enabled in the middle of a frame run that frame's remaining
  // lines from registers nothing set up yet: enable them in the blank.
  code.emit({0xad, 0x12, 0x42, 0x10, 0xfb});  // lda $4212; bpl: wait for the vertical blank
  code.set8(0x420c, 0x06);
  code.set8(0x2100, 0x0f);
  code.emit({0x80, 0xfe});                    // bra *
  return rom.build();
}

auto picture(bool fast) -> Headless::Frame {
  Headless::Host host;
  EXPECT_TRUE(host.insert(pseudoHiresProgram(), "pseudo-hires.sfc"));
  EXPECT_TRUE(host.configure("Hacks/PPU/Fast", fast ? "true" : "false"));
  EXPECT_TRUE(host.configure("Video/BlurEmulation", "false"));
  // Registers the program leaves alone start the same in both renderers.
  EXPECT_TRUE(host.configure("Hacks/Entropy", "None"));
  EXPECT_TRUE(host.boot());
  host.run(6);
  return host.frame();
}

TEST(PseudoHires, BothRenderersGiveTheSameHalfPixelsUnderPerLineColors) {
  auto fast = picture(true);
  auto dot = picture(false);
  ASSERT_EQ(fast.width, 512u);
  ASSERT_EQ(fast.height, 240u);
  ASSERT_EQ(dot.width, 512u);
  ASSERT_EQ(dot.height, 480u);

  uint32_t differ[2] = {};  // even (sub-screen) and odd (main-screen) halves
  uint32_t firstX = 0, firstY = 0;
  std::set<uint16_t> colors;
  for(uint32_t y = 8; y < 232; y++) {
    for(uint32_t x = 0; x < 512; x++) {
      uint16_t value = fast.at(x, y);
      colors.insert(value);
      if(value == dot.at(x, 2 * y) && value == dot.at(x, 2 * y + 1)) continue;
      if(!differ[0] && !differ[1]) firstX = x, firstY = y;
      differ[x & 1]++;
    }
  }
  EXPECT_EQ(differ[0], 0u) << "first at " << firstX << "," << firstY;
  EXPECT_EQ(differ[1], 0u) << "first at " << firstX << "," << firstY;
  EXPECT_GT(colors.size(), 100u) << "the picture should be busy";

  // The colour changes reach the picture: bands of 8 lines differ.
  uint32_t changedBands = 0;
  for(uint32_t band = 1; band < 28; band++) {
    uint32_t y = 8 + band * 8;
    bool same = true;
    for(uint32_t x = 0; x < 512 && same; x++) same = fast.at(x, y) == fast.at(x, y - 8);
    changedBands += !same;
  }
  EXPECT_GT(changedBands, 20u);
}

}

// Plotting: the character layouts, colour depths, transparency, dither, the
// pixel caches and what a row flush costs.

#include "fixture.hpp"

#include <vector>

namespace superfx_test {
namespace {

struct Plotter : Chip {
  void SetUp() override {
    Chip::SetUp();
    fx.scmr.ran = true;
    fx.scmr.md = 1;  // 4 bits per pixel
  }
  auto ram(uint32_t address) -> uint8_t { return fx.ram.data()[address]; }
  auto flush() -> void {
    fx.flushPixelCache(fx.pixelcache[1]);
    fx.flushPixelCache(fx.pixelcache[0]);
  }
};

struct LayoutCase {
  uint32_t ht;
  bool obj;
  uint8_t x, y;
  uint32_t row;  // plane 0 of the pixel's row, 4 bits per pixel
};

TEST_F(Plotter, CharacterNumbersPerHeight) {
  const LayoutCase cases[] = {
    {0, false, 8, 8, 17 * 32},         // 16 characters per column
    {1, false, 8, 8, 21 * 32},         // 20
    {2, false, 8, 8, 25 * 32},         // 24
    {3, false, 8, 8, 17 * 32},         // OBJ layout
    {0, true, 8, 8, 17 * 32},          // OBJ layout by the plot option
    {3, false, 128, 128, 768 * 32},    // the quadrants
    {0, false, 16, 3, 32 * 32 + 3 * 2},
    {2, true, 0x88, 0x09, (((0x80 << 1) + (0x08 << 1) + 1) * 32 + 2)},
  };
  for(auto& c : cases) {
    fx.ram.allocate(0x8000, 0);
    fx.scmr.ht = c.ht;
    fx.por.obj = c.obj;
    fx.colr = 0x0f;
    fx.plot(c.x, c.y);
    flush();
    uint8_t bit = uint8_t(0x80 >> (c.x & 7));
    SCOPED_TRACE(testing::Message() << "ht " << c.ht << " obj " << c.obj << " (" << int(c.x) << "," << int(c.y) << ")");
    for(uint32_t plane = 0; plane < 4; plane++) EXPECT_EQ(ram(c.row + (plane >> 1) * 16 + (plane & 1)), bit);
    EXPECT_EQ(fx.rpix(c.x, c.y), 0x0f);
  }
}

TEST_F(Plotter, ColourDepthsAndScreenBase) {
  struct Case { uint32_t md; uint8_t colour; std::vector<uint32_t> planes; };
  const Case cases[] = {
    {0, 0x03, {0, 1}},
    {1, 0x0a, {1, 17}},            // planes 1 and 3
    {3, 0x81, {0, 49}},            // 8 bits: plane 7 at 3 x 16 + 1
  };
  for(auto& c : cases) {
    fx.ram.allocate(0x8000, 0);
    fx.scmr.md = c.md;
    fx.scbr = 2;  // 2 KiB in
    fx.colr = c.colour;
    fx.plot(0, 0);
    flush();
    for(uint32_t address = 0; address < 0x8000; address++) {
      bool expected = false;
      for(auto plane : c.planes) expected |= address == 0x800 + plane;
      if(expected) EXPECT_EQ(ram(address), 0x80) << "md " << c.md << " at " << address;
      else if(ram(address)) ADD_FAILURE() << "md " << c.md << " stray byte at " << address;
    }
    EXPECT_EQ(fx.rpix(0, 0), c.colour);
  }
}

TEST_F(Plotter, Transparency) {
  struct Case { uint32_t md; bool freezehigh; bool transparent; uint8_t colr; bool drawn; };
  const Case cases[] = {
    {1, false, false, 0x10, false},  // low nibble 0
    {1, false, false, 0x01, true},
    {1, false, true, 0x10, true},    // transparency off
    {3, false, false, 0x10, true},   // 8 bits: only 0 is transparent
    {3, false, false, 0x00, false},
    {3, true, false, 0x10, false},   // freeze-high: the low nibble decides
    {3, true, false, 0x11, true},
    {0, false, false, 0x40, false},  // 2 bits: still the low nibble
  };
  for(auto& c : cases) {
    fx.ram.allocate(0x8000, 0);
    fx.pixelcache[0] = {};
    fx.pixelcache[1] = {};
    fx.scmr.md = c.md;
    fx.por.freezehigh = c.freezehigh;
    fx.por.transparent = c.transparent;
    fx.colr = c.colr;
    fx.plot(3, 0);
    EXPECT_EQ(fx.pixelcache[0].bitpend != 0, c.drawn)
      << "md " << c.md << " freezehigh " << c.freezehigh << " transparent " << c.transparent << " colr " << int(c.colr);
  }
}

TEST_F(Plotter, DitherPicksANibbleByPosition) {
  fx.por.dither = true;
  fx.colr = 0x5a;
  fx.plot(0, 0);
  fx.plot(1, 0);
  flush();
  EXPECT_EQ(fx.rpix(0, 0), 0x0a);
  EXPECT_EQ(fx.rpix(1, 0), 0x05);
}

TEST_F(Plotter, FullRowIsWrittenWithoutReading) {
  fx.ram.allocate(0x8000, 0xff);
  fx.colr = 0x01;
  for(uint8_t x = 8; x < 16; x++) fx.plot(x, 0);
  EXPECT_EQ(fx.pixelcache[1].bitpend, 0xff);
  EXPECT_EQ(fx.pixelcache[0].bitpend, 0);
  (void)spent();
  fx.flushPixelCache(fx.pixelcache[1]);
  EXPECT_EQ(spent(), 4 * 6) << "one write per plane";
  EXPECT_EQ(ram(16 * 32), 0xff);
  EXPECT_EQ(ram(16 * 32 + 1), 0x00);

  // A part row merges with what the RAM held: read and write per plane.
  fx.plot(0, 0);
  fx.plot(0, 1);  // another row moves the first into cache 1
  EXPECT_EQ(fx.pixelcache[1].offset, 0);
  (void)spent();
  fx.flushPixelCache(fx.pixelcache[1]);
  EXPECT_EQ(spent(), 4 * 12);
  EXPECT_EQ(ram(0), 0xff);
  EXPECT_EQ(ram(1), 0x7f) << "only pixel 0 changed in plane 1";
}

TEST_F(Plotter, ColourRegisterModes) {
  fx.colr = 0x30;
  EXPECT_EQ(fx.color(0xab), 0xab);
  fx.por.freezehigh = true;
  EXPECT_EQ(fx.color(0xab), 0x3b);
  fx.por.highnibble = true;
  EXPECT_EQ(fx.color(0xab), 0x3a);
}

}
}

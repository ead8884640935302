#include <algorithm>
#include <array>
#include <functional>

#include "fixture.hpp"

namespace PPUDotTest {

namespace {

// Per-channel colour math written out channel by channel.
auto channels(uint16_t c) -> std::array<int32_t, 3> { return {c & 31, c >> 5 & 31, c >> 10 & 31}; }
auto pack(std::array<int32_t, 3> v) -> uint16_t { return uint16_t(v[0] | v[1] << 5 | v[2] << 10); }
auto add(uint16_t a, uint16_t b, bool halve) -> uint16_t {
  auto x = channels(a), y = channels(b);
  std::array<int32_t, 3> r;
  for(uint32_t i = 0; i < 3; i++) r[i] = halve ? (x[i] + y[i]) / 2 : std::min(x[i] + y[i], 31);
  return pack(r);
}
auto subtract(uint16_t a, uint16_t b, bool halve) -> uint16_t {
  auto x = channels(a), y = channels(b);
  std::array<int32_t, 3> r;
  for(uint32_t i = 0; i < 3; i++) r[i] = std::max(x[i] - y[i], 0) / (halve ? 2 : 1);
  return pack(r);
}

constexpr uint16_t A = rgb(20, 10, 3), B = rgb(15, 25, 9), F = rgb(4, 8, 30), Back = rgb(7, 7, 7), ObjectLow = rgb(1, 30, 2), ObjectHigh = rgb(30, 2, 17);

struct DotScreen : DotPPU {
  // Mode 1: background 1 solid colour A (entry 1), background 2 solid B
  // (entry 17), the backdrop Back, the fixed colour F; object 0 (palette
  // 3, entry 177) over columns 0-7 and object 1 (palette 4, entry 193) over
  // 8-15, both at priority 3.
  auto base(Scene& scene) -> void {
    scene.hideObjects().color(0, Back).color(1, A).color(17, B).color(177, ObjectLow).color(193, ObjectHigh);
    scene.write(0x2107, 0x10).write(0x2108, 0x14);  // maps at $1000 and $1400
    scene.fill(0x1000, 1024, 0x0001).fill(0x1400, 1024, 0x0401);
    scene.vram(0x0010, solidTile(1, 4)).vram(0x6000 + 16, solidTile(1, 4));
    scene.object(0, 0, 50, 1, 0x36).object(1, 8, 50, 1, 0x38).write(0x2101, 0x03);  // objects' characters at $6000
    scene.write(0x2132, uint8_t(0x20 | (F & 31))).write(0x2132, uint8_t(0x40 | (F >> 5 & 31))).write(0x2132, uint8_t(0x80 | (F >> 10)));
    scene.write(0x2105, 0x01);
  }
  auto show(Scene& scene) -> void {
    scene.write(0x2100, 0x0f);
    play(scene);
    frame();
    at(60);
  }
};

TEST_F(DotScreen, ColorMath) {
  struct Case {
    const char* name;
    uint8_t main, sub, control, math;  // $212C, $212D, $2130, $2131
    uint32_t x;
    uint16_t expected;
  };
  const Case cases[] = {
    {"add the sub screen", 0x01, 0x02, 0x02, 0x01, 100, add(A, B, false)},
    {"add and halve", 0x01, 0x02, 0x02, 0x41, 100, add(A, B, true)},
    {"no sub-screen layer: the fixed colour, unhalved", 0x01, 0x00, 0x02, 0x41, 100, add(A, F, false)},
    {"subtract", 0x01, 0x02, 0x02, 0x81, 100, subtract(A, B, false)},
    {"subtract and halve", 0x01, 0x02, 0x02, 0xc1, 100, subtract(A, B, true)},
    {"the fixed colour, halved", 0x01, 0x02, 0x00, 0x41, 100, add(A, F, true)},
    {"math off for the layer", 0x01, 0x02, 0x02, 0x02, 100, A},
    {"the backdrop", 0x00, 0x02, 0x02, 0x20, 100, add(Back, B, false)},
    {"the backdrop, halved", 0x00, 0x02, 0x02, 0x60, 100, add(Back, B, true)},
    {"clipped everywhere: black plus the partner, never halved", 0x01, 0x02, 0xc2, 0x41, 100, B},
    {"prevented everywhere", 0x01, 0x02, 0x32, 0x41, 100, A},
    {"objects of palettes 0-3 never take part", 0x11, 0x02, 0x02, 0x10, 4, ObjectLow},
    {"objects of palettes 4-7 do", 0x11, 0x02, 0x02, 0x10, 12, add(ObjectHigh, B, false)},
    {"the sub screen's own objects are partners", 0x01, 0x12, 0x02, 0x01, 12, add(A, ObjectHigh, false)},
  };
  for(const Case& c : cases) {
    SetUp();
    Scene scene;
    base(scene);
    scene.write(0x212c, c.main).write(0x212d, c.sub).write(0x2130, c.control).write(0x2131, c.math);
    show(scene);
    EXPECT_EQ(column(c.x, 51), shown(c.expected)) << c.name;
  }
}

// Without colour math or hires nothing reads the sub screen and no window
// acts, so neither is worked out; writes in the middle of a line bring them
// back from the next column on.
TEST_F(DotScreen, MathAndWindowsTurnedOnMidLine) {
  Scene scene;
  base(scene);
  scene.write(0x212c, 0x01).write(0x212d, 0x02).write(0x2130, 0x02).write(0x2131, 0x00);
  scene.write(0x2123, 0x02).write(0x2126, 0x00).write(0x2127, 0xff).write(0x212e, 0x00);  // window 1 on BG1, unused
  scene.write(0x2100, 0x0f);
  play(scene);
  frame();
  struct Write { uint32_t column; uint32_t address; uint8_t data; };
  const Write writes[] = {
    {100, 0x2131, 0x01},  // add the sub screen to BG1
    {150, 0x2130, 0xc2},  // clipped everywhere
    {180, 0x2130, 0x02},
    {200, 0x212e, 0x01},  // the window masks BG1 on the main screen
  };
  for(const Write& w : writes) {
    at(51, 58 + 4 * w.column);
    write(w.address, w.data);
  }
  at(60);
  struct Expect { uint32_t x; uint16_t color; };
  const Expect expects[] = {{60, A}, {99, A}, {101, add(A, B, false)}, {149, add(A, B, false)}, {151, B}, {179, B},
                            {181, add(A, B, false)}, {199, add(A, B, false)}, {201, Back}, {255, Back}};  // no math on the backdrop
  for(const Expect& e : expects) EXPECT_EQ(column(e.x, 51), shown(e.color)) << e.x;
}

// Window edges are inclusive; a layer combines its two windows by its
// logic, uses one enabled window alone, and with none hides nothing.
TEST_F(DotScreen, LayerWindows) {
  auto in = [](uint32_t x, uint32_t left, uint32_t right) { return left <= x && x <= right; };
  struct Case {
    const char* name;
    uint8_t left1, right1, left2, right2, enables, logic, mask;  // $2123 bits 0-3, $212A, $212E
    std::function<bool (uint32_t)> hidden;
  };
  const Case cases[] = {
    {"one column", 100, 100, 0, 0, 0x02, 0, 0x01, [&](uint32_t x) { return x == 100; }},
    {"left past right covers nothing", 101, 100, 0, 0, 0x02, 0, 0x01, [](uint32_t) { return false; }},
    {"inverted, everything", 101, 100, 0, 0, 0x03, 0, 0x01, [](uint32_t) { return true; }},
    {"OR", 50, 150, 100, 200, 0x0a, 0, 0x01, [&](uint32_t x) { return in(x, 50, 150) || in(x, 100, 200); }},
    {"AND", 50, 150, 100, 200, 0x0a, 1, 0x01, [&](uint32_t x) { return in(x, 50, 150) && in(x, 100, 200); }},
    {"XOR", 50, 150, 100, 200, 0x0a, 2, 0x01, [&](uint32_t x) { return in(x, 50, 150) != in(x, 100, 200); }},
    {"XNOR", 50, 150, 100, 200, 0x0a, 3, 0x01, [&](uint32_t x) { return in(x, 50, 150) == in(x, 100, 200); }},
    {"window 2 alone, inverted", 50, 150, 100, 200, 0x0c, 1, 0x01, [&](uint32_t x) { return !in(x, 100, 200); }},
    {"no window enabled", 50, 150, 100, 200, 0x00, 0, 0x01, [](uint32_t) { return false; }},
    {"masking only the sub screen", 50, 150, 100, 200, 0x0a, 0, 0x00, [](uint32_t) { return false; }},
  };
  for(const Case& c : cases) {
    SetUp();
    Scene scene;
    base(scene);
    scene.write(0x2126, c.left1).write(0x2127, c.right1).write(0x2128, c.left2).write(0x2129, c.right2);
    scene.write(0x2123, c.enables).write(0x212a, c.logic).write(0x212e, c.mask).write(0x212f, 0x01).write(0x212c, 0x01);
    show(scene);
    for(uint32_t x = 0; x < 256; x++) {
      ASSERT_EQ(column(x, 51), shown(c.hidden(x) ? Back : A)) << c.name << ", column " << x;
    }
  }
}

// The colour window's rules: clip (black) and prevent (no math) by region.
TEST_F(DotScreen, ColorWindowRegions) {
  for(uint8_t clip = 0; clip < 4; clip++) {
    for(uint8_t prevent = 0; prevent < 4; prevent++) {
      SetUp();
      Scene scene;
      base(scene);
      scene.write(0x2126, 100).write(0x2127, 150).write(0x2125, 0x20);  // window 1 for colours
      scene.write(0x212c, 0x01).write(0x212d, 0x02).write(0x2130, uint8_t(clip << 6 | prevent << 4 | 0x02)).write(0x2131, 0x01);
      show(scene);
      for(uint32_t x : {20u, 99u, 100u, 125u, 150u, 151u}) {
        bool inside = x >= 100 && x <= 150;
        bool black = !(clip == 0 || (clip == 1 && inside) || (clip == 2 && !inside));
        bool prevented = !(prevent == 0 || (prevent == 1 && inside) || (prevent == 2 && !inside));
        uint16_t main = black ? 0 : A;
        uint16_t expected = prevented ? main : add(main, B, false);
        ASSERT_EQ(column(x, 51), shown(expected)) << "clip " << int(clip) << " prevent " << int(prevent) << " x " << x;
      }
    }
  }
}

// Of equal priorities the layer earlier in bg1, bg2, bg3, bg4, obj order
// shows; otherwise the larger value.
TEST_F(DotScreen, PriorityOrder) {
  Scene scene;
  base(scene);
  scene.write(0x212c, 0x13);
  show(scene);
  EXPECT_EQ(column(100, 59), shown(A));        // 6 over 5
  EXPECT_EQ(column(4, 55), shown(ObjectLow));  // object priority 3 is 10 in mode 1
  ppu.bg2.io.priority[0] = 6;
  frame();
  at(60);
  EXPECT_EQ(column(100, 59), shown(A));  // equal: background 1 first
  ppu.bg1.io.priority[0] = 5;
  frame();
  at(60);
  EXPECT_EQ(column(100, 59), shown(B));
}

// Direct colour: background 1's 8-bit value BBGGGRRR with the palette
// number's bits below each channel, in modes 3, 4 and 7; it never reaches 31.
TEST_F(DotScreen, DirectColor) {
  struct Case { uint8_t mode; uint8_t value; uint8_t group; uint16_t expected; };
  const Case cases[] = {
    {3, 0xff, 7, rgb(30, 30, 28)},
    {3, 0x00, 7, rgb(2, 2, 4)},
    {3, 0x47, 1, rgb(30, 0, 8)},
    {4, 0x38, 2, rgb(0, 30, 0)},
    {7, 0xc0, 0, rgb(0, 0, 24)},  // Mode 7 has no palette number
  };
  for(const Case& c : cases) {
    SetUp();
    Scene scene;
    scene.hideObjects().write(0x2130, 0x01).write(0x212c, 0x01).write(0x2105, c.mode);
    if(c.mode == 7) {
      std::vector<uint16_t> words(16384, uint16_t(c.value << 8));
      scene.vram(0, words).write16(0x211b, 0x100).write16(0x211e, 0x100);
    } else {
      scene.write(0x2107, 0x40).fill(0x4000, 1024, uint16_t(1 | c.group << 10)).vram(32, solidTile(c.value, 8));
    }
    show(scene);
    if(c.value) {
      EXPECT_EQ(column(100, 51), shown(c.expected)) << int(c.mode) << " " << int(c.value);
    } else {
      EXPECT_EQ(column(100, 51), 0) << "colour 0 is transparent";
    }
  }
}

TEST_F(DotScreen, BrightnessScalesTheOutput) {
  for(uint8_t brightness = 0; brightness < 16; brightness++) {
    SetUp();
    Scene scene;
    base(scene);
    scene.write(0x212c, 0x01).write(0x2100, brightness);
    play(scene);
    frame();
    at(60);
    EXPECT_EQ(column(100, 51), shown(A, brightness)) << int(brightness);
  }
}

// The screen reads colour memory at the entry it shows, and the S-CPU's
// colour port reaches that entry while a line is drawn.
TEST_F(DotScreen, ThePortReachesTheEntryShownLast) {
  Scene scene;
  base(scene);
  scene.write(0x212c, 0x01);
  show(scene);
  at(60, 400);
  EXPECT_EQ(ppu.latch.cgramAddressLatch, 1);
  write(0x2121, 100);
  write(0x2122, 0x1f);
  write(0x2122, 0x00);
  EXPECT_EQ(ppu.screen.cgram[1], 0x001f);
  at(61, 0);
  EXPECT_EQ(column(50, 60), shown(A));
  EXPECT_EQ(column(200, 60), shown(0x001f));  // from the column after the write
}

// Pseudo-hires: the main screen goes to the odd half of each column, and the
// even half is the sub screen's colour mixed, sub colour first, with what the
// previous column's main pixel left: its colour, partner and halving.
TEST_F(DotScreen, HiresEvenPixelsPairWithThePreviousColumn) {
  for(uint8_t math : {0x01, 0x41, 0x81, 0xc1}) {
    SetUp();
    Scene scene;
    base(scene);
    // Background 1 in mode 3: a different colour at every column.
    scene.write(0x2105, 0x03).write(0x2107, 0x40);
    std::vector<uint16_t> map(1024);
    for(uint32_t n = 0; n < 1024; n++) map[n] = uint16_t(n % 32 + 1);
    scene.vram(0x4000, map);
    for(uint32_t c = 0; c < 32; c++) scene.vram(uint16_t((c + 1) * 32), rampTile(c));
    for(uint32_t n = 2; n < 256; n++) if(n != 17) scene.color(uint8_t(n), uint16_t((n * 2654435761u) >> 17 & 0x7fff));
    scene.write(0x2133, 0x08).write(0x212c, 0x01).write(0x212d, 0x02).write(0x2130, 0x02).write(0x2131, math);
    show(scene);
    bool halve = math & 0x40, sub = math & 0x80;
    auto mix = [&](uint16_t a, uint16_t b) { return sub ? subtract(a, b, halve) : add(a, b, halve); };
    uint32_t row = rowOf(51);
    EXPECT_EQ(pixel(0, row), 0);
    for(uint32_t x = 0; x < 256; x++) {
      uint16_t main = ppu.screen.cgram[(x % 255) + 1];
      ASSERT_EQ(pixel(2 * x + 1, row), shown(mix(main, B))) << "main " << x;
      if(x == 0) continue;
      uint16_t previous = ppu.screen.cgram[((x - 1) % 255) + 1];
      ASSERT_EQ(pixel(2 * x, row), shown(mix(B, previous))) << "even " << x;
    }
  }
}

// Where lines land: position v + 7 without overscan (both rows, or the
// field's row when interlaced), v with it. Lines without a position in the
// picture write nowhere.
TEST_F(DotScreen, LinesLandInTheirRows) {
  struct Case { uint8_t setting; bool field; };  // $2133
  const Case cases[] = {{0x00, false}, {0x04, false}, {0x01, false}, {0x01, true}, {0x05, true}};
  for(const Case& c : cases) {
    SetUp();
    ppu.beam.field = c.field;
    Scene scene;
    scene.hideObjects().color(0, 0x7fff).write(0x2133, c.setting).write(0x2100, 0x0f);
    play(scene);
    frame();  // the settings are latched at the next frame
    for(auto& row : ppu.output) for(auto& p : row) p = 0x1234;
    std::vector<uint16_t> before(&ppu.lightTable[0][0], &ppu.lightTable[0][0] + 16 * 32768);
    frame();
    EXPECT_EQ(memcmp(before.data(), ppu.lightTable, before.size() * 2), 0) << "nothing is written past the picture";
    bool overscan = c.setting & 4, interlace = c.setting & 1;
    bool field = ppu.field() ^ 1;  // the frame just drawn
    for(uint32_t y = 0; y < 240; y++) {
      int32_t line = overscan ? int32_t(y) : int32_t(y) - 7;
      bool drawn = line >= 1 && line <= 240;
      uint16_t color = line > (overscan ? 239 : 224) ? 0 : shown(0x7fff);
      for(uint32_t half : {0u, 1u}) {
        bool written = drawn && (!interlace || half == uint32_t(field));
        ASSERT_EQ(pixel(300, 2 * y + half), written ? color : 0x1234) << "setting " << int(c.setting) << " position " << y << " row " << half;
      }
    }
  }
}

}

}

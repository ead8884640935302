// The line compositor: backdrop, forced blank, brightness, layer windows,
// the colour window, colour math and the output placements.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scene.hpp"

namespace PPULines {
namespace {

// One channel-wise colour-math result, the plain way.
auto math(uint16_t a, uint16_t b, bool subtract, bool halve) -> uint16_t {
  uint16_t result = 0;
  for(uint32_t n = 0; n < 3; n++) {
    int32_t x = a >> 5 * n & 31, y = b >> 5 * n & 31;
    int32_t v = subtract ? std::max(x - y, 0) : x + y;
    v = halve ? v / 2 : std::min(v, 31);
    result |= uint16_t(v << 5 * n);
  }
  return result;
}

struct Compositor : Scene {
  // Background 1 in mode 1 covering every column with colour |index| of
  // palette 0 (on the screens given by the caller).
  auto solidBackground1(uint8_t index) -> void {
    write(0x2105, 0x01);
    tile(1, 1, solidTile(index, 4));
    map(1, 0x0001);
  }
  auto row(uint32_t y) const -> std::vector<uint16_t> {
    std::vector<uint16_t> pixels;
    for(uint32_t x = 0; x < capture().width; x++) pixels.push_back(at(y, x));
    return pixels;
  }
};

TEST_F(Compositor, BackdropFillsEveryDisplayedLine) {
  color(0, rgb(3, 17, 29));
  display();
  frame();
  ASSERT_EQ(capture().width, 256u);
  ASSERT_EQ(capture().height, 240u);
  ASSERT_EQ(capture().pitch, 2048u);
  for(uint32_t y : {1u, 100u, 224u}) {
    for(uint32_t x : {0u, 128u, 255u}) EXPECT_EQ(at(y, x), shown(rgb(3, 17, 29))) << y << "," << x;
  }
  // A 224-line picture sits in rows 8-231; the rest is black.
  EXPECT_EQ(capture().at(10, 7), 0);
  EXPECT_EQ(capture().at(10, 8), shown(rgb(3, 17, 29)));
  EXPECT_EQ(capture().at(10, 231), shown(rgb(3, 17, 29)));
  EXPECT_EQ(capture().at(10, 232), 0);
}

TEST_F(Compositor, OverscanPutsLineOneAtRowOne) {
  color(0, rgb(9, 9, 9));
  write(0x2133, 0x04);
  display();
  frame();
  frame();  // the first frame latched overscan only at its line 0
  EXPECT_EQ(capture().at(0, 0), 0);
  EXPECT_EQ(capture().at(0, 1), shown(rgb(9, 9, 9)));
  EXPECT_EQ(capture().at(0, 239), shown(rgb(9, 9, 9)));
}

TEST_F(Compositor, ForcedBlankIsBlackWhateverTheLayers) {
  color(0, rgb(31, 31, 31));
  solidBackground1(1);
  color(1, rgb(31, 0, 0));
  screens(0x01);
  write(0x2100, 0x8f);
  frame();
  for(uint32_t x : {0u, 200u}) EXPECT_EQ(at(50, x), 0);
}

TEST_F(Compositor, BrightnessScalesEveryChannel) {
  struct Case { uint8_t brightness; uint16_t color; };
  const Case cases[] = {
    {15, rgb(31, 16, 1)}, {0, rgb(31, 31, 31)}, {1, rgb(31, 16, 8)}, {8, rgb(31, 16, 1)}, {7, rgb(15, 2, 30)},
  };
  for(auto& c : cases) {
    color(0, c.color);
    display(c.brightness);
    frame();
    EXPECT_EQ(at(120, 17), shown(c.color, c.brightness)) << int(c.brightness);
  }
  // Brightness 15 only exchanges red and blue; 0 is black.
  EXPECT_EQ(shown(rgb(31, 16, 1)), 31 << 10 | 16 << 5 | 1);
}

// Layer windows, on background 1 over the backdrop: which columns hide it.
struct WindowCase {
  const char* name;
  uint8_t left1, right1, left2, right2;
  uint8_t select;  // $2123 bits 0-3: invert 1, enable 1, invert 2, enable 2
  uint8_t logic;   // $212A bits 0-1
  std::vector<std::pair<uint32_t, uint32_t>> hidden;  // inclusive ranges
};

class LayerWindow : public Compositor, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LayerWindow, HidesTheCoveredColumns) {
  const WindowCase& c = GetParam();
  color(0, rgb(0, 0, 31));
  color(1, rgb(31, 0, 0));
  solidBackground1(1);
  screens(0x01);
  write(0x212e, 0x01);
  write(0x2126, c.left1);
  write(0x2127, c.right1);
  write(0x2128, c.left2);
  write(0x2129, c.right2);
  write(0x2123, c.select);
  write(0x212a, c.logic);
  display();
  frame();
  for(uint32_t x = 0; x < 256; x++) {
    bool hidden = std::any_of(c.hidden.begin(), c.hidden.end(), [x](auto r) { return r.first <= x && x <= r.second; });
    ASSERT_EQ(at(60, x), shown(hidden ? rgb(0, 0, 31) : rgb(31, 0, 0))) << c.name << " column " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerWindow, ::testing::Values(
  WindowCase{"none_enabled", 0, 255, 0, 255, 0x00, 0, {}},
  WindowCase{"one_column", 10, 10, 0, 0, 0x02, 0, {{10, 10}}},
  WindowCase{"empty", 11, 10, 0, 0, 0x02, 0, {}},
  WindowCase{"empty_inverted", 11, 10, 0, 0, 0x03, 0, {{0, 255}}},
  WindowCase{"inverted", 20, 200, 0, 0, 0x03, 0, {{0, 19}, {201, 255}}},
  WindowCase{"second_alone", 0, 255, 100, 120, 0x08, 3, {{100, 120}}},
  WindowCase{"or", 10, 50, 40, 90, 0x0a, 0, {{10, 90}}},
  WindowCase{"and", 10, 50, 40, 90, 0x0a, 1, {{40, 50}}},
  WindowCase{"xor", 10, 50, 40, 90, 0x0a, 2, {{10, 39}, {51, 90}}},
  WindowCase{"xnor", 10, 50, 40, 90, 0x0a, 3, {{0, 9}, {40, 50}, {91, 255}}},
  WindowCase{"xnor_equal_everywhere", 30, 60, 30, 60, 0x0a, 3, {{0, 255}}}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compositor, WindowMasksOnlyTheScreenItIsEnabledFor) {
  // Background 1 on the sub screen with its window on the main screen only:
  // the sub screen (seen through colour math) keeps it in the window.
  color(0, rgb(0, 0, 0));
  color(1, rgb(10, 0, 0));
  solidBackground1(1);
  screens(0x00, 0x01);
  write(0x212e, 0x01);
  write(0x2126, 0);
  write(0x2127, 127);
  write(0x2123, 0x02);
  write(0x2130, 0x02);  // add the sub screen
  write(0x2131, 0x20);  // to the backdrop
  display();
  frame();
  EXPECT_EQ(at(5, 50), shown(rgb(10, 0, 0)));
  EXPECT_EQ(at(5, 200), shown(rgb(10, 0, 0)));
}

// Colour math of the backdrop with the fixed colour.
struct MathCase {
  const char* name;
  uint16_t backdrop, fixed;
  bool subtract, halve;
};

class FixedColorMath : public Compositor, public ::testing::WithParamInterface<MathCase> {};

TEST_P(FixedColorMath, AppliesPerChannel) {
  const MathCase& c = GetParam();
  color(0, c.backdrop);
  write(0x2132, uint8_t(0x20 | (c.fixed & 31)));
  write(0x2132, uint8_t(0x40 | (c.fixed >> 5 & 31)));
  write(0x2132, uint8_t(0x80 | (c.fixed >> 10 & 31)));
  write(0x2131, uint8_t(0x20 | c.halve << 6 | c.subtract << 7));
  display();
  frame();
  EXPECT_EQ(at(77, 3), shown(math(c.backdrop, c.fixed, c.subtract, c.halve))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedColorMath, ::testing::Values(
  MathCase{"add", rgb(10, 20, 30), rgb(5, 15, 3), false, false},
  MathCase{"add_halve", rgb(10, 20, 30), rgb(5, 15, 3), false, true},
  MathCase{"subtract", rgb(10, 20, 30), rgb(5, 25, 3), true, false},
  MathCase{"subtract_halve", rgb(5, 9, 31), rgb(9, 4, 0), true, true},
  MathCase{"add_saturates", rgb(31, 16, 0), rgb(31, 16, 0), false, false}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compositor, FixedColourPortSetsChosenChannels) {
  // $2132 = $E0 clears all three channels; $3F sets only red to 31.
  color(0, rgb(0, 0, 0));
  write(0x2131, 0x20);
  write(0x2132, 0xff);
  write(0x2132, 0xe0);
  write(0x2132, 0x3f);
  display();
  frame();
  EXPECT_EQ(at(1, 1), shown(rgb(31, 0, 0)));
}

TEST_F(Compositor, HalvingNeedsAShownSubScreenLayer) {
  // Sub screen: background 2 on the left 128 columns only. Add the sub
  // screen with halving to the main backdrop.
  write(0x2105, 0x01);
  tile(2, 1, solidTile(1, 4));
  for(uint32_t r = 0; r < 32; r++) {
    std::vector<uint16_t> entries(32, 0);
    for(uint32_t c = 0; c < 16; c++) entries[c] = 0x0001;
    vram(uint16_t(mapBase(2) + r * 32), entries);
  }
  color(0, rgb(20, 10, 4));
  color(1, rgb(10, 30, 2));
  write(0x2132, 0x20 | 7);  // fixed colour: red 7
  screens(0x00, 0x02);
  write(0x2130, 0x02);
  write(0x2131, 0x60);  // backdrop math, halved
  display();
  frame();
  EXPECT_EQ(at(40, 0), shown(math(rgb(20, 10, 4), rgb(10, 30, 2), false, true)));
  EXPECT_EQ(at(40, 127), shown(math(rgb(20, 10, 4), rgb(10, 30, 2), false, true)));
  // No sub layer: the fixed colour is the partner, and nothing is halved.
  EXPECT_EQ(at(40, 128), shown(math(rgb(20, 10, 4), rgb(7, 0, 0), false, false)));
}

// The colour window as clip and prevent rules over one window at 64-127.
struct ColorWindowCase {
  uint8_t clip, prevent;
  bool blackInside, blackOutside;  // main colour forced to black
  bool mathInside, mathOutside;
};

class ColorWindow : public Compositor, public ::testing::WithParamInterface<ColorWindowCase> {};

TEST_P(ColorWindow, ClipsAndPrevents) {
  const ColorWindowCase& c = GetParam();
  const uint16_t backdrop = rgb(20, 20, 20), fixed = rgb(4, 6, 8);
  color(0, backdrop);
  write(0x2132, 0x24);
  write(0x2132, 0x46);
  write(0x2132, 0x88);
  write(0x2126, 64);
  write(0x2127, 127);
  write(0x2125, 0x20);  // colour window: window 1 enabled
  write(0x2130, uint8_t(c.clip << 6 | c.prevent << 4));
  write(0x2131, 0x60);  // backdrop math, halved
  display();
  frame();
  auto expect = [&](bool black, bool blend) {
    uint16_t main = black ? 0 : backdrop;
    // A clipped column is never halved.
    return shown(blend ? math(main, fixed, false, !black) : main);
  };
  EXPECT_EQ(at(9, 100), expect(c.blackInside, c.mathInside)) << int(c.clip) << "/" << int(c.prevent);
  EXPECT_EQ(at(9, 10), expect(c.blackOutside, c.mathOutside)) << int(c.clip) << "/" << int(c.prevent);
}

INSTANTIATE_TEST_SUITE_P(Rules, ColorWindow, ::testing::Values(
  ColorWindowCase{0, 0, false, false, true, true},
  ColorWindowCase{1, 0, false, true, true, true},
  ColorWindowCase{2, 0, true, false, true, true},
  ColorWindowCase{3, 0, true, true, true, true},
  ColorWindowCase{0, 1, false, false, true, false},
  ColorWindowCase{0, 2, false, false, false, true},
  ColorWindowCase{0, 3, false, false, false, false},
  ColorWindowCase{3, 3, true, true, false, false}
));

TEST_F(Compositor, PreventWithoutEnabledWindowIsInsideNowhere) {
  color(0, rgb(1, 1, 1));
  write(0x2132, 0x21);
  write(0x2131, 0x20);
  write(0x2130, 0x10);  // math only inside: nowhere
  display();
  frame();
  EXPECT_EQ(at(3, 3), shown(rgb(1, 1, 1)));
  write(0x2130, 0x20);  // math only outside: everywhere
  frame();
  EXPECT_EQ(at(3, 3), shown(rgb(2, 1, 1)));
}

TEST_F(Compositor, LowPaletteObjectsNeverBlend) {
  // Two objects: palette 3 (never) and palette 4 (follows the enable).
  hideObjects();
  tile(0, 1, solidTile(1, 4));
  object(0, 16, 49, 1, 3 << 1);
  object(1, 40, 49, 1, 4 << 1);
  color(128 + 3 * 16 + 1, rgb(8, 8, 8));
  color(128 + 4 * 16 + 1, rgb(8, 8, 8));
  write(0x2132, 0x20 | 4);
  write(0x2131, 0x10);  // math for objects (palettes 4-7 only)
  screens(0x10);
  display();
  frame();
  EXPECT_EQ(at(52, 20), shown(rgb(8, 8, 8)));
  EXPECT_EQ(at(52, 44), shown(rgb(12, 8, 8)));
}

TEST_F(Compositor, InterlacedFramePutsFieldsOnAlternateRows) {
  color(0, rgb(5, 5, 5));
  write(0x2133, 0x01);
  display();
  configuration.hacks.ppu.deinterlace = false;
  frame();  // latches interlace at line 0 of the next frame
  ASSERT_EQ(capture().height, 480u);
  ASSERT_EQ(capture().pitch, 1024u);
  // Every frame draws one field's rows only; the next draws the other.
  color(0, rgb(6, 6, 6));
  frame();
  color(0, rgb(7, 7, 7));
  frame();
  uint32_t y = 100, position = y + 7;
  std::vector<uint16_t> rows = {capture().at(0, 2 * position), capture().at(0, 2 * position + 1)};
  EXPECT_NE(rows[0], rows[1]);
  EXPECT_TRUE((rows[0] == shown(rgb(7, 7, 7))) != (rows[1] == shown(rgb(7, 7, 7))));

  // Deinterlaced, both rows every frame.
  configuration.hacks.ppu.deinterlace = true;
  color(0, rgb(9, 9, 9));
  frame();
  EXPECT_EQ(capture().at(0, 2 * position), shown(rgb(9, 9, 9)));
  EXPECT_EQ(capture().at(0, 2 * position + 1), shown(rgb(9, 9, 9)));
}

}
}

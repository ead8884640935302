#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <halvex/windows/control-metrics.hpp>

using namespace halvex;

namespace {
auto argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) -> uint32_t { return a << 24 | r << 16 | g << 8 | b; }
}

TEST(CanvasRules, GradientCornersOfA100By50Canvas) {
  metrics::CanvasPicture picture;
  Gradient gradient{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ASSERT_TRUE(metrics::renderCanvas(picture, {}, gradient, {}, {100, 50}));
  ASSERT_EQ(picture.width, 100);
  ASSERT_EQ(picture.height, 50);
  auto at = [&](int x, int y) { return picture.pixels[y * 100 + x]; };
  // fx and fy never reach 1: the far corners only come close to their colours.
  struct Case { int x, y; uint32_t pixel; } corners[] = {
    {0, 0, argb(255, 255, 0, 0)},
    {99, 0, argb(255, 2, 252, 0)},
    {0, 49, argb(255, 5, 0, 249)},
    {99, 49, argb(255, 247, 252, 249)},
  };
  for(auto& c : corners) EXPECT_EQ(at(c.x, c.y), c.pixel) << std::hex << at(c.x, c.y) << " at " << std::dec << c.x << "," << c.y;
}

TEST(CanvasRules, ColourIconAndEmptySizes) {
  metrics::CanvasPicture picture;
  ASSERT_TRUE(metrics::renderCanvas(picture, {}, {}, {10, 20, 30, 40}, {3.9f, 2}));
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.pixels, std::vector<uint32_t>(6, argb(40, 10, 20, 30)));
  // An empty size keeps the last picture.
  EXPECT_FALSE(metrics::renderCanvas(picture, {}, {}, {1, 2, 3}, {0, 50}));
  EXPECT_EQ(picture.pixels.size(), 6u);

  // A 24-bit icon is converted, never read as 32-bit words past its end.
  uint8_t bmp[] = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // Bottom row first: blue, green; then the top row: red, white.
    255, 0, 0, 0, 255, 0, 0, 0,
    0, 0, 255, 255, 255, 255, 0, 0,
  };
  molv::image icon(bmp, sizeof(bmp));
  ASSERT_TRUE(icon) << "the fixture decodes";
  icon.transform(false, 24, 0, 0xff0000, 0x00ff00, 0x0000ff);
  ASSERT_EQ(icon.depth(), 24u);
  ASSERT_TRUE(metrics::renderCanvas(picture, icon, {}, {}, {100, 100}));
  EXPECT_EQ(picture.width, 2);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{argb(255, 255, 0, 0), argb(255, 255, 255, 255), argb(255, 0, 0, 255), argb(255, 0, 255, 0)}));
}

TEST(CanvasRules, PlacementByAlignment) {
  struct Case { Size canvas; int width, height; Alignment alignment; metrics::CanvasPlacement p; } cases[] = {
    // Smaller pictures go whole where the alignment puts them; unset is centred.
    {{100, 50}, 20, 10, {}, {40, 20, 0, 0, 20, 10}},
    {{100, 50}, 20, 10, {0, 1}, {0, 40, 0, 0, 20, 10}},
    {{100, 50}, 20, 10, {1.5f, 0}, {40, 20, 0, 0, 20, 10}},
    // Larger ones are cut: the alignment picks what stays in view.
    {{30, 20}, 100, 80, {1, 1}, {0, 0, 70, 60, 30, 20}},
    {{30, 20}, 100, 80, {}, {0, 0, 35, 30, 30, 20}},
    {{30.7f, 0}, 100, 80, {0, 0}, {0, 0, 0, 0, 30, 0}},
  };
  for(auto& c : cases) {
    auto p = metrics::placeCanvas(c.canvas, c.width, c.height, c.alignment);
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.sourceX, p.sourceY, p.width, p.height}),
              (std::vector<int>{c.p.x, c.p.y, c.p.sourceX, c.p.sourceY, c.p.width, c.p.height}))
      << c.canvas.width() << "x" << c.canvas.height() << " picture " << c.width << "x" << c.height;
  }
  EXPECT_EQ(metrics::premultiply(argb(128, 255, 100, 0)), argb(128, 128, 50, 0));
  EXPECT_EQ(metrics::premultiply(argb(0, 255, 255, 255)), 0u);
}

TEST(LabelRules, AlignmentBands) {
  // Compared in double precision: 0.333f and 0.666f both lie just above their thresholds.
  struct Case { float value; uint32_t band; } cases[] = {
    {-1, 0}, {0, 0}, {0.2f, 0}, {0.333f, 1}, {0.5f, 1}, {0.665f, 1}, {0.666f, 2}, {0.7f, 2}, {1, 2},
  };
  for(auto& c : cases) EXPECT_EQ(metrics::alignmentBand(c.value), c.band) << c.value;
}

TEST(PasteRules, LineEndsBecomeCrLf) {
  struct Case { const char* in; const char* out; } cases[] = {
    {"a\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\n\rb", "a\r\n\r\nb"},
    {"\r\n\r\n", "\r\n\r\n"}, {"plain", "plain"}, {"", ""},
  };
  for(auto& c : cases) EXPECT_STREQ(metrics::pasteText(c.in).data(), c.out) << c.in;
}

/*
 * Checks the picture sizes for the three scaling modes against worked numbers. One table runs
 * single cases through a common dispatcher, another covers whole screens with every mode called
 * directly, and the last tests take the small helpers and sizes of zero. The functions keep no
 * state that a test would have to set up. The numbers pin down rounding, ties and the fallback for
 * small viewports, so a change of formula that looks harmless is likely to show up here.
 */
#include <gtest/gtest.h>

#include <shellkit/scaling.hpp>

namespace {

using namespace shellkit;

enum class Mode { PixelPerfect, Center, Scale };

// One row of the table. The text in `what` is printed when the row fails.
struct Case {
  const char* what;
  Mode mode;
  uint32_t areaWidth, areaHeight, width, height;
  bool aspect, overscan, pixelAspect;
  Size expected;
};

// Scale mode passes on neither width nor height of the picture; its shape follows from the flags
// alone.
auto size(const Case& c) -> Size {
  switch(c.mode) {
  case Mode::PixelPerfect: return pixelPerfectSize(c.areaWidth, c.areaHeight, c.width, c.height, c.aspect, c.overscan, c.pixelAspect);
  case Mode::Center: return centerSize(c.areaWidth, c.areaHeight, c.width, c.height, c.aspect, c.overscan, c.pixelAspect);
  case Mode::Scale: return aspectCorrectedSize(c.areaWidth, c.areaHeight, c.aspect, c.overscan, c.pixelAspect);
  }
  return {};
}

// At 1920 x 1080 the height factor for 224 lines is 4, giving 896. The 4:3 width is then 896 * 4 /
// 3 = 1194.67: center rounds it to 1195, pixel-perfect takes the nearest multiple of 256, which is
// 1280. With overscan the height grows to 960 but the center width stays 1195, because 4:3 belongs
// to the 224 lines, not to the 240.
TEST(ShellkitScaling, WorkedValues) {
  // Nearness is a matter of the ratio: at a width of 1024 the heights 672 and 896 give 1.524 and
  // 1.143, both 0.19 away from 1.333, hence the tie. A viewport too small for factor 1 still gets
  // factor 1, and there the 4:3 width is cut, not rounded: 298.67 becomes 298. Scaling with the
  // 8:7 pixel aspect uses 8/7 * 8/7, so 1080 lines give 1410.6, rounded to 1411.
  const Case cases[] = {
    {"pixel-perfect, square pixels", Mode::PixelPerfect, 1920, 1080, 256, 224, false, false, false, {1024, 896}},
    {"pixel-perfect 4:3: width factor 5 is nearer than 4", Mode::PixelPerfect, 1920, 1080, 256, 224, true, false, false, {1280, 896}},
    {"pixel-perfect 4:3 with overscan", Mode::PixelPerfect, 1920, 1080, 256, 240, true, true, false, {1280, 960}},
    {"center 4:3", Mode::Center, 1920, 1080, 256, 224, true, false, false, {1195, 896}},
    {"center 4:3 with overscan", Mode::Center, 1920, 1080, 256, 240, true, true, false, {1195, 960}},
    {"center 8:7 pixel aspect", Mode::Center, 1920, 1080, 256, 224, true, false, true, {1170, 896}},
    {"scale 4:3", Mode::Scale, 1920, 1080, 256, 224, true, false, false, {1440, 1080}},
    {"scale square pixels 8:7", Mode::Scale, 1920, 1080, 256, 224, false, false, false, {1234, 1080}},
    {"scale square pixels with overscan 16:15", Mode::Scale, 1920, 1080, 256, 240, false, true, false, {1152, 1080}},
    {"scale 8:7 pixel aspect", Mode::Scale, 1920, 1080, 256, 224, true, false, true, {1411, 1080}},
    {"tie of width factors 3 and 4: the height factor 3 wins", Mode::PixelPerfect, 1024, 720, 256, 224, true, false, false, {768, 672}},
    {"tie of height factors 3 and 4: the width factor 4 wins", Mode::PixelPerfect, 1024, 900, 256, 224, true, false, false, {1024, 896}},
    {"viewport smaller than the picture", Mode::PixelPerfect, 200, 150, 256, 224, false, false, false, {256, 224}},
    {"center 4:3 in a small viewport overflows it", Mode::Center, 200, 150, 256, 224, true, false, false, {298, 224}},
    {"high resolution, square pixels", Mode::PixelPerfect, 1280, 720, 512, 448, false, false, false, {512, 448}},
    {"512 x 224 sized by its nominal height", Mode::PixelPerfect, 1280, 720, 512, 224, false, false, false, {512, 448}},
    {"scale into a tall viewport", Mode::Scale, 800, 1000, 256, 224, true, false, false, {800, 600}},
  };
  for(auto& c : cases) {
    auto result = size(c);
    EXPECT_EQ(result.width, c.expected.width) << c.what;
    EXPECT_EQ(result.height, c.expected.height) << c.what;
  }
}

// Full screen on common monitors: each mode, 4:3 and square pixels, with
// and without overscan (a 256 x 240 picture then).
TEST(ShellkitScaling, FullScreenSizesOnCommonMonitors) {
  // The sizes stand in the order of the checks in the loop below.
  struct Screen {
    uint32_t width, height;
    Size pixelPerfect, square, center, scale, scaleSquare, scalePixelAspect;
  };
  // The first index is the overscan flag. On 1280 x 1024 the 4:3 picture is bound by the width,
  // 1280 * 3 / 4 = 960. With overscan the whole picture is only 4/3 * 224/240 = 1.244 wide, so the
  // height binds it and 1024 lines give 1274.
  const Screen screens[2][4] = {
    {{1280, 1024, {1280, 896}, {1024, 896}, {1195, 896}, {1280, 960}, {1170, 1024}, {1280, 980}},
     {1920, 1080, {1280, 896}, {1024, 896}, {1195, 896}, {1440, 1080}, {1234, 1080}, {1411, 1080}},
     {1366, 768, {768, 672}, {768, 672}, {896, 672}, {1024, 768}, {878, 768}, {1003, 768}},
     {640, 480, {512, 448}, {512, 448}, {597, 448}, {640, 480}, {549, 480}, {627, 480}}},
    {{1280, 1024, {1280, 960}, {1024, 960}, {1195, 960}, {1274, 1024}, {1092, 1024}, {1248, 1024}},
     {1920, 1080, {1280, 960}, {1024, 960}, {1195, 960}, {1344, 1080}, {1152, 1080}, {1317, 1080}},
     {1366, 768, {768, 720}, {768, 720}, {896, 720}, {956, 768}, {819, 768}, {936, 768}},
     {640, 480, {512, 480}, {512, 480}, {597, 480}, {597, 480}, {512, 480}, {585, 480}}},
  };
  for(bool overscan : {false, true}) {
    uint32_t height = overscan ? 240 : 224;
    for(auto& s : screens[overscan]) {
      // Names the screen in every failure below, since the checks themselves carry no text.
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << (overscan ? " with overscan" : ""));
      EXPECT_EQ(pixelPerfectSize(s.width, s.height, 256, height, true, overscan, false), s.pixelPerfect);
      EXPECT_EQ(pixelPerfectSize(s.width, s.height, 256, height, false, overscan, false), s.square);
      EXPECT_EQ(centerSize(s.width, s.height, 256, height, true, overscan, false), s.center);
      EXPECT_EQ(aspectCorrectedSize(s.width, s.height, true, overscan, false), s.scale);
      EXPECT_EQ(aspectCorrectedSize(s.width, s.height, false, overscan, false), s.scaleSquare);
      EXPECT_EQ(aspectCorrectedSize(s.width, s.height, true, overscan, true), s.scalePixelAspect);
    }
  }
}

TEST(ShellkitScaling, WidthsAndHeights) {
  // 256 * 7 / 6 = 298.67 is rounded to 299, and twice that, 597.33, to 597: rounding comes after
  // the multiplication, or 512 would give 598.
  EXPECT_EQ(aspectCorrectedWidth(true, 256), 299u);
  EXPECT_EQ(aspectCorrectedWidth(true, 512), 597u);
  // Below 256 the corrected width is 0, so callers must be ready for a zero.
  EXPECT_EQ(aspectCorrectedWidth(true, 255), 0u);
  EXPECT_EQ(aspectCorrectedWidth(false, 255), 255u);
  EXPECT_EQ(overscanCorrectedHeight(true, 224), 240u);
  EXPECT_EQ(overscanCorrectedHeight(false, 224), 224u);
  EXPECT_EQ(baseWidth(true), 299u);
  EXPECT_EQ(baseWidth(false), 256u);
}

// A picture or viewport without area must not divide by zero.
TEST(ShellkitScaling, ZeroSizesComeBackUnchanged) {
  for(bool aspect : {false, true}) {
    EXPECT_EQ(pixelPerfectSize(1920, 1080, 0, 224, aspect, false, false).width, 0u);
    EXPECT_EQ(aspectCorrectedSize(0, 1080, aspect, false, false), (Size{0, 1080}));
    EXPECT_EQ(aspectCorrectedSize(1920, 0, aspect, false, false), (Size{1920, 0}));
  }
  EXPECT_EQ(centerSize(1920, 1080, 256, 0, true, false, false), (Size{256, 0}));
  EXPECT_EQ(integerScaledSize(1920, 1080, 256, 0), (Size{256, 0}));
  // An empty viewport counts as too small, not as an error: the picture keeps factor 1.
  EXPECT_EQ(integerScaledSizeWithAspect(0, 0, 256, 224, 4.0, 3.0), (Size{256, 224}));
  EXPECT_EQ(fixedHeightScaledSize(0, 0, 224, 4.0, 3.0), (Size{298, 224}));
}

}

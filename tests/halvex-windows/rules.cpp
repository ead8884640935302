/*
 * Checks the Windows backend's arithmetic and its settings file without opening a window. The
 * first tests hand plain numbers to the metrics functions and compare font heights, control sizes
 * and screen positions with expected results. The last two parse, store and reload frame bounds,
 * using files in a temporary folder whose paths are cleared first, so that an earlier run cannot
 * change a result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <molv/file.hpp>

#include <halvex/windows/frame-settings.hpp>
#include <halvex/windows/metrics.hpp>

using namespace halvex;

// A height is points x dpi / 72, rounded and negated, with 0 points counted as 8: 8 x 96 / 72 =
// 10.67 gives -11, and 8 x 120 / 72 = 13.33 gives -13.
TEST(FontRules, HeightsAndFaces) {
  struct Case { float points, dpi; int32_t height; } heights[] = {
    {0, 96, -11}, {0, 120, -13}, {0, 144, -16}, {10, 96, -13}, {8, 96, -11}, {12, 96, -16},
  };
  for(auto& c : heights) EXPECT_EQ(metrics::fontHeight(c.points, c.dpi), c.height) << c.points << " pt at " << c.dpi;
  struct Face { const char* family; const char* face; } faces[] = {
    {"", "Tahoma"}, {"{sans}", "Tahoma"}, {"{serif}", "Georgia"}, {"{mono}", "Lucida Console"},
    {"Courier New", "Courier New"}, {"{Sans}", "{Sans}"},
  };
  for(auto& f : faces) EXPECT_EQ(std::string(metrics::fontFace(f.family).data()), f.face) << f.family;
}

// With 0 the icon and the text stand side by side, 5 apart, and the tallest part sets the height;
// with 1 they are stacked and the wider one sets the width.
TEST(SizingRules, ButtonTrackAndToolTip) {
  // Icon 16x16, text 40x13, blank height 13.
  EXPECT_EQ(metrics::buttonSize({16, 16}, {40, 13}, 13, 0, true), Size(16 + 5 + 40 + 20, 16 + 10));
  EXPECT_EQ(metrics::buttonSize({16, 16}, {40, 13}, 13, 0, false), Size(16 + 5 + 40 + 10, 26));
  EXPECT_EQ(metrics::buttonSize({16, 16}, {}, 13, 0, true), Size(16 + 10, 26));
  EXPECT_EQ(metrics::buttonSize({16, 16}, {40, 13}, 13, 1, true), Size(40 + 20, 16 + 5 + 13 + 10));
  // With neither icon nor text the blank height still counts: 13 + 10 = 23.
  EXPECT_EQ(metrics::buttonSize({}, {}, 13, 2, true), Size(10, 23));

  // Only the last two margins are added, 320 + 16 and 240 + 59; an empty size stays empty.
  EXPECT_EQ(metrics::trackSize({320, 240}, {8, 51, 16, 59}), Size(336, 299));
  EXPECT_FALSE(bool(metrics::trackSize({}, {8, 51, 16, 59})));

  Geometry area{0, 0, 800, 600};
  EXPECT_EQ(metrics::toolTipPosition({100, 100}, {50, 20}, area), Position(100, 118));
  // The tip hangs 18 below the point. Here 780 + 50 passes 800, so x becomes 750, and 590 + 18 +
  // 20 passes 600, so y becomes 580.
  EXPECT_EQ(metrics::toolTipPosition({780, 590}, {50, 20}, area), Position(750, 580));
  // A monitor left of the primary one: the tip stays on it.
  Geometry left{-1024, 0, 1024, 768};
  EXPECT_EQ(metrics::toolTipPosition({-1010, 10}, {50, 20}, left), Position(-1010, 28));
  EXPECT_EQ(metrics::toolTipPosition({-2000, 10}, {50, 20}, left), Position(-1024, 28));
}

TEST(SizingRules, AWindowOpensInsideItsMonitorsWorkArea) {
  // An 800x600 screen with a task bar of 40 at the bottom; a second monitor left of it.
  Geometry work{0, 0, 800, 560};
  Geometry left{-1024, 0, 1024, 728};
  // A frame on no monitor is centred, then held to the area's top left corner: (800 - 900) / 2 =
  // -50 becomes 0. A frame too large for the area shrinks only when it is resizable.
  struct Case {
    const char* name;
    Geometry frame, area;
    bool onMonitor, resizable;
    Geometry placed;
  } cases[] = {
    {"inside stays", {50, 60, 300, 200}, work, true, false, {50, 60, 300, 200}},
    {"below the bottom", {-6, 410, 762, 452}, work, true, true, {0, 108, 762, 452}},
    {"past the right", {700, 100, 300, 200}, work, true, false, {500, 100, 300, 200}},
    {"above the top", {100, -30, 300, 200}, work, true, false, {100, 0, 300, 200}},
    {"on the left monitor", {-1100, 100, 300, 200}, left, true, false, {-1024, 100, 300, 200}},
    {"on no monitor: centred", {3000, 3000, 300, 200}, work, false, false, {250, 180, 300, 200}},
    {"taller than the area, fixed", {10, 10, 300, 700}, work, true, false, {10, 0, 300, 700}},
    {"larger than the area, resizable", {10, 10, 900, 700}, work, true, true, {0, 0, 800, 560}},
    {"larger and gone", {-5000, 10, 900, 700}, work, false, false, {0, 0, 900, 700}},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    EXPECT_EQ(metrics::frameInside(item.frame, item.area, item.onMonitor, item.resizable), item.placed);
  }
}

namespace {
auto temporaryPath(const char* name) -> std::string {
  auto path = std::filesystem::temp_directory_path() / "halvex-windows-tests" / name;
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::remove(path);
  return path.generic_string();
}
auto write(const std::string& path, const std::string& text) -> void {
  // Binary mode keeps each \n a single byte, which the byte for byte comparison of the broken file
  // relies on.
  auto fp = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), fp);
  std::fclose(fp);
}
auto readText(const std::string& path) -> std::string {
  auto bytes = molv::file::read(path.c_str());
  return std::string((const char*)bytes.data(), bytes.size());
}
}

TEST(FrameSettingsFile, DefaultsValuesAndLimits) {
  FrameSettings s;
  s.load(temporaryPath("missing.qel").c_str());
  EXPECT_FALSE(s.unreadable);
  EXPECT_EQ(s.popup, (FrameBounds{0, 0, 0, 0}));
  EXPECT_EQ(s.fixed, (FrameBounds{2, 0, 4, 2}));
  EXPECT_EQ(s.resizable, (FrameBounds{10, 0, 20, 10}));

  // Fields a text does not name keep their defaults, but a width of 500 clears all four, not just
  // itself.
  struct Case { const char* text; FrameBounds fixed; } cases[] = {
    {"extendedFrameBounds\n  fixed\n    x: 3\n", {3, 0, 4, 2}},
    {"extendedFrameBounds\n  fixed\n    x: 0x10\n", {16, 0, 4, 2}},
    {"extendedFrameBounds\n  fixed\n    x: 12abc\n", {12, 0, 4, 2}},
    // A loaded value gets the limit measured ones get.
    {"extendedFrameBounds\n  fixed\n    width: 500\n", {0, 0, 0, 0}},
  };
  for(auto& c : cases) {
    FrameSettings t;
    EXPECT_TRUE(t.parse(c.text)) << c.text;
    EXPECT_EQ(t.fixed, c.fixed) << c.text;
    EXPECT_EQ(t.resizable, (FrameBounds{10, 0, 20, 10})) << c.text;
  }

  // The inner edges lie 7 inside at the left, right and bottom, so the width is 7 + 7 = 14 and the
  // height 0 + 7 = 7.
  EXPECT_EQ(FrameBounds::measure(0, 0, 100, 100, 7, 0, 93, 93), (FrameBounds{7, 0, 14, 7}));
  EXPECT_EQ(FrameBounds::measure(0, 0, 100, 100, -1, 0, 100, 100), (FrameBounds{}));
  EXPECT_EQ(FrameBounds::measure(0, 0, 400, 400, 150, 0, 250, 400), (FrameBounds{}));
}

TEST(FrameSettingsFile, SavedOnChangeAndUnreadableFileKept) {
  auto path = temporaryPath("windows.qel");
  FrameSettings s;
  s.load(path.c_str());
  s.store(s.resizable, {8, 0, 16, 8});
  FrameSettings back;
  back.load(path.c_str());
  EXPECT_EQ(back.resizable, (FrameBounds{8, 0, 16, 8}));
  EXPECT_EQ(back.fixed, (FrameBounds{2, 0, 4, 2}));
  auto text = readText(path);
  EXPECT_LT(text.find("popup"), text.find("fixed"));
  EXPECT_LT(text.find("fixed"), text.find("resizable"));

  // A file that is no document stays as it is.
  auto broken = temporaryPath("broken.qel");
  write(broken, "extendedFrameBounds\n\t x\n  bad = \"\n");
  FrameSettings b;
  b.load(broken.c_str());
  EXPECT_TRUE(b.unreadable);
  EXPECT_EQ(b.fixed, (FrameBounds{2, 0, 4, 2}));
  // These bounds differ from the loaded ones, so there is a change to save, and the file must
  // still keep its bytes.
  b.store(b.fixed, {1, 1, 2, 2});
  EXPECT_EQ(readText(broken), "extendedFrameBounds\n\t x\n  bad = \"\n");
}

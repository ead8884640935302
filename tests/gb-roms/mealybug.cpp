// The mealybug-tearoom picture tests on the DMG: registers written while a
// line is drawn, each run to its LD B,B and the screen compared pixel for
// pixel with the DMG's own picture.

#include <string>

#include <gtest/gtest.h>

#include "support/json.hpp"

#include "harness.hpp"

namespace tarquil::test {
namespace {

struct PictureTest {
  const char* name;
  // Pixels that still differ from the DMG's picture; 0 for an exact match.
  // The one not yet matched: the window's second tile after an object
  // met at the window's column (tile_sel_win).
  long differing;
};

const PictureTest pictureTests[] = {
  {"m2_win_en_toggle", 0}, {"m3_bgp_change", 0}, {"m3_bgp_change_sprites", 0}, {"m3_lcdc_bg_en_change", 0},
  {"m3_lcdc_bg_map_change", 0}, {"m3_lcdc_obj_en_change", 0}, {"m3_lcdc_obj_en_change_variant", 0},
  {"m3_lcdc_obj_size_change", 0}, {"m3_lcdc_obj_size_change_scx", 0}, {"m3_lcdc_tile_sel_change", 0},
  {"m3_lcdc_tile_sel_win_change", 64}, {"m3_lcdc_win_en_change_multiple", 0},
  {"m3_lcdc_win_en_change_multiple_wx", 0}, {"m3_lcdc_win_map_change", 0}, {"m3_obp0_change", 0},
  {"m3_scx_high_5_bits", 0}, {"m3_scx_low_3_bits", 0}, {"m3_scy_change", 0}, {"m3_window_timing", 0},
  {"m3_window_timing_wx_0", 0}, {"m3_wx_4_change", 0}, {"m3_wx_4_change_sprites", 0}, {"m3_wx_5_change", 0},
  {"m3_wx_6_change", 0},
};

void PrintTo(const PictureTest& test, std::ostream* out) { *out << test.name; }

// The DMG-CPU B picture where the suite has one, else the DMG-blob one.
std::string expectedPicture(const std::string& name) {
  std::string own = "gb/mealybug/expected/DMG-CPU B/" + name + ".png";
  if(readMaybeGzipFile(testdataPath(own))) return own;
  return "gb/mealybug/expected/DMG-blob/" + name + ".png";
}



class Mealybug : public testing::TestWithParam<PictureTest> {};

TEST_P(Mealybug, MatchesTheDmgPicture) {
  std::string name = GetParam().name;
  GameBoy gameboy(GB_MODEL_DMG_B);
  ASSERT_TRUE(gameboy.load("gb/mealybug/ppu/" + name + ".gb"));
  ASSERT_TRUE(gameboy.runToBreakpoint(20)) << "no LD B,B in time";
  unsigned first = 0;
  long wrong = gameboy.pixelsDiffering(expectedPicture(name), &first);
  ASSERT_GE(wrong, 0) << "expected picture unreadable";
  if(GetParam().differing) {
    EXPECT_LE(wrong, GetParam().differing) << "more pixels off than before";
  } else {
    EXPECT_EQ(wrong, 0) << "first at x " << first % 160 << " y " << first / 160;
  }
}

INSTANTIATE_TEST_SUITE_P(Roms, Mealybug, testing::ValuesIn(pictureTests),
                         [](const testing::TestParamInfo<PictureTest>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarquil::test

// The mealybug-tearoom picture tests on the DMG: registers written while a
// line is drawn, each run to its LD B,B and the screen compared pixel for
// pixel with the DMG's own picture.

#include <string>

#include <gtest/gtest.h>

#include "support/json.hpp"

#include "harness.hpp"

namespace tarquil::test {
namespace {

const char* const pictureTests[] = {
  "m2_win_en_toggle", "m3_bgp_change", "m3_bgp_change_sprites", "m3_lcdc_bg_en_change", "m3_lcdc_bg_map_change",
  "m3_lcdc_obj_en_change", "m3_lcdc_obj_en_change_variant", "m3_lcdc_obj_size_change", "m3_lcdc_obj_size_change_scx",
  "m3_lcdc_tile_sel_change", "m3_lcdc_tile_sel_win_change", "m3_lcdc_win_en_change_multiple",
  "m3_lcdc_win_en_change_multiple_wx", "m3_lcdc_win_map_change", "m3_obp0_change", "m3_scx_high_5_bits",
  "m3_scx_low_3_bits", "m3_scy_change", "m3_window_timing", "m3_window_timing_wx_0", "m3_wx_4_change",
  "m3_wx_4_change_sprites", "m3_wx_5_change", "m3_wx_6_change",
};

// The DMG-CPU B picture where the suite has one, else the DMG-blob one.
std::string expectedPicture(const std::string& name) {
  std::string own = "gb/mealybug/expected/DMG-CPU B/" + name + ".png";
  if(readMaybeGzipFile(testdataPath(own))) return own;
  return "gb/mealybug/expected/DMG-blob/" + name + ".png";
}

class Mealybug : public testing::TestWithParam<const char*> {};

TEST_P(Mealybug, MatchesTheDmgPicture) {
  std::string name = GetParam();
  GameBoy gameboy(GB_MODEL_DMG_B);
  ASSERT_TRUE(gameboy.load("gb/mealybug/ppu/" + name + ".gb"));
  ASSERT_TRUE(gameboy.runToBreakpoint(20)) << "no LD B,B in time";
  unsigned first = 0;
  long wrong = gameboy.pixelsDiffering(expectedPicture(name), &first);
  ASSERT_GE(wrong, 0) << "expected picture unreadable";
  EXPECT_EQ(wrong, 0) << "first at x " << first % 160 << " y " << first / 160;
}

INSTANTIATE_TEST_SUITE_P(Roms, Mealybug, testing::ValuesIn(pictureTests),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tarquil::test

/*
 * Checks which option values Hacks::titleOverrides gives for a title and region, and which bytes
 * Hacks::fixSatellaviewImage changes. options() turns the returned list into string pairs, value()
 * picks one entry from that list, and the parameterized test compares the entry with the text in
 * its row. Rows that match a title and rows that just miss one run through the same test body. The
 * title tests start from a fresh copy of the default settings, so a change made in one does not
 * reach another.
 */
#include <gtest/gtest.h>

#include <frontend/program/hacks.hpp>

#include "images.hpp"

#include <map>
#include <string>
#include <vector>

namespace {

using Hacks::Settings;

auto options(const Settings& settings, const char* title, const char* region = "NTSC")
  -> std::vector<std::pair<std::string, std::string>> {
  std::vector<std::pair<std::string, std::string>> list;
  // Pairs are appended in the order they are returned, which the order test below depends on.
  for(auto& option : Hacks::titleOverrides(settings, title, region)) list.emplace_back(option.name, option.value.data());
  return list;
}

auto value(const Settings& settings, const char* title, const char* region, const std::string& name) -> std::string {
  for(auto& [key, text] : options(settings, title, region)) {
    if(key == name) return text;
  }
  // A marker instead of an empty string makes a lost or renamed option show up as a failed
  // comparison, since no row expects this text.
  return "<missing>";
}

TEST(TitleOverrides, AllTwelveOptionsInOrder) {
  // The leading :: is needed because the using-declaration above makes plain Settings mean
  // Hacks::Settings; the defaults sit inside the global type.
  Settings settings = ::Settings{}.emulator.hack;
  settings.ppu.noSpriteLimit = true;
  settings.ppu.mode7.scale = 4;
  settings.ppu.mode7.perspective = false;
  settings.ppu.mode7.supersample = true;
  settings.ppu.mode7.mosaic = false;
  settings.dsp.cubic = true;
  settings.coprocessor.delayedSync = false;
  settings.entropy = "High";
  // Comparing whole vectors checks names, values, count and order at once. No override applies to
  // this title, so the settings made above must come through as text, such as 4 for the scale.
  EXPECT_EQ(options(settings, "SOME OTHER GAME"), (std::vector<std::pair<std::string, std::string>>{
    {"Hacks/Entropy", "High"},
    {"Hacks/CPU/FastJoypadPolling", "false"},
    {"Hacks/PPU/Fast", "true"},
    {"Hacks/PPU/NoSpriteLimit", "true"},
    {"Hacks/PPU/RenderCycle", "512"},
    {"Hacks/PPU/Mode7/Scale", "4"},
    {"Hacks/PPU/Mode7/Perspective", "false"},
    {"Hacks/PPU/Mode7/Supersample", "true"},
    {"Hacks/PPU/Mode7/Mosaic", "false"},
    {"Hacks/DSP/Fast", "true"},
    {"Hacks/DSP/Cubic", "true"},
    {"Hacks/Coprocessor/DelayedSync", "false"},
  }));
}

struct OverrideCase {
  const char* title;
  const char* region;
  // Copied into the settings before the lookup. With false, The Hurricanes keeps entropy Low
  // instead of getting None.
  bool hotfixes;
  const char* option;
  const char* expected;
};

auto overrideName(const ::testing::TestParamInfo<OverrideCase>& info) -> std::string {
  return tarquil::test::caseName(std::string(info.param.title) + info.param.region, info.index);
}

class TitleOverride : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(TitleOverride, SetsTheOption) {
  auto& c = GetParam();
  Settings settings = ::Settings{}.emulator.hack;
  settings.hotfixes = c.hotfixes;
  EXPECT_EQ(value(settings, c.title, c.region, c.option), c.expected) << c.title << " " << c.region;
  // Whatever the fast settings say, an override to the accurate unit wins.
  settings.ppu.fast = settings.dsp.fast = false;
  auto accurate = value(settings, c.title, c.region, c.option);
  // With both settings off, no row may turn a fast unit back on. The near misses therefore expect
  // false here too, although their own expected text is true.
  if(std::string(c.option) == "Hacks/PPU/Fast" || std::string(c.option) == "Hacks/DSP/Fast") {
    EXPECT_EQ(accurate, "false");
  }
}

// The region is part of the match: BUBSY II gets the accurate DSP for PAL here, while its NTSC row
// in the next suite keeps the fast one.
INSTANTIATE_TEST_SUITE_P(Table, TitleOverride, ::testing::Values(
  OverrideCase{"Arcades Greatest Hits", "NTSC", true, "Hacks/CPU/FastJoypadPolling", "true"},
  OverrideCase{"TAIKYOKU-IGO Goliath", "PAL", true, "Hacks/CPU/FastJoypadPolling", "true"},
  OverrideCase{"WORLD MASTERS GOLF", "NTSC", true, "Hacks/CPU/FastJoypadPolling", "true"},
  OverrideCase{"AIR STRIKE PATROL", "NTSC", true, "Hacks/PPU/Fast", "false"},
  OverrideCase{"DESERT FIGHTER", "NTSC", true, "Hacks/PPU/Fast", "false"},
  OverrideCase{"マーヴェラス", "NTSC", true, "Hacks/PPU/Fast", "false"},
  OverrideCase{"SFC クレヨンシンチャン", "NTSC", true, "Hacks/PPU/Fast", "false"},
  OverrideCase{"Winter olympics", "NTSC", true, "Hacks/PPU/Fast", "false"},
  OverrideCase{"WORLD CUP STRIKER", "NTSC", true, "Hacks/PPU/Fast", "false"},
  OverrideCase{"KOUSHIEN_2", "NTSC", true, "Hacks/DSP/Fast", "false"},
  OverrideCase{"RENDERING RANGER R2", "NTSC", true, "Hacks/DSP/Fast", "false"},
  OverrideCase{"BUBSY II", "PAL", true, "Hacks/DSP/Fast", "false"},
  OverrideCase{"ADVENTURES OF FRANKEN", "PAL", true, "Hacks/PPU/RenderCycle", "32"},
  OverrideCase{"FIREPOWER 2000", "NTSC", true, "Hacks/PPU/RenderCycle", "32"},
  OverrideCase{"SUPER SWIV", "PAL", true, "Hacks/PPU/RenderCycle", "32"},
  OverrideCase{"NHL '94", "NTSC", true, "Hacks/PPU/RenderCycle", "32"},
  OverrideCase{"NHL PROHOCKEY'94", "NTSC", true, "Hacks/PPU/RenderCycle", "32"},
  OverrideCase{"Sugoro Quest++", "NTSC", true, "Hacks/PPU/RenderCycle", "128"},
  OverrideCase{"The Hurricanes", "NTSC", true, "Hacks/Entropy", "None"},
  OverrideCase{"ニチブツ・アーケード・クラシックス", "NTSC", true, "Hacks/Entropy", "None"}
), overrideName);

// Near misses that must leave the default alone: a listed title with the other region, hotfixes
// switched off, a trailing space, different letter case, and an empty title with an empty region.
INSTANTIATE_TEST_SUITE_P(NoMatch, TitleOverride, ::testing::Values(
  OverrideCase{"BUBSY II", "NTSC", true, "Hacks/DSP/Fast", "true"},
  OverrideCase{"ADVENTURES OF FRANKEN", "NTSC", true, "Hacks/PPU/RenderCycle", "512"},
  OverrideCase{"The Hurricanes", "NTSC", false, "Hacks/Entropy", "Low"},
  OverrideCase{"AIR STRIKE PATROL ", "NTSC", true, "Hacks/PPU/Fast", "true"},
  OverrideCase{"Winter Olympics", "NTSC", true, "Hacks/PPU/Fast", "true"},
  OverrideCase{"air strike patrol", "NTSC", true, "Hacks/PPU/Fast", "true"},
  OverrideCase{"", "", true, "Hacks/CPU/FastJoypadPolling", "false"}
), overrideName);

TEST(TitleOverrides, OneRowChangesOneOption) {
  Settings settings = ::Settings{}.emulator.hack;
  auto plain = options(settings, "NOT IN THE TABLE");
  auto patrol = options(settings, "AIR STRIKE PATROL");
  // Stops the test on different lengths, because the loop uses one index for both lists.
  ASSERT_EQ(plain.size(), patrol.size());
  for(size_t n = 0; n < plain.size(); n++) {
    if(plain[n].first == "Hacks/PPU/Fast") continue;
    EXPECT_EQ(plain[n], patrol[n]);
  }
}

TEST(SatellaviewFix, FourBranchesOfOneImage) {
  const uint32_t offsets[] = {0x4a9b, 0x4d6d, 0x4ded, 0x4e9a};
  molv::vector<uint8_t> image;
  image.resize(0x100000, 0x10);
  // One of the four places holds something other than 0x10. It must keep its 0x90, which shows
  // that the old byte is tested before it is replaced.
  image[0x4a9b] = 0x90;
  Hacks::fixSatellaviewImage(image, "Satellaview BS-X");
  EXPECT_EQ(image[0x4a9b], 0x90);
  for(uint32_t offset : {0x4d6du, 0x4dedu, 0x4e9au}) EXPECT_EQ(image[offset], 0x80) << offset;
  uint32_t changed = 0;
  // The image was filled with 0x10, so a byte of 0x80 can only come from the call. Counting over
  // the whole image shows that 0x80 was written nowhere but at the three offsets.
  for(uint32_t n = 0; n < image.size(); n++) changed += image[n] == 0x80;
  EXPECT_EQ(changed, 3u);

  // Each pair breaks one condition: an image one byte short, a title with a trailing space, a
  // title in capitals. All four offsets must then stay 0x10.
  for(auto [size, title] : {std::pair{0xfffffu, "Satellaview BS-X"}, std::pair{0x100000u, "Satellaview BS-X "},
                            std::pair{0x100000u, "SATELLAVIEW BS-X"}}) {
    molv::vector<uint8_t> other;
    other.resize(size, 0x10);
    Hacks::fixSatellaviewImage(other, title);
    for(uint32_t offset : offsets) EXPECT_EQ(other[offset], 0x10) << size << " " << title;
  }
}

}

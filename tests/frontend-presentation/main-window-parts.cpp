// The main window's parts that need no window: the status row's game icon
// blended onto its background, and the state menus' slot labels.

#include <gtest/gtest.h>

#include <frontend/presentation/main-window.hpp>
#include <molv/date-time.hpp>

namespace {

// Steps by stride alone, so the fill relies on rows that follow each other without padding.
auto image(uint32_t width, uint32_t height, uint32_t fill) -> molv::image {
  molv::image picture;
  picture.allocate(width, height);
  for(uint32_t n = 0; n < width * height; n++) picture.write(picture.data() + n * picture.stride(), fill);
  return picture;
}

TEST(StatusIcon, ThePictureMovesEachColourByItsAlphaRoundingDown) {
  auto canvas = image(16, 24, 0xff202020);
  auto picture = image(16, 16, 0x00ffffff);
  struct Case {
    uint32_t x;
    uint32_t source;
    uint32_t blended;
  };
  // The shift rounds down for negative products too: -32 * 255 = -8160 shifts to -32, taking 32 to
  // exactly 0, while 223 * 255 shifts to 222, so opaque white stops at 254.
  const Case cases[] = {
    {0, 0xffffffff, 0xfffefefe},  // 32 + ((223 * 255) >> 8)
    {1, 0xff000000, 0xff000000},  // 32 + ((-32 * 255) >> 8)
    {2, 0x00ffffff, 0xff202020},  // transparent: unchanged
    {3, 0x80ff0000, 0xff8f1010},  // half: 32 + ((223 * 128) >> 8), 32 + ((-32 * 128) >> 8)
  };
  for(auto& c : cases) picture.write(picture.data() + c.x * picture.stride(), c.source);
  // The picture's 16 rows sit midway in the canvas's 24, so its row 0, which holds the cases,
  // lands on row (24 - 16) / 2 = 4.
  blendStatusIcon(canvas, picture);
  auto at = [&](uint32_t x, uint32_t y) { return uint32_t(canvas.read(canvas.data() + y * canvas.pitch() + x * canvas.stride())); };
  for(auto& c : cases) EXPECT_EQ(at(c.x, 4), c.blended) << c.x;
  // Rows 0-3 and 20-23 keep the background.
  EXPECT_EQ(at(0, 3), 0xff202020u);
  EXPECT_EQ(at(0, 20), 0xff202020u);
}

TEST(StateSlots, LabelsNameTheSaveTimeOrEmptyAndADateOfZeroShowsNone) {
  Program::State dated{"Quick/Slot 3", 1602093909};
  Program::State undated{"Quick/Slot 4", 0};
  EXPECT_EQ(slotLabel("Slot 3", nullptr, "empty"), "Slot 3 (empty)");
  // Expects the same local conversion instead of fixed text, so the time zone doesn't matter.
  EXPECT_EQ(slotLabel("Slot 3", &dated, "empty"), molv::string("Slot 3 (", molv::localDateTime(1602093909), ")"));
  EXPECT_EQ(slotLabel("Slot 4", &undated, "empty"), "Slot 4");
  // Slot 10 comes first so that a prefix match would give 0; of the two equal names, the earlier
  // wins.
  molv::vector<Program::State> states{{"Quick/Slot 10", 5}, {"Quick/Slot 1", 6}, {"Quick/Slot 1", 7}};
  EXPECT_EQ(*findState(states, "Quick/Slot 1"), 1u);
  EXPECT_FALSE(findState(states, "Quick/Slot"));
  EXPECT_FALSE(findState(states, "quick/slot 1"));
}

}

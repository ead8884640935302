#include "fixture.hpp"

#include <frontend/filter/filter.hpp>

namespace {

using namespace FilterTest;

// The names are what "Video/Filter" stores: exact, in menu order.
TEST(FilterList, NamesAndLimitsInMenuOrder) {
  struct Row { const char* name; uint32_t width, height; };
  const Row expected[] = {
    {"None", UINT32_MAX, UINT32_MAX},
    {"Scanlines (66%)", 512, 240}, {"Scanlines (33%)", 512, 240}, {"Scanlines (0%)", 512, 240},
    {"Pixellate2x", 512, 480}, {"Scale2x", 256, 240}, {"2xSaI", 256, 240}, {"Super 2xSaI", 256, 240},
    {"Super Eagle", 256, 240}, {"LQ2x", 256, 240}, {"HQ2x", 256, 240},
    {"NTSC (RF)", 512, 480}, {"NTSC (Composite)", 512, 480}, {"NTSC (S-Video)", 512, 480}, {"NTSC (RGB)", 512, 480},
  };
  ASSERT_EQ(std::size(expected), size_t(Filter::Count));
  for(uint32_t n = 0; n < Filter::Count; n++) {
    EXPECT_STREQ(Filter::list[n].name, expected[n].name);
    EXPECT_EQ(Filter::list[n].maximumWidth, expected[n].width) << expected[n].name;
    EXPECT_EQ(Filter::list[n].maximumHeight, expected[n].height) << expected[n].name;
  }
}

// What selection gives for each group of filters at the picture sizes the
// console produces (after the overscan cut, and with it shown).
struct Outcome { uint32_t width, height; bool none; };
struct SizeCase {
  uint32_t width, height;
  Outcome scanlines, pixellate, doubled, ntsc;
};

class FilterSelection : public testing::TestWithParam<SizeCase> {};

TEST_P(FilterSelection, TakesTheCheckedFilterWhenThePictureFitsElseNone) {
  auto c = GetParam();
  struct Group { std::vector<const char*> names; Outcome outcome; };
  const Group groups[] = {
    {{"Scanlines (66%)", "Scanlines (33%)", "Scanlines (0%)"}, c.scanlines},
    {{"Pixellate2x"}, c.pixellate},
    {{"Scale2x", "2xSaI", "Super 2xSaI", "Super Eagle", "LQ2x", "HQ2x"}, c.doubled},
    {{"NTSC (RF)", "NTSC (Composite)", "NTSC (S-Video)", "NTSC (RGB)"}, c.ntsc},
  };
  for(auto& group : groups) {
    for(auto name : group.names) {
      uint32_t width = c.width, height = c.height;
      auto render = Filter::select(name, width, height);
      EXPECT_EQ(width, group.outcome.width) << name;
      EXPECT_EQ(height, group.outcome.height) << name;
      EXPECT_EQ(render, group.outcome.none ? Filter::None::render : find(name).render) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ConsoleSizes, FilterSelection, testing::Values(
  // fast renderer, overscan hidden: everything applies
  SizeCase{256, 224, {256, 448, false}, {512, 448, false}, {512, 448, false}, {602, 224, false}},
  // dot-based renderer: always 512 x 448 after the cut
  SizeCase{512, 448, {512, 448, true}, {512, 448, false}, {512, 448, true}, {602, 448, false}},
  // high resolution
  SizeCase{512, 224, {512, 448, false}, {512, 448, false}, {512, 224, true}, {602, 224, false}},
  // interlace
  SizeCase{256, 448, {256, 448, true}, {512, 448, false}, {256, 448, true}, {602, 448, false}},
  // overscan shown: the limits are inclusive
  SizeCase{256, 240, {256, 480, false}, {512, 480, false}, {512, 480, false}, {602, 240, false}},
  SizeCase{512, 480, {512, 480, true}, {512, 480, false}, {512, 480, true}, {602, 480, false}}
));

TEST(FilterSelection, NamesMatchExactlyElseNone) {
  for(auto name : {"hq2x", "HQ2X", "HQ2x ", "NTSC(RF)", "", "None", "Scanlines (66 %)"}) {
    uint32_t width = 256, height = 224;
    EXPECT_EQ(Filter::select(name, width, height), Filter::None::render) << '"' << name << '"';
    EXPECT_EQ(width, 256u);
    EXPECT_EQ(height, 224u);
  }
}

TEST(NoneFilter, LooksEveryPixelUpAndHonoursBothPitches) {
  std::vector<uint32_t> palette(32768);
  for(uint32_t c = 0; c < 32768; c++) palette[c] = c * 3 + 0x01000000;
  Input input(3, 3);
  input.set({{0x0000, 0x7fff, 0x0001}, {0x1234, 0x7c00, 0x03e0}, {0x001f, 0x4210, 0x7ffe}});
  auto out = run(Filter::list[0], input, palette.data());
  ASSERT_EQ(out.width, 3u);
  ASSERT_EQ(out.height, 3u);
  for(uint32_t y = 0; y < 3; y++)
    for(uint32_t x = 0; x < 3; x++) EXPECT_EQ(out.at(x, y), palette[input.at(x, y)]) << x << "," << y;
}

// Every filter on tiny pictures: nothing outside the rectangle, the whole
// rectangle written, no pixel beyond the input rows read, and the same
// picture filtered again gives the same output ("NTSC (RF)" only at the
// same phase, every second render).
class EveryFilter : public testing::TestWithParam<Filter::Entry> {};

auto pattern(uint32_t width, uint32_t height, uint16_t spare) -> Input {
  static const uint16_t colours[] = {0x7fff, 0x0000, 0x001f, 0x03e0, 0x7c00, 0x4210, 0x7fff, 0x7fff, 0x1234};
  Input input(width, height, spare);
  for(uint32_t y = 0; y < height; y++)
    for(uint32_t x = 0; x < width; x++) input.at(x, y) = colours[(x * 5 + y * 7 + x * y) % 9];
  return input;
}

TEST_P(EveryFilter, TinyPicturesStayInsideTheirRectangle) {
  auto& entry = GetParam();
  struct Size { uint32_t width, height; };
  for(auto size : {Size{1, 1}, Size{2, 2}, Size{3, 3}, Size{4, 4}, Size{4, 3}, Size{3, 5}, Size{7, 2}, Size{0, 3}, Size{3, 0}}) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    auto first = run(entry, pattern(size.width, size.height, 0x7c1f));
    auto second = run(entry, pattern(size.width, size.height, 0x7c1f));
    auto otherSpare = run(entry, pattern(size.width, size.height, 0x03ff));
    EXPECT_EQ(first, otherSpare) << "the output depends on pixels beyond the input rows";
    if(std::string(entry.name) != "NTSC (RF)") {
      EXPECT_EQ(first, second);
    }
  }
}

TEST_P(EveryFilter, PicturesBeyondTheLimitGoThroughNone) {
  auto& entry = GetParam();
  if(entry.maximumWidth == UINT32_MAX) GTEST_SKIP() << "no limit";
  struct Size { uint32_t width, height; };
  for(auto size : {Size{entry.maximumWidth + 1, 1}, Size{2, entry.maximumHeight + 1}}) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    auto input = pattern(size.width, size.height, 0);
    auto out = run(entry, input);
    EXPECT_EQ(out, run(Filter::list[0], input));
    uint32_t width = size.width, height = size.height;
    EXPECT_EQ(Filter::select(entry.name, width, height), Filter::None::render);
  }
}

// Bit 15 is not part of a colour; it must never index past the table.
TEST_P(EveryFilter, TheUnusedTopBitIsIgnored) {
  auto& entry = GetParam();
  auto plain = pattern(4, 4, 0);
  auto marked = plain;
  for(uint32_t y = 0; y < 4; y++)
    for(uint32_t x = 0; x < 4; x++) marked.at(x, y) |= 0x8000;
  auto a = run(entry, plain);
  run(entry, plain);  // "NTSC (RF)" back at the phase of the first render
  auto b = run(entry, marked);
  EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Filters, EveryFilter, testing::ValuesIn(Filter::list),
                         [](const auto& info) { return testName(info.param); });

}

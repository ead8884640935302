#include "fixture.hpp"

#include <frontend/filter/pixellate2x.hpp>
#include <frontend/filter/scale2x.hpp>
#include <frontend/filter/scanlines.hpp>

namespace {

using namespace FilterTest;

TEST(ScanlineDarkening, EachFieldScaledAndTruncated) {
  struct Row { uint16_t colour, at66, at33; };
  const Row rows[] = {
    {0x7fff, 0x5294, 0x294a},  // 31 -> 20 and 10
    {0x0421, 0x0000, 0x0000},  // 1 -> 0 at both
    {0x0000, 0x0000, 0x0000},
    {0x001f, 0x0014, 0x000a},  // one field at a time
    {0x03e0, 0x0280, 0x0140},
    {0x7c00, 0x5000, 0x2800},
    {0x0c63, 0x0421, 0x0000},  // 3 -> 1 (1.998) and 0 (0.999)
  };
  for(auto row : rows) {
    EXPECT_EQ(Filter::Scanlines66::darkening()[row.colour], row.at66) << std::hex << row.colour;
    EXPECT_EQ(Filter::Scanlines33::darkening()[row.colour], row.at33) << std::hex << row.colour;
  }
}

TEST(Scanlines, EvenRowsThroughTheTableOddRowsDarkened) {
  Input input(3, 2);
  input.set({{0x7fff, 0x0421, 0x001f}, {0x0000, 0x7c00, 0x7fff}});
  struct Row { const char* name; uint32_t odd[2][3]; };
  const Row rows[] = {
    {"Scanlines (66%)", {{0x5294, 0x0000, 0x0014}, {0x0000, 0x5000, 0x5294}}},
    {"Scanlines (33%)", {{0x294a, 0x0000, 0x000a}, {0x0000, 0x2800, 0x294a}}},
    {"Scanlines (0%)", {{0, 0, 0}, {0, 0, 0}}},
  };
  for(auto& row : rows) {
    auto out = run(find(row.name), input);
    ASSERT_EQ(out.width, 3u);
    ASSERT_EQ(out.height, 4u);
    for(uint32_t y = 0; y < 2; y++) {
      for(uint32_t x = 0; x < 3; x++) {
        EXPECT_EQ(out.at(x, 2 * y), input.at(x, y)) << row.name;
        EXPECT_EQ(out.at(x, 2 * y + 1), row.odd[y][x]) << row.name << " " << x << "," << y;
      }
    }
  }
}

TEST(Scanlines, BlackRowsAtFullSize) {
  Input input(256, 224);
  input.fill(0x7fff);
  auto out = run(find("Scanlines (0%)"), input);
  ASSERT_EQ(out.width, 256u);
  ASSERT_EQ(out.height, 448u);
  for(uint32_t y = 0; y < 448; y++)
    for(uint32_t x = 0; x < 256; x++) ASSERT_EQ(out.at(x, y), y & 1 ? 0u : 0x7fffu) << x << "," << y;
}

// Which directions double depends on the size: one table, real sizes, a
// dot at every fourth pixel to show where each input pixel lands.
TEST(Pixellate2x, DoublesOnlyTheLowResolutionDirections) {
  struct Case { uint32_t width, height, xScale, yScale; };
  for(auto c : {Case{256, 224, 2, 2}, Case{512, 224, 1, 2}, Case{256, 448, 2, 1}, Case{512, 448, 1, 1},
                Case{256, 240, 2, 2}, Case{512, 480, 1, 1}, Case{3, 3, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Input input(c.width, c.height);
    for(uint32_t y = 0; y < c.height; y++)
      for(uint32_t x = 0; x < c.width; x++) input.at(x, y) = uint16_t((x * 31 + y * 1021) & 0x7fff);
    auto out = run(find("Pixellate2x"), input);
    ASSERT_EQ(out.width, c.width * c.xScale);
    ASSERT_EQ(out.height, c.height * c.yScale);
    uint64_t wrong = 0;
    for(uint32_t y = 0; y < out.height; y++)
      for(uint32_t x = 0; x < out.width; x++) wrong += out.at(x, y) != input.at(x / c.xScale, y / c.yScale);
    EXPECT_EQ(wrong, 0u);
  }
}

// Scale2x on small pictures, each output written as rows of the table.
struct Scale2xCase {
  const char* what;
  std::vector<std::vector<uint16_t>> input;
  std::vector<std::vector<uint32_t>> output;
};

class Scale2x : public testing::TestWithParam<Scale2xCase> {};

TEST_P(Scale2x, CornersFollowTheirNeighbours) {
  auto& c = GetParam();
  Input input(uint32_t(c.input[0].size()), uint32_t(c.input.size()));
  for(uint32_t y = 0; y < input.height; y++)
    for(uint32_t x = 0; x < input.width; x++) input.at(x, y) = c.input[y][x];
  auto out = run(find("Scale2x"), input);
  ASSERT_EQ(out.width, input.width * 2);
  ASSERT_EQ(out.height, input.height * 2);
  for(uint32_t y = 0; y < out.height; y++)
    for(uint32_t x = 0; x < out.width; x++) EXPECT_EQ(out.at(x, y), c.output[y][x]) << x << "," << y;
}

constexpr uint16_t P = 0x7c00, Q = 0x001f, R = 0x03e0, S = 0x7fff, T = 0x1234;

INSTANTIATE_TEST_SUITE_P(Pictures, Scale2x, testing::Values(
  // a one-pixel-wide column: left and right are the pixel itself
  Scale2xCase{"column", {{P}, {Q}, {R}}, {{P, P}, {P, P}, {Q, Q}, {Q, Q}, {R, R}, {R, R}}},
  // an isolated pixel keeps its block, the field stays as it was
  Scale2xCase{"isolated", {{Q, Q, Q}, {Q, P, Q}, {Q, Q, Q}},
    {{Q, Q, Q, Q, Q, Q}, {Q, Q, Q, Q, Q, Q}, {Q, Q, P, P, Q, Q}, {Q, Q, P, P, Q, Q},
     {Q, Q, Q, Q, Q, Q}, {Q, Q, Q, Q, Q, Q}}}
), [](const auto& info) { return std::string(info.param.what); });

// A diagonal step at the centre: B = D = Q, and H, F, E all different from
// Q and from each other; only the centre's top-left takes Q.
TEST(Scale2xStep, DiagonalStepFillsOneCorner) {
  Input input(3, 3);
  input.set({{S, Q, S}, {Q, P, R}, {S, T, S}});
  auto out = run(find("Scale2x"), input);
  EXPECT_EQ(out.at(2, 2), Q);
  EXPECT_EQ(out.at(3, 2), P);
  EXPECT_EQ(out.at(2, 3), P);
  EXPECT_EQ(out.at(3, 3), P);
}

}

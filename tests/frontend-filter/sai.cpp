#include "fixture.hpp"

#include <frontend/filter/sai.hpp>

namespace {

using namespace FilterTest;
using Filter::SaI::mix2;
using Filter::SaI::mix4;
using Filter::SaI::vote;

TEST(SaIMixing, ChannelMeansRoundDown) {
  struct Row { uint32_t a, b, c, d, mix2, mix4; };
  const Row rows[] = {
    {0x000000, 0xffffff, 0x000000, 0xffffff, 0x7f7f7f, 0x7f7f7f},
    {0x010101, 0x010101, 0x010101, 0x010101, 0x010101, 0x010101},  // equal colours stay
    {0x0000ff, 0x0000ff, 0x0000ff, 0x000000, 0x0000ff, 0x0000bf},  // 191.25 -> 191
    {0x030201, 0x010203, 0x000000, 0x000000, 0x020202, 0x010101},
    {0xff102030, 0xff102030, 0xff102030, 0xff102030, 0x102030, 0x102030},  // top byte never survives a mix
  };
  for(auto& row : rows) {
    EXPECT_EQ(mix2(row.a, row.b), row.mix2) << std::hex << row.a << " " << row.b;
    EXPECT_EQ(mix4(row.a, row.b, row.c, row.d), row.mix4) << std::hex << row.a << " " << row.b;
    EXPECT_EQ(mix4(row.d, row.c, row.b, row.a), row.mix4) << "not symmetric";
  }
}

TEST(SaIMixing, VoteCountsTheOtherPair) {
  const uint32_t p = 1, q = 2, o = 3;
  struct Row { uint32_t r, s; int vote; };
  const Row rows[] = {{p, p, -1}, {q, q, +1}, {p, q, 0}, {o, o, 0}, {q, o, 0}, {p, o, 0}};
  for(auto& row : rows) EXPECT_EQ(vote(p, q, row.r, row.s), row.vote) << row.r << " " << row.s;
}

class SaIFamily : public testing::TestWithParam<const char*> {};

TEST_P(SaIFamily, UniformPictureStaysUniformAwayFromTheBottom) {
  Input input(6, 6);
  input.fill(0x1234);
  auto out = run(find(GetParam()), input);
  ASSERT_EQ(out.width, 12u);
  ASSERT_EQ(out.height, 12u);
  // The last two rows see the black below the picture.
  for(uint32_t y = 0; y < 2 * (6 - 2); y++)
    for(uint32_t x = 0; x < 12; x++) ASSERT_EQ(out.at(x, y), 0x1234u) << x << "," << y;
}

// Earlier frames, larger or not, leave nothing behind: what lies around the
// picture is black every time.
TEST_P(SaIFamily, OutputDependsOnThisFrameAlone) {
  auto& entry = find(GetParam());
  Input small(4, 3);
  small.set({{0x7fff, 0x0000, 0x001f, 0x7fff}, {0x03e0, 0x7fff, 0x7fff, 0x0000}, {0x0000, 0x7c00, 0x7fff, 0x1234}});
  Input large(8, 12);
  large.fill(0x4210);
  auto first = run(entry, small);
  run(entry, large);
  EXPECT_EQ(run(entry, small), first);
}

INSTANTIATE_TEST_SUITE_P(Filters, SaIFamily, testing::Values("2xSaI", "Super 2xSaI", "Super Eagle"),
                         [](const auto& info) { return testName(find(info.param)); });

// A single pixel among the black guards: each filter's rules give a fixed block.
TEST(SaIGuards, SinglePixelAmongBlack) {
  const uint32_t Q = 0x7fff;
  struct Row { const char* name; uint32_t block[4]; };
  const Row rows[] = {
    {"2xSaI", {Q, mix2(Q, 0), mix2(Q, 0), 0}},
    {"Super 2xSaI", {Q, 0, 0, 0}},
    {"Super Eagle", {mix2(0, mix2(0, Q)), 0, 0, 0}},
  };
  // One row, so all of the pixel's neighbours are black picture or guard.
  Input input(4, 1);
  input.set({{0, uint16_t(Q), 0, 0}});
  for(auto& row : rows) {
    auto out = run(find(row.name), input);
    ASSERT_EQ(out.width, 8u);
    EXPECT_EQ(out.at(2, 0), row.block[0]) << row.name;
    EXPECT_EQ(out.at(3, 0), row.block[1]) << row.name;
    EXPECT_EQ(out.at(2, 1), row.block[2]) << row.name;
    EXPECT_EQ(out.at(3, 1), row.block[3]) << row.name;
  }
}

// 2xSaI's crossing diagonals (A = D, B = C, A != B) with every other
// neighbour unlike both: every vote is 0 and the corner mixes all four.
// The palette sets bits 24-31: copied colours keep them, mixed ones lose them.
TEST(SaI2x, CrossingDiagonalsWithoutVotesMixAllFour) {
  std::vector<uint32_t> palette(32768);
  for(uint32_t c = 0; c < 32768; c++) palette[c] = (c << 3 & 0xf8) | (c << 6 & 0xf800) | (c << 9 & 0xf80000) | 0x5a000000;
  const uint16_t X = 0x7c00, Y = 0x001f;
  Input input(4, 4);
  input.set({{0x0001, 0x0002, 0x0003, 0x0004},
             {0x0005, X, Y, 0x0006},
             {0x0007, Y, X, 0x0008},
             {0x0009, 0x000a, 0x000b, 0x000c}});
  auto out = run(find("2xSaI"), input, palette.data());
  uint32_t x = palette[X], y = palette[Y];
  EXPECT_EQ(out.at(2, 2), x);  // top-left: A unchanged, bits 24-31 kept
  EXPECT_EQ(out.at(3, 2), mix2(x, y));
  EXPECT_EQ(out.at(2, 3), mix2(x, y));
  EXPECT_EQ(out.at(3, 3), mix4(x, y, y, x));
  EXPECT_EQ(out.at(3, 3) >> 24, 0u);
}

}

#include "fixture.hpp"

#include <frontend/filter/hq2x.hpp>
#include <frontend/filter/lq2x.hpp>
#include <molv/hash/crc32.hpp>

namespace {

using namespace FilterTest;
namespace HQ2x = Filter::HQ2x;

TEST(FieldMean, Avg15RoundsEachFieldDown) {
  struct Row { uint32_t p, q, mean; };
  const Row rows[] = {
    {0x7fff, 0x0000, 0x3def}, {0x0421, 0x0421, 0x0421}, {0x0001, 0x0000, 0x0000},
    {0x001f, 0x0001, 0x0010}, {0x7c00, 0x03e0, 0x3de0}, {0x7fff, 0x7fff, 0x7fff},
  };
  for(auto row : rows) {
    EXPECT_EQ(Filter::avg15(row.p, row.q), row.mean) << std::hex << row.p << " " << row.q;
    EXPECT_EQ(Filter::avg15(row.q, row.p), row.mean);
  }
}

struct YUV { int y, u, v; };
auto yuv(uint32_t colour) -> YUV {
  uint32_t entry = HQ2x::yuvTable()[colour];
  return {int(entry >> 21), int(entry >> 11 & 0x3ff), int(entry & 0x7ff)};
}

TEST(HQ2xTables, ColourDistanceEntries) {
  EXPECT_EQ(HQ2x::yuvTable()[0x0000], 0x000448a0u);
  EXPECT_EQ(HQ2x::yuvTable()[0x7fff], 0x1fa448a0u);
  YUV low{1000, 1000, 1000}, high{-1, -1, -1};
  for(uint32_t c = 0; c < 32768; c++) {
    auto e = yuv(c);
    low = {std::min(low.y, e.y), std::min(low.u, e.u), std::min(low.v, e.v)};
    high = {std::max(high.y, e.y), std::max(high.u, e.u), std::max(high.v, e.v)};
  }
  EXPECT_EQ(low.y, 0);
  EXPECT_EQ(high.y, 253);
  EXPECT_EQ(low.u, 68);
  EXPECT_EQ(high.u, 205);
  EXPECT_EQ(low.v, 80);
  EXPECT_EQ(high.v, 239);
}

TEST(HQ2xTables, CloseIsAWindowOnEachDifference) {
  EXPECT_FALSE(HQ2x::close(0x0000, 0x7fff));
  EXPECT_FALSE(HQ2x::close(0x7fff, 0x0000));
  EXPECT_TRUE(HQ2x::close(0x7fff, 0x7bde));
  EXPECT_TRUE(HQ2x::close(0x7bde, 0x7fff));
  // The packed test against the plain one, on pseudo-random pairs and on
  // pairs of neighbouring colours, where the window's ends lie.
  auto plain = [](uint32_t p, uint32_t q) {
    auto a = yuv(p), b = yuv(q);
    int dy = a.y - b.y, du = a.u - b.u, dv = a.v - b.v;
    return dy >= -64 && dy <= 63 && du >= -7 && du <= 8 && dv >= -7 && dv <= 8;
  };
  uint32_t seed = 1;
  uint64_t mismatches = 0, near = 0, far = 0;
  for(uint32_t n = 0; n < 200000; n++) {
    seed = seed * 1103515245 + 12345;
    uint32_t p = seed >> 8 & 0x7fff;
    seed = seed * 1103515245 + 12345;
    uint32_t q = n & 1 ? seed >> 8 & 0x7fff : (p ^ (seed >> 8 & 0x1ce7)) & 0x7fff;
    bool expected = plain(p, q);
    mismatches += HQ2x::close(p, q) != expected;
    (expected ? near : far)++;
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_GT(near, 10000u);
  EXPECT_GT(far, 10000u);
  // The window is lopsided: +63 is close, +64 is not, -64 is, -65 is not;
  // for U and V +8 and -7 are close, +9 and -8 are not.
  struct End { int field, difference; bool close; };
  const End ends[] = {{0, 63, true}, {0, 64, false}, {0, -64, true}, {0, -65, false},
                      {1, 8, true}, {1, 9, false}, {1, -7, true}, {1, -8, false},
                      {2, 8, true}, {2, 9, false}, {2, -7, true}, {2, -8, false}};
  for(auto end : ends) {
    bool found = false;
    for(uint32_t p = 0; p < 32768 && !found; p += 61) {
      for(uint32_t q = 0; q < 32768 && !found; q++) {
        auto a = yuv(p), b = yuv(q);
        int d[3] = {a.y - b.y, a.u - b.u, a.v - b.v};
        bool othersInside = true;
        for(int f = 0; f < 3; f++) {
          if(f == end.field) continue;
          othersInside &= f == 0 ? d[f] >= -64 && d[f] <= 63 : d[f] >= -7 && d[f] <= 8;
        }
        if(d[end.field] != end.difference || !othersInside) continue;
        found = true;
        EXPECT_EQ(HQ2x::close(p, q), end.close) << "field " << end.field << " difference " << end.difference;
      }
    }
    EXPECT_TRUE(found) << "field " << end.field << " difference " << end.difference;
  }
}

TEST(HQ2xTables, RotationTurnsThePatternAQuarter) {
  auto rotate = HQ2x::rotate();
  EXPECT_EQ(rotate[0x01], 0x20);
  EXPECT_EQ(rotate[0x02], 0x08);
  EXPECT_EQ(rotate[0x80], 0x04);
  EXPECT_EQ(rotate[0xff], 0xff);
  for(uint32_t n = 0; n < 256; n++) {
    EXPECT_EQ(rotate[rotate[rotate[rotate[n]]]], n);
    EXPECT_EQ(__builtin_popcount(rotate[n]), __builtin_popcount(n));
  }
}

TEST(HQ2xTables, RuleTableAsPublished) {
  molv::Hash::CRC32 crc;
  crc.input(HQ2x::rules, 256);
  EXPECT_EQ(crc.value(), 0x78f8540bu);
}

// Every rule against the plain per-field weighted mean.
TEST(HQ2xBlend, RulesAreFieldWiseWeightedMeans) {
  struct Weights { uint32_t e, a, b, d, shift; };
  auto mean = [](Weights w, uint32_t E, uint32_t A, uint32_t B, uint32_t D) {
    uint32_t result = 0;
    for(uint32_t shift : {0u, 5u, 10u}) {
      auto f = [&](uint32_t c) { return c >> shift & 31; };
      result |= ((w.e * f(E) + w.a * f(A) + w.b * f(B) + w.d * f(D)) >> w.shift) << shift;
    }
    return result;
  };
  const Weights plain[12] = {
    {1, 0, 0, 0, 0}, {3, 1, 0, 0, 2}, {3, 0, 0, 1, 2}, {3, 0, 1, 0, 2}, {2, 0, 1, 1, 2}, {2, 1, 1, 0, 2},
    {2, 1, 0, 1, 2}, {5, 0, 2, 1, 3}, {5, 0, 1, 2, 3}, {6, 0, 1, 1, 3}, {2, 0, 3, 3, 3}, {14, 0, 1, 1, 4},
  };
  struct Choice { uint32_t closeRule, farRule; char pair; };  // pair: 'd' = B/D, 'f' = B/F, 'h' = D/H
  const Choice chosen[8] = {{4, 0, 'd'}, {10, 0, 'd'}, {11, 0, 'd'}, {4, 1, 'd'}, {9, 1, 'd'}, {10, 1, 'd'}, {7, 2, 'f'}, {8, 3, 'h'}};
  struct Set { uint32_t E, A, B, D, F, H; };
  const Set sets[] = {
    {0x7fff, 0x0000, 0x1234, 0x4321, 0x0421, 0x7c1f},
    {0x2108, 0x7fff, 0x2529, 0x2108, 0x6318, 0x2529},  // B close to D and F
    {0x001f, 0x03e0, 0x7c00, 0x7c00, 0x0000, 0x7c01},  // B = D, D close to H
    {0x5555, 0x2aaa, 0x7fff, 0x0000, 0x7fff, 0x0000},
  };
  for(auto& s : sets) {
    for(uint32_t rule = 0; rule < 22; rule++) {
      uint32_t expected;
      if(rule < 12) {
        expected = mean(plain[rule], s.E, s.A, s.B, s.D);
      } else if(rule < 20) {
        auto c = chosen[rule - 12];
        bool near = c.pair == 'd' ? HQ2x::close(s.B, s.D) : c.pair == 'f' ? HQ2x::close(s.B, s.F) : HQ2x::close(s.D, s.H);
        expected = mean(plain[near ? c.closeRule : c.farRule], s.E, s.A, s.B, s.D);
      } else {
        expected = s.E;  // no such rule
      }
      EXPECT_EQ(HQ2x::blend(rule, s.E, s.A, s.B, s.D, s.F, s.H), expected) << "rule " << rule << std::hex << " E " << s.E;
    }
  }
}

TEST(HQ2x, UniformPictureWithBlackOuterColumns) {
  Input input(5, 4);
  input.fill(0x1234);
  auto out = run(find("HQ2x"), input);
  ASSERT_EQ(out.width, 10u);
  ASSERT_EQ(out.height, 8u);
  for(uint32_t y = 0; y < 8; y++)
    for(uint32_t x = 0; x < 10; x++) EXPECT_EQ(out.at(x, y), x < 2 || x >= 8 ? 0u : 0x1234u) << x << "," << y;
}

TEST(HQ2x, TwoColumnsAreAllBlack) {
  auto input = Input(2, 3).set({{0x7fff, 0x1234}, {0x0000, 0x7c00}, {0x03e0, 0x001f}});
  auto out = run(find("HQ2x"), input);
  for(auto value : out.pixels) EXPECT_EQ(value, 0u);
}

// A white pixel with black above and to the left: only the top-left corner
// (pattern 0x0A, rule 15, B close to D: rule 4) meets both; the turned
// patterns give the other corners rules 5, 4 and 6, all on white.
TEST(HQ2x, CornerRulesFollowTheTurnedPattern) {
  const uint16_t W = 0x7fff;
  auto input = Input(3, 3).set({{W, 0, W}, {0, W, W}, {W, W, W}});
  auto out = run(find("HQ2x"), input);
  EXPECT_EQ(out.at(2, 2), 0x3defu);  // (2E + B + D) / 4
  EXPECT_EQ(out.at(3, 2), uint32_t(W));
  EXPECT_EQ(out.at(3, 3), uint32_t(W));
  EXPECT_EQ(out.at(2, 3), uint32_t(W));
}

// The first and last rows are their own neighbours above and below: the
// same as a picture with those rows repeated.
TEST(HQ2xAndLQ2x, OuterRowsAreTheirOwnNeighbours) {
  const uint16_t rows[3][5] = {{0x7fff, 0x0000, 0x1234, 0x7fff, 0x03e0},
                               {0x0000, 0x7fff, 0x7fff, 0x7c00, 0x0000},
                               {0x001f, 0x7fff, 0x0000, 0x7fff, 0x7fff}};
  Input plain(5, 3), padded(5, 5);
  for(uint32_t x = 0; x < 5; x++) {
    for(uint32_t y = 0; y < 3; y++) plain.at(x, y) = rows[y][x];
    padded.at(x, 0) = rows[0][x];
    for(uint32_t y = 0; y < 3; y++) padded.at(x, y + 1) = rows[y][x];
    padded.at(x, 4) = rows[2][x];
  }
  for(auto name : {"HQ2x", "LQ2x"}) {
    auto a = run(find(name), plain);
    auto b = run(find(name), padded);
    for(uint32_t y = 0; y < 6; y++)
      for(uint32_t x = 0; x < 10; x++) EXPECT_EQ(a.at(x, y), b.at(x, y + 2)) << name << " " << x << "," << y;
  }
}

TEST(LQ2x, UniformPictureStaysUniform) {
  Input input(4, 3);
  input.fill(0x4321);
  for(auto value : run(find("LQ2x"), input).pixels) EXPECT_EQ(value, 0x4321u);
}

// Two columns: left of column 0 and right of column 1 are the pixel itself.
TEST(LQ2x, BlendsWithTheNeighbourItExtends) {
  const uint16_t P = 0x7fff, Q = 0x0000, S = 0x7c00;
  auto input = Input(2, 2).set({{P, Q}, {Q, S}});
  auto out = run(find("LQ2x"), input);
  // Pixel (0, 0): B = D = P (itself), H = F = Q: only the bottom-right blends.
  EXPECT_EQ(out.at(0, 0), uint32_t(P));
  EXPECT_EQ(out.at(1, 0), uint32_t(P));
  EXPECT_EQ(out.at(0, 1), uint32_t(P));
  EXPECT_EQ(out.at(1, 1), Filter::avg15(P, Q));
  // Pixel (1, 1): B = D = Q, H = F = S (itself): only the top-left blends.
  EXPECT_EQ(out.at(2, 2), Filter::avg15(S, Q));
  EXPECT_EQ(out.at(3, 2), uint32_t(S));
  EXPECT_EQ(out.at(2, 3), uint32_t(S));
  EXPECT_EQ(out.at(3, 3), uint32_t(S));
}

}

// The packed colour arithmetic against the per-channel rules it stands for.

#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <superfamicom/ppu-fast/color.hpp>

namespace {

namespace Color = SuperFamicom::PPUfastColor;

// Checks the packed colour functions of the fast PPU against a loop that handles one 5-bit channel
// at a time. The parameterized tests take an operation's two flags, pass them to both packed and
// expected, and compare whole words, so a bit spilled into a neighbouring channel fails too. The
// plain tests at the end compare with literal values instead.
auto channel(uint32_t color, uint32_t n) -> uint32_t { return color >> 5 * n & 31; }

// One channel of each operation, done the plain way.
auto expected(uint32_t a, uint32_t b, bool subtract, bool halve) -> uint32_t {
  uint32_t result = 0;
  for(uint32_t n = 0; n < 3; n++) {
    int32_t x = int32_t(channel(a, n)), y = int32_t(channel(b, n));
    int32_t v;
    // A halved sum needs no clamp, since (31 + 31) / 2 is 31; clamping first would wrongly give
    // 15.
    if(!subtract) v = halve ? (x + y) / 2 : std::min(x + y, 31);
    else v = halve ? std::max(x - y, 0) / 2 : std::max(x - y, 0);
    // The max keeps v from going negative: 5 - 9 left at -4 would, once cast, set every bit from 2
    // up.
    result |= uint32_t(v) << 5 * n;
  }
  return result;
}

auto packed(uint32_t a, uint32_t b, bool subtract, bool halve) -> uint32_t {
  if(!subtract) return halve ? Color::addHalve(a, b) : Color::add(a, b);
  return halve ? Color::subtractHalve(a, b) : Color::subtract(a, b);
}

struct Operation {
  const char* name;
  bool subtract;
  bool halve;
};

class PackedColor : public ::testing::TestWithParam<Operation> {};

// Every pair of channel values, each time with neighbours at the extremes
// so that a carry or borrow leaking between channels shows.
TEST_P(PackedColor, MatchesEveryChannelPair) {
  auto [name, subtract, halve] = GetParam();
  for(uint32_t x = 0; x < 32; x++) {
    for(uint32_t y = 0; y < 32; y++) {
      // In the second pair red adds to 62 and carries towards green; in the third red is 0 - 31
      // and borrows from it.
      const uint32_t pairs[][2] = {
        {x | (31 - x) << 5 | x << 10, y | y << 5 | (31 - y) << 10},
        {31 | x << 5 | 0 << 10, 31 | y << 5 | 31 << 10},
        {0 | 31 << 5 | x << 10, 31 | 0 << 5 | y << 10},
        {x | x << 5 | x << 10, y | y << 5 | y << 10},
      };
      for(auto& [a, b] : pairs) {
        ASSERT_EQ(packed(a, b, subtract, halve), expected(a, b, subtract, halve))
          << name << " a=" << std::hex << a << " b=" << b;
      }
    }
  }
}

TEST_P(PackedColor, NeverSetsBit15) {
  auto [name, subtract, halve] = GetParam();
  uint32_t state = 12345;
  for(uint32_t n = 0; n < 100000; n++) {
    state = state * 1103515245 + 12345;
    // Bit 0 of this generator flips on every step, so without the shift a would always be even and
    // b always odd.
    uint32_t a = state >> 1 & 0x7fff;
    state = state * 1103515245 + 12345;
    uint32_t b = state >> 1 & 0x7fff;
    uint32_t result = packed(a, b, subtract, halve);
    ASSERT_EQ(result, expected(a, b, subtract, halve)) << name;
    ASSERT_EQ(result & 0x8000, 0u) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, PackedColor, ::testing::Values(
  Operation{"add", false, false},
  Operation{"add-halve", false, true},
  Operation{"subtract", true, false},
  Operation{"subtract-halve", true, true}
), [](const auto& info) {
  std::string name = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in parameter names.
  for(auto& c : name) if(c == '-') c = '_';
  return name;
});

TEST(PackedColor, WorkedValues) {
  // A channel of 5 minus 9 is 0; 9 minus 4 halved is 2.
  EXPECT_EQ(Color::subtractHalve(5, 9), 0);
  EXPECT_EQ(Color::subtractHalve(9, 4), 2);
  EXPECT_EQ(Color::add(0x7fff, 0x0421), 0x7fff);
  EXPECT_EQ(Color::addHalve(0x7fff, 0x7fff), 0x7fff);
  // The blur mean of white and black, per channel with the fraction dropped.
  EXPECT_EQ(Color::average(0x7fff, 0), 0x3def);
}

TEST(DirectColor, ChannelsFromIndexAndPalette) {
  struct Case { uint32_t palette, index, red, green, blue; };
  // Index bits 0-2 and 3-5 form the top three bits of red and green, bits 6-7 the top two of blue.
  // Palette bits add 2, 2 and 4, so palette 7 with index 255 gives 28 + 2, 28 + 2 and 24 + 4.
  const Case cases[] = {
    {7, 255, 30, 30, 28},
    {0, 255, 28, 28, 24},
    {0, 0, 0, 0, 0},
    {1, 0, 2, 0, 0},
    {2, 0, 0, 2, 0},
    {4, 0, 0, 0, 4},
    {0, 0x07, 28, 0, 0},
    {0, 0x38, 0, 28, 0},
    {0, 0xc0, 0, 0, 24},
  };
  for(auto& c : cases) {
    uint16_t color = Color::direct(c.palette, c.index);
    EXPECT_EQ(channel(color, 0), c.red) << c.palette << "/" << c.index;
    EXPECT_EQ(channel(color, 1), c.green) << c.palette << "/" << c.index;
    EXPECT_EQ(channel(color, 2), c.blue) << c.palette << "/" << c.index;
  }
}

}

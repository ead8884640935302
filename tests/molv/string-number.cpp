// Numbers read from text and written as text.

#include <gtest/gtest.h>

#include <molv/string.hpp>

#include <climits>

using molv::string;
using molv::uint128_t;
using molv::int128_t;

namespace {

// 128-bit values are not printable by the test framework: compare halves.
auto text(uint128_t value) -> std::string {
  // Two halves of 16 digits and the terminator take 33 characters. The zero padding keeps equal
  // values equal as text.
  char buffer[40];
  snprintf(buffer, sizeof(buffer), "%016llx%016llx", (unsigned long long)(value >> 64), (unsigned long long)value);
  return buffer;
}

}

TEST(NumberRead, NaturalPrefixesAndSeparatorsTable) {
  struct Case { const char* text; uint64_t value; };
  const Case cases[] = {
    {"0x1F", 31}, {"0X1f", 31}, {"$1f", 31},
    {"%101", 5}, {"0b101", 5}, {"0B101", 5},
    {"0o17", 15}, {"0O17", 15},
    {"017", 17},                 // a leading zero is still decimal
    {"0", 0}, {"00", 0},
    {"1'000'000", 1000000}, {"1000000'", 1000000}, {"0x'ff", 255}, {"''7", 7},
    {"", 0}, {"abc", 0}, {"12ab", 12}, {"0x", 0}, {"-5", 0}, {" 5", 0}, {"+5", 0},
    {"48000 Hz", 48000},
    {"0b102", 2}, {"0o78", 7}, {"0xfg", 15}, {"%2", 0}, {"$", 0},
    {"18446744073709551615", UINT64_MAX},
    {"0xffff'ffff'ffff'ffff", UINT64_MAX},
  };
  // Reading stops at the first character that is no digit in the chosen base: "0b102" reads 1 and
  // 0 and gives 2, "0o78" gives 7. A sign or a space at the start stops it at once, with 0. Both
  // overloads must agree.
  for(auto& c : cases) {
    EXPECT_EQ(text(molv::toNatural(c.text)), text(c.value)) << "'" << c.text << "'";
    EXPECT_EQ(text(molv::toNatural(string(c.text))), text(c.value)) << "string '" << c.text << "'";
  }
  EXPECT_EQ(text(molv::toNatural((const char*)nullptr)), text(0));
}

TEST(NumberRead, WideValuesWrapModulo2To128) {
  uint128_t max = ~(uint128_t)0;
  EXPECT_EQ(text(molv::toNatural("0xffffffffffffffffffffffffffffffff")), text(max));
  // 33 digits, a 1 and then 32 times f: each digit shifts the value four bits up, so the leading 1
  // leaves the 128 bits.
  EXPECT_EQ(text(molv::toNatural("0x1ffffffffffffffffffffffffffffffff")), text(max)) << "the top digit falls off";
  EXPECT_EQ(text(molv::toNatural("340282366920938463463374607431768211456")), text(0)) << "2^128 wraps to 0";
  // 40 decimal digits: 10^39 + 1 taken modulo 2^128.
  uint128_t e39 = 1;
  // 10^39 is above 2^128, so the last multiplication wraps, just as the parser is expected to.
  for(int i = 0; i < 39; i++) e39 *= 10;
  EXPECT_EQ(text(molv::toNatural("1000000000000000000000000000000000000001")), text(e39 + 1));
}

TEST(NumberRead, SignedTable) {
  struct Case { const char* text; int64_t value; };
  const Case cases[] = {
    {"-0x10", -16}, {"+7", 7}, {"7", 7}, {"-0", 0}, {"-", 0}, {"+-1", 0},
    {"-9223372036854775808", INT64_MIN}, {"-$ff", -255}, {"--1", 0},
  };
  for(auto& c : cases) {
    // Widening through the signed type first fills the upper half with the sign, so -16 compares
    // as 31 digits f and a 0.
    EXPECT_EQ(text((uint128_t)molv::toSigned(c.text)), text((uint128_t)(int128_t)c.value)) << "'" << c.text << "'";
  }
}

TEST(NumberRead, HexadecimalTable) {
  struct Case { const char* text; uint64_t value; };
  // Only the hexadecimal prefixes are skipped here. In "0b1" the b is a digit, so the result is
  // 0xb1 and not 1.
  const Case cases[] = {
    {"0xFF", 255}, {"ff", 255}, {"$FF", 255}, {"f'f", 255}, {"0XaB", 171},
    {"g1", 0}, {"", 0}, {"10", 16}, {"0b1", 0xb1}, {"12 34", 0x12},
  };
  for(auto& c : cases) {
    EXPECT_EQ(text(molv::hexToNatural(c.text)), text(c.value)) << "'" << c.text << "'";
  }
  // Two more digits move 0x12 up by eight bits and add 0xff.
  EXPECT_EQ(text(molv::readHexDigits("ff", 0x12)), text(0x12ff)) << "continues the caller's value";
  // The 0 is taken as a digit and the x ends the reading, so the 1 is never reached.
  EXPECT_EQ(text(molv::readHexDigits("0x1", 0)), text(0)) << "takes no prefix";
}

TEST(NumberRead, RealNumbers) {
  EXPECT_DOUBLE_EQ(molv::toReal("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(molv::toReal(string("-0.25x")), -0.25);
  EXPECT_DOUBLE_EQ(molv::toReal("x"), 0.0);
}

TEST(NumberWrite, DecimalTable) {
  EXPECT_EQ(string(0u), "0");
  EXPECT_EQ(string(4294967295u), "4294967295");
  EXPECT_EQ(string((int32_t)INT32_MIN), "-2147483648");
  EXPECT_EQ(string((int32_t)INT32_MAX), "2147483647");
  EXPECT_EQ(string(-1), "-1");
  EXPECT_EQ(string(0), "0");
  EXPECT_EQ(string((uint64_t)UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(string((int64_t)INT64_MIN), "-9223372036854775808");
  string s = "x";
  s.append(10u, 20, true);
  EXPECT_EQ(s, "x1020true");
}

TEST(NumberWrite, HexTable) {
  struct Case { uint64_t value; int32_t precision; char fill; const char* result; };
  // A positive precision fixes the width from the right: 0x12345 at 4 keeps "2345", and short
  // values are filled on the left. A negative one works from the left: -4 keeps "1234" and fills
  // on the right. Zero gives as many digits as the value needs, at least one.
  const Case cases[] = {
    {0x1f, 4, '0', "001f"},
    {0x12345, 4, '0', "2345"},
    {0x1f, -4, ' ', "1f  "},
    {0x12345, -4, '0', "1234"},
    {0, 0, '0', "0"},
    {0, 2, '0', "00"},
    {0xabcdef, 0, '0', "abcdef"},
    {0xabcdef, 6, '0', "abcdef"},
    {0x7, 1, '0', "7"},
    {0x7e, 1, '0', "e"},
    {0x123, 3, '0', "123"},
    {UINT64_MAX, 0, '0', "ffffffffffffffff"},
    {0x1234, 12, '0', "000000001234"},
  };
  for(auto& c : cases) {
    EXPECT_EQ(molv::hex(c.value, c.precision, c.fill), c.result) << std::hex << c.value << " precision " << std::dec << c.precision;
  }
  EXPECT_EQ(molv::hex(~(uint128_t)0), "ffffffffffffffffffffffffffffffff");
  // Bit 124 is the lowest bit of the top digit, so this is the smallest value that needs all 32
  // digits.
  EXPECT_EQ(molv::hex((uint128_t)1 << 124, 0), "10000000000000000000000000000000");
}

TEST(NumberWrite, ShortResultsStayInline) {
  // A capacity of 23 stands for text held inside the string object, so longer results may report
  // another value.
  EXPECT_EQ(molv::hex(0xffff, 4).capacity(), 23u);
  EXPECT_EQ(string(4294967295u).capacity(), 23u);
}

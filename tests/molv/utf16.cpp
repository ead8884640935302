// UTF-8 to UTF-16 and back, as the Windows border needs them. The same cases
// run against the Windows conversion functions (under Wine) and against the
// conversion of the native build.

#include <gtest/gtest.h>

#include <molv/string.hpp>
#include <molv/utf16.hpp>

#include <string>
#include <vector>

using molv::utf16_text;
using molv::utf16_unit;
using molv::utf8_text;

namespace {

using Units = std::vector<uint16_t>;

auto unitsOf(const utf16_text& text) -> Units {
  Units units;
  for(uint32_t n = 0; n <= text.length; n++) units.push_back((uint16_t)text.buffer[n]);
  return units;
}

auto bytesOf(const utf8_text& text) -> std::string {
  return std::string(text.buffer, text.length + 1);
}

// A zero-terminated UTF-16 text from the units given.
auto wide(Units units) -> std::vector<utf16_unit> {
  std::vector<utf16_unit> text;
  for(auto unit : units) text.push_back((utf16_unit)unit);
  text.push_back(0);
  return text;
}

}

TEST(Utf16Text, NullAndEmptyGiveOneZeroAndTheExtraZero) {
  for(const char* text : {(const char*)nullptr, ""}) {
    utf16_text converted{text};
    EXPECT_EQ(converted.length, 1u);
    EXPECT_EQ(unitsOf(converted), (Units{0, 0}));
  }
  utf8_text back{(const utf16_unit*)nullptr};
  EXPECT_EQ(back.length, 1u);
  EXPECT_EQ(bytesOf(back), std::string("\0\0", 2));
}

TEST(Utf16Text, FromUtf8Table) {
  // exact false: a lead byte followed by a continuation byte outside the range
  // that lead allows. The native conversion gives one U+FFFD per byte there
  // (maximal subparts); Wine's MultiByteToWideChar folds the lead and that byte
  // into one. Windows builds then only check that nothing but U+FFFD comes out.
  struct Case { const char* text; Units units; bool exact = true; };  // units without the two zeros
  const Case cases[] = {
    {"ab", {'a', 'b'}},
    {"\xc3\xa9", {0xe9}},
    {"\xe2\x82\xac", {0x20ac}},
    {"\xef\xbf\xbf", {0xffff}},
    {"\xf0\x9f\x98\x80", {0xd83d, 0xde00}},          // outside the BMP: a surrogate pair
    {"\xf4\x8f\xbf\xbf", {0xdbff, 0xdfff}},          // U+10FFFF
    {"C:/Spiele/\xc3\x9c" "ber", {'C', ':', '/', 'S', 'p', 'i', 'e', 'l', 'e', '/', 0xdc, 'b', 'e', 'r'}},
    // Malformed input: each maximal invalid subsequence becomes U+FFFD.
    {"\xff", {0xfffd}},
    {"a\x80z", {'a', 0xfffd, 'z'}},
    {"\xc3", {0xfffd}},
    {"\xc3z", {0xfffd, 'z'}},
    {"\xe2\x82", {0xfffd}},
    {"\xc0\x80", {0xfffd, 0xfffd}},                   // overlong
    {"\xf0\x9f\x98z", {0xfffd, 'z'}},
    {"\xed\xa0\x80", {0xfffd, 0xfffd, 0xfffd}, false},       // an encoded surrogate
    {"\xf4\x90\x80\x80", {0xfffd, 0xfffd, 0xfffd, 0xfffd}, false},  // past U+10FFFF
  };
  for(auto& c : cases) {
    utf16_text converted{c.text};
    Units expected = c.units;
    expected.push_back(0);
    expected.push_back(0);
#if defined(_WIN32)
    if(!c.exact) {
      auto units = unitsOf(converted);
      ASSERT_GE(units.size(), 3u);
      EXPECT_LE(units.size(), expected.size());
      for(size_t n = 0; n + 2 < units.size(); n++) EXPECT_EQ(units[n], 0xfffd) << "'" << c.text << "' unit " << n;
      EXPECT_EQ(converted.length, units.size() - 1);
      continue;
    }
#endif
    EXPECT_EQ(converted.length, c.units.size() + 1) << "'" << c.text << "'";
    EXPECT_EQ(unitsOf(converted), expected) << "'" << c.text << "'";
  }
}

TEST(Utf16Text, ToUtf8Table) {
  struct Case { Units units; std::string bytes; };  // bytes without the two zeros
  const Case cases[] = {
    {{'a', 'b'}, "ab"},
    {{0xe9}, "\xc3\xa9"},
    {{0x7ff, 0x800}, "\xdf\xbf\xe0\xa0\x80"},
    {{0xd83d, 0xde00}, "\xf0\x9f\x98\x80"},
    {{0xdbff, 0xdfff}, "\xf4\x8f\xbf\xbf"},
    // Unpaired surrogates become U+FFFD.
    {{0xd800}, "\xef\xbf\xbd"},
    {{0xdc00, 'a'}, "\xef\xbf\xbd" "a"},
    {{0xd83d, 'a'}, "\xef\xbf\xbd" "a"},
    {{0xd83d, 0xd83d, 0xde00}, "\xef\xbf\xbd\xf0\x9f\x98\x80"},
  };
  for(auto& c : cases) {
    auto text = wide(c.units);
    utf8_text converted{text.data()};
    EXPECT_EQ(converted.length, c.bytes.size() + 1) << c.bytes;
    EXPECT_EQ(bytesOf(converted), c.bytes + std::string("\0\0", 2)) << c.bytes;
  }
}

TEST(Utf16Text, RoundTripsOfValidText) {
  const char* texts[] = {
    "", "plain ASCII path/to/game.sfc",
    "\xe3\x82\xb9\xe3\x83\xbc\xe3\x83\x91\xe3\x83\xbc\xe3\x83\x95\xe3\x82\xa1\xe3\x83\x9f\xe3\x82\xb3\xe3\x83\xb3",
    "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae \xf4\x8f\xbf\xbf \x7f",
  };
  for(auto text : texts) {
    utf16_text there{text};
    utf8_text back{there.buffer};
    EXPECT_STREQ(back.buffer, text);
    EXPECT_EQ(back.length, strlen(text) + 1);
    EXPECT_EQ(molv::string(back.buffer), molv::string(text));
  }
  // Every code point class once: all of the BMP outside the surrogates, and the
  // first and last of each supplementary plane.
  molv::string all;
  for(uint32_t point = 1; point < 0x110000; point++) {
    if(point >= 0xd800 && point <= 0xdfff) continue;
    if(point >= 0x10000 && (point & 0xffff) != 0 && (point & 0xffff) != 0xffff) continue;
    if(point < 0x80) all.append((char)point);
    else if(point < 0x800) all.append((char)(0xc0 | point >> 6), (char)(0x80 | (point & 0x3f)));
    else if(point < 0x10000) all.append((char)(0xe0 | point >> 12), (char)(0x80 | (point >> 6 & 0x3f)), (char)(0x80 | (point & 0x3f)));
    else all.append((char)(0xf0 | point >> 18), (char)(0x80 | (point >> 12 & 0x3f)), (char)(0x80 | (point >> 6 & 0x3f)), (char)(0x80 | (point & 0x3f)));
  }
  utf16_text there{all};
  utf8_text back{there.buffer};
  EXPECT_EQ(molv::string(back.buffer), all);
}

TEST(Utf16Text, AStringConvertsOnlyUpToItsFirstZero) {
  molv::string text{"ab", '\0', "cd"};
  utf16_text converted{text};
  EXPECT_EQ(converted.length, 3u);
  EXPECT_EQ(unitsOf(converted), (Units{'a', 'b', 0, 0}));
}

TEST(Utf16Text, ConversionCallsMeasureAndRefuseSmallOutputs) {
  EXPECT_EQ(molv::convertUtf8ToUtf16("abc", nullptr, 0), 4u);
  utf16_unit small[3];
  EXPECT_EQ(molv::convertUtf8ToUtf16("abc", small, 3), 0u) << "no room for the zero";
  utf16_unit room[4];
  EXPECT_EQ(molv::convertUtf8ToUtf16("abc", room, 4), 4u);
  EXPECT_EQ(room[3], 0);

  auto text = wide({0xe9});
  EXPECT_EQ(molv::convertUtf16ToUtf8(text.data(), nullptr, 0), 3u);
  char bytes[2];
  EXPECT_EQ(molv::convertUtf16ToUtf8(text.data(), bytes, 2), 0u);
}

/*
 * Checks the string helpers the shell builds on: conversion between UTF-8 and wide strings,
 * replacing, trimming, splitting and joining. The cases dwell on the edges: empty strings,
 * separators side by side, text that contains its own replacement, and bytes outside ASCII. The
 * functions keep no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <shellkit/text.hpp>

namespace {

using namespace shellkit;

TEST(ShellkitText, Utf16ConversionStopsAtZeroAndRoundTrips) {
  // The length of 5 gets the zero byte into the string; without it the constructor itself would
  // stop there.
  EXPECT_EQ(toUtf16(std::string("ab\0cd", 5)), L"ab");
  std::string mixed = "Gr\xc3\xbc\xc3\x9f \xe2\x80\xa2 \xf0\x9f\x8e\xae";  // two-, three- and four-byte sequences
  auto wide = toUtf16(mixed);
  // Seven single units and two for the pair, even where wchar_t has 32 bits.
  ASSERT_EQ(wide.size(), 9u);  // the four-byte one as a surrogate pair
  EXPECT_EQ(uint32_t(wide[7]), 0xd83cu);
  EXPECT_EQ(toUtf8(wide), mixed);
  EXPECT_EQ(toUtf16(""), L"");
  EXPECT_EQ(toUtf8(L""), "");
}

TEST(ShellkitText, LowerTouchesOnlyAsciiLetters) {
  EXPECT_EQ(toLower("EN-US"), "en-us");
  // The two bytes of the umlaut stay as they are. The literal is split because B would count as a
  // hex digit.
  EXPECT_EQ(toLower("\xc3\x9c" "BER"), "\xc3\x9c" "ber");
}

TEST(ShellkitText, Replacing) {
  // `all` is the result of replaceAll, `first` that of replaceFirst.
  struct Case { std::string text, from, to, all, first; };
  const Case cases[] = {
    {"aaa", "a", "aa", "aaaaaa", "aaaa"},        // the search resumes behind the inserted text
    {"aaa", "aa", "b", "ba", "ba"},              // left to right, no overlaps
    {"abc", "", "x", "abc", "xabc"},             // empty `from`: nothing / found at the start
    {"abc", "z", "x", "abc", "abc"},
    {"a|b|c", "|", "--", "a--b--c", "a--b|c"},
  };
  for(auto& c : cases) {
    EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.all) << c.text << " " << c.from;
    EXPECT_EQ(replaceFirst(c.text, c.from, c.to), c.first) << c.text << " " << c.from;
  }
  EXPECT_EQ(replaceAll("a\\b\\c", '\\', '/'), "a/b/c");
  EXPECT_EQ(replaceAll("x--y--", "--", '+'), "x+y+");
  EXPECT_EQ(replaceFirstChar("About |", '|', "tarquil"), "About tarquil");
  EXPECT_EQ(replaceFirstChar("| and |", '|', "x"), "x and |");
  EXPECT_EQ(replaceFirstChar("About", '|', "x"), "About");
}

TEST(ShellkitText, LineEndingsAndTrimming) {
  // The lone \r becomes one line end and the \r\n pair another, so three characters give two.
  EXPECT_EQ(normalizeLineEndings("\r\r\n"), "\n\n");
  EXPECT_EQ(normalizeLineEndings("a\r\nb\rc\n"), "a\nb\nc\n");
  EXPECT_EQ(trim(" \t\r\n"), "");
  EXPECT_EQ(trim(" a b "), "a b");
  EXPECT_EQ(trim("\xc2\xa0x"), "\xc2\xa0x");          // a no-break space is no blank
  EXPECT_EQ(trim("\xef\xbb\xbfx "), "\xef\xbb\xbfx");  // nor is a byte-order mark
  EXPECT_EQ(trim("--a-b--", "-"), "a-b");
  EXPECT_TRUE(isBlank(""));
  EXPECT_TRUE(isBlank(" \t\n"));
  EXPECT_FALSE(isBlank(" x "));
}

TEST(ShellkitText, SplitJoinContains) {
  using List = std::vector<std::string>;
  EXPECT_EQ(split("a-b-c", "-"), (List{"a", "b", "c"}));
  EXPECT_EQ(split("a--b", "-"), (List{"a", "", "b"}));
  // One separator always makes two pieces, even if both are empty; an empty text is one empty
  // piece.
  EXPECT_EQ(split("-", "-"), (List{"", ""}));
  EXPECT_EQ(split("", "-"), (List{""}));
  EXPECT_EQ(split("ru", "-"), (List{"ru"}));
  // The separator counts as a whole, not as a set of characters.
  EXPECT_EQ(split("Ctrl+F4, Ctrl+W", ", "), (List{"Ctrl+F4", "Ctrl+W"}));
  EXPECT_EQ(join({}, ", "), "");
  EXPECT_EQ(join({"one"}, ", "), "one");
  EXPECT_EQ(join({"Ctrl+F4", "Ctrl+W"}, ", "), "Ctrl+F4, Ctrl+W");
  EXPECT_TRUE(contains({"a", "Ctrl+W"}, "Ctrl+W"));
  EXPECT_FALSE(contains({"a", "Ctrl+W"}, "ctrl+w"));
  // Unlike toUtf16, this keeps a zero byte and what follows it.
  EXPECT_EQ(bytesToString({'a', 0, 'b'}), std::string("a\0b", 3));
}

}

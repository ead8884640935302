/*
 * Checks the text rules behind the file browser's filters: matching a name against a pattern,
 * splitting a filter entry into its name and patterns, and searching within names. Patterns
 * compare bytes exactly, while the search ignores the case of ASCII letters. The functions are
 * pure, so no files are needed.
 */
#include <gtest/gtest.h>

#include <halvex/extension/browser-filter.hpp>

using namespace halvex::browser;

TEST(HalvexBrowserFilter, PatternsMatchWholeNamesByteForByte) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // "*" takes any run of bytes, even none, so "a**b" matches "ab". "?" takes exactly one byte, so
  // it fails on a letter that UTF-8 writes with two.
  const Case cases[] = {
    {"*.sfc", "game.sfc", true},
    {"*.sfc", "GAME.SFC", false},  // no case folding
    {"*.sfc", "game.sfc.bak", false},
    {"?.x", "a.x", true},
    {"?.x", "ab.x", false},
    {"?.x", ".x", false},
    {"*", "anything at all", true},
    {"*", "", true},
    {"", "", true},
    {"", "a", false},
    {"a**b", "ab", true},
    {"a*b*c", "aXbYbZc", true},
    {"a*b*c", "aXbYbZ", false},
    {"*a", "bbbba", true},
    {"\xc3\xa9*", "\xc3\xa9t\xc3\xa9", true},  // UTF-8 compared as bytes
    {"?", "\xc3\xa9", false},
  };
  for(auto& c : cases) EXPECT_EQ(matches(c.name, c.pattern), c.matches) << c.pattern << " " << c.name;
}

TEST(HalvexBrowserFilter, EntriesSplitIntoNameAndPatterns) {
  EXPECT_EQ(filterName("Games|*.sfc:*.smc"), "Games");
  auto patterns = filterPatterns("Games|*.sfc:*.smc");
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[1], "*.smc");
  // Without "|" the whole entry is both the name and the pattern list.
  EXPECT_EQ(filterName("*.a:*.b"), "*.a:*.b");
  EXPECT_TRUE(matchesAny("x.b", filterPatterns("*.a:*.b")));
  EXPECT_FALSE(matchesAny("x.c", filterPatterns("*.a:*.b")));
  // Split once: a later "|" belongs to the patterns; empty pieces are patterns.
  EXPECT_EQ(filterPatterns("n|a|b")[0], "a|b");
  // The trailing ":" leaves an empty second pattern, which matches only the empty name.
  auto withEmpty = filterPatterns("n|*.a:");
  ASSERT_EQ(withEmpty.size(), 2u);
  EXPECT_TRUE(matchesAny("", withEmpty));
  EXPECT_EQ(filterPatterns("*").size(), 1u);
}

TEST(HalvexBrowserFilter, SearchFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(containsFolded("xABy", "ab"));
  EXPECT_TRUE(containsFolded("Abc", "ab"));
  EXPECT_FALSE(containsFolded("a_b", "ab"));
  EXPECT_TRUE(containsFolded("anything", ""));
  EXPECT_FALSE(containsFolded("a", "ab"));
  // The two accented letters differ only in case, but their bytes lie outside ASCII and are
  // compared as they are.
  EXPECT_FALSE(containsFolded("\xc3\x89", "\xc3\xa9"));
}

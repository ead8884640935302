// Operations on molv::string: building, comparing, searching, editing,
// slicing, splitting and output.

#include <gtest/gtest.h>

#include <molv/string.hpp>

#include <climits>
#include <cstdio>
#include <utility>

using molv::string;
using molv::string_view;
using molv::vector;

namespace {

// The memset stops at size, so the terminating zero that resize wrote stays in place. Text longer
// than 23 bytes leaves the inline area, which is why the sharing tests ask for 30 or 40 bytes:
// only heap text can be shared between copies.
auto filled(uint32_t size, char byte) -> string {
  string s;
  s.resize(size);
  memset(s.writableData(), byte, size);
  return s;
}

// Copies by pointer and count, so an element with a zero byte inside keeps its full length. The
// standard types also let a failed comparison print its contents.
auto segments(const vector<string>& list) -> std::vector<std::string> {
  std::vector<std::string> result;
  for(auto& s : list) result.emplace_back(s.data(), s.size());
  return result;
}

}

// Building.

TEST(StringAppend, ConvertsEachKindOfValue) {
  EXPECT_EQ(string("x=", 42u, ';'), "x=42;");
  EXPECT_EQ(string(false), "false");
  EXPECT_EQ(string(true), "true");
  // The magnitude of INT64_MIN does not fit in int64_t, so a conversion that simply negates the
  // value first would overflow here.
  EXPECT_EQ(string("n", -7, ":", (int64_t)INT64_MIN), "n-7:-9223372036854775808");
  // The 8-bit integer types append as numbers, while plain char appends as a character. No
  // separator is added: 200, -3 and 65535 run together as "200-365535".
  EXPECT_EQ(string((uint8_t)200, (int8_t)-3, (uint16_t)65535), "200-365535");
  EXPECT_EQ(string(string("a"), string_view{"b"}, 'c', "d"), "abcd");
  // A typed null pointer and the bare nullptr further down have different types, so both need a
  // check of their own.
  const char* none = nullptr;
  EXPECT_EQ(string("a", none, "", "b"), "ab") << "null and empty C texts append nothing";
  EXPECT_EQ(string(nullptr), "");
}

TEST(StringAppend, ByteVectorsAppendEveryByte) {
  vector<uint8_t> bytes{'a', 0, 'b'};
  string s{"<", bytes, ">"};
  // The zero inside the vector counts like any other byte: 1 + 3 + 1 = 5. The content check uses
  // memcmp with that count because a C text comparison would stop after "<a".
  EXPECT_EQ(s.size(), 5u);
  EXPECT_EQ(memcmp(s.data(), "<a\0b>", 5), 0);
  vector<uint8_t> empty;
  EXPECT_EQ(string(empty), "");
}

TEST(StringAppend, AStringAppendedToItselfDoubles) {
  string small = "ab";
  small.append(small);
  EXPECT_EQ(small, "abab");

  // Inline text that turns into a heap block while it is being read.
  string edge = "0123456789abcdef";
  // 16 + 16 = 32 bytes exceed the inline capacity of 23, so the storage changes form in the middle
  // of this call.
  edge.append(edge);
  EXPECT_EQ(edge, "0123456789abcdef0123456789abcdef");

  string heap = filled(40, 'h');
  string sharer = heap;
  // Two things happen at once: the block is shared with sharer, and 80 bytes do not fit its
  // capacity of 63. The source text must stay readable until it is copied, and sharer must not see
  // the change.
  heap.append(heap);
  EXPECT_EQ(heap, filled(80, 'h'));
  EXPECT_EQ(sharer, filled(40, 'h'));

  // Each argument is read when its own turn comes: the second sees the doubled text.
  string lone = filled(30, 'l');
  // 30 bytes become 60 after the first argument and 120 after the second. Reading both sizes up
  // front would give 90 instead.
  lone.append(lone, lone);
  EXPECT_EQ(lone, filled(120, 'l'));
}

TEST(StringAppend, OwnTextThroughAPointerOrView) {
  string s = "0123456789abcdefghij";  // 20 bytes inline
  // The pointer leads into the inline area of s, at the 10 bytes "abcdefghij". 20 + 10 = 30 bytes
  // need a heap block, so those bytes must be copied before the old storage is reused.
  s.append(s.data() + 10);
  EXPECT_EQ(s, "0123456789abcdefghijabcdefghij");
  string t = filled(31, 't');  // full heap block: the append reallocates
  t.append(string_view{t});
  EXPECT_EQ(t, filled(62, 't'));
}

TEST(StringAppend, DetachesSharedText) {
  string a = filled(40, 'a');
  string b = a;
  // 41 bytes still fit the capacity of 63, so growth alone would not cause a new block. Only the
  // check for other owners keeps the "!" out of the block that a reads.
  b.append("!");
  EXPECT_EQ(a, filled(40, 'a'));
  EXPECT_EQ(b.size(), 41u);
}

// Comparing.

TEST(StringCompare, EqualityNeedsSameSizeAndBytes) {
  EXPECT_EQ(string("abc"), string("abc"));
  EXPECT_NE(string("abc"), string("abd"));
  EXPECT_NE(string("abc"), string("ab"));
  string zero{"ab", '\0'};
  EXPECT_NE(zero, string("ab")) << "the count decides, not the zero";
  EXPECT_TRUE(string("") == "");
  // The cast picks the C text form of the comparison, where null counts as empty text.
  EXPECT_TRUE(string("") == (const char*)nullptr);
  EXPECT_TRUE(string("x") == string_view{'x'});
}

TEST(StringCompare, OrderingTable) {
  // less is the expected result of operator<, lessFolded that of compareFolded. A text that is a
  // prefix of the other sorts first. Folding goes to lower case, which the "_" row shows: '_'
  // (0x5f) lies above 'A' (0x41) but below 'a' (0x61), so only the folded order puts it first.
  struct Case { const char* lhs; const char* rhs; bool less; bool lessFolded; };
  const Case cases[] = {
    {"abc", "abd", true, true},
    {"abc", "abcd", true, true},
    {"abcd", "abc", false, false},
    {"abc", "abc", false, false},
    {"", "a", true, true},
    {"ABC", "abc", true, false},
    {"abc", "ABC", false, false},
    {"a", "B", false, true},
    {"B", "a", true, false},
    {"\x7f", "\x80", true, true},  // unsigned bytes
    {"\xff", "a", false, false},
    {"[", "a", true, true},        // '[' is not a letter: it is not folded
    {"_", "A", false, true},
  };
  for(auto& c : cases) {
    EXPECT_EQ(string(c.lhs) < string(c.rhs), c.less) << c.lhs << " < " << c.rhs;
    EXPECT_EQ(string::compareFolded(c.lhs, c.rhs), c.lessFolded) << c.lhs << " folded < " << c.rhs;
  }
}

TEST(StringCompare, BeginsAndEndsWith) {
  string s = "game.sfc";
  EXPECT_TRUE(s.beginsWith("game"));
  EXPECT_TRUE(s.endsWith(".sfc"));
  EXPECT_TRUE(s.beginsWith(""));
  EXPECT_TRUE(s.endsWith(""));
  EXPECT_FALSE(s.endsWith(".SFC"));
  EXPECT_FALSE(s.beginsWith("game.sfc!"));
  // The searched suffix is longer than the text. Sizes must be compared before an offset is
  // computed, since 3 - 4 wraps around in unsigned arithmetic.
  EXPECT_FALSE(string("sfc").endsWith(".sfc"));
  EXPECT_TRUE(string("").beginsWith(""));
}

TEST(StringCompare, WildcardMatchTable) {
  // The pattern must cover the whole text: '*' takes a run of bytes that may be empty, '?' takes
  // exactly one, and letters match by case. For "abcbc" against "a*bc" the star first takes
  // nothing and "bc" matches at 1, but text is left over, so the star has to widen to "bc" for the
  // match at 3. "a*a*a*a" needs at least four bytes and so fails on "aaa".
  struct Case { const char* text; const char* pattern; bool matches; };
  const Case cases[] = {
    {"file.txt", "*.txt", true},
    {"file.txt", "f?le*", true},
    {"file.txt", "*.TXT", false},
    {"", "", true},
    {"", "*", true},
    {"", "**", true},
    {"", "?", false},
    {"a", "", false},
    {"abc", "a*c", true},
    {"abc", "a*b", false},
    {"abcbc", "a*bc", true},   // the star has to give back
    {"aXbXc", "*X?", true},
    {"path/to/file", "*file", true},
    {"SUPER MARIO(J)", "*(*)*", true},
    {"2DC-SPC7110", "2DC*", true},
    {"2D", "2DC*", false},
    {"#in name", "#in ?*", true},
    {"#in ", "#in ?*", false},
    {"aaa", "a*a*a*a", false},
    {"abab", "*ab", true},
  };
  for(auto& c : cases) {
    EXPECT_EQ(string(c.text).match(c.pattern), c.matches) << "'" << c.text << "' against '" << c.pattern << "'";
  }
}

TEST(StringCompare, MatchStopsAtTheTextSizeNotAtAZero) {
  string text{"a", '\0', "b"};
  // The '?' has to take the zero byte. If matching ended at that zero, the pattern "a" below would
  // match as well.
  EXPECT_TRUE(text.match("a?b"));
  EXPECT_FALSE(text.match("a"));
  // A null pattern acts like an empty one, so it matches only empty text.
  EXPECT_FALSE(string("a").match((const char*)nullptr));
  EXPECT_TRUE(string("").match((const char*)nullptr));
}

TEST(StringCompare, ComparisonsNeverDetach) {
  string a = filled(40, 'c');
  string b = a;
  (void)(a == b);
  (void)(a < b);
  (void)a.beginsWith("c");
  (void)a.endsWith("c");
  (void)a.match("c*");
  (void)a.find("cc");
  // Both names started on one heap block, so a call above that took a private copy of a would show
  // up here as two different addresses.
  EXPECT_EQ(a.data(), b.data());
}

// Searching.

TEST(StringFind, FirstPositionOrNothing) {
  // Empty search text is never found, not even in empty text, so callers cannot rely on position 0
  // for it.
  struct Case { const char* text; const char* find; int64_t at; };  // -1: nothing
  const Case cases[] = {
    {"hello", "lo", 3},
    {"hello", "l", 2},
    {"hello", "hello", 0},
    {"hello", "hello!", -1},
    {"hello", "", -1},
    {"", "", -1},
    {"", "a", -1},
    {"abab", "ba", 1},
  };
  for(auto& c : cases) {
    auto found = string(c.text).find(c.find);
    if(c.at < 0) {
      EXPECT_FALSE(found) << c.text << " / " << c.find;
    } else {
      // Stops the test when nothing was found, because the next line dereferences the result.
      ASSERT_TRUE(found) << c.text << " / " << c.find;
      EXPECT_EQ(*found, (uint32_t)c.at);
    }
  }
}

// Editing.

TEST(StringReplace, LimitsAndDirectionsTable) {
  // The limit counts replacements, and zero or less means none. For "aaa" with "aa" to "bbb", one
  // occurrence is counted from the left, giving a size of 3 + 1 = 4. The rewrite then runs from
  // the right and meets "aa" at position 1, so the first 'a' stays: "abbb".
  struct Case { const char* text; const char* from; const char* to; int32_t limit; const char* result; };
  const Case cases[] = {
    {"aXbXc", "X", "Y", INT32_MAX, "aYbYc"},
    {"aXbXc", "X", "Y", 1, "aYbXc"},
    {"aXbXc", "X", "YY", 1, "aXbYYc"},   // growing works from the right
    {"aXbXc", "X", "YY", INT32_MAX, "aYYbYYc"},
    {"aXbXc", "X", "", INT32_MAX, "abc"},
    {"aXXbXXc", "XX", "Z", 1, "aZbXXc"},  // shrinking works from the left
    {"aXbXc", "X", "Y", 0, "aXbXc"},
    {"aXbXc", "X", "Y", -5, "aXbXc"},
    {"aXbXc", "", "Y", INT32_MAX, "aXbXc"},
    {"aXbXc", "Q", "Y", INT32_MAX, "aXbXc"},
    {"aaaa", "aa", "b", INT32_MAX, "bb"},   // no overlap
    {"aaa", "aa", "b", INT32_MAX, "ba"},
    {"aaa", "aa", "bbb", INT32_MAX, "abbb"}, // counted from the left, replaced from the right
    {"XX", "X", "abc", INT32_MAX, "abcabc"},
    {"X", "X", "", INT32_MAX, ""},
    {"", "X", "Y", INT32_MAX, ""},
    {"a b c", " ", "", INT32_MAX, "abc"},
  };
  for(auto& c : cases) {
    string s = c.text;
    s.replace(c.from, c.to, c.limit);
    EXPECT_EQ(s, c.result) << "'" << c.text << "' '" << c.from << "' -> '" << c.to << "' limit " << c.limit;
    string v = c.text;
    // The strings are temporaries, but a view built from a temporary keeps the text itself, so
    // both arguments stay valid through the call.
    v.replace(string_view{string(c.from)}, string_view{string(c.to)}, c.limit);
    EXPECT_EQ(v, c.result) << "view form of '" << c.text << "'";
  }
}

TEST(StringReplace, LongTextsInEveryDirection) {
  // Forty occurrences spread through a heap text, for each size relation.
  string source;
  // Numbers of one and two digits vary the distance between occurrences. The text is 10 * 5 + 30 *
  // 6 = 230 bytes long.
  for(int i = 0; i < 40; i++) source.append("<", i, ">--");
  // One replacement is shorter than "--", one equal and one longer. The longest adds 3 bytes 40
  // times, so 230 grows to 350 and passes the block's capacity of 255.
  for(auto to : {"#", "##", "#####"}) {
    string s = source;
    s.replace("--", to);
    string expected;
    for(int i = 0; i < 40; i++) expected.append("<", i, ">", to);
    EXPECT_EQ(s, expected) << "to '" << to << "'";
  }
}

TEST(StringReplace, DetachesOnlyWhenItChangesSomething) {
  string a = filled(40, 'a');
  string b = a;
  // Neither a search without a hit nor a limit of 0 may cost a copy, so the address stays shared
  // after both calls.
  b.replace("zz", "y");
  EXPECT_EQ(a.data(), b.data());
  b.replace("a", "b", 0);
  EXPECT_EQ(a.data(), b.data());
  // Equal, shorter and longer replacements are handled differently, and each way must detach
  // before its first write.
  for(auto to : {"b", "", "bb"}) {
    string c = a;
    c.replace("a", to, 1);
    EXPECT_EQ(a, filled(40, 'a')) << "the sharer keeps its text";
  }
}

TEST(StringReplace, TextsBorrowedFromTheStringItself) {
  string s = "abcabc";
  // The searched text lies in the bytes being rewritten. Once 'x' is stored at the front, the
  // borrowed view would no longer read "abcabc".
  s.replace(string_view{s}, "x");
  EXPECT_EQ(s, "x");
  string t = "ab-ab";
  // Here the replacement is borrowed. The size goes from 5 to 5 - 1 + 5 = 9, and moving the tail
  // would overwrite bytes that are still to be inserted.
  t.replace("-", string_view{t});
  EXPECT_EQ(t, "abab-abab");
}

TEST(StringReplace, GrowthPastTheSizeLimitFailsCleanly) {
  string s = filled(1 << 16, 'a');
  string huge = filled(1 << 16, 'b');
  // Each of the 65536 bytes would become 65536 bytes, 2^32 in total. That is 0 in 32 bits, so the
  // new size must be checked before it is narrowed, or the text would be written into a block that
  // is far too small.
  EXPECT_THROW(s.replace("a", huge), std::length_error);
}

TEST(StringTransform, MapsBytesPositionally) {
  // A byte found at index k of from becomes the byte at index k of to, and different sizes leave
  // the text as it is. Each byte is mapped once, so ":;" to ";:" swaps the two instead of turning
  // the first back. With "aab" to "xyz", 'a' takes index 0 and the 'y' is never used.
  struct Case { const char* text; const char* from; const char* to; const char* result; };
  const Case cases[] = {
    {"a-b-c", "-", "_", "a_b_c"},
    {"a-b-c", "ab", "x", "a-b-c"},   // sizes differ
    {"a-b-c", "", "", "a-b-c"},
    {"", "a", "b", ""},
    {"C:\\dir\\file", "\\", "/", "C:/dir/file"},
    {"abc", "aab", "xyz", "xzc"},    // the first occurrence in from wins
    {"a:b;c", ":;", ";:", "a;b:c"},
  };
  for(auto& c : cases) {
    string s = c.text;
    EXPECT_EQ(s.transform(c.from, c.to), c.result) << c.text;
  }
}

TEST(StringCase, OnlyAsciiLettersChange) {
  // The characters '[', '`' and '{' sit directly beside the letter ranges, so a range that is one
  // too wide changes them. The two bytes above 0x7f form one UTF-8 character and must pass through
  // untouched.
  string s{"Hello, W\xc3\x96rld [Z]`a{"};
  // The calls edit in place, so each one works on a fresh copy of s.
  EXPECT_EQ(string(s).lowercase(), "hello, w\xc3\x96rld [z]`a{");
  EXPECT_EQ(string(s).downcase(), "hello, w\xc3\x96rld [z]`a{");
  EXPECT_EQ(string(s).uppercase(), "HELLO, W\xc3\x96RLD [Z]`A{");
  string a = filled(40, 'A');
  string b = a;
  b.lowercase();
  EXPECT_EQ(a, filled(40, 'A'));
  EXPECT_EQ(b, filled(40, 'a'));
}

TEST(StringRemove, PrefixAndSuffixTable) {
  // The limit applies to suffixes alone: removal repeats until the suffix is gone or the limit is
  // reached. A prefix is removed at most once, and its rows carry a 0 that is not passed on.
  struct Case { const char* text; const char* what; bool suffix; int32_t limit; const char* result; };
  const Case cases[] = {
    {"game.sfc", ".sfc", true, INT32_MAX, "game"},
    {"sfc", ".sfc", true, INT32_MAX, "sfc"},
    {"a///", "/", true, INT32_MAX, "a"},
    {"a///", "/", true, 1, "a//"},
    {"a///", "/", true, 0, "a///"},
    {"///", "/", true, INT32_MAX, ""},
    {"abab", "ab", true, INT32_MAX, ""},
    {"abc", "", true, INT32_MAX, "abc"},
    {"abc", "x", true, INT32_MAX, "abc"},
    {"Managed/x", "Managed/", false, 0, "x"},
    {"abc", "", false, 0, "abc"},
    {"abc", "abcd", false, 0, "abc"},
    {"abc", "abc", false, 0, ""},
    {"aab", "a", false, 0, "ab"},   // once
    {"abc", "b", false, 0, "abc"},
  };
  for(auto& c : cases) {
    string s = c.text;
    if(c.suffix) s.removeSuffix(c.what, c.limit);
    else s.removePrefix(c.what);
    EXPECT_EQ(s, c.result) << (c.suffix ? "suffix '" : "prefix '") << c.what << "' of '" << c.text << "'";
  }
}

TEST(StringRemove, DetachesOnlyWhenItChangesSomething) {
  string a{filled(40, 'a'), ".bin"};
  string b = a;
  b.removeSuffix(".sfc");
  b.removePrefix("b");
  // Neither text was present, so both calls must leave the block shared.
  EXPECT_EQ(a.data(), b.data());
  b.removeSuffix(".bin");
  b.removePrefix("a");
  EXPECT_EQ(a, string(filled(40, 'a'), ".bin"));
  EXPECT_EQ(b, filled(39, 'a'));
}

TEST(StringStrip, OnlyTheFourBlanksAtTheEnds) {
  // Only space, tab, carriage return and line feed are removed, and only at the ends: the blank
  // between a and b stays.
  struct Case { const char* text; const char* result; };
  const Case cases[] = {
    {"  a b \t\r\n", "a b"},
    {" \t\r\n", ""},
    {"", ""},
    {"x", "x"},
    {"\fx\v", "\fx\v"},                    // form feed and vertical tab stay
    {"\xc2\xa0x", "\xc2\xa0x"},            // so does a no-break space
  };
  for(auto& c : cases) {
    string s = c.text;
    EXPECT_EQ(s.strip(), c.result) << "'" << c.text << "'";
  }
}

TEST(StringPad, FitsToTheWidthTable) {
  // A positive length fills on the left, a negative one on the right. Text that is too long is cut
  // on the same side that would be filled: "12345" keeps "2345" at 4 and "1234" at -4. A length of
  // 0 empties the text.
  struct Case { const char* text; int32_t length; char fill; const char* result; };
  const Case cases[] = {
    {"7f", 4, '0', "007f"},
    {"7f", -4, ' ', "7f  "},
    {"12345", 4, ' ', "2345"},
    {"12345", -4, ' ', "1234"},
    {"12345", 0, ' ', ""},
    {"abc", 3, '.', "abc"},
    {"abc", -3, '.', "abc"},
    {"", 3, '-', "---"},
    {"", 0, '-', ""},
  };
  for(auto& c : cases) {
    string s = c.text;
    EXPECT_EQ(s.pad(c.length, c.fill), c.result) << "'" << c.text << "' to " << c.length;
  }
  string wide = "x";
  wide.pad(40, '.');
  EXPECT_EQ(wide, string(filled(39, '.'), "x"));
  // The width asked for is 2^31, which int32_t cannot hold as a positive number. It must end in
  // the size error, not in a negated value that is still negative.
  EXPECT_THROW(string("x").pad(INT32_MIN, ' '), std::length_error);
}

// Slicing and splitting.

TEST(StringSlice, OffsetsAndLengthsTable) {
  // A negative offset counts from the end: -3 in "hello" starts at 5 - 3 = 2. An offset before the
  // start, such as -6, gives empty text and is not moved to 0. A length of -1 means up to the end.
  // The extreme values check that offset plus length is not added up in 32 signed bits.
  struct Case { int32_t offset; int32_t length; const char* result; };
  const Case cases[] = {
    {0, -1, "hello"},
    {-3, -1, "llo"},
    {5, -1, ""},
    {-6, -1, ""},
    {-5, 2, "he"},
    {1, 3, "ell"},
    {1, 0, ""},
    {3, 10, "lo"},           // a length past the end is cut at the end
    {0, INT32_MAX, "hello"},
    {INT32_MIN, 1, ""},
    {INT32_MAX, 1, ""},
  };
  string hello = "hello";
  for(auto& c : cases) {
    EXPECT_EQ(molv::slice(hello, c.offset, c.length), c.result) << c.offset << ", " << c.length;
    EXPECT_EQ(molv::slice("hello", c.offset, c.length), c.result) << "C text " << c.offset << ", " << c.length;
  }
  EXPECT_EQ(molv::slice("", 0, 1), "");
  EXPECT_EQ(molv::slice(string_view{(const char*)nullptr}, 0, 1), "");
}

TEST(StringSplit, SegmentsAndLimitsTable) {
  using V = std::vector<std::string>;
  // The limit counts cuts, not segments: a limit of 1 gives at most two, and the last keeps its
  // separators. Empty segments are kept, so n cuts give n + 1 entries. An empty separator or a
  // limit below 1 gives an empty list, not one entry with the whole text.
  struct Case { const char* text; const char* separator; int32_t limit; V result; };
  const Case cases[] = {
    {"a,b,,c", ",", INT32_MAX, {"a", "b", "", "c"}},
    {"a,b,,c", ",", 1, {"a", "b,,c"}},
    {"a,b,,c", ",", 2, {"a", "b", ",c"}},
    {"", ",", INT32_MAX, {""}},
    {"abc", ",", INT32_MAX, {"abc"}},
    {",a,", ",", INT32_MAX, {"", "a", ""}},
    {"Managed/", "/", INT32_MAX, {"Managed", ""}},
    {"a::b::c", "::", INT32_MAX, {"a", "b", "c"}},
    {"a:::b", "::", INT32_MAX, {"a", ":b"}},
    {"a,b", "", INT32_MAX, {}},
    {"a,b", ",", 0, {}},
    {"a,b", ",", -1, {}},
    {"x|y|z", "|", 1, {"x", "y|z"}},
  };
  for(auto& c : cases) {
    EXPECT_EQ(segments(string(c.text).split(c.separator, c.limit)), c.result) << "'" << c.text << "' by '" << c.separator << "' limit " << c.limit;
  }
  EXPECT_EQ(segments(string("x|y|z").splitOnce("|")), (V{"x", "y|z"}));
}

TEST(StringSplit, LongSegmentsAndReuseOfTheList) {
  string a = filled(30, 'a'), b = filled(40, 'b');
  vector<string> list;
  list.split(string{a, "\n", b}, "\n");
  // Ends the test on a wrong count, since the next lines index the list.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[1], b);
  // Splitting one of the list's own elements replaces the list safely.
  list.split(list[1], "bbbbbbbbbb");
  // 40 bytes hold the 10-byte separator four times with nothing in between, hence five empty
  // segments.
  EXPECT_EQ(segments(list), (std::vector<std::string>{"", "", "", "", ""}));
}

TEST(StringList, ElementsSurviveReallocationAndRemoval) {
  // Reallocation moves the strings and frees the old block without destroying
  // them: a moved-from string must own nothing (checked by the sanitizer build).
  vector<string> list;
  // Element n has 24 + n letters plus its number, so even the shortest one is heap text and
  // carries a block through each move.
  for(uint32_t n = 0; n < 100; n++) list.append(string{filled(24 + n, 'a' + n % 26), n});
  string shared = list[50];
  // The prepend shifts element n to n + 1. removeLeft(2) then drops "front" and element 0, leaving
  // n at n - 1, and the removal at 10 shifts later ones once more. So element 1 ends at index 0
  // and element 50 at index 48.
  list.prepend(string{"front"});
  list.removeLeft(2);
  list.remove(10, 1);
  auto last = list.takeRight();
  EXPECT_EQ(last, string(filled(123, 'a' + 99 % 26), 99u));
  EXPECT_EQ(list[0], string(filled(25, 'b'), 1u));
  EXPECT_EQ(list[48], shared);
  EXPECT_EQ(list[48].data(), shared.data()) << "moves keep the shared block";
}

TEST(StringList, JoinTable) {
  EXPECT_EQ((vector<string>{"a", "b", "c"}).join(","), "a,b,c");
  EXPECT_EQ((vector<string>{"a"}).join(","), "a");
  EXPECT_EQ((vector<string>{}).join(","), "");
  EXPECT_EQ((vector<string>{"a", "", "c"}).join(", "), "a, , c");
  EXPECT_EQ((vector<string>{"a", "b"}).join(string_view{(const char*)nullptr}), "ab");
  string text = "one+two+three";
  EXPECT_EQ(text.split("+").join("+"), text);
}

TEST(StringList, FindByText) {
  // The search compares whole elements and returns the first hit, so the second "waveOut" is not
  // reported and "wave" is not found.
  vector<string> list{"WASAPI", "waveOut", "", "waveOut"};
  auto found = list.find("waveOut");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, 1u);
  EXPECT_EQ(*list.find(string("")), 2u);
  EXPECT_FALSE(list.find("wave"));
  EXPECT_FALSE(list.find("WASAPI!"));
  EXPECT_EQ(*list.find([](const string& s) { return s.size() == 0; }), 2u);
}

TEST(StringList, SortsByBytesOrFoldedStably) {
  using V = std::vector<std::string>;
  vector<string> list{"b", "B", "a", "A", "ab", "_"};
  list.sort();
  // By bytes, capitals come before '_' and '_' before small letters.
  EXPECT_EQ(segments(list), (V{"A", "B", "_", "a", "ab", "b"}));
  vector<string> folded{"b", "B", "a", "A", "ab", "_"};
  folded.isort();
  EXPECT_EQ(segments(folded), (V{"_", "a", "A", "ab", "b", "B"})) << "equal folded keys keep their order";
}

// Output.

TEST(StringPrint, WritesTheWholeTextToStandardOutput) {
  testing::internal::CaptureStdout();
  molv::print("loadMap(): size=0\n");
  molv::print("a", 1, '-', string("b"), "\n");
  string zero{"x", '\0', "y"};
  molv::print(zero);
  // The count is 18 + 5 + 3 = 26 bytes. It must be given, because a std::string built from C text
  // alone would end at the zero inside.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("loadMap(): size=0\na1-b\nx\0y", 26));
}

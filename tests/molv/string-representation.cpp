// molv::string storage: inline and heap forms, growth, sharing and release;
// molv::string_view borrowing and owning.

#include <gtest/gtest.h>

#include <molv/string.hpp>

#include <utility>

using molv::string;
using molv::string_view;

namespace {

// Callers that need a heap block must ask for at least 24 bytes. The fill stops at size and so
// leaves the terminating zero alone.
auto filled(uint32_t size, char byte = 'x') -> string {
  string s;
  s.resize(size);
  memset(s.writableData(), byte, size);
  return s;
}

// A capacity of 23 tells the inline form from an emptied heap string, whose size is 0 as well. The
// ASSERT inside needs a void function, and it leaves only this helper, not the calling test.
auto expectEmptyInline(const string& s) -> void {
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(s.capacity(), 23u);
  ASSERT_NE(s.data(), nullptr);
  EXPECT_STREQ(s.data(), "");
}

}

TEST(StringRepresentation, EmptyFormsAreInlineAndReadAsEmptyText) {
  string made;
  expectEmptyInline(made);

  string heap = filled(40);
  heap.reset();
  expectEmptyInline(heap);

  string source = filled(40);
  string target = std::move(source);
  // Reading a moved-from string is intended: these tests fix its state as empty and inline, which
  // holds for heap and inline sources alike.
  expectEmptyInline(source);
  EXPECT_EQ(target.size(), 40u);

  string inlineSource = "short";
  string inlineTarget = std::move(inlineSource);
  expectEmptyInline(inlineSource);
  EXPECT_EQ(inlineTarget, "short");
}

TEST(StringRepresentation, CapacityGrowsToOneLessThanAPowerOfTwo) {
  // One byte beyond the capacity is kept for the terminating zero. 31 bytes plus the zero fill 32,
  // while 32 plus the zero need 33 and move on to 64, hence a capacity of 63.
  struct Case { uint32_t size; uint32_t capacity; };
  const Case cases[] = {
    {0, 23}, {1, 23}, {23, 23},
    {24, 31}, {31, 31}, {32, 63}, {63, 63}, {64, 127}, {100, 127},
    {1000, 1023}, {1024, 2047}, {65535, 65535}, {65536, 131071},
  };
  for(auto& c : cases) {
    string s;
    s.resize(c.size);
    EXPECT_EQ(s.capacity(), c.capacity) << "size " << c.size;
    EXPECT_EQ(s.size(), c.size);
    EXPECT_EQ(s.data()[c.size], 0) << "terminated at size " << c.size;
  }
}

TEST(StringRepresentation, GrowthKeepsTextAcrossInlineToHeapAndReallocation) {
  string s = "0123456789abcdefghijklm";  // 23 bytes: the full inline area
  EXPECT_EQ(s.capacity(), 23u);
  s.append('n');
  EXPECT_EQ(s.capacity(), 31u);
  EXPECT_EQ(s, "0123456789abcdefghijklmn");
  // 24 + 8 = 32 is one more than the capacity of 31, so the block is reallocated.
  s.append("opqrstuv");  // 32 bytes
  EXPECT_EQ(s.capacity(), 63u);
  EXPECT_EQ(s, "0123456789abcdefghijklmnopqrstuv");
  // Reaching 32 shows that no terminator from an earlier size was left inside the text.
  EXPECT_EQ(strlen(s.data()), 32u);
}

TEST(StringRepresentation, CapacityNeverShrinks) {
  string s = filled(100);
  s.resize(10);
  EXPECT_EQ(s.capacity(), 127u);
  EXPECT_EQ(s.size(), 10u);
  EXPECT_EQ(s.data()[10], 0);
  // Unlike reset, which returns to the inline form, resize(0) keeps the block.
  s.resize(0);
  EXPECT_EQ(s.capacity(), 127u) << "an emptied heap string stays heap";
  EXPECT_STREQ(s.data(), "");
  s.resize(90);  // regrows inside its block
  EXPECT_EQ(s.capacity(), 127u);
}

TEST(StringRepresentation, CopiesShareAHeapBlockUntilOneWrites) {
  string a = filled(40, 'a');
  string b = a;
  EXPECT_EQ(a.data(), b.data()) << "a copy shares the block";

  // Asking for the writable pointer is what separates the two, before a byte is stored. A pointer
  // from data() taken earlier therefore does not follow b.
  b.writableData()[0] = 'B';
  EXPECT_NE(a.data(), b.data());
  EXPECT_EQ(a[0], 'a') << "the other sharer keeps its text";
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b.capacity(), a.capacity());

  // Both are private now: writing again moves neither.
  const char* before = a.data();
  a.writableData()[1] = 'A';
  EXPECT_EQ(a.data(), before);
  before = b.data();
  b.writableData()[1] = 'b';
  EXPECT_EQ(b.data(), before);
}

TEST(StringRepresentation, InlineCopiesAreIndependent) {
  string a = "inline";
  string b = a;
  EXPECT_NE(a.data(), b.data());
  b.writableData()[0] = 'I';
  EXPECT_EQ(a, "inline");
  EXPECT_EQ(b, "Inline");
}

TEST(StringRepresentation, ResizeOfASharedStringAlwaysTakesAPrivateCopy) {
  // At 40 and 30 bytes the old block would be large enough, so the private copy must come from the
  // sharing itself. Otherwise the new terminator at 30 would land in the text of a.
  for(uint32_t newSize : {40u, 30u, 200u}) {  // same size, shrinking, growing
    string a = filled(40, 'a');
    string b = a;
    b.resize(newSize);
    EXPECT_NE(a.data(), b.data()) << "resize to " << newSize;
    EXPECT_EQ(a.size(), 40u);
    EXPECT_EQ(a, filled(40, 'a'));
    EXPECT_EQ(b.data()[newSize], 0);
    // Only the bytes common to both sizes are compared, so after growth to 200 just the first 40.
    EXPECT_EQ(memcmp(b.data(), a.data(), newSize < 40 ? newSize : 40), 0);
  }
}

TEST(StringRepresentation, ReadingNeverUnshares) {
  string a = filled(40);
  string b = a;
  (void)b.data();
  (void)b[3];
  (void)b.size();
  EXPECT_EQ(a.data(), b.data());
}

TEST(StringRepresentation, AssignmentReleasesAndShares) {
  string a = filled(50, 'a');
  string b = filled(60, 'b');
  string c = b;
  b = a;  // b leaves the block it shared with c
  EXPECT_EQ(b.data(), a.data());
  EXPECT_EQ(c, filled(60, 'b'));
  const char* cText = c.data();
  // If b had not given up its share on assignment, this write would copy the text and the address
  // would change.
  c.writableData()[0] = 'c';  // c is the only owner now
  EXPECT_EQ(c.data(), cText);

  b = b;  // self-assignment changes nothing
  EXPECT_EQ(b.data(), a.data());
  // Had the self-assignment lowered the count to 1, b would take itself for the only owner and
  // write into the block of a.
  b.writableData();
  EXPECT_NE(b.data(), a.data()) << "the count stayed 2 through the self-assignment";

  string d = "small";
  d = a;
  EXPECT_EQ(d.data(), a.data());
  // The share of a heap block is given up and the inline form returns, so the capacity falls back
  // to 23.
  d = string("tiny");
  EXPECT_EQ(d, "tiny");
  EXPECT_EQ(d.capacity(), 23u);
}

TEST(StringRepresentation, AssignmentBetweenSharersOfOneBlock) {
  string a = filled(40);
  string b = a;
  a = b;  // both already share: the block must survive the release
  EXPECT_EQ(a.data(), b.data());
  EXPECT_EQ(a, filled(40));
}

TEST(StringRepresentation, MoveTakesTheBlockWithoutCopying) {
  string a = filled(40);
  const char* text = a.data();
  string b = std::move(a);
  EXPECT_EQ(b.data(), text);
  string c;
  c = std::move(b);
  EXPECT_EQ(c.data(), text);
  expectEmptyInline(b);
  c = std::move(c);
  EXPECT_EQ(c.data(), text) << "self-move keeps the text";
}

TEST(StringRepresentation, LastSharerFreesTheBlock) {
  // Run under the sanitizer build: a double free or a leak fails it.
  auto* a = new string(filled(100));
  // Three owners go in turn: the original first, then c. The last one, b, must still read its text
  // and frees the block at the end of the test.
  string b = *a;
  string c = b;
  delete a;
  c.reset();
  EXPECT_EQ(b, filled(100));
}

TEST(StringRepresentation, AnyByteMayOccurInside) {
  string s;
  // append returns the string itself, which allows the chain. The '\0' is passed as a character
  // and so adds one byte, where an empty C text would add none.
  s.append("a").append('\0').append("b");
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1], 0);
  EXPECT_EQ(s[2], 'b');
  EXPECT_EQ(s.data()[3], 0);
}

TEST(StringRepresentation, OversizedRequestsFailCleanly) {
  string s;
  EXPECT_THROW(s.resize(0x80000000u), std::length_error);
  // One more byte for the terminator would wrap this size to 0, so the limit must be checked
  // before the addition.
  EXPECT_THROW(s.resize(0xffffffffu), std::length_error);
  // The failed requests must leave the string as it was.
  expectEmptyInline(s);
}

TEST(StringView, FromCTextMeasuresOnFirstUse) {
  const char* text = "abc";
  string_view view{text};
  EXPECT_EQ(view.data(), text);
  EXPECT_EQ(view.size(), 3);
  EXPECT_EQ(view.size(), 3);
}

TEST(StringView, FromNullCountsAsEmpty) {
  string_view view{(const char*)nullptr};
  EXPECT_EQ(view.size(), 0);
  string s{view};
  EXPECT_EQ(s, "");
}

TEST(StringView, FromALiveStringBorrows) {
  string s = filled(40);
  string_view view{s};
  EXPECT_EQ(view.data(), s.data());
  EXPECT_EQ(view.size(), 40);
}

TEST(StringView, FromATemporaryStringHoldsAShare) {
  string source = filled(40, 'q');
  // The inner string is gone after this line, so the view has to be an owner of the block and not
  // just hold its address.
  string_view view{string{source}};
  EXPECT_EQ(view.data(), source.data()) << "shares the heap text";
  EXPECT_EQ(view.size(), 40);
  source.writableData()[0] = 'Q';  // the source detaches; the view keeps its share
  EXPECT_EQ(view.data()[0], 'q');

  // Inline text has no block to share, so the view must keep the bytes themselves.
  string_view small{string{"hi"}};
  EXPECT_EQ(small.size(), 2);
  EXPECT_STREQ(small.data(), "hi");
}

TEST(StringView, FromACharacter) {
  string_view view{'z'};
  EXPECT_EQ(view.size(), 1);
  EXPECT_EQ(view.data()[0], 'z');
  // The view also supplies a terminating zero, so it can be read as C text.
  EXPECT_EQ(view.data()[1], 0);
}

TEST(StringView, CopyHoldsItsOwnTextAndLeavesTheSourceUnmeasured) {
  char text[] = "measure";
  string_view source{text};
  // The copy finds the length for itself and must not store it in source. If it did, source would
  // still report 7 after the zero is written at index 3.
  string_view copy{source};
  EXPECT_NE(copy.data(), source.data());
  EXPECT_EQ(copy.size(), 7);
  text[0] = 'M';
  text[3] = 0;  // the source is still unmeasured: it sees the new length
  EXPECT_EQ(source.size(), 3);
  EXPECT_STREQ(copy.data(), "measure");

  string_view assigned;
  assigned = source;
  EXPECT_STREQ(assigned.data(), "Mea");
  assigned = assigned;
  EXPECT_STREQ(assigned.data(), "Mea");
}

TEST(StringView, BecomesAStringByCopyingItsBytes) {
  char text[] = "view text";
  string s{string_view{text}};
  // The string must not follow this change, as it holds its own bytes.
  text[0] = 'V';
  EXPECT_EQ(s, "view text");
}

/*
 * Checks molv::vector from outside: how its block grows at either end, what removal, copy, move
 * and resize leave behind, and how sort orders and moves elements. The tests read the layout
 * through data(), size(), capacity(), freeLeft() and freeRight(), and the contents through
 * values() or keys(), which copy them into a std::vector for comparison. Tests of element
 * lifetimes use Tracked, whose static counters outlive a test, so VectorTracked zeroes them
 * beforehand and the bodies zero them again once their setup is done.
 */
#include <gtest/gtest.h>

#include <molv/vector.hpp>

#include <bit>
#include <cstdint>
#include <vector>

using molv::vector;

namespace {

// Counts how elements are made and destroyed, to see what the vector and the
// sort do with them; key orders, tag tells equal keys apart.
struct Tracked {
  // Copies count as constructed too; only move construction has its own counter. Assignments
  // change no counter, so shifting elements by move assignment stays invisible until the leftover
  // slots are destroyed.
  static inline int constructed = 0;
  static inline int moveConstructed = 0;
  static inline int destroyed = 0;
  static auto clear() -> void { constructed = moveConstructed = destroyed = 0; }
  static auto alive() -> int { return constructed + moveConstructed - destroyed; }

  Tracked(int key = 0, int tag = 0) : key(key), tag(tag) { constructed++; }
  Tracked(const Tracked& source) : key(source.key), tag(source.tag) { constructed++; }
  // The source gets key -1, so an element read after it was moved away shows up as a wrong key. It
  // must still be destroyed, which is why alive() adds both kinds of construction before
  // subtracting.
  Tracked(Tracked&& source) noexcept : key(source.key), tag(source.tag) { moveConstructed++; source.key = -1; }
  ~Tracked() { destroyed++; }
  auto operator=(const Tracked&) -> Tracked& = default;
  auto operator=(Tracked&& source) noexcept -> Tracked& { key = source.key; tag = source.tag; source.key = -1; return *this; }
  auto operator==(const Tracked& other) const -> bool { return key == other.key; }
  auto operator<(const Tracked& other) const -> bool { return key < other.key; }

  int key;
  int tag;
};

struct VectorTracked : ::testing::Test {
  void SetUp() override { Tracked::clear(); }
};

template<typename T>
auto values(const vector<T>& v) -> std::vector<int> {
  std::vector<int> result;
  for(auto& e : v) result.push_back(int(e));
  return result;
}

auto keys(const vector<Tracked>& v) -> std::vector<int> {
  std::vector<int> result;
  for(auto& e : v) result.push_back(e.key);
  return result;
}

}

TEST(Vector, AppendGrowsToPowersOfTwo) {
  vector<uint32_t> v;
  const uint32_t* block = nullptr;
  std::vector<uint64_t> reallocatedAt;
  for(uint32_t n = 1; n <= 100; n++) {
    v.append(n);
    // With nothing removed from the left, a changed pointer means a new block. The null start
    // makes the first append count; after that a full block must get one more element, as when the
    // fifth append leaves a block of 4 for one of 8.
    if(v.data() != block) reallocatedAt.push_back(n);
    block = v.data();
    EXPECT_EQ(v.size(), n);
    EXPECT_EQ(v.capacity(), std::bit_ceil(n)) << "after " << n << " appends";
    EXPECT_EQ(v.freeRight(), std::bit_ceil(n) - n);
    EXPECT_EQ(v.freeLeft(), 0u);
  }
  EXPECT_EQ(reallocatedAt, (std::vector<uint64_t>{1, 2, 3, 5, 9, 17, 33, 65}));
  for(uint32_t n = 0; n < 100; n++) EXPECT_EQ(v[n], n + 1);
}

TEST(Vector, PrependGrowsTowardTheLeft) {
  vector<int> v;
  v.prepend(1);
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(v.freeLeft(), 0u);
  EXPECT_EQ(v.freeRight(), 0u);
  for(int n = 2; n <= 9; n++) v.prepend(n);
  EXPECT_EQ(values(v), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
  // Size plus left room is rounded up to a power of two: nine elements give 16, so seven slots
  // stay free in front of them.
  EXPECT_EQ(v.freeLeft(), 16u - 9u);
  EXPECT_EQ(v.freeRight(), 0u);
}

TEST(Vector, EachEndKeepsItsRoomWhenTheOtherGrows) {
  vector<int> v;
  for(int n = 0; n < 3; n++) v.append(n);  // block of 4, one slot free on the right
  // Three elements become four, already a power of two, so this prepend leaves no left room. The
  // next makes five, rounded to 8, which leaves the 3 free slots expected below.
  v.prepend(-1);
  v.prepend(-2);                            // left room of 8 - 4 slots, one used
  EXPECT_EQ(v.freeLeft(), 3u);
  EXPECT_EQ(v.freeRight(), 1u);
  for(int n = 3; n < 20; n++) v.append(n);
  EXPECT_EQ(v.freeLeft(), 3u) << "growing to the right must carry the left room over";
  // Taken from the vector rather than written as a number, because only its survival through the
  // 37 prepends matters here.
  uint64_t right = v.freeRight();
  for(int n = 3; n < 40; n++) v.prepend(-n);
  EXPECT_EQ(v.freeRight(), right) << "growing to the left must carry the right room over";
  EXPECT_EQ(v.first(), -39);
  EXPECT_EQ(v.last(), 19);
  EXPECT_EQ(v.size(), 20u + 39u);
}

TEST(Vector, ReserveWithinTheRoomChangesNothing) {
  vector<int> v{1, 2, 3};
  v.reserve(8);
  const int* block = v.data();
  // Requests below the size, such as 0 and 2, must not shrink the block, and 8 is exactly what it
  // holds. Only the 9 further down needs a new block, rounded up to 16.
  for(uint64_t capacity : {0u, 2u, 3u, 5u, 8u}) {
    v.reserve(capacity);
    EXPECT_EQ(v.data(), block) << capacity;
    EXPECT_EQ(v.freeRight(), 5u) << capacity;
  }
  v.reserve(9);
  EXPECT_EQ(v.capacity(), 16u);
  EXPECT_EQ(values(v), (std::vector<int>{1, 2, 3}));
}

TEST(Vector, RemoveLeftMakesRoomThatPrependReuses) {
  vector<int> v{1, 2, 3, 4};
  const int* block = v.data();
  // The count is clipped to the four elements present. Their slots become left room, so data()
  // advances by four within the same block, and the two prepends then step it back to block + 2.
  v.removeLeft(10);
  EXPECT_EQ(v.size(), 0u);
  EXPECT_EQ(v.freeLeft(), 4u);
  EXPECT_EQ(v.data(), block + 4);
  v.prepend(7);
  v.prepend(8);
  EXPECT_EQ(v.data(), block + 2) << "prepend must reuse the vacated slots";
  EXPECT_EQ(values(v), (std::vector<int>{8, 7}));
}

TEST(Vector, RemoveAtEveryPosition) {
  // left and right are the free slots expected after the removal. A removal starting at 0 gives
  // its slots to the left, so {0, 5} ends with 5 left and the 3 that were already free on the
  // right.
  struct Case { uint64_t offset, length; std::vector<int> expected; uint64_t left, right; };
  const Case cases[] = {
    {0, 1, {1, 2, 3, 4}, 1, 3},  // removeLeft
    {4, 1, {0, 1, 2, 3}, 0, 4},  // removeRight
    {2, 1, {0, 1, 3, 4}, 0, 3},  // inner: tail shifts, right unchanged
    {1, 3, {0, 4}, 0, 3},
    {0, 5, {}, 5, 3},
    {3, 9, {0, 1, 2}, 0, 3},     // clipped to the end
    {5, 1, {0, 1, 2, 3, 4}, 0, 3},  // past the end: nothing
  };
  for(auto& c : cases) {
    vector<int> v{0, 1, 2, 3, 4};  // block of 8
    v.remove(c.offset, c.length);
    EXPECT_EQ(values(v), c.expected) << c.offset << "," << c.length;
    EXPECT_EQ(v.freeLeft(), c.left) << c.offset << "," << c.length;
    EXPECT_EQ(v.freeRight(), c.right) << c.offset << "," << c.length;
  }
}

TEST(Vector, EmptyForms) {
  vector<int> none;
  EXPECT_EQ(none.data(), nullptr);
  vector<int> list{};
  EXPECT_EQ(list.data(), nullptr) << "an empty list allocates nothing";
  vector<int> copy(none);
  EXPECT_NE(copy.data(), nullptr) << "the copy of an empty vector has a block of its own";
  EXPECT_EQ(copy.size(), 0u);
  copy.append(5);
  EXPECT_EQ(values(copy), std::vector<int>{5});
  vector<int> moved(std::move(copy));
  // The moved-from vector is read on purpose: a move must leave it empty, without a block and
  // without free room on either side.
  EXPECT_EQ(copy.data(), nullptr);
  EXPECT_EQ(copy.size(), 0u);
  EXPECT_EQ(copy.freeLeft() + copy.freeRight(), 0u);
  EXPECT_EQ(values(moved), std::vector<int>{5});
}

TEST(Vector, CopyHasExactlyTheSourceSize) {
  vector<int> v{1, 2, 3, 4, 5};
  // Gives the source one free slot on the left, so the checks below can tell that a copy takes the
  // elements but not the room around them.
  v.removeLeft(1);
  vector<int> copy = v;
  EXPECT_EQ(values(copy), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(copy.freeLeft(), 0u);
  EXPECT_EQ(copy.freeRight(), 0u);
  copy[0] = 99;
  EXPECT_EQ(v[0], 2);
  // Self-assignment must keep the elements; releasing the old block before copying from it would
  // lose the 99.
  copy = copy;
  EXPECT_EQ(values(copy), (std::vector<int>{99, 3, 4, 5}));
  copy = v;
  EXPECT_EQ(values(copy), (std::vector<int>{2, 3, 4, 5}));
}

TEST(Vector, AppendOfAnElementOfItselfSurvivesTheReallocation) {
  vector<molv::vector<int>> v;
  v.append(vector<int>{1, 2, 3});
  v.append(v[0]);  // full: the reallocation would free the source
  v.append(v[1]);
  // This fourth element fits the block of 4 taken for the third, so the move happens without a
  // reallocation and leaves v[0] empty.
  v.append(std::move(v[0]));
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(values(v[1]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(values(v[2]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(values(v[3]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(v[0].size(), 0u);
  v.prepend(v[3]);
  EXPECT_EQ(values(v[0]), (std::vector<int>{1, 2, 3}));

  vector<int> w{1, 2, 3};
  // Source and destination are the same object, so the count of elements to copy must be fixed
  // before the size grows, giving 6 and no more.
  w.append(w);
  EXPECT_EQ(values(w), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  // The fill value is a reference into the block being replaced; it has to stay readable until the
  // new slots are filled.
  w.resize(20, w[0]);
  EXPECT_EQ(w.size(), 20u);
  EXPECT_EQ(w[19], 1);
}

// Elements that own heap blocks: the sanitizer build catches a leak or a
// double release anywhere in growth, removal and copying.
TEST(Vector, OwningElementsThroughEveryOperation) {
  vector<vector<int>> v;
  for(int n = 0; n < 33; n++) v.append(vector<int>{n, n, n});
  for(int n = 1; n < 10; n++) v.prepend(vector<int>{-n});
  v.removeLeft(2);
  v.removeRight(3);
  // The front is now -7, so indexes 5 and 6 hold -2 and -1. Cutting to 10 later leaves -7 to -3
  // and 0 to 4, which is where the taken ends {-7} and {4, 4, 4} come from.
  v.remove(5, 2);
  v.resize(40, vector<int>{7});
  v.resize(10);
  auto left = v.takeLeft();
  auto right = v.takeRight();
  EXPECT_EQ(values(left), std::vector<int>{-7});
  EXPECT_EQ(values(right), (std::vector<int>{4, 4, 4}));
  auto copy = v;
  copy.append(copy);
  EXPECT_EQ(copy.size(), 16u);
  // Eight elements were left, so index 8 is the first one again.
  EXPECT_EQ(values(copy[8]), std::vector<int>{-6});
  v = std::move(copy);
  EXPECT_EQ(v.size(), 16u);
}

TEST_F(VectorTracked, RemovalsDestroyInPlace) {
  vector<Tracked> v;
  v.reserve(8);
  for(int n = 0; n < 8; n++) v.append(Tracked(n));
  Tracked::clear();
  v.removeLeft(2);
  EXPECT_EQ(Tracked::destroyed, 2);
  EXPECT_EQ(Tracked::moveConstructed, 0) << "removing from the left moves no element";
  // Only 4 and 5 may be destroyed. Shifting 6 and 7 by building them anew and destroying the old
  // ones would bring the count to 6.
  v.remove(2, 2);
  EXPECT_EQ(Tracked::destroyed, 4);
  EXPECT_EQ(keys(v), (std::vector<int>{2, 3, 6, 7}));
  // Cuts three of four elements, hence 7. A default fill value built and destroyed for this call
  // would show up in the count as well.
  v.resize(1);
  EXPECT_EQ(Tracked::destroyed, 7);
  v.reset();
  EXPECT_EQ(Tracked::destroyed, 8);
  EXPECT_EQ(v.data(), nullptr);
}

TEST(Vector, TakeFind) {
  vector<int> v{4, 5, 6, 5};
  EXPECT_EQ(*v.find(5), 1u);
  EXPECT_FALSE(v.find(7));
  EXPECT_EQ(*v.find([](const int& e) { return e > 5; }), 2u);
  EXPECT_FALSE(v.find([](const int& e) { return e > 9; }));
  EXPECT_EQ(v.takeLeft(), 4);
  EXPECT_EQ(v.takeRight(), 5);
  EXPECT_EQ(values(v), (std::vector<int>{5, 6}));
  v.reset();
  EXPECT_EQ(v.takeLeft(), 0) << "taking from an empty vector gives a default value";
}

TEST(Vector, ResizeFillsAndCuts) {
  vector<int> v;
  v.resize(3, 7);
  EXPECT_EQ(values(v), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(v.capacity(), 4u);
  v.resize(1);
  EXPECT_EQ(values(v), std::vector<int>{7});
  EXPECT_EQ(v.freeRight(), 3u);
  // Slot 1 held a 7 before the cut, so the 0 shows that growth writes a default value into reused
  // slots.
  v.resize(2);
  EXPECT_EQ(values(v), (std::vector<int>{7, 0}));
}

// Growing with zero into a new block takes a cleared block: the elements
// move over, every new slot reads zero, whatever the old block's free room
// held, and the left room keeps its length.
TEST(Vector, GrowingWithZeroIntoANewBlockKeepsTheElements) {
  vector<uint8_t> v;
  v.resize(4, 0xaa);
  v.resize(2);  // stale 0xaa bytes stay in the room
  v.prepend(0x11);
  // Three elements round up to 4, so one slot is free on the left.
  uint64_t left = v.freeLeft();
  v.resize(3u << 20, 0);
  ASSERT_EQ(v.size(), 3u << 20);
  EXPECT_EQ(v[0], 0x11);
  EXPECT_EQ(v[1], 0xaa);
  EXPECT_EQ(v[2], 0xaa);
  uint64_t nonzero = 0;
  for(uint64_t n = 3; n < v.size(); n++) nonzero += v[n] != 0;
  EXPECT_EQ(nonzero, 0u);
  EXPECT_EQ(v.freeLeft(), left);
  EXPECT_EQ(v.capacity(), 4u << 20);
  // A value with one set byte is filled, not cleared.
  vector<uint32_t> w{1};
  // The lowest byte of 0x100 is zero, so a test for zero that looked at one byte only would lose
  // the value.
  w.resize(1000, 0x100);
  EXPECT_EQ(w[0], 1u);
  EXPECT_EQ(w[999], 0x100u);
}

// 63 elements take the insertion path (one held value per element), 64 the
// merge path (every element also passes through the merge buffer).
TEST_F(VectorTracked, SortPathSwitchesAt64) {
  // Insertion leaves the first element in place and holds each of the others once, so 63 elements
  // give 62. At 65 the halves are 32 and 33, giving 31 + 32 moves, and the merge adds 65.
  struct Case { int count, moveConstructions; };
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {63, 62}, {64, 31 + 31 + 64}, {65, 31 + 32 + 65}};
  for(auto& c : cases) {
    vector<Tracked> v;
    v.reserve(c.count);
    for(int n = 0; n < c.count; n++) v.append(Tracked(n));
    // Clears the counts of the temporaries passed to append, so that only the sort is measured.
    Tracked::clear();
    v.sort();
    EXPECT_EQ(Tracked::moveConstructed, c.moveConstructions) << c.count << " elements";
    EXPECT_EQ(Tracked::destroyed, c.moveConstructions) << c.count << " elements";
  }
}

TEST(Vector, SortIsStableOnBothPaths) {
  for(int count : {2, 3, 17, 63, 64, 65, 127, 128, 200, 1000}) {
    vector<Tracked> v;
    // Descending keys with many repeats; tags record the original order.
    for(int n = 0; n < count; n++) v.append(Tracked((count - n) % 7, n));
    v.sort();
    // Checking neighbours is enough: if keys never fall and tags rise within equal keys, the whole
    // order is stable.
    for(int n = 1; n < count; n++) {
      ASSERT_LE(v[n - 1].key, v[n].key) << count << " elements, index " << n;
      if(v[n - 1].key == v[n].key) {
        ASSERT_LT(v[n - 1].tag, v[n].tag) << count << " elements, index " << n;
      }
    }
  }
}

TEST(Vector, SortTakesAComparator) {
  vector<int> v;
  // 37 and 100 share no factor, so the values 0 to 99 each occur once, shuffled (0, 37, 74, 11,
  // ...), and the descending result at index n must be 99 - n.
  for(int n = 0; n < 100; n++) v.append((n * 37) % 100);
  v.sort([](const int& lhs, const int& rhs) { return lhs > rhs; });
  for(int n = 0; n < 100; n++) ASSERT_EQ(v[n], 99 - n);
}

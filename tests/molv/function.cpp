/*
 * Tests molv::function, a copyable holder for a callable, from member binding through signature
 * conversion to the release of what it holds. Chip and Override leave visible traces of each call,
 * and Guard counts its own live instances, so the last test can tell how many holders still own a
 * capture.
 */
#include <gtest/gtest.h>

#include <molv/function.hpp>

#include <string>

using molv::function;

namespace {

struct Chip {
  virtual ~Chip() = default;
  virtual auto read(uint32_t address) -> uint8_t { return uint8_t(address); }
  auto peek(uint32_t address) const -> uint8_t { return uint8_t(address + offset); }
  // Packs both arguments into one number: 2 and 3 leave 515, while swapped arguments would leave
  // 770.
  auto write(uint32_t address, uint8_t data) -> void { last = address * 256 + data; }
  uint32_t offset = 1;
  uint32_t last = 0;
};

struct Override : Chip {
  auto read(uint32_t address) -> uint8_t override { return uint8_t(address ^ 0xff); }
};

// Counts the live copies of a captured guard: one per holder that holds it.
struct Guard {
  static inline int alive = 0;
  Guard() { alive++; }
  // Declaring this copy constructor leaves the class without a move constructor, so a moved Guard
  // is counted like a copied one.
  Guard(const Guard&) { alive++; }
  ~Guard() { alive--; }
};

auto twice(int value) -> int { return value * 2; }

}

TEST(Function, BoundMembersCallTheObject) {
  Override chip;
  function<uint8_t(uint32_t)> read{&Chip::read, &chip};
  EXPECT_EQ(read(0x12), 0xed) << "a virtual member dispatches on the object's dynamic type";
  function<void(uint32_t, uint8_t)> write{&Chip::write, &chip};
  write(2, 3);
  EXPECT_EQ(chip.last, 2u * 256 + 3);
  const Chip& constant = chip;
  function<uint8_t(uint32_t)> peek{&Chip::peek, &constant};
  EXPECT_EQ(peek(4), 5);
  auto copy = read;
  EXPECT_EQ(copy(0), 0xff);
}

TEST(Function, CallablesAreCopiedIntoTheirHolders) {
  function<int(int)> plain = twice;
  EXPECT_EQ(plain(21), 42);
  int base = 10;
  // Captures base by reference, so the later change to 20 shows: the call gives 21, not 11.
  function<int(int)> capture = [&base](int value) { return base + value; };
  base = 20;
  EXPECT_EQ(capture(1), 21);

  // A stateful callable: copies clone its state.
  function<int()> counter = [n = 0]() mutable { return ++n; };
  EXPECT_EQ(counter(), 1);
  // Copied while n is 1; from here both count on separately, each reaching 2 by its own call.
  auto copy = counter;
  EXPECT_EQ(counter(), 2);
  EXPECT_EQ(copy(), 2);
  EXPECT_EQ(copy(), 3);
  EXPECT_EQ(counter(), 3);
}

TEST(Function, AnotherSignatureIsWrapped) {
  function<int(long)> narrow = [](long value) { return int(value + 1); };
  function<long(int)> wide = narrow;
  EXPECT_EQ(wide(41), 42);
  function<void(int)> discard = narrow;
  discard(1);
  EXPECT_TRUE(discard);
  function<int(long)> none;
  // Wrapping an empty function as if it were a callable would give a holder that tests true, so
  // emptiness has to carry over.
  function<long(int)> stillNone = none;
  EXPECT_FALSE(stillNone) << "an empty function of another signature stays empty";
  int (*null)(int) = nullptr;
  function<int(int)> fromNull = null;
  EXPECT_FALSE(fromNull);
}

TEST(Function, EmptyFunctions) {
  function<int(int)> empty;
  EXPECT_FALSE(empty);
  auto copy = empty;
  EXPECT_FALSE(copy);
  EXPECT_EQ(empty(5), 0) << "an empty function answers a default value";
  function<void()> nothing = nullptr;
  nothing();
  function<std::string()> text;
  EXPECT_EQ(text(), "");
}

TEST(Function, AssignmentReleasesTheOldHolder) {
  Guard::alive = 0;
  {
    Guard guard;
    function<int()> f = [guard] { return 1; };
    // One is guard itself, the other the copy inside f; the temporary lambda is gone by now.
    EXPECT_EQ(Guard::alive, 2);
    f = f;
    EXPECT_EQ(Guard::alive, 2) << "self-assignment changes nothing";
    EXPECT_EQ(f(), 1);
    function<int()> g = f;
    EXPECT_EQ(Guard::alive, 3);
    g = function<int()>();
    EXPECT_FALSE(g);
    EXPECT_EQ(Guard::alive, 2) << "assigning an empty function frees the holder";
    g = [] { return 2; };
    f = g;
    // Both f and g have dropped the lambda with the capture, which leaves guard alone.
    EXPECT_EQ(Guard::alive, 1);
    EXPECT_EQ(f(), 2);
    function<int()> moved = std::move(f);
    EXPECT_FALSE(f);
    EXPECT_EQ(moved(), 2);
  }
  EXPECT_EQ(Guard::alive, 0);
}

/*
 * Checks two value holders by what they hand back and by how many objects they keep alive. The any
 * tests cover type queries, independent copies, reassignment and reset; the maybe tests cover
 * presence, access and copying. Counted is the probe: its static counters outlive a single test,
 * so a test that uses them sets them to zero before it builds anything.
 */
#include <gtest/gtest.h>

#include <molv/any.hpp>
#include <molv/maybe.hpp>

#include <string>

using molv::any;
using molv::maybe;

namespace {

// alive goes up in each of the three constructors and down in the destructor, while copies moves
// only in the copy constructor. Assignment changes value alone, so it leaves both counters as they
// are.
struct Counted {
  static inline int copies = 0;
  static inline int alive = 0;
  explicit Counted(int value) : value(value) { alive++; }
  Counted(const Counted& source) : value(source.value) { copies++; alive++; }
  Counted(Counted&& source) noexcept : value(source.value) { alive++; }
  ~Counted() { alive--; }
  auto operator=(const Counted&) -> Counted& = default;
  int value;
};

}

TEST(Any, EmptyHoldsVoid) {
  any value;
  EXPECT_TRUE(value.type() == typeid(void));
  EXPECT_FALSE(value.is<std::string>());
  any copy = value;
  EXPECT_TRUE(copy.type() == typeid(void));
  EXPECT_EQ(value.get<int>(), 0) << "asking for a type it does not hold answers a default value";
}

TEST(Any, HoldsACopyOfItsValue) {
  std::string text = "a text too long for any short-string buffer";
  any value = text;
  text.clear();
  ASSERT_TRUE(value.is<std::string>());
  EXPECT_FALSE(value.is<int>());
  EXPECT_EQ(value.get<std::string>(), "a text too long for any short-string buffer");
  EXPECT_EQ(value.get<int>(), 0);

  any copy = value;
  // get reaches the stored object itself, so this write changes copy; value must still hold its
  // own text.
  copy.get<std::string>() = "changed";
  EXPECT_EQ(value.get<std::string>(), "a text too long for any short-string buffer");

  value = 42;
  ASSERT_TRUE(value.is<int>());
  EXPECT_EQ(value.get<int>(), 42);
  value = copy;
  EXPECT_EQ(value.get<std::string>(), "changed");
  value.reset();
  EXPECT_TRUE(value.type() == typeid(void));
}

TEST(Any, SelfAssignmentKeepsTheValue) {
  any value = std::string("kept");
  any& alias = value;
  value = alias;
  ASSERT_TRUE(value.is<std::string>());
  EXPECT_EQ(value.get<std::string>(), "kept");
  value = std::move(alias);
  EXPECT_EQ(value.get<std::string>(), "kept");
}

TEST(Any, ReleasesEveryPlaceholder) {
  Counted::alive = 0;
  {
    any a = Counted(1);
    any b = a;
    b = a;
    a = b;
    a = Counted(2);
    // Two holders are left, so two objects may live: giving a the 2 must free its old 1, while b
    // keeps a 1 of its own.
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(a.get<Counted>().value, 2);
    EXPECT_EQ(b.get<Counted>().value, 1);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(Maybe, HoldsAValueOrNothing) {
  maybe<uint32_t> none;
  EXPECT_FALSE(none);
  maybe<uint32_t> some = 7u;
  ASSERT_TRUE(some);
  EXPECT_EQ(*some, 7u);
  EXPECT_EQ(some.get(), 7u);
  some = molv::nothing;
  EXPECT_FALSE(some);
  maybe<std::string> text = std::string("x");
  EXPECT_EQ(text->size(), 1u);
}

TEST(Maybe, CopiesTheValueOnlyWhenPresent) {
  Counted::copies = 0;
  Counted::alive = 0;
  {
    maybe<Counted> none;
    maybe<Counted> copyOfNone = none;
    EXPECT_FALSE(copyOfNone);
    EXPECT_EQ(Counted::copies, 0);
    EXPECT_EQ(Counted::alive, 0) << "an empty maybe builds no value";

    maybe<Counted> some = Counted(5);
    maybe<Counted> copy = some;
    // Counted(5) has to enter some through the move constructor, so that the single copy counted
    // is the one from some to copy.
    EXPECT_EQ(Counted::copies, 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->value, 5);
    copy = none;
    EXPECT_FALSE(copy);
    copy = copy;
    EXPECT_FALSE(copy);
    some = some;
    EXPECT_EQ(some->value, 5);
    EXPECT_EQ(Counted::alive, 1);
  }
  EXPECT_EQ(Counted::alive, 0);
}

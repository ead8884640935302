/*
 * Tests the ordered set by looking inside its tree as well as at its results. valid() joins the
 * structural checks: blackHeight() for the colour rules, inOrder() for the sequence and the node
 * count; it returns an empty string when all hold, otherwise a text for the failure message. The
 * tests call it after edits, and the random runs also compare the contents with std::set.
 */
#include <gtest/gtest.h>

#include <molv/any.hpp>
#include <molv/set.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using molv::set;

namespace {

// Checks the red-black rules below t and returns the black height (-1: broken).
template<typename T>
auto blackHeight(const typename set<T>::node* t, std::string& fault) -> int {
  // A missing child counts as one black node, so a red leaf has height 1 and a black leaf 2.
  if(!t) return 1;
  if(t->red && ((t->link[0] && t->link[0]->red) || (t->link[1] && t->link[1]->red))) fault = "red node with a red child";
  int left = blackHeight<T>(t->link[0], fault);
  int right = blackHeight<T>(t->link[1], fault);
  if(left != right) fault = "black heights differ";
  // Only black nodes add to the height, so a red node may sit on one side without upsetting the
  // balance.
  return left + (t->red ? 0 : 1);
}

template<typename T>
auto walk(const typename set<T>::node* t, std::vector<T>& out) -> void {
  if(!t) return;
  walk<T>(t->link[0], out);
  out.push_back(t->value);
  walk<T>(t->link[1], out);
}

template<typename T>
auto inOrder(const set<T>& s) -> std::vector<T> {
  std::vector<T> out;
  walk<T>(s.root(), out);
  return out;
}

template<typename T>
auto valid(const set<T>& s) -> std::string {
  std::string fault;
  // Checked here because blackHeight() sees each node only in relation to its children.
  if(s.root() && s.root()->red) return "red root";
  blackHeight<T>(s.root(), fault);
  if(!fault.empty()) return fault;
  auto values = inOrder(s);
  if(values.size() != s.nodes()) return "node count " + std::to_string(s.nodes()) + " for " + std::to_string(values.size()) + " nodes";
  for(size_t n = 1; n < values.size(); n++) {
    // Strictly less, so a value stored twice fails as well as one in the wrong place.
    if(!(values[n - 1] < values[n])) return "out of order at " + std::to_string(n);
  }
  return "";
}

// A named value whose name alone orders it, as the toolkit's properties are.
struct Property {
  std::string name;
  molv::any value;
  auto operator==(const Property& other) const -> bool { return name == other.name; }
  auto operator<(const Property& other) const -> bool { return name < other.name; }
};

}

TEST(Set, InsertFindReplace) {
  set<Property> properties;
  properties.insert({"device", 3});
  ASSERT_NE(properties.root(), nullptr);
  EXPECT_FALSE(properties.root()->red);
  EXPECT_EQ(properties.nodes(), 1u);
  properties.insert({"port", std::string("one")});
  // Compares equal to the first entry although its value differs, since only the name takes part
  // in the comparison. The lookups below pass an empty value for the same reason.
  properties.insert({"device", 5});
  EXPECT_EQ(properties.nodes(), 2u) << "an equal name replaces the stored property";
  auto device = properties.find({"device", {}});
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->value.get<int>(), 5);
  auto port = properties.find({"port", {}});
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->value.get<std::string>(), "one");
  EXPECT_EQ(properties.find({"absent", {}}), nullptr);
  EXPECT_EQ(valid(properties), "");
}

TEST(Set, RemoveEdgeCases) {
  set<int> s;
  s.remove(1);
  EXPECT_EQ(s.nodes(), 0u);
  s.insert(1);
  s.remove(1);
  EXPECT_EQ(s.root(), nullptr);
  EXPECT_EQ(s.nodes(), 0u);

  // Inserted level by level, so 50 is the root with 30 and 70 below it, and the removal of 50
  // meets a node with two children.
  for(int n : {50, 30, 70, 20, 40, 60, 80}) s.insert(n);
  auto before = inOrder(s);
  s.remove(45);
  EXPECT_EQ(inOrder(s), before) << "removing an absent value changes nothing";
  EXPECT_EQ(s.nodes(), 7u);

  // 50 has two children: its predecessor's value takes its node.
  const void* rootNode = s.root();
  s.remove(50);
  EXPECT_EQ(s.root(), rootNode);
  EXPECT_EQ(s.root()->value, 40);
  EXPECT_EQ(inOrder(s), (std::vector<int>{20, 30, 40, 60, 70, 80}));
  EXPECT_EQ(valid(s), "");
}

TEST(Set, PropertyRemovalKeepsTheRightValues) {
  set<Property> properties;
  const char* names[] = {"m", "d", "t", "b", "h", "p", "w", "a", "c", "g", "k"};
  for(int n = 0; n < 11; n++) properties.insert({names[n], n});
  properties.remove({"d", {}});
  properties.remove({"m", {}});
  EXPECT_EQ(valid(properties), "");
  EXPECT_EQ(properties.find({"d", {}}), nullptr);
  for(int n = 0; n < 11; n++) {
    auto found = properties.find({names[n], {}});
    // Entries 0 and 1 are "m" and "d", the two removed above; the others must still carry the
    // number they were inserted with.
    if(n == 0 || n == 1) continue;
    ASSERT_NE(found, nullptr) << names[n];
    EXPECT_EQ(found->value.get<int>(), n) << names[n];
  }
}

// Long random runs against the standard set: the invariants hold after every step.
TEST(Set, RandomSequencesKeepTheInvariants) {
  for(uint32_t seed : {1u, 2u, 3u, 0xdeadbeefu}) {
    set<int> s;
    std::set<int> reference;
    uint32_t state = seed;
    // The product wraps modulo 2^32. The low bits of such a generator repeat after short periods,
    // so the lowest eight are dropped.
    auto next = [&state] { state = state * 1664525u + 1013904223u; return state >> 8; };
    for(int step = 0; step < 4000; step++) {
      // With 300 values over 4000 steps, duplicate inserts and removals of present values are
      // frequent. About two steps in three insert, so the tree stays well filled.
      int value = int(next() % 300);
      bool insert = next() % 3 != 0;
      if(insert) {
        s.insert(value);
        reference.insert(value);
      } else {
        s.remove(value);
        reference.erase(value);
      }
      auto fault = valid(s);
      ASSERT_EQ(fault, "") << "seed " << seed << ", step " << step;
      ASSERT_EQ(s.nodes(), reference.size()) << "seed " << seed << ", step " << step;
    }
    EXPECT_EQ(inOrder(s), std::vector<int>(reference.begin(), reference.end()));
    for(int value = 0; value < 300; value++) {
      ASSERT_EQ(s.find(value) != nullptr, reference.count(value) == 1) << value;
    }
  }
}

TEST(Set, AscendingAndDescendingRunsStayBalanced) {
  set<int> s;
  for(int n = 0; n < 1024; n++) s.insert(n);
  EXPECT_EQ(valid(s), "");
  // Takes out the odd numbers from the top, leaving 512 even ones; the last loop then empties the
  // set in ascending order.
  for(int n = 1023; n >= 0; n -= 2) s.remove(n);
  EXPECT_EQ(valid(s), "");
  EXPECT_EQ(s.nodes(), 512u);
  for(int n = 0; n < 1024; n += 2) s.remove(n);
  EXPECT_EQ(s.root(), nullptr);
  EXPECT_EQ(s.nodes(), 0u);
}

#include <gtest/gtest.h>

#include <frontend/tools/cheat-list.hpp>

namespace {

using molv::string;
using molv::vector;

auto texts(const vector<string>& list) -> std::vector<std::string> {
  std::vector<std::string> result;
  for(auto& text : list) result.push_back(text.data());
  return result;
}

auto order(const CheatList& list) -> std::string {
  std::string text;
  for(auto& cheat : list.cheats()) text += std::string(cheat.name.data()) + "=" + cheat.code.data() + ";";
  return text;
}

TEST(CheatLists, AddKeepsOrderAndSelectsTheFirstEqual) {
  CheatList list;
  list.assign({{"beta", "1"}, {"Jump", "a"}, {"Alpha", "2"}, {"Jump", "b"}, {"alpha2", "3"}});
  EXPECT_EQ(order(list), "Alpha=2;alpha2=3;beta=1;Jump=a;Jump=b;");
  EXPECT_EQ(list.add({"Jump", "c"}), 5u);
  // No duplicate check: the first of two equal cheats is the one selected.
  EXPECT_EQ(list.add({"alpha2", "3"}), 1u);
  EXPECT_EQ(order(list), "Alpha=2;alpha2=3;alpha2=3;beta=1;Jump=a;Jump=b;Jump=c;");
}

TEST(CheatLists, EditReplacesItsOwnTarget) {
  CheatList list;
  list.assign({{"", "7e0000=01"}, {"Jump", "7e0001=02"}, {"Lives", "7e0002=03", true}});
  // A cheat with an empty name is edited in place, not added again.
  auto row = list.replace({"", "7e0000=01"}, 0, {"Named", "7e0000=01"});
  ASSERT_TRUE(row);
  EXPECT_EQ(*row, 2u);
  EXPECT_EQ(order(list), "Jump=7e0001=02;Lives=7e0002=03;Named=7e0000=01;");

  // The list changed since the edit began: the cheat is found where it went.
  Cheat original = list.cheats()[1];
  list.add({"Aardvark", "7e0003=04"});
  row = list.replace(original, 1, {"Lives", "7e0002=09", true});
  ASSERT_TRUE(row);
  EXPECT_EQ(order(list), "Aardvark=7e0003=04;Jump=7e0001=02;Lives=7e0002=09;Named=7e0000=01;");

  // Removed meanwhile: nothing is overwritten.
  list.remove({2});
  EXPECT_FALSE(list.replace({"Lives", "7e0002=09", true}, 2, {"Other", "0"}));
  EXPECT_EQ(order(list), "Aardvark=7e0003=04;Jump=7e0001=02;Named=7e0000=01;");
}

TEST(CheatLists, RemoveAndCodesForTheCore) {
  CheatList list;
  list.assign({{"a", "7e0000=01", true}, {"b", "7e0001=02+7e0002=03", true}, {"c", "bad", true}, {"d", "7e0003=04"}});
  EXPECT_EQ(texts(list.codes(true)), (std::vector<std::string>{"7e0000=01", "7e0001=02+7e0002=03", "bad"}));
  EXPECT_EQ(list.codes(false).size(), 0u);
  list.setEnabled(0, false);
  list.setEnabled(9, true);
  EXPECT_EQ(texts(list.codes(true)), (std::vector<std::string>{"7e0001=02+7e0002=03", "bad"}));
  list.remove({2, 0, 2});
  EXPECT_EQ(order(list), "b=7e0001=02+7e0002=03;d=7e0003=04;");
}

}

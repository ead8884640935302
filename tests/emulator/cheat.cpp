/*
 * Decodes cheat texts with Cheat::assign and compares the resulting list with the expected codes.
 * A parameterized test takes a DecodeCase, builds the text list, decodes it and checks the codes
 * field by field. The instantiated tables group the cases by grammar: plain codes, codes with a
 * compare value, joined codes and dropped ones. Separate tests cover replacing a list, and the
 * equality and lookup of codes.
 */
#include <gtest/gtest.h>

#include <emulator/cheat.hpp>

#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

using Emulator::Cheat;

struct Expected {
  uint32_t address;
  uint32_t data;
  // Signed 64 bits hold each 32-bit value besides -1, so a compare value of 0 stays distinct from
  // none.
  int64_t compare;  // -1: none
};

struct DecodeCase {
  std::vector<const char*> texts;
  std::vector<Expected> codes;
};

auto PrintTo(const DecodeCase& c, std::ostream* os) -> void {
  for(auto text : c.texts) *os << "[" << text << "]";
}

class CheatDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CheatDecode, GivesTheCodes) {
  molv::vector<molv::string> texts;
  for(auto text : GetParam().texts) texts.append(text);
  Cheat cheat;
  cheat.assign(texts);
  auto& expected = GetParam().codes;
  // A wrong count ends the test here, before the loop can index past the shorter list.
  ASSERT_EQ(cheat.size(), expected.size());
  for(uint32_t i = 0; i < expected.size(); i++) {
    EXPECT_EQ(cheat[i].address, expected[i].address) << i;
    EXPECT_EQ(cheat[i].data, expected[i].data) << i;
    EXPECT_EQ((bool)cheat[i].compare, expected[i].compare >= 0) << i;
    // Dereferenced only when present; the check above has already reported a mismatch in presence.
    if(cheat[i].compare) {
      EXPECT_EQ(*cheat[i].compare, (uint32_t)expected[i].compare) << i;
    }
    EXPECT_FALSE(cheat[i].enable);
    EXPECT_EQ(cheat[i].restore, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Plain, CheatDecode, ::testing::Values(
  DecodeCase{{"7E0DBE=09"}, {{0x7e0dbe, 0x09, -1}}},
  DecodeCase{{"7E0DBE/09"}, {{0x7e0dbe, 0x09, -1}}},
  DecodeCase{{"7E0DBE?09"}, {{0x7e0dbe, 0x09, -1}}},
  DecodeCase{{"7e0dbe=ff"}, {{0x7e0dbe, 0xff, -1}}},
  DecodeCase{{"$7E0DBE=0x1FF"}, {{0x7e0dbe, 0x1ff, -1}}},  // data kept whole; the low byte is written
  DecodeCase{{"7E'0DBE=09"}, {{0x7e0dbe, 0x09, -1}}},
  DecodeCase{{"7E0DBE="}, {{0x7e0dbe, 0, -1}}},
  DecodeCase{{"=09"}, {{0, 0x09, -1}}},
  DecodeCase{{"7E0DBE= 09"}, {{0x7e0dbe, 0, -1}}},  // no blanks are skipped
  DecodeCase{{"7E0DBEZZ=09"}, {{0x7e0dbe, 0x09, -1}}},
  DecodeCase{{"FFFFFF=01"}, {{0xffffff, 0x01, -1}}}
));

// With three fields the middle one is the compare value and the last one the data, whichever of =,
// / and ? separates them. An empty middle field still counts, as a compare value of 0.
INSTANTIATE_TEST_SUITE_P(Compare, CheatDecode, ::testing::Values(
  DecodeCase{{"7E0DBE=05?09"}, {{0x7e0dbe, 0x09, 0x05}}},
  DecodeCase{{"7E0DBE/05/09"}, {{0x7e0dbe, 0x09, 0x05}}},
  DecodeCase{{"7E0DBE?05=09"}, {{0x7e0dbe, 0x09, 0x05}}},
  DecodeCase{{"7E0DBE=?09"}, {{0x7e0dbe, 0x09, 0}}},
  DecodeCase{{"7E0DBE=105?09"}, {{0x7e0dbe, 0x09, 0x105}}}
));

// A + separates codes inside one text, and the codes of several texts join in order. Empty or
// malformed pieces are skipped without losing their neighbours.
INSTANTIATE_TEST_SUITE_P(Joined, CheatDecode, ::testing::Values(
  DecodeCase{{"7E0DBE=05?09+7E0DBF=00"}, {{0x7e0dbe, 0x09, 0x05}, {0x7e0dbf, 0x00, -1}}},
  DecodeCase{{"7E0000=01", "7E0001=02+7E0002=03"}, {{0x7e0000, 1, -1}, {0x7e0001, 2, -1}, {0x7e0002, 3, -1}}},
  DecodeCase{{"7E0000=01++7E0001=02"}, {{0x7e0000, 1, -1}, {0x7e0001, 2, -1}}},
  DecodeCase{{"+7E0000=01+"}, {{0x7e0000, 1, -1}}},
  DecodeCase{{"bad+7E0000=01+1=2=3=4"}, {{0x7e0000, 1, -1}}}
));

// A code needs two or three fields, so one or four give nothing. 1007E0DBE cut to 32 bits would
// become the valid address 7E0DBE.
INSTANTIATE_TEST_SUITE_P(Dropped, CheatDecode, ::testing::Values(
  DecodeCase{{}, {}},
  DecodeCase{{""}, {}},
  DecodeCase{{"7E0DBE"}, {}},
  DecodeCase{{"1=2=3=4"}, {}},
  DecodeCase{{"+"}, {}},
  // Beyond 24 bits: outside every bus table, also when 32 bits would fold it back.
  DecodeCase{{"1000000=01"}, {}},
  DecodeCase{{"FFFFFFFF=01"}, {}},
  DecodeCase{{"1007E0DBE=09"}, {}},
  DecodeCase{{"17E0DBE=05?09+7E0DBE=09"}, {{0x7e0dbe, 0x09, -1}}}
));

TEST(CheatDecode, AssignReplacesTheList) {
  Cheat cheat;
  cheat.assign({"7E0000=01+7E0001=02"});
  ASSERT_EQ(cheat.size(), 2u);
  cheat.assign({"7E0002=03"});
  ASSERT_EQ(cheat.size(), 1u);
  EXPECT_EQ(cheat[0].address, 0x7e0002u);
  cheat.assign({});
  EXPECT_TRUE(cheat.empty());
}

TEST(CheatCode, EqualityIgnoresInstallationState) {
  Cheat::Code a, b;
  a.address = b.address = 0x7e0dbe;
  a.data = b.data = 9;
  a.enable = true;
  a.restore = 0x44;
  EXPECT_TRUE(a == b);

  b.compare = 5u;
  EXPECT_FALSE(a == b);  // present flags differ
  a.compare = 5u;
  EXPECT_TRUE(a == b);
  a.compare = 6u;
  EXPECT_FALSE(a == b);
  a.compare = 5u;
  a.data = 8;
  EXPECT_FALSE(a == b);
  a.data = 9;
  a.address = 0x7e0dbf;
  EXPECT_FALSE(a == b);

  // A decoded list finds the installed code it equals.
  Cheat cheat;
  // The first entry shares the address of a but has no compare value, and the second differs in
  // address, so neither matches yet.
  cheat.assign({"7E0DBF=09+7E0DBE=05?09"});
  EXPECT_FALSE(cheat.find(a));
  a.address = 0x7e0dbe;
  ASSERT_TRUE(cheat.find(a));
  // The index is found although a is still enabled and has a restore value, unlike the decoded
  // entry.
  EXPECT_EQ(*cheat.find(a), 1u);
}

}

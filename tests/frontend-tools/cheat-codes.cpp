#include <gtest/gtest.h>

#include <frontend/tools/cheat-codes.hpp>

namespace {

struct Typed {
  bool gameBoy;
  const char* field;
  const char* stored;  // null: the field is refused
};

// The code field as typed and the code text it leaves.
const Typed typed[] = {
  {false, "eeee-eeee", "ffffff=ff"},
  {false, "3333-3333", "bbebeb=ee"},
  {false, "df47-0915", "192d35=01"},
  {false, "6bc8-a23e", "3bafb7=89"},
  {false, "dd62-6dad", "0082d3=00"},
  {false, "7E0DBE09", "7e0dbe=09"},
  {false, "7e0dbe=09", "7e0dbe=09"},
  {false, "7e0dbe=00?09", "7e0dbe=00?09"},
  {false, "7e0dbe09+7e0dbf=01", "7e0dbe=09+7e0dbf=01"},
  {false, "  7e0dbe09 \n\t7e0dbf=01  ", "7e0dbe=09+7e0dbf=01"},
  {false, "7e0dbe09\r\n7e0dbf=01", "7e0dbe=09+7e0dbf=01"},
  {true, "000-000", "f000=00"},
  {true, "000-000-000", "f000=ba?00"},
  {true, "123-456-789", "9345=e4?12"},
  {true, "01ff34c1", "c134=ff"},
  {true, "c134=ff", "c134=ff"},
  {true, "c134=00?ff", "c134=00?ff"},
  {true, "02ff34c1", nullptr},
  {true, "7e0dbe09", nullptr},
  {true, "01ff34g1", nullptr},
  {true, "123-456_789", nullptr},
  {true, "123-45g-789", nullptr},
  {true, "7e0dbe=09", nullptr},
  {false, "000-000", nullptr},
  {false, "01ff34c1+000-000", nullptr},
  {false, "eeee_eeee", nullptr},
  {false, "eeee-eeeg", nullptr},
  {false, "7e0dbe=0g", nullptr},
  {false, "7e0dbe=00!09", nullptr},
  {false, "7e0dbe=00?0x", nullptr},
  {false, "7e0dbe0", nullptr},
  {false, "7e0 dbe09", nullptr},
  {false, "", nullptr},
  {false, "7e0dbe09+", nullptr},
  {false, "7e0dbe09\n", nullptr},
  {false, "7e0dbe09++7e0dbf=01", nullptr},
  {true, "", nullptr},
  {true, "c134=ff+", nullptr},
};

TEST(CheatCodes, FieldsAsTyped) {
  for(auto& row : typed) {
    SCOPED_TRACE(row.field);
    molv::string codes = "kept";
    bool accepted = CheatCodes::normalizeField(row.field, row.gameBoy, codes);
    EXPECT_EQ(accepted, row.stored != nullptr);
    EXPECT_EQ(std::string(codes.data()), row.stored ? row.stored : "kept");
  }
}

// The Super Famicom Game Genie's bit order: a code whose letters stand for
// a single set bit of r decodes to the single address bit it lands on.
TEST(CheatCodes, SuperFamicomGameGenieUnscrambling) {
  static const char letters[] = "df4709156bc8a23e";
  // r's bits 23-0 named i j k l q r s t o p a b c d u v w x e f g h m n;
  // the address is a b c d e f g h i j k l m n o p q r s t u v w x.
  static const char rNames[] = "ijklqrstopabcduvwxefghmn";
  static const char aNames[] = "abcdefghijklmnopqrstuvwx";
  for(uint32_t bit = 0; bit < 24; bit++) {
    uint32_t r = 1u << bit;
    char name = rNames[23 - bit];
    uint32_t expected = 1u << (23 - uint32_t(std::string(aNames).find(name)));
    molv::string code;
    for(int digit = 7; digit >= 0; digit--) {
      code.append(letters[r >> digit * 4 & 15]);
      if(digit == 4) code.append('-');
    }
    SCOPED_TRACE(code.data());
    ASSERT_TRUE(CheatCodes::normalizeSuperFamicomCode(code));
    EXPECT_EQ(std::string(code.data()), std::string(molv::hex(expected, 6).data()) + "=00");
  }
  // The data byte is the first two letters.
  molv::string code = "6bdd-dddd";
  ASSERT_TRUE(CheatCodes::normalizeSuperFamicomCode(code));
  EXPECT_EQ(std::string(code.data()), "000000=89");
}

TEST(CheatCodes, GameBoyGameGenieCompareByte) {
  // The compare byte from d6 and d8 rotated right by two, then XOR $ba;
  // d7 takes no part.
  for(uint32_t x : {0x01u, 0x80u, 0x5au, 0xffu}) {
    for(char d7 : {'0', 'f'}) {
      molv::string code{"000-000-", molv::hex(x >> 4, 1), d7, molv::hex(x & 15, 1)};
      SCOPED_TRACE(code.data());
      ASSERT_TRUE(CheatCodes::normalizeGameBoyCode(code));
      uint32_t compare = ((x >> 2 | x << 6) & 0xff) ^ 0xba;
      EXPECT_EQ(std::string(code.data()), std::string("f000=") + molv::hex(compare, 2).data() + "?00");
    }
  }
}

}

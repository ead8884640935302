// Symbol maps by address and the reversed map by name.

#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <gb/Core/symbols.h>

namespace tarquil::test {
namespace {

// Owns a symbol map for one scope. The destructor also runs when a failing ASSERT_ returns early
// from the test.
struct Map {
  GB_symbol_map* map = GB_symbols_create();
  ~Map() { GB_symbols_destroy(map); }
};

// The reversed map needs no create call: all zeros is its empty state, and clearing it releases
// the entries.
struct Names {
  GB_reversed_symbol_map reversed = {};
  ~Names() { GB_names_clear(&reversed); }
};

TEST(GBSymbols, AnAddressHoldsOneSymbol) {
  Map m;
  const GB_symbol* first = GB_symbols_insert(m.map, 0x0150, "start");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name, "start");
  // A taken address refuses the insert with null and keeps the first name, so the count stays at
  // 1.
  EXPECT_EQ(GB_symbols_insert(m.map, 0x0150, "again"), nullptr);
  EXPECT_EQ(m.map->count, 1u);
  EXPECT_STREQ(GB_symbols_lookup(m.map, 0x0150)->name, "start");

  EXPECT_EQ(GB_symbols_insert(m.map, 0x0160, nullptr), nullptr) << "no name";
  EXPECT_EQ(GB_symbols_insert(nullptr, 0x0160, "x"), nullptr);
  EXPECT_EQ(m.map->count, 1u);
}

TEST(GBSymbols, LookupFindsTheSymbolCoveringAnAddress) {
  Map m;
  // Inserted highest first, so the lookups below also depend on the map sorting by address.
  GB_symbols_insert(m.map, 0x0200, "second");
  GB_symbols_insert(m.map, 0x0100, "first");
  struct Case {
    uint16_t address;
    const char* want;  // null: none
  };
  // A symbol covers the addresses up to the next one, so 0x01FF still gives "first". Past the last
  // symbol's own address there is none: 0x0250 gives null although "second" starts at 0x0200.
  const Case cases[] = {
    {0x0100, "first"}, {0x0150, "first"}, {0x01FF, "first"}, {0x0200, "second"},
    {0x0050, nullptr}, {0x0000, nullptr}, {0x0250, nullptr}, {0xFFFF, nullptr},
  };
  for(const Case& c : cases) {
    const GB_symbol* found = GB_symbols_lookup(m.map, c.address);
    if(!c.want) {
      EXPECT_EQ(found, nullptr) << std::hex << c.address;
    } else {
      ASSERT_NE(found, nullptr) << std::hex << c.address;
      EXPECT_STREQ(found->name, c.want) << std::hex << c.address;
    }
  }
  EXPECT_EQ(GB_symbols_lookup(nullptr, 0x0100), nullptr);
  Map empty;
  EXPECT_EQ(GB_symbols_lookup(empty.map, 0x0100), nullptr);
}

TEST(GBSymbols, InsertsInAnyOrderStaySorted) {
  Map m;
  std::map<uint16_t, std::string> model;
  // The fixed seed repeats the same addresses on each run. With 3000 draws from 65536 values,
  // about 68 repeats are to be expected, which exercises the refusal as well.
  std::mt19937 random(7);
  for(int n = 0; n < 3000; n++) {
    uint16_t address = uint16_t(random());
    std::string name = "s" + std::to_string(n);
    bool added = GB_symbols_insert(m.map, address, name.c_str()) != nullptr;
    // emplace also refuses a key it already holds, so its flag predicts whether the insert
    // succeeds.
    EXPECT_EQ(added, model.emplace(address, name).second) << address;
  }
  // Must stop the test on a mismatch, since the loop below indexes symbols by the model's size.
  ASSERT_EQ(m.map->count, model.size());
  size_t n = 0;
  for(auto& [address, name] : model) {
    EXPECT_EQ(m.map->symbols[n].address, address);
    EXPECT_EQ(m.map->symbols[n].name, name);
    n++;
  }
}

TEST(GBSymbols, NamesHashIntoTenBitBuckets) {
  struct Case {
    const char* name;
    unsigned bucket;
  };
  // Each step doubles the bucket and adds the character. For "zzzz" that runs 122, 366, 854
  // (0x356); doubling then carries into bit 10, and the XOR with 0x401 moves that bit round to bit
  // 0, giving 685 + 122 = 807.
  const Case cases[] = {
    {"", 0}, {"a", 97}, {"ab", 97 * 2 + 98}, {"b`", 98 * 2 + 96},
    {"zzzz", 807},  // 0x356 has bit 9 set: (0x6AC ^ 0x401) + 122
    {"\xFF", 255},  // characters count unsigned
  };
  for(const Case& c : cases) EXPECT_EQ(GB_symbol_name_bucket(c.name), c.bucket) << c.name;
}

TEST(GBSymbols, TheReversedMapFindsNamesInTheirBuckets) {
  Map bank1, bank2;
  Names names;
  GB_names_insert(&names.reversed, 1, GB_symbols_insert(bank1.map, 0x4000, "ab"));
  // Both names hash to 292, so a lookup has to compare the text and not just the bucket.
  GB_names_insert(&names.reversed, 1, GB_symbols_insert(bank1.map, 0x4100, "b`"));  // the same bucket
  GB_names_insert(&names.reversed, 2, GB_symbols_insert(bank2.map, 0x4200, "ab"));

  const GB_named_symbol* latest = GB_names_lookup(&names.reversed, "ab");
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(latest->bank, 2) << "the one added last is found first";
  EXPECT_EQ(latest->address, 0x4200);
  const GB_named_symbol* other = GB_names_lookup(&names.reversed, "b`");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->address, 0x4100);
  // "ba" hashes to 98 * 2 + 97 = 293, a bucket nothing was added to.
  EXPECT_EQ(GB_names_lookup(&names.reversed, "ba"), nullptr);
  EXPECT_EQ(GB_names_lookup(&names.reversed, nullptr), nullptr);

  GB_names_insert(&names.reversed, 3, nullptr);  // a refused insert gives no symbol
  EXPECT_EQ(GB_names_lookup(&names.reversed, "ab")->bank, 2);
}

TEST(GBSymbols, ReversedEntriesKeepTheirNamesWhenTheMapGoes) {
  Names names;
  {
    // The inner scope destroys the symbol map before the lookup, so the reversed entries must hold
    // their own copies of the names.
    Map bank;
    for(int n = 0; n < 40; n++) {
      std::string name = "label" + std::to_string(n);
      GB_names_insert(&names.reversed, 5, GB_symbols_insert(bank.map, uint16_t(0x100 + n), name.c_str()));
    }
  }
  const GB_named_symbol* found = GB_names_lookup(&names.reversed, "label17");
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->name, "label17");
  EXPECT_EQ(found->address, 0x111);

  // The other order: the map outlives the cleared names.
  Map bank;
  GB_names_insert(&names.reversed, 0, GB_symbols_insert(bank.map, 0x10, "kept"));
  // The destructor of names clears again at the end, so a cleared map must stand a second clear.
  GB_names_clear(&names.reversed);
  EXPECT_EQ(GB_names_lookup(&names.reversed, "kept"), nullptr);
  EXPECT_STREQ(GB_symbols_lookup(bank.map, 0x10)->name, "kept");
}

}  // namespace
}  // namespace tarquil::test

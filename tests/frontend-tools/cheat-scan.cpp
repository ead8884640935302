#include <gtest/gtest.h>

#include <vector>

#include <frontend/tools/cheat-scan.hpp>

namespace {

// A bus whose bytes the test sets; every read is counted.
struct FakeBus {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(0x1000000, 0xaa);
  uint64_t reads = 0;
};

struct CheatScans : ::testing::Test {
  FakeBus bus;
  CheatScan scan;
  void SetUp() override {
    scan.read = [this](uint32_t address) -> uint8_t {
      bus.reads++;
      return bus.bytes.at(address);
    };
  }
  auto addresses() -> std::vector<uint32_t> {
    std::vector<uint32_t> list;
    for(auto& match : scan.matches()) list.push_back(match.address);
    return list;
  }
};

TEST(CheatScanValue, SearchTexts) {
  struct Row {
    const char* text;
    uint32_t size;
    uint32_t value;
  } rows[] = {
    {"", 0, 0},       {"abc", 0, 0},     {"$1f", 0, 31},     {"0x1f", 0, 31},    {"#31", 0, 31},
    {"31", 0, 31},    {"%11111", 0, 31}, {"+31", 0, 31},     {"-1", 0, 255},     {"-1", 1, 65535},
    {"-1", 2, 0xffffff}, {"0x1234", 0, 0x34}, {"0x123456", 1, 0x3456}, {"1'000", 1, 1000},
    {"0x12345678", 2, 0x345678}, {"-0x10", 1, 0xfff0},
  };
  for(auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(CheatScan::parseValue(row.text, row.size), row.value);
  }
}

TEST(CheatScanFilter, AddressesExamined) {
  struct Row {
    uint32_t address;
    bool wram, all;
  } rows[] = {
    {0x000000, false, false}, {0x001fff, false, false}, {0x002100, false, false}, {0x003fff, false, false},
    {0x004000, false, false}, {0x004218, false, false}, {0x005fff, false, false}, {0x006000, false, true},
    {0x008000, false, true},  {0x3f5fff, false, false}, {0x3f6000, false, true},  {0x400000, false, true},
    {0x404000, false, true},  {0x7dffff, false, true},  {0x7e0000, true, true},   {0x7e1fff, true, true},
    {0x7e4000, true, true},   {0x7fffff, true, true},   {0x800000, false, false}, {0x804000, false, false},
    {0x806000, false, true},  {0xbf5fff, false, false}, {0xc00000, false, true},  {0xffffff, false, true},
  };
  for(auto& row : rows) {
    SCOPED_TRACE(row.address);
    EXPECT_EQ(CheatScan::examined(row.address, 0), row.wram);
    EXPECT_EQ(CheatScan::examined(row.address, 1), row.all);
  }
}

TEST(CheatScanCompare, Modes) {
  const bool expected[][3] = {  // value below, equal to, above the search value
    {false, true, false}, {true, false, true}, {false, true, true},
    {true, true, false},  {false, false, true}, {true, false, false},
  };
  for(uint32_t mode = 0; mode < 6; mode++) {
    EXPECT_EQ(CheatScan::compare(mode, 4, 5), expected[mode][0]) << mode;
    EXPECT_EQ(CheatScan::compare(mode, 5, 5), expected[mode][1]) << mode;
    EXPECT_EQ(CheatScan::compare(mode, 0xffffffff, 5), expected[mode][2]) << mode;
  }
  EXPECT_FALSE(CheatScan::compare(6, 5, 5));
}

TEST_F(CheatScans, ReadsLittleEndianWrappingAt24Bits) {
  bus.bytes[0xfffffe] = 0x01, bus.bytes[0xffffff] = 0x02, bus.bytes[0x000000] = 0x03;
  EXPECT_EQ(scan.readValue(0, 0xfffffe), 0x01u);
  EXPECT_EQ(scan.readValue(1, 0xfffffe), 0x0201u);
  EXPECT_EQ(scan.readValue(2, 0xfffffe), 0x030201u);
  EXPECT_EQ(scan.readValue(2, 0x1fffffe), 0x030201u);
}

TEST_F(CheatScans, FirstScanThenNarrowing) {
  bus.bytes[0x7e0010] = 0x05, bus.bytes[0x7e0011] = 0x01;
  bus.bytes[0x7e2000] = 0x05;
  bus.bytes[0x7f0000] = 0x05;
  bus.bytes[0x806000] = 0x05;  // outside work RAM
  bus.bytes[0x002000] = 0x05;  // the low mirror: never examined
  scan.scan(5, 0, 0, 0);
  EXPECT_EQ(addresses(), (std::vector<uint32_t>{0x7e0010, 0x7e2000, 0x7f0000}));
  EXPECT_EQ(scan.matches()[0].data, 5u);

  // A word now: every kept address read again as a little-endian word.
  bus.bytes[0x7e2001] = 0x01;
  scan.scan(0x0105, 1, 0, 0);
  EXPECT_EQ(addresses(), (std::vector<uint32_t>{0x7e0010, 0x7e2000}));
  EXPECT_EQ(scan.matches()[1].data, 0x105u);
  EXPECT_EQ(scan.matches()[1].size, 1u);
  EXPECT_EQ(std::string(CheatScan::addressText(scan.matches()[1]).data()), "0x7e2000");
  EXPECT_EQ(std::string(CheatScan::valueText(scan.matches()[1]).data()), "0x0105 (261)");

  // A narrowing scan that keeps nothing empties the list; the next is a first scan again.
  scan.scan(9, 0, 0, 0);
  EXPECT_TRUE(scan.matches().size() == 0);
  scan.scan(5, 0, 0, 1);
  EXPECT_EQ(addresses(), (std::vector<uint32_t>{0x7e0010, 0x7e2000, 0x7f0000, 0x806000}));
  // Switching to work RAM drops what lies outside it.
  scan.scan(5, 0, 0, 0);
  EXPECT_EQ(addresses(), (std::vector<uint32_t>{0x7e0010, 0x7e2000, 0x7f0000}));
  scan.clear();
  EXPECT_TRUE(scan.matches().size() == 0);
}

TEST_F(CheatScans, CapStopsTheFirstScan) {
  // Every address holds $aa: the first 4096 examined addresses are kept, in
  // address order, and nothing after the 4096th hit is read.
  scan.scan(0xaa, 0, 0, 1);
  ASSERT_EQ(scan.matches().size(), CheatScan::Limit);
  EXPECT_EQ(scan.matches()[0].address, 0x006000u);
  EXPECT_EQ(scan.matches()[CheatScan::Limit - 1].address, 0x006fffu);
  EXPECT_EQ(bus.reads, CheatScan::Limit);
  for(auto& match : scan.matches()) {
    EXPECT_TRUE(CheatScan::examined(match.address, 1));
    EXPECT_EQ(match.region, 1u);
  }
  for(auto& value : bus.bytes) value = 0;
  scan.clear();
  scan.scan(0, 1, 2, 0);
  ASSERT_EQ(scan.matches().size(), CheatScan::Limit);
  EXPECT_EQ(scan.matches().first().address, 0x7e0000u);
  EXPECT_EQ(scan.matches().last().address, 0x7e0fffu);
}

// The first scan of all memory in bounded steps: each step reads at most
// three bytes for each address of its share, reports its progress, and the
// results are those of one whole scan.
TEST_F(CheatScans, FirstScanOfAllMemoryInSteps) {
  for(uint32_t address = 0; address < 0x1000000; address += 0x1001) bus.bytes[address] = 0x42;
  CheatScan whole;
  whole.read = scan.read;
  whole.scan(0x42, 0, 0, 1);
  ASSERT_GT(whole.matches().size(), 3000u);
  ASSERT_LT(whole.matches().size(), CheatScan::Limit);

  bus.reads = 0;
  scan.start(0x42, 0, 0, 1);
  EXPECT_TRUE(scan.scanning());
  uint32_t steps = 0, last = 0;
  for(;;) {
    uint64_t before = bus.reads;
    bool done = scan.step(100'000);
    EXPECT_LE(bus.reads - before, 100'000u);
    if(done) break;
    EXPECT_GE(scan.progress(), last);
    last = scan.progress();
    // The results of the last scan stay until the new one ends.
    EXPECT_TRUE(scan.matches().size() == 0);
    steps++;
  }
  EXPECT_EQ(steps, 167u);
  EXPECT_FALSE(scan.scanning());
  EXPECT_EQ(scan.progress(), 100u);
  ASSERT_EQ(scan.matches().size(), whole.matches().size());
  for(uint32_t n = 0; n < whole.matches().size(); n++) {
    EXPECT_EQ(scan.matches()[n].address, whole.matches()[n].address);
  }
}

TEST(CheatScanCodes, RowsBecomeCodes) {
  struct Row {
    const char* address;
    const char* value;
    const char* codes;
  } rows[] = {
    {"0x7e0010", "0x05 (5)", "7e0010=05"},
    {"0x7e0010", "0x0105 (261)", "7e0010=05\n7e0011=01"},
    {"0x7e0010", "0x010203 (66051)", "7e0010=03\n7e0011=02\n7e0012=01"},
    {"0x7e0010", "0x105 (261)", ""},
    {"0x7e0010", "0x01020304 (1)", ""},
    {"0x7e0010", "", ""},
  };
  for(auto& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(std::string(CheatScan::codes(row.address, row.value).data()), row.codes);
  }
  // Cells made from a match give its codes back.
  CheatScan::Match match{0x7e0010, 0x010203, 2, 0, 0};
  EXPECT_EQ(std::string(CheatScan::codes(CheatScan::addressText(match), CheatScan::valueText(match)).data()),
            "7e0010=03\n7e0011=02\n7e0012=01");
}

}

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <superfamicom/memory/bus.hpp>
#include <superfamicom/memory/memory.hpp>

using SuperFamicom::Bus;
using SuperFamicom::WritableMemory;

namespace {

// A handler that answers the low byte of the offset it is given and records
// the offsets written to it.
struct Probe {
  auto read(unsigned int offset, unsigned char) -> unsigned char {
    lastRead = offset;
    return (unsigned char)offset;
  }
  auto write(unsigned int offset, unsigned char data) -> void {
    lastWrite = offset;
    lastData = data;
    writes++;
  }
  unsigned int lastRead = ~0u;
  unsigned int lastWrite = ~0u;
  unsigned char lastData = 0;
  int writes = 0;
};

struct BusTest : testing::Test {
  void SetUp() override { bus.reset(); }

  auto map(const char* pattern, uint32_t size = 0, uint32_t base = 0, uint32_t mask = 0) -> uint32_t {
    return bus.map({&Probe::read, &probe}, {&Probe::write, &probe}, pattern, size, base, mask);
  }

  // How many addresses are bound to |slot|, counted from the table itself.
  auto covered(uint32_t slot) const -> uint32_t {
    uint32_t count = 0;
    for(uint32_t address = 0; address < Bus::Addresses; address++) count += bus.slot(address) == slot;
    return count;
  }

  Bus bus;
  Probe probe;
};

}

TEST(BusArithmetic, Mirror) {
  struct Case { uint32_t address, size, expected; };
  const Case cases[] = {
    {0x300000, 0x300000, 0x200000},
    {0x380000, 0x300000, 0x280000},
    {0x400000, 0x300000, 0},
    {0x2fffff, 0x300000, 0x2fffff},
    {0xffff, 0x600, 0x5ff},
    {0x600, 0x600, 0x400},
    {0x12345, 0x8000, 0x2345},  // powers of two: plain modulo
    {0x7fffff, 0x20000, 0x1ffff},
    {0x1234, 0, 0},
    // Beyond 24 bits (a manifest's base): still folded, and the loop ends.
    {0x1000000, 0x300000, 0},
    {0xffffffff, 0x300000, 0x2fffff},
    {0xffffffff, 0x600000, 0x5fffff},
  };
  for(const auto& c : cases) {
    EXPECT_EQ(Bus::mirror(c.address, c.size), c.expected) << std::hex << c.address << " in " << c.size;
  }
}

// The run mirrorEnd gives is exactly the run mirror keeps: every address in
// it runs on, and the one past it does not.
TEST(BusArithmetic, MirrorEndIsWhereTheFoldBreaks) {
  for(uint32_t size : {1u, 3u, 0x600u, 0x1001u, 0x1800u, 0x5801u, 0x13001u, 0x300000u}) {
    uint32_t limit = std::min(size * 5, 0x40000u);
    for(uint32_t address = 0; address < limit; address += address < 0x2000 ? 1 : 0x3f) {
      uint32_t end = Bus::mirrorEnd(address, size);
      uint32_t first = Bus::mirror(address, size);
      ASSERT_GE(end, address) << std::hex << address << " in " << size;
      for(uint32_t at : {address + (end - address) / 2, end}) {
        ASSERT_EQ(Bus::mirror(at, size), first + (at - address)) << std::hex << at << " from " << address << " in " << size;
      }
      ASSERT_NE(Bus::mirror(end + 1, size), first + (end + 1 - address)) << std::hex << address << " in " << size;
    }
  }
}

TEST(BusArithmetic, Reduce) {
  struct Case { uint32_t address, mask, expected; };
  const Case cases[] = {
    {0x123456, 0, 0x123456},
    {0x008000, 0x8000, 0x000000},
    {0x018000, 0x8000, 0x008000},
    {0x808000, 0x8000, 0x400000},
    {0x123456, 0x808000, 0x093456},
    {0x808000, 0xc00000, 0x008000},
    {0xffffff, 0xffffff, 0},
    {0x30abcd, 0x3fff, 0x00c2},
    {0xf0f0f0, 0x0f0f, 0x00f0ff},
    {0x80000001, 0x80000001, 0},
    {0xffffffff, 0xffffffff, 0},
    {0xfedcba98, 0xfffffff0, 0x8},
    {0x92345679, 0x7ffffffe, 0x3},
  };
  for(const auto& c : cases) {
    EXPECT_EQ(Bus::reduce(c.address, c.mask), c.expected) << std::hex << c.address << " mask " << c.mask;
  }
}

TEST_F(BusTest, AfterResetEveryAddressIsOpenBus) {
  for(uint32_t address : {0x000000u, 0x7e1234u, 0xffffffu}) {
    EXPECT_EQ(bus.read(address, 0x5a), 0x5a);
    EXPECT_EQ(bus.read(address, 0xc3), 0xc3);
    bus.write(address, 0x77);
    EXPECT_EQ(bus.slot(address), 0);
    EXPECT_EQ(bus.offset(address), 0u);
  }
  for(uint32_t slot = 1; slot < Bus::Slots; slot++) EXPECT_EQ(bus.counter[slot], 0u);
}

// The worked examples: where an address lands inside its handler.
TEST_F(BusTest, TargetsOfWorkedExamples) {
  struct Case { const char* pattern; uint32_t size, base, mask; uint32_t address, target; };
  const Case cases[] = {
    {"00-3f,80-bf:0000-1fff", 0x2000, 0, 0, 0x801234, 0x1234},
    {"7e-7f:0000-ffff", 0x20000, 0, 0, 0x7f8000, 0x18000},
    {"00-7d,80-ff:8000-ffff", 0x100000, 0, 0x8000, 0x008000, 0},
    {"00-7d,80-ff:8000-ffff", 0x100000, 0, 0x8000, 0x018000, 0x8000},
    {"00-7d,80-ff:8000-ffff", 0x100000, 0, 0x8000, 0x808000, 0},
    {"30-40:0000-ffff", 0x300000, 0, 0, 0x3fffff, 0x2fffff},
    {"30-40:0000-ffff", 0x300000, 0, 0, 0x300000, 0x200000},
    {"30-40:0000-ffff", 0x300000, 0, 0, 0x400000, 0},
    {"00-3f:8000-ffff", 0x600000, 0x400000, 0, 0x008000, 0x408000},
    {"80-bf:8000-ffff", 0x600000, 0, 0xc00000, 0x808000, 0x8000},
    {"00:0000-7fff", 0x8000, 0x1000, 0, 0x004000, 0x5000},
    {"00:0000-7fff", 0x8000, 0x9000, 0, 0x004000, 0x5000},  // the base mirrors first
    {"12:3456", 0, 0x1234, 0x808000, 0x123456, 0x93456},    // no size: base ignored
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " @ " << std::hex << c.address);
    bus.reset();
    uint32_t slot = map(c.pattern, c.size, c.base, c.mask);
    ASSERT_EQ(slot, 1u);
    EXPECT_EQ(bus.slot(c.address), slot);
    EXPECT_EQ(bus.offset(c.address), c.target);
    EXPECT_EQ(bus.read(c.address, 0), uint8_t(c.target));
    EXPECT_EQ(probe.lastRead, c.target);
    bus.write(c.address, 0x42);
    EXPECT_EQ(probe.lastWrite, c.target);
    EXPECT_EQ(probe.lastData, 0x42);
  }
}

// Every address of a mapping lands where reduce and mirror put it, whether
// or not the window is a power of two (those take a shorter way).
TEST_F(BusTest, EveryTargetIsTheReducedAndMirroredAddress) {
  struct Case { const char* pattern; uint32_t size, base, mask; };
  const Case cases[] = {
    {"00-3f,80-bf:0000-1fff", 0x2000, 0, 0},      {"7e-7f:0000-ffff", 0x20000, 0, 0},
    {"00-7d,80-ff:8000-ffff", 0x100000, 0, 0x8000}, {"40-7d:0000-ffff", 0x300000, 0, 0},
    {"00-3f:8000-ffff", 0x600000, 0x400000, 0},   {"00-3f:8000-ffff", 0x600000, 0x200000, 0x8000},
    {"20-3f:6000-7fff", 0x2000, 0x1000, 0xe000},  {"70-7d:0000-7fff", 0x800, 0, 0x8000},
    {"00:0000-ffff", 0x1000, 0x1800, 0},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " size " << std::hex << c.size << " base " << c.base);
    bus.reset();
    ASSERT_EQ(map(c.pattern, c.size, c.base, c.mask), 1u);
    uint32_t base = c.base >= c.size ? Bus::mirror(c.base, c.size) : c.base;
    uint32_t checked = 0;
    for(uint32_t address = 0; address < 0x1000000; address += 0x3f) {
      if(bus.slot(address) != 1) continue;
      uint32_t expected = base + Bus::mirror(Bus::reduce(address, c.mask), c.size - base);
      ASSERT_EQ(bus.offset(address), expected) << std::hex << address;
      checked++;
    }
    EXPECT_GT(checked, 0u);
  }
}

// Which addresses a pattern covers, and that the slot's count matches.
TEST_F(BusTest, PatternCoverage) {
  struct Case { const char* pattern; uint32_t count; std::vector<uint32_t> inside, outside; };
  const Case cases[] = {
    {"c0,e0:0000", 2, {0xc00000, 0xe00000}, {0xc00001, 0xd00000}},
    {"10,20:6000", 2, {0x106000, 0x206000}, {0x105fff, 0x106001}},
    {"00-3f,80-bf:6000-67ff,7000-7fff", 128 * 0x1800, {0x006000, 0x0067ff, 0x007000, 0xbf7fff}, {0x006800, 0x006fff, 0x406000, 0x008000}},
    {"12", 1, {0x120000}, {0x120001}},                 // no ":": address 0000
    {" 12:8000", 1, {0x008000}, {0x128000}},           // a blank ends the number: bank 0
    {"0x12:$8000-0X8001", 2, {0x128000, 0x128001}, {0x128002}},
    {"1'2:80'00", 1, {0x128000}, {}},                  // apostrophes are skipped
    {"20-1f:0000", 0, {}, {0x200000, 0x1f0000}},       // reversed ends cover nothing
    {"00:ff00-ffff,ff00-ffff", 0x100, {0x00ff00}, {}}, // covered twice, counted once
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    bus.reset();
    uint32_t slot = map(c.pattern);
    ASSERT_EQ(slot, 1u);
    EXPECT_EQ(bus.counter[slot], c.count);
    EXPECT_EQ(covered(slot), c.count);
    for(uint32_t address : c.inside) EXPECT_EQ(bus.slot(address), slot) << std::hex << address;
    for(uint32_t address : c.outside) EXPECT_EQ(bus.slot(address), 0) << std::hex << address;
  }
}

// Patterns come from manifests in user folders: banks past ff and addresses
// past ffff are cut off at the edge of the tables (and never loop forever).
TEST_F(BusTest, PatternsAreCutToTheAddressSpace) {
  struct Case { const char* pattern; uint32_t count; std::vector<uint32_t> inside; };
  const Case cases[] = {
    {"fe-1ff:0000", 2, {0xfe0000, 0xff0000}},
    {"100-1ff:0000", 0, {}},
    {"00:fff0-1ffff", 0x10, {0x00fff0, 0x00ffff}},
    {"00:10000-1ffff", 0, {}},
    {"ff-ffffffff:ffff-ffffffff", 1, {0xffffff}},
    {"ffffffff:0000", 0, {}},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    bus.reset();
    uint32_t slot = map(c.pattern);
    ASSERT_EQ(slot, 1u);
    EXPECT_EQ(bus.counter[slot], c.count);
    EXPECT_EQ(covered(slot), c.count);
    for(uint32_t address : c.inside) EXPECT_EQ(bus.slot(address), slot) << std::hex << address;
  }
}

TEST_F(BusTest, AccessesWrapAt24Bits) {
  map("80:1234");
  EXPECT_EQ(bus.read(0x01801234, 0), 0x34);
  EXPECT_EQ(probe.lastRead, 0x801234u);
  bus.write(0xff801234, 9);
  EXPECT_EQ(probe.lastWrite, 0x801234u);
}

TEST_F(BusTest, SlotsAreHandedOutLowestFirstAndReleasedWithTheirLastAddress) {
  for(uint32_t n = 1; n <= 6; n++) {
    auto pattern = molv::string{"0", n, ":0000-00ff"};
    EXPECT_EQ(map(pattern.data()), n);
  }
  // Take over part of slot 6, then every address of slot 5.
  EXPECT_EQ(map("06:0000-007f"), 7u);
  EXPECT_EQ(bus.counter[6], 0x80u);
  EXPECT_TRUE(bus.reader[6]);
  EXPECT_EQ(map("05:0000-00ff"), 8u);
  EXPECT_EQ(bus.counter[5], 0u);
  EXPECT_FALSE(bus.reader[5]);
  EXPECT_FALSE(bus.writer[5]);
  EXPECT_EQ(map("10:0000"), 5u);
  EXPECT_EQ(map("11:0000"), 9u);

  // A pattern that covers nothing keeps its slot free for the next call.
  EXPECT_EQ(map("21-20:0000"), 10u);
  EXPECT_EQ(bus.counter[10], 0u);
  EXPECT_EQ(map("13:0000"), 10u);
  EXPECT_EQ(bus.counter[10], 1u);
}

TEST_F(BusTest, RemappingARangeMovesItToANewSlot) {
  // Work RAM, mapped again at every power-on.
  WritableMemory ram;
  ram.allocate(0x20000, 0);
  Bus::Reader read{&WritableMemory::read, &ram};
  Bus::Writer write{&WritableMemory::write, &ram};
  EXPECT_EQ(bus.map(read, write, "00-3f,80-bf:0000-1fff", 0x2000, 0, 0), 1u);
  EXPECT_EQ(bus.map(read, write, "7e-7f:0000-ffff", 0x20000, 0, 0), 2u);
  EXPECT_EQ(bus.map(read, write, "00-3f,80-bf:0000-1fff", 0x2000, 0, 0), 3u);
  EXPECT_EQ(bus.map(read, write, "7e-7f:0000-ffff", 0x20000, 0, 0), 1u);
  EXPECT_EQ(bus.counter[2], 0u);
  EXPECT_FALSE(bus.reader[2]);

  // The mirrors reach the same bytes.
  bus.write(0x7e0010, 0xab);
  EXPECT_EQ(bus.read(0x000010, 0), 0xab);
  EXPECT_EQ(bus.read(0x800010, 0), 0xab);
  bus.write(0xbf1fff, 0xcd);
  EXPECT_EQ(bus.read(0x7e1fff, 0), 0xcd);
  EXPECT_EQ(bus.read(0x7f1fff, 0), 0x00);
}

TEST_F(BusTest, EveryMapTakesItsOwnCopyOfTheHandlers) {
  Bus::Reader read{&Probe::read, &probe};
  Bus::Writer write{&Probe::write, &probe};
  EXPECT_EQ(bus.map(read, write, "00:0000", 0, 0, 0), 1u);
  EXPECT_EQ(bus.map(read, write, "01:0000", 0, 0, 0), 2u);
  read = {};
  write = {};
  EXPECT_EQ(bus.read(0x010000, 0), 0x00);
  EXPECT_EQ(probe.lastRead, 0x010000u);
  bus.write(0x000000, 3);
  EXPECT_EQ(probe.writes, 1);
}

TEST_F(BusTest, ExhaustionPrintsAndChangesNothing) {
  for(uint32_t n = 0; n < 255; n++) {
    auto pattern = molv::string{molv::hex(n), ":0000"};
    ASSERT_EQ(map(pattern.data()), n + 1);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(map("ff:0000-ffff"), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "SFC error: bus map exhausted\n");
  EXPECT_EQ(bus.slot(0xff0000), 0);
  EXPECT_EQ(bus.slot(0xfe0000), 255);
  EXPECT_EQ(bus.counter[255], 1u);

  // A freed slot is found again.
  bus.unmap("07:0000");
  EXPECT_EQ(map("ff:0000"), 8u);
}

TEST_F(BusTest, UnmapReturnsAddressesToOpenBus) {
  uint32_t keep = map("00-3f,80-bf:2100-21ff");
  uint32_t device = map("00-3f,80-bf:2188-219f");
  EXPECT_EQ(bus.counter[device], 128u * 24);
  EXPECT_EQ(bus.counter[keep], 128u * (256 - 24));

  bus.unmap("00-3f,80-bf:2188-219f");
  EXPECT_EQ(bus.counter[device], 0u);
  EXPECT_FALSE(bus.reader[device]);
  EXPECT_EQ(bus.slot(0x802190), 0);
  EXPECT_EQ(bus.read(0x802190, 0x3c), 0x3c);
  EXPECT_EQ(bus.slot(0x802187), keep);

  // A single address, and an unmap of addresses already open.
  bus.unmap("00:2100");
  bus.unmap("00:2100");
  EXPECT_EQ(bus.counter[keep], 128u * (256 - 24) - 1);
  EXPECT_EQ(covered(keep), bus.counter[keep]);
}

// A manifest may map a window larger than its memory: the block answers open
// bus past its end instead of reading or writing beyond it.
TEST_F(BusTest, WindowLargerThanItsMemoryStaysInsideTheBlock) {
  WritableMemory ram;
  ram.allocate(0x100, 0x11);
  bus.map({&WritableMemory::read, &ram}, {&WritableMemory::write, &ram}, "70:0000-ffff", 0x10000, 0, 0);
  EXPECT_EQ(bus.read(0x7000ff, 0xee), 0x11);
  EXPECT_EQ(bus.read(0x700100, 0xee), 0xee);
  bus.write(0x70ffff, 0x22);
  bus.write(0x700000, 0x33);
  EXPECT_EQ(ram.data()[0], 0x33);
  EXPECT_EQ(ram.size(), 0x100u);
}

namespace {

// The bus as a plain table of every address, filled one address at a time:
// what the paged layout must answer for any sequence of maps and unmaps.
struct ReferenceBus {
  struct Operation {
    const char* pattern;
    bool unmap;
    uint32_t size, base, mask;
    uint32_t memory = 0;  // plain memory's size; 0: the window's, or the whole space
  };

  static auto items(const molv::string& list, uint32_t limit) -> std::vector<std::pair<uint32_t, uint32_t>> {
    std::vector<std::pair<uint32_t, uint32_t>> result;
    for(auto& item : list.split(",")) {
      auto ends = item.split("-", 1);
      uint32_t low = uint32_t(molv::hexToNatural(ends[0]));
      uint32_t high = ends.size() > 1 ? uint32_t(molv::hexToNatural(ends[1])) : low;
      if(low > limit || low > high) continue;
      result.push_back({low, std::min(high, limit)});
    }
    return result;
  }

  auto apply(const Operation& op, uint32_t id) -> void {
    molv::string pattern = op.pattern;
    auto halves = pattern.split(":", 1);
    uint32_t base = op.size && op.base >= op.size ? Bus::mirror(op.base, op.size) : op.base;
    for(auto [bankLow, bankHigh] : items(halves[0], 0xff)) {
      for(auto [low, high] : items(halves.size() > 1 ? halves[1] : molv::string{}, 0xffff)) {
        for(uint32_t bank = bankLow; bank <= bankHigh; bank++) {
          for(uint32_t address = bank << 16 | low; address <= (bank << 16 | high); address++) {
            uint32_t target = Bus::reduce(address, op.mask);
            if(op.size) target = base + Bus::mirror(target, op.size - base);
            slot[address] = op.unmap ? 0 : uint8_t(id);
            offset[address] = op.unmap ? 0 : target;
          }
        }
      }
    }
  }

  std::vector<uint8_t> slot = std::vector<uint8_t>(Bus::Addresses);
  std::vector<uint32_t> offset = std::vector<uint32_t>(Bus::Addresses);
};

}

// Windows that share pages, fold inside a page, drop address bits below the
// page size or land on top of each other, in sequences a cartridge and its
// chips produce: every address resolves as in the plain table, and every
// slot counts exactly the addresses it holds.
namespace {

struct LayoutCase {
  const char* name;
  std::vector<ReferenceBus::Operation> operations;
};

auto layoutCases() -> std::vector<LayoutCase> {
  return {
    {"ConsoleAndLoROM", {
      {"00-3f,80-bf:0000-1fff", false, 0x2000, 0, 0},
      {"7e-7f:0000-ffff", false, 0x20000, 0, 0},
      {"00-3f,80-bf:2140-217f", false, 0, 0, 0},
      {"00-3f,80-bf:2180-2183,4016-4017,4200-421f", false, 0, 0, 0},
      {"00-3f,80-bf:4300-437f", false, 0, 0, 0},
      {"00-3f,80-bf:2100-213f", false, 0, 0, 0},
      {"00-7d,80-ff:8000-ffff", false, 0x100000, 0, 0x8000},
      {"70-7d,f0-ff:0000-7fff", false, 0x2000, 0, 0x8000},
    }},
    {"SmallMirrorsInsideAPage", {
      {"20-21:6000-7fff", false, 0x600, 0, 0},
      {"22:6000-7fff", false, 0x300, 0x100, 0},
      {"23:0000-ffff", false, 1, 0, 0},
    }},
    {"MasksBelowThePageSize", {
      {"00-01:8000-ffff", false, 0, 0, 0x0101},
      {"02:0000-ffff", false, 0x4000, 0, 0x0800},
    }},
    {"PartialPagesAndOverlaps", {
      {"00-02:1000-2fff", false, 0, 0, 0},
      {"00-02:17f0-2010", false, 0x8000, 0x1000, 0},
      {"01:1000-1fff", false, 0x2000, 0, 0},  // a whole page over a split one
      {"00-02:1800-18ff,1880-197f", false, 0, 0, 0x8000},
      {"00-02:1000-17ff", false, 0x800, 0, 0},  // the page comes out whole again
    }},
    {"UnmapPiecesAndWholes", {
      {"00-03:0000-ffff", false, 0x40000, 0, 0},
      {"00-03:2100-213f", false, 0, 0, 0},
      {"01:2000-2fff,3000-37ff", true, 0, 0, 0},
      {"02:0000-ffff", true, 0, 0, 0},
      {"03:2120-2fff", true, 0, 0, 0},
      {"00-03:2000-2fff", false, 0x300000, 0x1fffff, 0},
    }},
    {"MasksThatFoldWholePages", {
      {"30-3f,b0-bf:8000-ffff", false, 0, 0, 0x3fff},  // a chip's two ports over half a bank
      {"00-01:0000-ffff", false, 0x3000, 0x800, 0x0f00},
      {"02:0000-ffff", false, 0x600, 0, 0x0c00},  // the kept bits cross a mirror block
      {"30:8800-88ff", false, 0, 0, 0},           // a piece over a folded page
      {"31:8000-8fff", false, 0x1000, 0, 0},      // a whole page over a folded one
      {"3f:9000-9fff,9100-91ff", false, 0, 0, 0},
      {"3f:8000-9fff", false, 0x10, 0, 0x7ff0},   // folded over a split page
      {"b0-b1:8000-bfff", true, 0, 0, 0},
    }},
    {"SizesOfNoPowerOfTwo", {
      {"40-43:0000-ffff", false, 0x13001, 0, 0},
      {"44:0000-ffff", false, 0x5801, 0x1003, 0},
      {"00-01:8000-ffff", false, 0x4801, 0, 0x8000},
      {"45-47:0000-ffff", false, 0x8f00, 0x80, 0},
      {"48:0000-ffff", false, 0x1003, 0, 0},  // pieces too short to bind whole
      {"49-4b:0000-ffff", false, 5, 0, 0},  // a fold repeating in every page
      {"4a:2000-2fff", false, 0, 0, 0},
      {"00-7d,80-ff:8000-ffff", false, 1, 0, 0x8000},
      {"4c-4d:0000-ffff", false, 0x703, 0x501, 0},
      {"4c:0000-ffff", false, 0x703, 0x501, 0},  // the same slot's pages again
    }},
    {"FoldsSharedByManyPages", {
      {"40-4f:0000-ffff", false, 5, 0, 0},      // every page folds alike
      {"44-47:6000-60ff", false, 0x100, 0, 0},  // the same run over several, moved alike
      {"48-4b:6000-60ff", false, 0, 0, 0},      // and moved otherwise
      {"42:3000-3fff", false, 0x1000, 0, 0},    // a whole page over one
      {"41:2000-20ff", false, 0, 0, 0},         // a piece over another
      {"41:2000-2fff", false, 0, 0, 0},         // and a whole page over that
      {"43:0000-ffff", true, 0, 0, 0},
      {"40:0000-0fff", true, 0, 0, 0},          // the page the others followed
      {"44-45:0000-ffff", false, 3, 1, 0},      // a new fold over the shared one
      {"46:5000-5fff", false, 0, 0, 0, 0x10},
      {"50-57:8000-ffff", false, 6, 2, 0x8000}, // the fold after a mask
      {"50,52-53:8000-ffff,9000-afff", false, 5, 0, 0x8000},
      {"50:8000-8fff", true, 0, 0, 0},
    }},
    {"OnePatternCoversAddressesTwice", {
      {"00-01,01-02:8000-8fff,8800-97ff", false, 0x1800, 0, 0},
    }},
    {"MemorySmallerThanItsWindow", {
      {"70-71:0000-ffff", false, 0x10000, 0, 0, 0x1800},
      {"72:0000-ffff", false, 0, 0, 0, 0x800},
      {"73:8000-ffff", false, 0x8000, 0, 0, 0x8001},
    }},
  };
}

}

TEST_F(BusTest, PagedLayoutResolvesEveryAddressAsAPlainTable) {
  for(const auto& c : layoutCases()) {
    SCOPED_TRACE(c.name);
    bus.reset();
    ReferenceBus reference;
    for(const auto& op : c.operations) {
      uint32_t id = 0;
      if(op.unmap) bus.unmap(op.pattern);
      else ASSERT_NE(id = map(op.pattern, op.size, op.base, op.mask), 0u);
      reference.apply(op, id);
    }
    uint32_t counts[Bus::Slots] = {};
    uint32_t wrong = 0;
    for(uint32_t address = 0; address < Bus::Addresses; address++) {
      counts[reference.slot[address]]++;
      if(bus.slot(address) == reference.slot[address] && bus.offset(address) == reference.offset[address]) continue;
      if(wrong++ < 8) {
        ADD_FAILURE() << std::hex << address << ": slot " << bus.slot(address) << " offset " << bus.offset(address)
                      << ", expected " << uint32_t(reference.slot[address]) << " / " << reference.offset[address];
      }
    }
    EXPECT_EQ(wrong, 0u);
    for(uint32_t slot = 1; slot < Bus::Slots; slot++) EXPECT_EQ(bus.counter[slot], counts[slot]) << "slot " << slot;
    // The handler sees the same offset.
    for(uint32_t address : {0x002100u, 0x018000u, 0x206123u, 0x237fffu, 0x0117f8u, 0x7fffffu, 0x30c555u, 0x3f9123u, 0x01a7c3u}) {
      if(!reference.slot[address]) continue;
      bus.read(address, 0);
      EXPECT_EQ(probe.lastRead, reference.offset[address]) << std::hex << address;
      bus.write(address, 1);
      EXPECT_EQ(probe.lastWrite, reference.offset[address]) << std::hex << address;
    }
  }
}

namespace {

// A block of plain memory and the handlers that do what a plain access
// does: past its size reads open bus and writes nowhere.
struct PlainBlock {
  auto read(unsigned int offset, unsigned char data) -> unsigned char { return offset < size ? bytes[offset] : data; }
  auto write(unsigned int offset, unsigned char data) -> void {
    if(writable && offset < size) bytes[offset] = data;
  }
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  bool writable = false;
};

}

// The same sequences with every other window over plain memory, alternately
// read-only and writable: pages read straight from the memory must answer
// exactly as the handlers would, and stop doing so once another window or
// an unmap takes them.
TEST_F(BusTest, PlainMemoryPagesAnswerAsTheirHandlers) {
  std::vector<uint8_t> memory(Bus::Addresses);
  for(uint32_t n = 0; n < Bus::Addresses; n++) memory[n] = uint8_t((n * 0x9e3779b1u) >> 24);
  const std::vector<uint8_t> original = memory;
  for(const auto& c : layoutCases()) {
    SCOPED_TRACE(c.name);
    bus.reset();
    memory = original;
    ReferenceBus reference;
    std::vector<PlainBlock> blocks(c.operations.size());
    std::vector<const PlainBlock*> bySlot(Bus::Slots, nullptr);
    for(size_t n = 0; n < c.operations.size(); n++) {
      const auto& op = c.operations[n];
      uint32_t id = 0;
      if(op.unmap) {
        bus.unmap(op.pattern);
      } else if(n % 2 == 0) {
        PlainBlock& block = blocks[n];
        block = {memory.data(), op.memory ? op.memory : op.size ? op.size : Bus::Addresses, n % 4 == 2};
        id = bus.map({&PlainBlock::read, &block}, {&PlainBlock::write, &block}, op.pattern, op.size, op.base, op.mask,
                     Bus::Plain{block.bytes, block.size, block.writable});
        ASSERT_NE(id, 0u);
        bySlot[id] = &block;
      } else {
        ASSERT_NE(id = map(op.pattern, op.size, op.base, op.mask), 0u);
        bySlot[id] = nullptr;
      }
      reference.apply(op, id);
    }
    uint32_t wrong = 0;
    for(uint32_t address = 0; address < Bus::Addresses; address++) {
      uint32_t slot = reference.slot[address], offset = reference.offset[address];
      const PlainBlock* block = bySlot[slot];
      uint8_t expected = !slot ? 0xee : !block ? uint8_t(offset) : offset < block->size ? memory[offset] : 0xee;
      uint8_t got = bus.read(address, 0xee);
      if(got != expected && wrong++ < 8) {
        ADD_FAILURE() << std::hex << address << ": read " << uint32_t(got) << ", expected " << uint32_t(expected);
      }
    }
    EXPECT_EQ(wrong, 0u);
    // Writes: into writable memory at the offset, never into read-only memory.
    for(uint32_t address = 0; address < Bus::Addresses; address += 0x1fb) {
      uint32_t slot = reference.slot[address], offset = reference.offset[address];
      const PlainBlock* block = bySlot[slot];
      if(!block || offset >= block->size) continue;
      uint8_t before = memory[offset], data = uint8_t(~before);
      bus.write(address, data);
      ASSERT_EQ(memory[offset], block->writable ? data : before) << std::hex << address;
      memory[offset] = before;
    }
  }
}

// A write through one page of a fold that many pages share reaches the
// memory those pages map; a page that maps other memory, or other offsets,
// sees nothing of it.
TEST_F(BusTest, WritesThroughSharedFoldsReachOnlyTheMemoryMapped) {
  struct Case {
    const char* name;
    std::vector<ReferenceBus::Operation> operations;  // each window over a memory of its own
    std::vector<uint32_t> writes;
  };
  const Case cases[] = {
    {"OneFold", {{"40-47:0000-ffff", false, 5, 0, 0}}, {0x400003, 0x43a001, 0x47ffff}},
    {"TwoMemoriesOfOneSize", {{"40-43:0000-ffff", false, 5, 0, 0}, {"44-47:0000-ffff", false, 5, 0, 0}},
     {0x411002, 0x450004, 0x421003}},
    {"APieceOverTheFold", {{"40-43:0000-ffff", false, 3, 0, 0}, {"41:1000-10ff", false, 0x100, 0, 0}},
     {0x411010, 0x421010, 0x400000}},
    {"MaskedAndMoved", {{"40-47:8000-ffff", false, 6, 2, 0x8000}, {"44:9000-9fff", false, 0, 0, 0}},
     {0x408001, 0x43c002, 0x449003, 0x47f004}},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bus.reset();
    ReferenceBus reference;
    std::vector<std::vector<uint8_t>> memories(c.operations.size());
    std::vector<PlainBlock> blocks(c.operations.size());
    std::vector<size_t> bySlot(Bus::Slots, 0);
    for(size_t n = 0; n < c.operations.size(); n++) {
      const auto& op = c.operations[n];
      memories[n].assign(op.size ? op.size : Bus::Addresses, 0);
      for(size_t byte = 0; byte < memories[n].size(); byte++) memories[n][byte] = uint8_t(n * 0x40 + byte);
      blocks[n] = {memories[n].data(), uint32_t(memories[n].size()), true};
      uint32_t id = bus.map({&PlainBlock::read, &blocks[n]}, {&PlainBlock::write, &blocks[n]}, op.pattern, op.size,
                            op.base, op.mask);
      ASSERT_NE(id, 0u);
      bySlot[id] = n;
      reference.apply(op, id);
    }
    uint8_t value = 0x80;
    for(uint32_t address : c.writes) {
      ASSERT_NE(reference.slot[address], 0);
      bus.write(address, ++value);
      const auto& memory = memories[bySlot[reference.slot[address]]];
      ASSERT_EQ(memory[reference.offset[address]], value) << std::hex << address;
    }
    uint32_t wrong = 0;
    for(uint32_t address = 0x400000; address < 0x480000; address++) {
      uint32_t slot = reference.slot[address];
      uint8_t expected = slot ? memories[bySlot[slot]][reference.offset[address]] : 0xee;
      uint8_t got = bus.read(address, 0xee);
      if(got != expected && wrong++ < 8) {
        ADD_FAILURE() << std::hex << address << ": read " << uint32_t(got) << ", expected " << uint32_t(expected);
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

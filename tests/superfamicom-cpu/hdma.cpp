// HDMA: line counters with and without repeat, indirect tables, the setup
// and per-line costs, and the frame's restart.

#include "console.hpp"

namespace tarquil::test {
namespace {

struct Hdma : Console {
  // Channel n reads its table at $7E:table and writes B-bus bbus.
  auto channel(uint32_t n, uint8_t mode, uint16_t table, uint8_t bbus) -> CPU::Channel& {
    auto& c = cpu.channels[n];
    cpu.writeDMA(0x4300 + (n << 4), mode);
    cpu.writeDMA(0x4301 + (n << 4), bbus);
    cpu.writeDMA(0x4302 + (n << 4), uint8_t(table));
    cpu.writeDMA(0x4303 + (n << 4), uint8_t(table >> 8));
    cpu.writeDMA(0x4304 + (n << 4), 0x7e);
    cpu.writeDMA(0x4307 + (n << 4), 0x7e);
    return c;
  }
  auto table(uint32_t address, std::initializer_list<uint8_t> bytes) -> void {
    for(auto byte : bytes) cpu.wram[address++] = byte;
  }
  // From just before the frame's first line up to the start of |line|.
  auto runTo(uint32_t line) -> void {
    place(261, 1300);
    cpu.hdmaSetupRaised = true;
    while(cpu.vcounter() != line) cpu.idle();
  }
  auto writesOf(uint8_t address) -> std::vector<std::pair<uint32_t, uint8_t>> {
    std::vector<std::pair<uint32_t, uint8_t>> result;
    for(auto& access : bbus) if(access.write && access.address == address) result.push_back({access.line, access.data});
    return result;
  }
};

using Writes = std::vector<std::pair<uint32_t, uint8_t>>;

TEST_F(Hdma, LineCountersWithAndWithoutRepeat) {
  table(0x1000, {0x80, 0xa0,          // one transfer, then 127 quiet lines
                 0x01, 0xb0,          // one line
                 0x81, 0xc0,          // one line, repeat: the same
                 0x02, 0xd0,          // two lines, a transfer on the first
                 0x82, 0xe0, 0xe1,    // two lines, a transfer on each
                 0x00});              // the end
  auto& c = channel(0, 0x00, 0x1000, 0x10);
  cpu.writeIO(0x420c, 0x01);
  runTo(140);
  Writes expected = {{0, 0xa0}, {128, 0xb0}, {129, 0xc0}, {130, 0xd0}, {132, 0xe0}, {133, 0xe1}};
  EXPECT_EQ(writesOf(0x10), expected);
  EXPECT_TRUE(c.hdmaTerminated);
  EXPECT_EQ(c.tableAddress, 0x100c);
}

TEST_F(Hdma, UnitLengthAndPatternFollowTheMode) {
  const struct {
    uint8_t mode;
    std::vector<uint8_t> addresses;
  } cases[] = {
    {0, {0x20}}, {1, {0x20, 0x21}}, {2, {0x20, 0x20}}, {3, {0x20, 0x20, 0x21, 0x21}},
    {4, {0x20, 0x21, 0x22, 0x23}}, {5, {0x20, 0x21, 0x20, 0x21}}, {6, {0x20, 0x20}},
    {7, {0x20, 0x20, 0x21, 0x21}},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    bbus.clear();
    // One line of one unit, then the end.
    uint32_t length = uint32_t(c.addresses.size());
    cpu.wram[0x2000] = 0x01;
    for(uint32_t n = 0; n < length; n++) cpu.wram[0x2001 + n] = uint8_t(0x11 * (n + 1));
    cpu.wram[0x2001 + length] = 0x00;
    channel(1, c.mode, 0x2000, 0x20);
    cpu.writeIO(0x420c, 0x02);
    runTo(3);
    std::vector<uint8_t> addresses;
    for(auto& access : bbus) {
      if(!access.write) continue;
      EXPECT_EQ(access.line, 0u);
      EXPECT_EQ(access.data, 0x11 + 0x11 * addresses.size());
      addresses.push_back(uint8_t(access.address));
    }
    EXPECT_EQ(addresses, c.addresses);
  }
}

// Indirect: each entry holds the address of its data. The last active
// channel ending its table fetches one address byte only.
TEST_F(Hdma, IndirectTablesAndTheirTerminator) {
  table(0x3000, {0x11, 0x22, 0x33, 0x44});
  table(0x2000, {0x01, 0x00, 0x30,   // one line from $7E:3000
                 0x81, 0x02, 0x30,   // one line from $7E:3002
                 0x00, 0x5a});
  auto& c = channel(0, 0x41, 0x2000, 0x12);  // indirect, mode 1
  cpu.writeIO(0x420c, 0x01);
  runTo(4);
  Writes expected12 = {{0, 0x11}, {1, 0x33}};
  Writes expected13 = {{0, 0x22}, {1, 0x44}};
  EXPECT_EQ(writesOf(0x12), expected12);
  EXPECT_EQ(writesOf(0x13), expected13);
  EXPECT_TRUE(c.hdmaTerminated);
  EXPECT_EQ(c.tableAddress, 0x2006 + 2);
  EXPECT_EQ(c.transferSize, 0x5a00);  // the one byte fetched, as the high byte

  // With a higher channel still active, both address bytes are fetched.
  bbus.clear();
  table(0x4000, {0x7f, 0x99});
  channel(1, 0x00, 0x4000, 0x30);
  cpu.writeIO(0x420c, 0x03);
  runTo(4);
  EXPECT_EQ(c.tableAddress, 0x2006 + 3);
  EXPECT_EQ(c.transferSize, 0x005a);
}

struct HdmaCostCase {
  const char* name;
  bool line;          // the per-line run rather than the setup
  uint32_t channels;
  uint8_t mode;       // DMAPn
  uint8_t first;      // the table's first byte
  uint32_t total;     // clocks of the idle cycle that runs it, at phase 0
};

TEST_F(Hdma, SetupAndLineCosts) {
  const HdmaCostCase cases[] = {
    {"setup, one direct channel", false, 1, 0x00, 0x05, 8 + 8 + 8 + 6 + 6},
    {"setup, two direct channels", false, 2, 0x00, 0x05, 8 + 8 + 16 + 4 + 6},
    {"setup, one indirect channel", false, 1, 0x40, 0x05, 8 + 8 + 24 + 2 + 6},
    {"setup, indirect ending at once", false, 1, 0x40, 0x00, 8 + 8 + 16 + 4 + 6},
    {"line, mode 1", true, 1, 0x01, 0x05, 8 + 8 + 16 + 8 + 2 + 6},
    {"line, two channels of mode 0", true, 2, 0x00, 0x05, 8 + 8 + 16 + 16 + 6 + 6},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    cpu.power(false);
    place(1, 0);
    for(uint32_t n = 0; n < c.channels; n++) {
      table(0x1000 + n * 0x100, {c.first, 0x01, 0x02, 0x03});
      auto& ch = channel(n, c.mode, uint16_t(0x1000 + n * 0x100), 0x04);
      ch.hdmaEnabled = 1;
      if(c.line) {
        ch.tableAddress = ch.abusAddress;
        ch.lineCounter = 0x05;
        ch.doTransfer = 1;
      }
    }
    cpu.hdmaSetupRaised = cpu.hdmaLineRaised = true;
    cpu.transferActive = cpu.hdmaRequested = true;
    cpu.hdmaLineRequest = c.line;
    cpu.clockCounter = 0;
    EXPECT_EQ(clocks([] { cpu.idle(); }), c.total);
    EXPECT_FALSE(cpu.transferActive);
  }
}

// A channel enabled during the frame starts at the next line with whatever
// it holds; disabling stops it at once.
TEST_F(Hdma, EnableAndDisableInMidFrame) {
  table(0x1000, {0x01, 0xaa, 0x01, 0xbb, 0x7f, 0xcc});
  channel(0, 0x00, 0x1000, 0x10);
  runTo(10);
  EXPECT_TRUE(bbus.empty());
  auto& c = cpu.channels[0];
  c.tableAddress = 0x1003;  // inside the second entry, at its data
  c.lineCounter = 0x01;
  c.doTransfer = 1;
  cpu.writeIO(0x420c, 0x01);
  while(cpu.vcounter() != 13) cpu.idle();
  Writes expected = {{10, 0xbb}, {11, 0xcc}};
  EXPECT_EQ(writesOf(0x10), expected);
  cpu.writeIO(0x420c, 0x00);
  uint16_t at = c.tableAddress;
  while(cpu.vcounter() != 16) cpu.idle();
  EXPECT_EQ(c.tableAddress, at);
}

TEST_F(Hdma, EveryFrameStartsItsTablesAgain) {
  vector(0xfffc, 0x8000);
  put(0x8000, {0xa9, 0x01, 0x8d, 0x0c, 0x42, 0x80, 0xfe});  // HDMAEN = 1; BRA to itself
  table(0x1000, {0x02, 0x5a, 0x00});
  channel(0, 0x00, 0x1000, 0x10);
  runFrame();  // the program enables HDMA during frame 0
  bbus.clear();
  for(int frame = 0; frame < 3; frame++) {
    runFrame();
    Writes expected = {{0, 0x5a}};
    EXPECT_EQ(writesOf(0x10), expected) << frame;
    bbus.clear();
  }
}

}
}

// General DMA: the channel registers, alignment and per-byte costs, the
// B-bus patterns, the address rules and the service check.

#include "console.hpp"

namespace tarquil::test {
namespace {

struct Dma : Console {
  void SetUp() override {
    Console::SetUp();
    place(1, 0);
    for(uint32_t n = 0; n < 0x8000; n++) rom[n] = uint8_t(n * 3 + 1);
  }

  // Channel n: A-bus bank:address to B-bus bbus, count bytes.
  auto channel(uint32_t n, uint8_t mode, uint32_t abus, uint8_t bbus, uint16_t count) -> CPU::Channel& {
    auto base = 0x4300 + (n << 4);
    cpu.writeDMA(base + 0, mode);
    cpu.writeDMA(base + 1, bbus);
    cpu.writeDMA(base + 2, uint8_t(abus));
    cpu.writeDMA(base + 3, uint8_t(abus >> 8));
    cpu.writeDMA(base + 4, uint8_t(abus >> 16));
    cpu.writeDMA(base + 5, uint8_t(count));
    cpu.writeDMA(base + 6, uint8_t(count >> 8));
    return cpu.channels[n];
  }

  // MDMAEN, the cycle that notices the request, and the one that runs it.
  auto start(uint8_t channels) -> void {
    cpu.write(0x00420b, channels);
    cpu.idle();
    cpu.idle();
  }

  auto writes() -> std::vector<Access> {
    std::vector<Access> result;
    for(auto& access : bbus) if(access.write) result.push_back(access);
    return result;
  }
};

TEST_F(Dma, ChannelRegistersReadBackAndStartNothing) {
  for(uint32_t n = 0; n < 8; n++) {
    uint32_t base = 0x4300 + (n << 4);
    EXPECT_EQ(cpu.readDMA(base, 0), 0xff) << n;  // DMAPn after power
    for(uint32_t reg = 0; reg < 12; reg++) cpu.writeDMA(base + reg, uint8_t(n * 16 + reg));
    for(uint32_t reg = 0; reg < 12; reg++) EXPECT_EQ(cpu.readDMA(base + reg, 0), uint8_t(n * 16 + reg)) << n << "," << reg;
    cpu.writeDMA(base + 0xf, 0x3c);
    EXPECT_EQ(cpu.readDMA(base + 0xb, 0), 0x3c);  // $43nB and $43nF are one byte
    for(uint32_t reg : {0xcu, 0xdu, 0xeu}) {
      cpu.writeDMA(base + reg, 0x77);
      EXPECT_EQ(cpu.readDMA(base + reg, 0x5a), 0x5a);
    }
  }
  auto& c = cpu.channels[3];
  cpu.writeDMA(0x4330, 0xb5);
  EXPECT_EQ(c.transferMode, 5u);
  EXPECT_FALSE(c.fixedAddress);
  EXPECT_TRUE(c.decrementAddress);
  EXPECT_TRUE(c.spareBit);
  EXPECT_FALSE(c.indirect);
  EXPECT_TRUE(c.direction);
  EXPECT_FALSE(cpu.dmaRequested || cpu.transferActive);
  EXPECT_EQ(cpu.read(0x804312), 0x12);  // through the bus, in the upper banks too
}

struct CostCase {
  const char* name;
  uint32_t phase;     // clockCounter & 7 when the running cycle starts
  uint32_t channels;
  uint16_t bytes;     // per channel
  uint32_t cycle;     // the CPU cycle that the transfer precedes: 6, 8 or 12
  uint32_t total;     // its clocks, transfer included
};

// Alignment to 8 clocks, 8 to start, 8 per channel and per byte, then back
// onto the cycle's own length.
TEST_F(Dma, TransferCostsAlignmentAndPerByteClocks) {
  const CostCase cases[] = {
    {"idle, phase 0", 0, 1, 1, 6, 8 + 24 + 4 + 6},
    {"idle, phase 2", 2, 1, 1, 6, 6 + 24 + 6 + 6},
    {"idle, phase 4", 4, 1, 1, 6, 4 + 24 + 2 + 6},
    {"idle, phase 6", 6, 1, 1, 6, 2 + 24 + 4 + 6},
    {"idle, four bytes", 0, 1, 4, 6, 8 + 48 + 4 + 6},
    {"idle, two channels", 0, 2, 2, 6, 8 + 56 + 2 + 6},
    {"slow read, phase 0", 0, 1, 1, 8, 8 + 24 + 8 + 8},
    {"slow read, phase 6", 6, 1, 1, 8, 2 + 24 + 6 + 8},
    {"joypad read", 0, 1, 1, 12, 8 + 24 + 4 + 12},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    bbus.clear();
    for(uint32_t n = 0; n < c.channels; n++) channel(n, 0x00, 0x008000, 0x04, c.bytes);
    cpu.write(0x00420b, uint8_t((1 << c.channels) - 1));
    cpu.idle();
    EXPECT_TRUE(cpu.transferActive);
    EXPECT_TRUE(writes().empty());  // noticed, not run yet
    place(1, 0);
    cpu.clockCounter = c.phase;
    uint32_t spent = clocks([&] {
      if(c.cycle == 6) cpu.idle();
      else cpu.read(c.cycle == 8 ? 0x008000 : 0x004016);
    });
    EXPECT_EQ(spent, c.total);
    EXPECT_EQ(writes().size(), c.channels * c.bytes);
    EXPECT_FALSE(cpu.transferActive);
    for(uint32_t n = 0; n < c.channels; n++) {
      EXPECT_FALSE(cpu.channels[n].dmaEnabled);
      EXPECT_EQ(cpu.channels[n].transferSize, 0);
    }
  }
}

TEST_F(Dma, TransferModesCycleTheBbusAddress) {
  const struct {
    uint8_t mode;
    uint8_t offsets[8];
  } cases[] = {
    {0, {0, 0, 0, 0, 0, 0, 0, 0}}, {1, {0, 1, 0, 1, 0, 1, 0, 1}},
    {2, {0, 0, 0, 0, 0, 0, 0, 0}}, {3, {0, 0, 1, 1, 0, 0, 1, 1}},
    {4, {0, 1, 2, 3, 0, 1, 2, 3}}, {5, {0, 1, 0, 1, 0, 1, 0, 1}},
    {6, {0, 0, 0, 0, 0, 0, 0, 0}}, {7, {0, 0, 1, 1, 0, 0, 1, 1}},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    bbus.clear();
    channel(0, c.mode, 0x009000, 0x10, 8);
    start(0x01);
    auto w = writes();
    ASSERT_EQ(w.size(), 8u);
    for(uint32_t n = 0; n < 8; n++) {
      EXPECT_EQ(w[n].address, 0x10u + c.offsets[n]) << n;
      EXPECT_EQ(w[n].data, rom[0x1000 + n]) << n;
    }
  }
}

TEST_F(Dma, EveryChannelStartsItsPatternAfresh) {
  channel(0, 0x01, 0x008000, 0x10, 3);
  channel(1, 0x01, 0x008000, 0x20, 2);
  start(0x03);
  auto w = writes();
  ASSERT_EQ(w.size(), 5u);
  const uint32_t expected[] = {0x10, 0x11, 0x10, 0x20, 0x21};
  for(uint32_t n = 0; n < 5; n++) EXPECT_EQ(w[n].address, expected[n]) << n;
}

TEST_F(Dma, AddressStepsWrapInsideTheBank) {
  const struct {
    const char* name;
    uint8_t mode;
    uint32_t start;
    uint32_t after;
    uint32_t second;  // A-bus offset of the second byte
  } cases[] = {
    {"increment", 0x00, 0x00fffe, 0x0001, 0xffff},
    {"decrement", 0x10, 0x000001, 0xfffe, 0x0000},
    {"fixed", 0x08, 0x00ffff, 0xffff, 0xffff},
    {"fixed wins over decrement", 0x18, 0x008123, 0x8123, 0x8123},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    bbus.clear();
    for(uint32_t n = 0; n < 3; n++) cpu.wram[(c.start + n - 1) & 0x1fff] = 0;
    auto& ch = channel(0, c.mode, c.start, 0x04, 3);
    start(0x01);
    EXPECT_EQ(ch.abusAddress, c.after);
    EXPECT_EQ(ch.abusBank, 0x00);
    auto w = writes();
    ASSERT_EQ(w.size(), 3u);
    uint8_t expected = c.second >= 0x8000 ? rom[c.second & 0x7fff] : cpu.wram[c.second & 0x1fff];
    EXPECT_EQ(w[1].data, expected);
  }
}

TEST_F(Dma, CountZeroMovesSixtyFourKiB) {
  auto& ch = channel(0, 0x08, 0x7e0000, 0x04, 0);
  start(0x01);
  EXPECT_EQ(writes().size(), 65536u);
  EXPECT_EQ(ch.transferSize, 0);
  channel(1, 0x08, 0x7e0000, 0x04, 1);
  bbus.clear();
  start(0x02);
  EXPECT_EQ(writes().size(), 1u);
}

TEST_F(Dma, FromBbusToAbus) {
  bbusValue = 0x6b;
  channel(0, 0x80, 0x7e0100, 0x18, 4);
  start(0x01);
  for(uint32_t n = 0; n < 4; n++) EXPECT_EQ(cpu.wram[0x100 + n], 0x6b) << n;
  EXPECT_EQ(bbus.size(), 4u);
  EXPECT_FALSE(bbus[0].write);
  EXPECT_EQ(cpu.busData, 0x6b);
}

// Registers of the S-CPU cannot be read or written by DMA: the B-bus gets
// zeros, and the register is neither read (no flag cleared) nor written.
TEST_F(Dma, InvalidAbusAddressesAreNeverTouched) {
  for(uint32_t address : {0x004210u, 0x804210u, 0x002140u, 0x00437fu, 0x004000u}) {
    SCOPED_TRACE(testing::Message() << std::hex << address);
    bbus.clear();
    cpu.nmiFlag = true;
    peers.smpPorts[0] = 0x44;
    channel(0, 0x08, address, 0x04, 2);
    start(0x01);
    auto w = writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].data, 0);
    EXPECT_TRUE(cpu.nmiFlag);
  }
  bbusValue = 0x99;
  cpu.writeIO(0x420d, 0x00);
  channel(0, 0x88, 0x00420d, 0x04, 1);  // B to MEMSEL: nothing lands
  start(0x01);
  EXPECT_FALSE(cpu.fastRomSelected);
}

TEST_F(Dma, WorkRamCannotReachItsOwnPort) {
  cpu.wram[0x0500] = 0x3c;
  cpu.wramPortAddress = 0x0700;
  channel(0, 0x00, 0x7e0500, 0x80, 1);
  start(0x01);
  EXPECT_EQ(cpu.wram[0x0700], 0x00);
  EXPECT_EQ(cpu.wramPortAddress, 0x0700u);  // the port was never written
  EXPECT_EQ(cpu.busData, 0x3c);             // but work RAM was read

  for(uint32_t address : {0x7f0010u, 0x000010u, 0x801ff0u}) {
    SCOPED_TRACE(testing::Message() << std::hex << address);
    cpu.wram[address & 0x1ffff] = 0xee;
    cpu.wram[(address & 0x1ffff) + 1] = 0xee;
    channel(0, 0x80, address, 0x80, 2);
    start(0x01);
    uint32_t at = address >= 0x7e0000 ? address & 0x1ffff : address & 0x1fff;
    EXPECT_EQ(cpu.wram[at], 0x00);
    EXPECT_EQ(cpu.wram[at + 1], 0x00);
    EXPECT_EQ(cpu.wramPortAddress, 0x0700u);
  }
}

// A request that finds no enabled channel leaves nothing holding the bus:
// the next transfer still waits its one cycle, and runs on the second.
TEST_F(Dma, RequestWithoutAnEnabledChannelReleasesTheBus) {
  for(bool hdma : {false, true}) {
    SCOPED_TRACE(hdma);
    bbus.clear();
    if(hdma) cpu.hdmaRequested = true;
    else cpu.dmaRequested = true;
    cpu.idle();
    EXPECT_TRUE(cpu.transferActive);
    EXPECT_EQ(clocks([] { cpu.idle(); }), 6u);
    EXPECT_FALSE(cpu.transferActive);
    EXPECT_FALSE(cpu.dmaRequested || cpu.hdmaRequested);

    channel(0, 0x00, 0x008000, 0x04, 1);
    cpu.write(0x00420b, 0x01);
    cpu.idle();
    EXPECT_TRUE(writes().empty());
    cpu.idle();
    EXPECT_EQ(writes().size(), 1u);
  }
}

TEST_F(Dma, StateStoppedInMidBlockKeepsItsAddressAndCount) {
  // HDMA takes the channel at the line's run position: its DMA stops after
  // the byte in progress and the next channel goes on.
  auto& ch = channel(0, 0x00, 0x008000, 0x04, 1000);
  ch.hdmaEnabled = 1;
  ch.lineCounter = 0x05;
  ch.tableAddress = 0x9000;
  ch.abusBank = 0x00;
  channel(1, 0x00, 0x008000, 0x05, 3);
  cpu.hdmaSetupRaised = true;
  cpu.hdmaLineRaised = false;
  place(1, 900);
  start(0x03);
  uint32_t moved = 0;
  for(auto& access : writes()) moved += access.address == 0x04;
  EXPECT_GT(moved, 5u);
  EXPECT_LT(moved, 40u);
  EXPECT_FALSE(ch.dmaEnabled);
  // The byte in progress when HDMA took the channel is not counted.
  EXPECT_EQ(ch.transferSize, 1000 - moved + 1);
  EXPECT_EQ(ch.abusAddress, 0x8000 + moved);
  EXPECT_EQ(ch.lineCounter, 0x04);  // the line's advance ran
  EXPECT_EQ(writes().size(), moved + 3);
  EXPECT_FALSE(cpu.transferActive);
}

TEST_F(Dma, RequestedDmaRunsAtTheFirstCyclesAfterASaveStateLoad) {
  channel(0, 0x00, 0x008000, 0x04, 2);
  cpu.write(0x00420b, 0x01);
  molv::serializer save(CPU::StateSize);
  cpu.serialize(save);
  cpu.power(false);
  EXPECT_FALSE(cpu.dmaRequested);
  molv::serializer load(save.data(), save.size());
  cpu.serialize(load);
  EXPECT_TRUE(cpu.dmaRequested);
  cpu.idle();
  cpu.idle();
  EXPECT_EQ(writes().size(), 2u);
}

}
}

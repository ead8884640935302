// The S-CPU's registers as programs see them: open-bus bits, the status
// registers, the work-RAM port, the sound ports and WRIO's counter latch.

#include "console.hpp"

namespace tarquil::test {
namespace {

using Registers = Console;

// The instruction is placed twice in a row. `first` and `second` are the low bytes of A after each
// copy, so a flag that a read clears shows up in `first` only.
struct OpenBusCase {
  const char* name;
  std::initializer_list<uint8_t> instruction;
  bool nmiFlag;
  bool timerFlag;
  uint8_t first;
  uint8_t second;
};

// Undriven bits show the last byte on the bus, which for an absolute load
// is the operand's high byte ($42) and for a long load the bank ($00).
TEST_F(Registers, LoadsOfStatusRegistersShowTheOpenBus) {
  // The first row gives $C2: $80 from the NMI flag, $40 from bits 4-6 of the open bus ($42) and 2
  // for the revision. The read clears the flag, so the second load gives $42. $4017 adds $1C to
  // the $40 left on the bus, which makes $5C.
  const OpenBusCase cases[] = {
    {"LDA $4210", {0xad, 0x10, 0x42}, true, false, 0xc2, 0x42},
    {"LDA $004210", {0xaf, 0x10, 0x42, 0x00}, true, false, 0x82, 0x02},
    {"LDA $4211", {0xad, 0x11, 0x42}, false, true, 0xc2, 0x42},
    {"LDA $4016", {0xad, 0x16, 0x40}, false, false, 0x40, 0x40},
    {"LDA $4017", {0xad, 0x17, 0x40}, false, false, 0x5c, 0x5c},
    {"LDA $4212", {0xad, 0x12, 0x42}, false, false, 0x02, 0x02},
    {"LDA $4200", {0xad, 0x00, 0x42}, false, false, 0x42, 0x42},
    {"LDA $2181", {0xad, 0x81, 0x21}, false, false, 0x21, 0x21},
    {"LDA $43FC", {0xad, 0xfc, 0x43}, false, false, 0x43, 0x43},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    cpu.power(false);
    // With the power-on reset still pending, main() would not start with the loads placed at
    // $8000.
    cpu.resetDue = cpu.interruptDue = false;
    cpu.r.pc = 0x8000;
    uint32_t at = 0x8000;
    for(int copy = 0; copy < 2; copy++) {
      put(at, c.instruction);
      at += uint32_t(c.instruction.size());
    }
    cpu.nmiFlag = c.nmiFlag;
    cpu.timerFlag = c.timerFlag;
    place(10, 500);
    cpu.main();
    EXPECT_EQ(uint8_t(cpu.r.a), c.first);
    cpu.main();
    EXPECT_EQ(uint8_t(cpu.r.a), c.second);
  }
}

// Bits 4-6 come from busData ($35 & $70 = $30). The register read leaves busData as it was, so a
// second read finds the same open bits and loses only the NMI flag.
TEST_F(Registers, RepeatedRegisterReadsShowTheSameOpenBits) {
  cpu.busData = 0x35;
  cpu.nmiFlag = true;
  EXPECT_EQ(cpu.read(0x004210), 0x80 | 0x30 | 0x02);
  EXPECT_EQ(cpu.read(0x004210), 0x30 | 0x02);
  EXPECT_EQ(cpu.busData, 0x35);
  cpu.version = 1;
  EXPECT_EQ(cpu.read(0x804210), 0x30 | 0x01);
}

// `vblank` is the line where vertical blanking starts, and `value` is the register as read with an
// all-zero open bus.
struct HvbjoyCase {
  uint32_t line;
  uint32_t position;
  uint32_t vblank;
  bool busy;
  uint8_t value;
};

TEST_F(Registers, HvbjoyReportsBlankingAndTheJoypadReading) {
  const HvbjoyCase cases[] = {
    {0, 0, 225, false, 0x40},
    {0, 2, 225, false, 0x40},
    {0, 4, 225, false, 0x00},
    {0, 1094, 225, false, 0x00},
    {0, 1096, 225, false, 0x40},
    {224, 500, 225, false, 0x00},
    {225, 500, 225, false, 0x80},
    {230, 500, 240, false, 0x00},
    {261, 1200, 240, true, 0xc1},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << "," << c.position);
    place(c.line, c.position);
    peers.vblank = c.vblank;
    cpu.autoReadBusy = c.busy;
    EXPECT_EQ(cpu.readIO(0x4212, 0x00), c.value);
    // Bits 1-5 are undriven, so an open bus of $FF adds $3E.
    EXPECT_EQ(cpu.readIO(0x4212, 0xff), c.value | 0x3e);
  }
}

TEST_F(Registers, ResultRegistersAreReadBackWhole) {
  cpu.ioPort = 0x9c;
  cpu.rddiv = 0x1234;
  cpu.rdmpy = 0x5678;
  cpu.joy1 = 0x0102;
  cpu.joy2 = 0x0304;
  cpu.joy3 = 0x0506;
  cpu.joy4 = 0x0708;
  // Each 16-bit result reads low byte first. All the bytes differ, so a swapped or shifted
  // register cannot pass unnoticed, and the $FF passed as open bus must not show through.
  const uint8_t expected[] = {0x9c, 0x34, 0x12, 0x78, 0x56, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07};
  for(uint32_t n = 0; n < sizeof expected; n++) {
    EXPECT_EQ(cpu.readIO(0x4213 + n, 0xff), expected[n]) << std::hex << 0x4213 + n;
  }
}

TEST_F(Registers, WorkRamPortWrapsAt128KiB) {
  cpu.writeIO(0x2181, 0xff);
  cpu.writeIO(0x2182, 0xff);
  cpu.writeIO(0x2183, 0xff);  // only bit 0 counts
  EXPECT_EQ(cpu.wramPortAddress, 0x1ffffu);
  cpu.writeIO(0x2180, 0xab);
  EXPECT_EQ(cpu.wram[0x1ffff], 0xab);
  // The address is 17 bits wide and steps after each access, so $1FFFF is followed by 0.
  EXPECT_EQ(cpu.wramPortAddress, 0u);
  cpu.wram[0] = 0xcd;
  cpu.wram[1] = 0xef;
  EXPECT_EQ(cpu.readIO(0x2180, 0), 0xcd);
  EXPECT_EQ(cpu.read(0x002180), 0xef);
  EXPECT_EQ(cpu.wramPortAddress, 2u);
  // Bit 0 of $02 is clear, so address bit 16 becomes 0 while the low 16 bits keep their 2.
  cpu.writeIO(0x2183, 0x02);
  EXPECT_EQ(cpu.wramPortAddress, 0x00002u);
}

TEST_F(Registers, WorkRamAppearsInBanks7E7FAndTheSystemBankMirrors) {
  cpu.write(0x7e1234, 0x11);
  cpu.write(0x7f1234, 0x22);
  // Offsets below $2000 in the system banks reach the first 8 KiB of work RAM, the same bytes as
  // $7E:0000-1FFF.
  cpu.write(0x801fff, 0x33);
  EXPECT_EQ(cpu.wram[0x01234], 0x11);
  EXPECT_EQ(cpu.wram[0x11234], 0x22);
  EXPECT_EQ(cpu.wram[0x01fff], 0x33);
  EXPECT_EQ(cpu.read(0x3f1234), 0x11);
  EXPECT_EQ(cpu.read(0x7e1fff), 0x33);
}

TEST_F(Registers, SoundPortsRepeatEveryFourBytes) {
  for(uint32_t port = 0; port < 4; port++) peers.smpPorts[port] = uint8_t(0xa0 + port);
  // The port is the low two bits of the address: $2177 gives 3, $217D gives 1 and $2162 gives 2.
  EXPECT_EQ(cpu.read(0x002177), 0xa3);
  EXPECT_EQ(cpu.read(0x002140), 0xa0);
  EXPECT_EQ(cpu.read(0x80217d), 0xa1);
  EXPECT_EQ(cpu.busData, 0xa1);  // driven in full
  cpu.write(0x002162, 0x5e);
  EXPECT_EQ(peers.cpuPorts[2], 0x5e);
}

// WRIO: a falling bit 7 latches the picture counters, once per fall.
TEST_F(Registers, WrioLatchesTheCountersOnAFallingBit7) {
  // The first row latches because bit 7 is high after power-on. Repeating $7F is no new fall, and
  // $FF and $80 only raise the bit again.
  const struct {
    uint8_t value;
    uint32_t latches;
  } writes[] = {{0x7f, 1}, {0x7f, 1}, {0xff, 1}, {0x00, 2}, {0x80, 2}, {0x7f, 3}};
  for(auto& w : writes) {
    cpu.writeIO(0x4201, w.value);
    EXPECT_EQ(peers.counterLatches, w.latches) << std::hex << int(w.value);
    EXPECT_EQ(cpu.readIO(0x4213, 0), w.value);
  }
}

TEST_F(Registers, JoypadPortsLatchBothDevicesAndReadTheirDataLines) {
  peers.pads[0].line1 = 0x8000;
  peers.pads[0].line2 = 0x8000;
  peers.pads[1].line1 = 0x0000;
  peers.pads[1].line2 = 0x8000;
  // Bit 0 alone drives the latch line, for device 0 and then device 1. $03 raises it and $02
  // lowers it, which makes four log entries.
  cpu.writeIO(0x4016, 0x03);
  cpu.writeIO(0x4016, 0x02);
  ASSERT_EQ(peers.latchLog.size(), 4u);
  EXPECT_EQ(peers.latchLog[0], std::make_pair(0u, true));
  EXPECT_EQ(peers.latchLog[1], std::make_pair(1u, true));
  EXPECT_EQ(peers.latchLog[3], std::make_pair(1u, false));
  // Bits 0 and 1 are the two data lines and the upper six are open bus. Each read shifts the pad
  // on: only bit 15 is set in its lines, so the next read of $4016 gives 0.
  EXPECT_EQ(cpu.readIO(0x4016, 0xff), 0xff);
  EXPECT_EQ(cpu.readIO(0x4017, 0x00), 0x1c | 0x02);
  EXPECT_EQ(cpu.readIO(0x4016, 0x00), 0x00);
  cpu.writeIO(0x4017, 0x01);  // not a latch
  EXPECT_EQ(peers.latchLog.size(), 4u);
}

TEST_F(Registers, MemselAndMdmaenAndHdmaenSetTheirFlags) {
  cpu.writeIO(0x420d, 0xfe);
  EXPECT_FALSE(cpu.fastRomSelected);
  cpu.writeIO(0x420d, 0x01);
  EXPECT_TRUE(cpu.fastRomSelected);
  cpu.writeIO(0x420b, 0xa5);
  EXPECT_TRUE(cpu.dmaRequested);
  for(uint32_t n = 0; n < 8; n++) EXPECT_EQ(bool(cpu.channels[n].dmaEnabled), bool(0xa5 >> n & 1)) << n;
  // Cleared by hand so that the following write of 0 can be seen not to set it again.
  cpu.dmaRequested = false;
  cpu.writeIO(0x420b, 0x00);  // clears every channel, requests nothing
  EXPECT_FALSE(cpu.dmaRequested);
  for(auto& channel : cpu.channels) EXPECT_FALSE(channel.dmaEnabled);
  cpu.writeIO(0x420c, 0x81);
  EXPECT_TRUE(cpu.channels[0].hdmaEnabled);
  EXPECT_TRUE(cpu.channels[7].hdmaEnabled);
  EXPECT_FALSE(cpu.channels[1].hdmaEnabled);
}

TEST_F(Registers, InspectionReadTakesNoTimeAndKeepsTheBus) {
  cpu.wram[0x42] = 0x99;
  cpu.busData = 0x17;
  cpu.nmiFlag = true;
  // The inner check runs inside the timed call, so one read proves both the value and the zero
  // clocks.
  EXPECT_EQ(clocks([&] { EXPECT_EQ(cpu.readDisassembler(0x7e0042), 0x99); }), 0u);
  EXPECT_EQ(cpu.readDisassembler(0x01004210), 0x80 | 0x10 | 0x02);  // masked to 24 bits
  EXPECT_FALSE(cpu.nmiFlag);  // the register's own side effect still happens
  EXPECT_EQ(cpu.busData, 0x17);
}

}
}

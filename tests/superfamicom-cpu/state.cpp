// The S-CPU's 131,427-byte block of a save state: its layout, the load
// rules of narrow fields, a round trip from the middle of a frame, and
// damaged beam positions.

#include <cstring>

#include "console.hpp"

namespace tarquil::test {
namespace {

using SuperFamicom::Scheduler;

constexpr uint32_t Status = 131'158;   // status and registers
constexpr uint32_t Channels = 131'259;
constexpr uint32_t Beam = 60;

struct State : Console {
  auto save() -> std::vector<uint8_t> {
    molv::serializer s(CPU::StateSize);
    cpu.serialize(s);
    EXPECT_EQ(s.size(), CPU::StateSize);
    return {s.data(), s.data() + s.size()};
  }
  auto load(const std::vector<uint8_t>& bytes) -> void {
    molv::serializer s(bytes.data(), uint32_t(bytes.size()));
    cpu.serialize(s);
    EXPECT_EQ(s.size(), CPU::StateSize);
  }
  static auto firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) -> size_t {
    for(size_t n = 0; n < a.size() && n < b.size(); n++) if(a[n] != b[n]) return n;
    return a.size() == b.size() ? ~size_t(0) : std::min(a.size(), b.size());
  }
  static auto word(const std::vector<uint8_t>& bytes, uint32_t at, uint32_t size) -> uint64_t {
    uint64_t value = 0;
    for(uint32_t n = 0; n < size; n++) value |= uint64_t(bytes[at + n]) << (8 * n);
    return value;
  }
  auto put32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) -> void {
    for(uint32_t n = 0; n < 4; n++) bytes[at + n] = uint8_t(value >> (8 * n));
  }

  // A program that keeps every unit busy: HDMA on every line, a DMA and an
  // NMI each frame, a timer IRQ on line 100 (which writes $2100), the math
  // unit and the automatic joypad reading.
  auto busyProgram() -> void {
    vector(0xfffc, 0x8000);
    vector(0xfffa, 0x9100);
    vector(0xfffe, 0x9200);
    put(0x8000, {0x78, 0x9c, 0x0a, 0x42, 0xa9, 0x64, 0x8d, 0x09, 0x42,        // VTIME = 100
                 0x9c, 0x00, 0x43, 0xa9, 0x05, 0x8d, 0x01, 0x43,              // HDMA 0: mode 0 to $2105
                 0x9c, 0x02, 0x43, 0xa9, 0x90, 0x8d, 0x03, 0x43, 0x9c, 0x04, 0x43,  // table $00:9000
                 0xa9, 0x01, 0x8d, 0x0c, 0x42,                                // HDMAEN
                 0xa9, 0xa1, 0x8d, 0x00, 0x42,                                // NMI, V-IRQ, joypad
                 0x58,                                                        // CLI
                 0xee, 0x00, 0x10, 0xad, 0x00, 0x10,                          // INC $1000; LDA $1000
                 0x8d, 0x02, 0x42, 0x8d, 0x03, 0x42,                          // multiply
                 0xad, 0x16, 0x42, 0x8d, 0x01, 0x10,                          // keep a partial product
                 0x80, 0xec});                                                // BRA back to the INC
    put(0x9100, {0xee, 0x10, 0x10, 0xad, 0x10, 0x42,                          // INC $1010; LDA $4210
                 0xa9, 0x80, 0x8d, 0x11, 0x43, 0x9c, 0x12, 0x43,              // DMA 1 to $2180
                 0xa9, 0xa0, 0x8d, 0x13, 0x43, 0x9c, 0x14, 0x43,              // from $00:A000
                 0xa9, 0x10, 0x8d, 0x15, 0x43, 0x9c, 0x16, 0x43,              // 16 bytes
                 0x9c, 0x10, 0x43, 0xa9, 0x02, 0x8d, 0x0b, 0x42,              // MDMAEN
                 0x40});                                                      // RTI
    put(0x9200, {0xad, 0x11, 0x42, 0x8d, 0x00, 0x21, 0x40});                  // TIMEUP; $2100; RTI
    put(0x9000, {0x20, 0x44, 0x90});
    for(uint8_t n = 1; n <= 16; n++) put(0x9002 + n, {n});
    put(0x9013, {0x10, 0x55, 0x00});
    for(uint32_t n = 0; n < 16; n++) put(0xa000 + n, {uint8_t(0xc0 + n)});
    peers.pads[0] = {0x1234, 0x8001};
    peers.pads[1] = {0x0ff0, 0x4242};
  }
};

TEST_F(State, SizeIsFixed) {
  molv::serializer size;
  cpu.serialize(size);
  EXPECT_EQ(size.size(), 131'427u);
  EXPECT_EQ(CPU::StateSize, 131'427u);
}

TEST_F(State, FieldsSitAtTheirOffsets) {
  cpu.wram[0] = 0xa1;
  cpu.wram[0x1ffff] = 0xa2;
  cpu.version = 1;
  cpu.clockCounter = 0x01020304;
  cpu.transferActive = true;
  cpu.autoReadStep = 9;
  cpu.wramPortAddress = 0x1abcd;
  cpu.ioPort = 0x3e;
  cpu.hTimerPosition = 0x404;
  cpu.vTimerLine = 0x123;
  cpu.fastRomSelected = 1;
  cpu.aluShift = 0xdeadbeef;
  auto& c = cpu.channels[2];
  c.dmaEnabled = 1;
  c.direction = 0;
  c.transferMode = 5;
  c.abusAddress = 0x789a;
  c.tableAddress = 0x4321;
  c.doTransfer = 1;
  cpu.beam.vcounter = 77;
  auto bytes = save();

  EXPECT_EQ(word(bytes, 48, 4), cpu.frequency);
  EXPECT_EQ(word(bytes, Beam + 10, 4), 77u);
  EXPECT_EQ(bytes[86], 0xa1);
  EXPECT_EQ(bytes[86 + 0x1ffff], 0xa2);
  EXPECT_EQ(word(bytes, Status + 0, 4), 1u);
  EXPECT_EQ(word(bytes, Status + 4, 4), 0x01020304u);
  EXPECT_EQ(bytes[Status + 47], 1);
  EXPECT_EQ(word(bytes, Status + 53, 4), 9u);
  EXPECT_EQ(word(bytes, Status + 57, 4), 0x1abcdu);
  EXPECT_EQ(bytes[Status + 66], 0x3e);
  EXPECT_EQ(word(bytes, Status + 72, 2), 0x404u);
  EXPECT_EQ(word(bytes, Status + 74, 2), 0x123u);
  EXPECT_EQ(bytes[Status + 76], 1);
  EXPECT_EQ(word(bytes, Status + 97, 4), 0xdeadbeefu);
  uint32_t at = Channels + 2 * 21;
  EXPECT_EQ(bytes[at + 0], 1);   // dmaEnabled
  EXPECT_EQ(bytes[at + 2], 0);   // direction
  EXPECT_EQ(bytes[at + 3], 1);   // indirect (power value)
  EXPECT_EQ(bytes[at + 7], 5);   // transferMode
  EXPECT_EQ(word(bytes, at + 9, 2), 0x789au);
  EXPECT_EQ(word(bytes, at + 15, 2), 0x4321u);
  EXPECT_EQ(bytes[at + 20], 1);  // doTransfer
  EXPECT_EQ(bytes[Channels + 8 * 21 - 1], 0);  // channel 7's doTransfer, the last byte
}

TEST_F(State, NarrowFieldsAreMaskedOnLoad) {
  auto bytes = save();
  bytes[Channels + 0] = 2;                    // 1-bit dmaEnabled: bit 0 only
  bytes[Channels + 1] = 3;                    // hdmaEnabled
  bytes[Channels + 7] = 0xff;                 // transferMode: 3 bits
  bytes[Status + 47] = 2;                     // a bool: any non-zero
  put32(bytes, Status + 57, 0xffffffff);      // wramPortAddress: 17 bits
  bytes[Status + 72] = bytes[Status + 73] = 0xff;
  bytes[Status + 74] = bytes[Status + 75] = 0xff;
  bytes[Status + 76] = 2;                     // fastRomSelected: 1 bit
  put32(bytes, Status + 0, 1);                // version from the state
  load(bytes);
  EXPECT_FALSE(cpu.channels[0].dmaEnabled);
  EXPECT_TRUE(cpu.channels[0].hdmaEnabled);
  EXPECT_EQ(cpu.channels[0].transferMode, 7u);
  EXPECT_TRUE(cpu.transferActive);
  EXPECT_EQ(cpu.wramPortAddress, 0x1ffffu);
  EXPECT_EQ(cpu.hTimerPosition, 0xfffu);
  EXPECT_EQ(cpu.vTimerLine, 0x1ffu);
  EXPECT_FALSE(cpu.fastRomSelected);
  EXPECT_EQ(configuration.system.cpu.version, 2u);
  EXPECT_EQ(cpu.version, 1u);
  EXPECT_EQ(cpu.readIO(0x4210, 0) & 0x0f, 1);

  // Saving again writes the masked values, with a zero fourth byte.
  auto again = save();
  EXPECT_EQ(word(again, Status + 57, 4), 0x1ffffu);
  EXPECT_EQ(again[Channels + 0], 0);
}

TEST_F(State, MidFrameStateReloadsByteForByteAndRunsOnIdentically) {
  busyProgram();
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  stopAtProbe = true;
  ASSERT_EQ(runFrame(), Scheduler::Event::Synchronized);
  stopAtProbe = false;
  scheduler.mode = Scheduler::Mode::Run;
  EXPECT_EQ(cpu.vcounter(), 100u);
  auto middle = save();

  for(int frame = 0; frame < 3; frame++) ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  auto later = save();
  EXPECT_GT(cpu.wram[0x1010], 3);  // the NMIs ran

  // As a state load does it: power first, then the block.
  cpu.power(false);
  load(middle);
  auto reloaded = save();
  EXPECT_EQ(firstDifference(reloaded, middle), ~size_t(0));
  for(int frame = 0; frame < 3; frame++) ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  EXPECT_EQ(firstDifference(save(), later), ~size_t(0));
}

// A damaged state with a beam where no line or frame end can be met is
// brought back to a reachable place: the next frame still ends.
TEST_F(State, ImpossibleBeamPositionsStillReachTheFrameEnd) {
  vector(0xfffc, 0x8000);
  put(0x8000, {0x80, 0xfe});
  runFrame();
  auto bytes = save();
  put32(bytes, Beam + 2, 0);        // frameLines
  put32(bytes, Beam + 6, 7);        // lineClocks
  put32(bytes, Beam + 10, 5000);    // vcounter
  put32(bytes, Beam + 14, 1001);    // hcounter: odd
  put32(bytes, Beam + 18, 0);       // lastFrameLines
  put32(bytes, Beam + 22, 0);       // lastLineClocks
  cpu.power(false);
  load(bytes);
  EXPECT_LT(cpu.vcounter(), cpu.frameLines());
  EXPECT_LT(cpu.hcounter(), cpu.lineClocks());
  EXPECT_EQ(cpu.hcounter() % 2, 0u);
  romReadLimit = 2'000'000;
  EXPECT_EQ(runFrame(), Scheduler::Event::Frame);
  EXPECT_EQ(runFrame(), Scheduler::Event::Frame);
  EXPECT_EQ(cpu.vcounter(), 225u);
}

TEST_F(State, ImpossibleMathCountersAreCut) {
  auto bytes = save();
  put32(bytes, Status + 89, 0xffffffff);
  put32(bytes, Status + 93, 1000);
  load(bytes);
  EXPECT_EQ(cpu.multiplyCounter, 8u);
  EXPECT_EQ(cpu.divideCounter, 16u);
}

TEST_F(State, WhatTheBlockDoesNotHoldKeepsItsValue) {
  Thread chip;
  auto bytes = save();
  cpu.coprocessors.append(&chip);
  cpu.overclockBudget = 1234;
  cpu.overclockSpent = 55;
  load(bytes);
  EXPECT_EQ(cpu.coprocessors.size(), 1u);
  EXPECT_EQ(cpu.overclockBudget, 1234u);
  EXPECT_EQ(cpu.overclockSpent, 55u);
  cpu.coprocessors.reset();
}

}
}

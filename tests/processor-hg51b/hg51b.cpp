// The HG51B core on a flat 16 MiB test bus: its register file, ALU,
// external accesses, flow control and state.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <molv/serializer.hpp>
#include <processor/hg51b/hg51b.hpp>

namespace {

// Gives the core a plain memory array and a clock counter. The tests either run programs placed by
// load() or call registers and table entries directly.
struct TestCore final : Processor::HG51B {
  std::vector<uint8_t> memory = std::vector<uint8_t>(1 << 24, 0);
  uint64_t clocks = 0;
  std::vector<uint32_t> reads;

  auto step(uint32_t n) -> void override {
    clocks += n;
    // The base class counts down external accesses in its own step(). Without this call the clock
    // would advance but a pending read or write would never finish.
    HG51B::step(n);
  }
  // ROM is the upper half of each bank where address bit 22 is clear (00-3f and 80-bf), and the
  // whole of banks c0-ff: 0x008123 is ROM, 0x000123 is not.
  auto isROM(uint32_t address) -> bool override { return (address & 0x408000) == 0x008000 || (address & 0xc00000) == 0xc00000; }
  // RAM is the lower half of banks 70-77, so 0x700010 counts and 0x708010 does not.
  auto isRAM(uint32_t address) -> bool override { return (address & 0xf88000) == 0x700000; }
  auto read(uint32_t address) -> uint8_t override { reads.push_back(address); return memory[address & 0xffffff]; }
  auto write(uint32_t address, uint8_t data) -> void override { memory[address & 0xffffff] = data; }

  // The program at bank 0 of a cache based at 0x008000, started at word 0.
  auto load(std::initializer_list<uint16_t> words) -> void {
    // Words are stored low byte first, so 0xfc00 becomes 00 at the even address and fc after it.
    uint32_t address = 0x008000;
    for(uint16_t word : words) {
      memory[address++] = uint8_t(word);
      memory[address++] = uint8_t(word >> 8);
    }
    // Power comes before the two settings below. It builds the instruction table and leaves the
    // core halted, and run() does nothing while halted is set.
    power();
    cache.base = 0x008000;
    halted = false;
  }
  // Executes at most the given number of instructions and ends early on a halt, so a generous
  // count is harmless.
  auto run(uint32_t instructions) -> void {
    for(uint32_t n = 0; n < instructions && !halted; n++) executeInstruction();
  }
};

// The core comes back unpowered. Registers can be used at once, but executing needs power() or
// load() first, since there is no instruction table before that.
auto core() -> std::unique_ptr<TestCore> { return std::make_unique<TestCore>(); }

TEST(HG51B, EveryOpcodeBoundOnceByItsPattern) {
  auto c = core();
  // A console without the chip never powers it: no table until then.
  EXPECT_FALSE(c->instructionTable);
  c->power();
  // The first opcode of each of the 92 patterns, in binding order.
  const uint16_t firsts[Processor::HG51B::Patterns] = {
    0x0000, 0x0400, 0x0800, 0x0c00, 0x1000, 0x1400, 0x1800, 0x1c00, 0x2000, 0x2400, 0x2500, 0x2600, 0x2700,
    0x2800, 0x2c00, 0x3000, 0x3400, 0x3800, 0x3c00, 0x4000, 0x4400, 0x4800, 0x4c00, 0x5000, 0x5400, 0x5800,
    0x5900, 0x5a00, 0x5b00, 0x5c00, 0x6000, 0x6100, 0x6200, 0x6300, 0x6400, 0x6500, 0x6600, 0x6700, 0x6800,
    0x6900, 0x6a00, 0x6b00, 0x6c00, 0x6d00, 0x6e00, 0x6f00, 0x7000, 0x7400, 0x7800, 0x7c00, 0x7d00, 0x7e00,
    0x8000, 0x8400, 0x8800, 0x8c00, 0x9000, 0x9400, 0x9800, 0x9c00, 0xa000, 0xa400, 0xa800, 0xac00, 0xb000,
    0xb400, 0xb800, 0xbc00, 0xc000, 0xc400, 0xc800, 0xcc00, 0xd000, 0xd400, 0xd800, 0xdc00, 0xe000, 0xe100,
    0xe200, 0xe400, 0xe800, 0xe900, 0xea00, 0xeb00, 0xec00, 0xed00, 0xee00, 0xef00, 0xf000, 0xf400, 0xf800,
    0xfc00,
  };
  uint32_t pattern = 0;
  for(uint32_t op = 0; op < 65536; op++) {
    ASSERT_TRUE(bool(c->instructionTable[op])) << std::hex << op;
    // The list is in ascending order, so the expected index moves on when op reaches the next
    // start: 0x03ff still belongs to pattern 0 and 0x0400 begins pattern 1. The first test keeps
    // the lookup inside the array once the last pattern is reached.
    if(pattern + 1 < Processor::HG51B::Patterns && op == firsts[pattern + 1]) pattern++;
    ASSERT_EQ(c->patternOf[op], pattern) << std::hex << op;
  }
}

TEST(HG51B, RegisterFile) {
  auto c = core();
  c->writeRegister(0x02, 0x654321);
  c->writeRegister(0x01, 0x123456);
  EXPECT_EQ(c->readRegister(0x01), 0x123456u);
  EXPECT_EQ(c->readRegister(0x02), 0x654321u);
  c->generalRegisters[15] = 0xabcdef;
  EXPECT_EQ(c->readRegister(0x00), 0u);
  EXPECT_EQ(c->readRegister(0x50), 0u);
  // 0x6f and 0x7f both reach general register 15: the sixteen registers appear twice.
  EXPECT_EQ(c->readRegister(0x7f), 0xabcdefu);
  EXPECT_EQ(c->readRegister(0x6f), 0xabcdefu);
  EXPECT_EQ(c->readRegister(0x51), 0xffffffu);
  EXPECT_EQ(c->readRegister(0x5f), 0x00feffu);
  c->writeRegister(0x28, 0xffffff);
  // Narrow registers drop the excess bits on a write: this one keeps 15, and the program counter
  // below keeps 8, so 0x1234 becomes 0x34.
  EXPECT_EQ(c->pageRegister, 0x7fff);
  c->writeRegister(0x20, 0x1234);
  EXPECT_EQ(c->programCounter, 0x34);
}

// Each row: accumulator, opcode, register 0x60 value; then A and the flags.
TEST(HG51B, ALU) {
  struct Row {
    uint32_t a;
    uint16_t op;
    uint32_t r;
    uint32_t result;
    int n, z, c, v;  // -1: not checked
    const char* what;
  };
  // Results are 24 bits wide: 3 - 5 gives 0xfffffe. Bits 8 and 9 of an arithmetic opcode choose a
  // shift of A, so 0x8660 computes (1 << 8) + 0x60 = 0x160. A shift count of 24 still empties the
  // register, but from 25 on the count acts as 0 and A is unchanged.
  const Row rows[] = {
    {0x000000, 0x9401, 0, 0xffffff, 1, 0, 0, 1, "0 - 1"},
    {0x7fffff, 0x8401, 0, 0x800000, 1, 0, 0, 1, "0x7fffff + 1"},
    {0xffffff, 0x8401, 0, 0x000000, 0, 1, 1, 0, "0xffffff + 1"},
    {0x000005, 0x8c03, 0, 0xfffffe, 1, 0, 0, -1, "3 - A reversed"},
    {0x000001, 0x8660, 0, 0x000160, 0, 0, 0, 0, "(A << 8) + 0x60"},
    {0x000005, 0x5405, 0, 0x000005, 0, 1, 1, 0, "compare leaves A"},
    {0x000005, 0x4c03, 0, 0x000005, 1, 0, 0, -1, "compare reversed leaves A"},
    {0x123480, 0x5900, 0, 0xffff80, 1, 0, -1, -1, "sign-extend byte"},
    {0x128000, 0x5a00, 0, 0xff8000, 1, 0, -1, -1, "sign-extend word"},
    {0x800001, 0xc418, 0, 0x000000, 0, 1, -1, -1, "shift right by 24"},
    {0x800001, 0xc419, 0, 0x800001, 1, 0, -1, -1, "shift right by 25 leaves A"},
    {0x800001, 0xdc18, 0, 0x000000, 0, 1, -1, -1, "shift left by 24"},
    {0x800001, 0xdc1f, 0, 0x800001, 1, 0, -1, -1, "shift left by 31 leaves A"},
    {0x800001, 0xd418, 0, 0x800001, 1, 0, -1, -1, "rotate by 24 leaves A"},
    {0x800001, 0xd401, 0, 0xc00000, 1, 0, -1, -1, "rotate by 1"},
    {0x800000, 0xcc04, 0, 0xf80000, 1, 0, -1, -1, "arithmetic shift by 4"},
    {0x800000, 0xcc19, 0, 0x800000, 1, 0, -1, -1, "arithmetic shift by 25 is by 0"},
    {0x800000, 0xcc18, 0, 0xffffff, 1, 0, -1, -1, "arithmetic shift by 24"},
    {0x800000, 0xc060, 4, 0x080000, 0, 0, -1, -1, "shift right by a register"},
    {0x0000f0, 0xb40f, 0, 0x000000, 0, 1, -1, -1, "and immediate"},
    {0x0000f0, 0xa4f0, 0, 0xffffff, 1, 0, -1, -1, "xnor immediate"},
    {0x123456, 0xb860, 0x800000, 0x923456, 1, 0, -1, -1, "or register"},
  };
  for(const Row& row : rows) {
    auto c = core();
    c->load({row.op, 0xfc00});
    c->accumulator = row.a;
    c->generalRegisters[0] = row.r;
    // Both flags start set, so a 0 in a row shows that the opcode cleared the flag, and a carry
    // that is still set shows that it was left alone.
    c->carry = true;
    c->overflow = true;
    c->run(1);
    EXPECT_EQ(c->accumulator, row.result) << row.what;
    if(row.n >= 0) { EXPECT_EQ(c->negative, bool(row.n)) << row.what; }
    if(row.z >= 0) { EXPECT_EQ(c->zero, bool(row.z)) << row.what; }
    if(row.c >= 0) { EXPECT_EQ(c->carry, bool(row.c)) << row.what; }
    if(row.v >= 0) { EXPECT_EQ(c->overflow, bool(row.v)) << row.what; }
    if(row.c < 0) { EXPECT_TRUE(c->carry) << row.what << ": carry kept"; }
  }
}

TEST(HG51B, Multiply) {
  auto c = core();
  c->load({0x9cff, 0x9860, 0xfc00});
  c->accumulator = 0xffffff;
  c->run(1);
  // A is signed and the immediate is not: -1 times 255 is -255, which is 0xffffffffff01 in 48
  // bits. The second product is the square of -2^23, which is 2^46.
  EXPECT_EQ(c->product, 0xffffffffff01ull);
  c->accumulator = 0x800000;
  c->generalRegisters[0] = 0x800000;
  c->run(1);
  EXPECT_EQ(c->product, 0x400000000000ull);
}

TEST(HG51B, DataRAMAddresses) {
  struct Row { uint32_t x; uint32_t address; };
  // The address is cut to 12 bits, and 0xc00-0xfff then folds down by 0x400 onto the last 1 KiB:
  // 0xfff lands on 0xbff, and 0x1000 on 0.
  const Row rows[] = {{0xbff, 0xbff}, {0xc00, 0x800}, {0xfff, 0xbff}, {0x1000, 0}, {0x123, 0x123}};
  for(const Row& row : rows) {
    auto c = core();
    c->load({0xe800, 0xec01});
    c->ramData = 0x5a;
    c->accumulator = row.x;
    c->run(1);
    EXPECT_EQ(c->dataRAM[row.address], 0x5a) << std::hex << row.x;
  }
  auto c = core();
  c->load({0xec01});
  c->ramData = 0x77;
  c->ramPointer = 0xfff;
  c->run(1);
  EXPECT_EQ(c->dataRAM[0], 0x77) << "ramPointer 0xfff + 1 wraps to 0";
}

TEST(HG51B, ExternalReadWithSevenWaitStatesEndsOnTheEighthCycle) {
  auto c = core();
  c->power();
  c->memory[0x008123] = 0x99;
  c->waitStates.rom = 7;
  c->busAddress = 0x008123;
  // Reading this register only starts the access and returns 0. The byte arrives in busData once
  // the wait states and one more cycle have passed.
  EXPECT_EQ(c->readRegister(0x2e), 0u);
  EXPECT_EQ(c->bus.pendingCycles, 8);
  c->busAddress = 0;  // does not move the access under way
  c->step(7);
  EXPECT_TRUE(c->bus.active);
  EXPECT_EQ(c->busData, 0u);
  c->step(1);
  EXPECT_FALSE(c->bus.active);
  EXPECT_EQ(c->busData, 0x99u);

  // A read and a write under way: the read first, then the byte just read.
  c->busAddress = 0x700010;
  c->memory[0x700010] = 0x42;
  c->readRegister(0x2f);
  // Cleared to make the order visible. If the write went first it would put 0 in memory and the
  // read would then bring back 0, not 0x42.
  c->busData = 0;
  c->writeRegister(0x2f, 0);
  c->step(16);
  EXPECT_EQ(c->busData, 0x42u);
  EXPECT_EQ(c->memory[0x700010], 0x42);
}


TEST(HG51B, LoadingFromTheRAMBusRegisterStartsARead) {
  auto c = core();
  c->load({0x602f, 0x1c00, 0xfc00});  // ld A,R2F ; wait ; halt
  c->memory[0x700004] = 0x66;
  c->busAddress = 0x700004;
  c->accumulator = 0x123;
  c->run(1);
  EXPECT_EQ(c->accumulator, 0u);
  EXPECT_TRUE(c->bus.active);
  c->run(1);
  EXPECT_FALSE(c->bus.active);
  EXPECT_EQ(c->busData, 0x66u);
  // The load took its 0 when the read began. The byte that arrives later goes to busData and never
  // reaches A by itself.
  EXPECT_EQ(c->accumulator, 0u);
}

TEST(HG51B, FlowControl) {
  // jmp 3; halt; halt; call 5; halt; ret
  auto c = core();
  c->load({0x0803, 0xfc00, 0xfc00, 0x2805, 0xfc00, 0x3c00});
  uint64_t before = c->clocks;
  c->run(1);
  EXPECT_EQ(c->programCounter, 3);
  EXPECT_EQ(c->clocks - before, 1u + 2u + 256u * 4) << "fetch cycle, jump cycles, the first page load at 3 + 1 per word";
  c->run(1);
  EXPECT_EQ(c->programCounter, 5);
  // The call sits at word 3, so the return address is word 4, where the halt waits for the ret.
  EXPECT_EQ(c->stack[0], 4u);
  c->run(1);
  EXPECT_EQ(c->programCounter, 4);
  EXPECT_EQ(c->stack[0], 0u);
  c->run(1);
  EXPECT_TRUE(c->halted);

  // A taken skip passes over the next word.
  auto s = core();
  // If the skip were not taken, the halt in the second word would end the run with A still 0.
  s->load({0x2601, 0xfc00, 0x6405, 0xfc00});
  s->zero = true;
  s->run(3);
  EXPECT_EQ(s->accumulator, 5u);

  // Running off the end of page 0 continues in page 1 at pageRegister.
  auto p = core();
  p->load({});
  // The page is filled directly and its address is entered by hand, so the core takes page 0 as
  // loaded and does not fetch it from memory.
  for(uint32_t n = 0; n < 256; n++) p->programRAM[0][n] = 0x0000;
  p->cache.address[0] = 0x008000;
  p->pageRegister = 1;
  // A page is 256 words of two bytes, so page 1 begins 0x200 above the base, at 0x008200. Its
  // first word is a halt.
  p->memory[0x008200] = 0x00;
  p->memory[0x008201] = 0xfc;
  p->run(300);
  EXPECT_TRUE(p->halted) << int(p->programBank) << " " << int(p->programCounter) << " " << p->cache.current << " " << std::hex << p->cache.address[0] << " " << p->cache.address[1];
  EXPECT_EQ(p->programBank, 1);
  EXPECT_EQ(p->cache.address[p->cache.current], 0x008200u) << "bank 1 loaded into the page not in use";
}

TEST(HG51B, ReturnStackIsEightDeep) {
  auto c = core();
  c->power();
  for(uint32_t n = 0; n < 9; n++) c->stack[n % 8] = 0;
  c->programBank = 2;
  for(uint8_t n = 0; n < 9; n++) {
    c->programCounter = n;
    // Calling the table entry directly skips the fetch, which would advance the counter, so each
    // call pushes exactly the bank and n: bank 2 with n = 8 gives 0x208.
    c->instructionTable[0x2800 | 0x10]();
  }
  EXPECT_EQ(c->stack[0], 0x208u);
  EXPECT_EQ(c->stack[7], 0x201u) << "the oldest entry fell out";
  for(int n = 0; n < 8; n++) c->instructionTable[0x3c00]();
  // Eight returns have emptied the stack. One more must yield 0 for both bank and counter, not an
  // old entry again.
  c->instructionTable[0x3c00]();
  EXPECT_EQ(c->programBank, 0);
  EXPECT_EQ(c->programCounter, 0);
}

TEST(HG51B, StateIs4312BytesAndMasksOnLoad) {
  auto c = core();
  c->power();
  c->cache.locked[1] = 2;
  c->accumulator = 0x123456;
  // The same serialize() serves three modes: a default-constructed serializer only measures, one
  // built with a size saves, and one built on existing bytes loads.
  molv::serializer size;
  c->serialize(size);
  EXPECT_EQ(size.size(), 4312u);
  molv::serializer saved(4312);
  c->serialize(saved);
  std::vector<uint8_t> bytes(saved.data(), saved.data() + 4312);
  // A has 24 bits but takes four bytes in the state. A stray top byte must be masked off on load,
  // or A would come back as 0xff123456.
  bytes[4096 + 2 + 1 + 5 + 3] = 0xff;  // accumulator's fourth byte
  auto d = core();
  molv::serializer load(bytes.data(), 4312);
  d->serialize(load);
  EXPECT_EQ(d->accumulator, 0x123456u);
  EXPECT_EQ(d->cache.locked[1], 2);
  EXPECT_TRUE(d->halted);
}

}

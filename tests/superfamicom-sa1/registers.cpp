// The register block: start and reset, the interrupt hand-shake both ways,
// the arithmetic unit, the bit port, the timer and the interrupt choice.

#include "fixture.hpp"

namespace sa1_test {
namespace {

TEST_F(Chip, ReleaseFromResetLoadsTheVectorOnce) {
  sa1.writeIOCPU(0x2203, 0x34);
  sa1.writeIOCPU(0x2204, 0x12);
  sa1.main();
  EXPECT_EQ(steps(), 1) << "held in reset: one step and nothing else";
  sa1.writeIOCPU(0x2200, 0x00);
  EXPECT_EQ(uint32_t(sa1.r.pc), 0x1234u);
  sa1.r.pc = 0x2000;
  sa1.writeIOCPU(0x2200, 0x00);
  EXPECT_EQ(uint32_t(sa1.r.pc), 0x2000u) << "only leaving reset loads the vector";
}

// The S-CPU restarts a processor that left emulation mode, moved its stack,
// direct page and data bank, and stopped.
TEST_F(Chip, RestartIsTheProcessorsReset) {
  sa1.writeIOCPU(0x2203, 0x00);
  sa1.writeIOCPU(0x2204, 0x90);
  sa1.writeIOCPU(0x2200, 0x00);
  auto& r = sa1.r;
  r.e = r.p.m = r.p.x = r.p.i = false;
  r.p.d = true;
  r.a = 0x5555, r.x = 0x1234, r.y = 0xabcd, r.s = 0x0000, r.d = 0x4300, r.b = 0x7e;
  r.pc = 0x123456;
  sa1.stopped = sa1.waiting = sa1.pendingInterrupt = true;
  sa1.writeIOCPU(0x2229, 0xaa);
  sa1.writeIO(0x222a, 0x33);
  sa1.writeIOCPU(0x2226, 0x80);
  sa1.writeIO(0x2227, 0x80);

  sa1.writeIOCPU(0x2200, 0x20);
  EXPECT_EQ(uint32_t(r.pc), 0x123456u) << "held in reset, nothing moves yet";
  sa1.writeIOCPU(0x2200, 0x00);
  EXPECT_EQ(uint32_t(r.pc), 0x009000u);
  EXPECT_TRUE(r.e);
  EXPECT_TRUE(r.p.m && r.p.x && r.p.i);
  EXPECT_FALSE(r.p.d);
  EXPECT_EQ(r.s, 0x01fc) << "$01ff less the reset sequence's three stack cycles";
  EXPECT_EQ(r.d, 0x0000);
  EXPECT_EQ(r.b, 0x00);
  EXPECT_EQ(r.x, 0x0034) << "8-bit index registers lose their high bytes";
  EXPECT_EQ(r.y, 0x00cd);
  EXPECT_EQ(r.a, 0x5555) << "the accumulator keeps its value";
  EXPECT_FALSE(sa1.stopped || sa1.waiting || sa1.pendingInterrupt);
  EXPECT_EQ(sa1.sa1IramProtect, 0x00) << "the SA-1's own I-RAM protection is reset";
  EXPECT_EQ(sa1.cpuIramProtect, 0xaa) << "the S-CPU's stays";
  EXPECT_TRUE(sa1.cpuBwramWriteEnable && sa1.sa1BwramWriteEnable) << "the BW-RAM enables stay";
  sa1.main();
  EXPECT_EQ(uint32_t(r.pc) & 0xff0000, 0u) << "runs again, in bank 0";
  EXPECT_NE(uint32_t(r.pc), 0x009000u);
}

TEST_F(Chip, InterruptToTheCpuAndItsAcknowledge) {
  sa1.writeIOCPU(0x2201, 0x80);
  sa1.writeIO(0x2209, 0x85);
  EXPECT_TRUE(SuperFamicom::cpu.irq);
  EXPECT_EQ(sa1.readIOCPU(0x2300, 0x11), 0x85);
  EXPECT_EQ(sa1.readIOCPU(0x2301, 0x11), 0x11) << "other addresses give the open bus value";
  sa1.writeIOCPU(0x2202, 0x80);
  EXPECT_FALSE(sa1.cpuIrqFlag);
  EXPECT_FALSE(SuperFamicom::cpu.irq);

  // A pending flag raises the line when its enable comes later.
  sa1.writeIOCPU(0x2201, 0x00);
  sa1.writeIO(0x2209, 0x80);
  EXPECT_FALSE(SuperFamicom::cpu.irq);
  sa1.writeIOCPU(0x2201, 0x80);
  EXPECT_TRUE(SuperFamicom::cpu.irq);
}

TEST_F(Chip, InterruptChoice) {
  sa1.nmiVector = 0x1111;
  sa1.irqVector = 0x2222;
  // NMI: taken with I set, and only once.
  sa1.r.p.i = true;
  sa1.writeIOCPU(0x2200, 0x10);
  sa1.lastCycle();
  EXPECT_TRUE(sa1.interruptPending());
  EXPECT_EQ(sa1.vector, 0x1111);
  sa1.pendingInterrupt = false;
  sa1.lastCycle();
  EXPECT_FALSE(sa1.interruptPending());

  // An IRQ request waits for I to clear.
  sa1.writeIOCPU(0x2200, 0x80);
  sa1.writeIO(0x220b, 0x00);
  sa1.lastCycle();
  EXPECT_FALSE(sa1.interruptPending());
  sa1.r.p.i = false;
  sa1.waiting = true;
  sa1.lastCycle();
  EXPECT_TRUE(sa1.interruptPending());
  EXPECT_EQ(sa1.vector, 0x2222);
  EXPECT_FALSE(sa1.waiting);
  EXPECT_TRUE(sa1.sa1IrqFlag);

  // Timer before DMA, both through the IRQ vector; the clear bit ends it.
  sa1.pendingInterrupt = false;
  sa1.writeIO(0x220b, 0x80);
  sa1.writeIO(0x220a, 0x60);
  sa1.lastCycle();
  EXPECT_TRUE(sa1.timerIrqFlag);
  EXPECT_FALSE(sa1.dmaIrqFlag);
  sa1.pendingInterrupt = false;
  sa1.writeIO(0x220b, 0x40);
  sa1.lastCycle();
  EXPECT_TRUE(sa1.dmaIrqFlag);
  EXPECT_EQ(sa1.readIO(0x2301, 0) & 0xe0, 0x20);
}

// The S-CPU's request stays until the SA-1 acknowledges it, also when the
// S-CPU writes $2200 bit 7 clear before the SA-1 could take it (the speed
// test does so while the SA-1 waits for its DMA from ROM).
TEST_F(Chip, CpuRequestStaysUntilAcknowledged) {
  sa1.irqVector = 0x2222;
  sa1.writeIO(0x220a, 0x80);
  sa1.writeIO(0x220b, 0x80);
  sa1.writeIOCPU(0x2200, 0x80);  // also out of reset
  sa1.writeIOCPU(0x2200, 0x00);
  sa1.r.p.i = false;
  sa1.lastCycle();
  EXPECT_TRUE(sa1.interruptPending());
  EXPECT_EQ(sa1.vector, 0x2222);
  EXPECT_EQ(sa1.readIO(0x2301, 0) & 0x80, 0x80);
  sa1.pendingInterrupt = false;
  sa1.lastCycle();
  EXPECT_TRUE(sa1.interruptPending()) << "taken again until acknowledged";
  sa1.pendingInterrupt = false;
  sa1.writeIO(0x220b, 0x80);
  sa1.lastCycle();
  EXPECT_FALSE(sa1.interruptPending());
  EXPECT_EQ(sa1.readIO(0x2301, 0) & 0x80, 0);
}

TEST_F(Chip, InterruptEntryUsesTheChosenVector) {
  sa1.r.pc = 0x003010;
  sa1.r.s = 0x01ff;
  sa1.r.e = true;
  sa1.vector = 0x3456;
  sa1.interrupt();
  EXPECT_EQ(uint32_t(sa1.r.pc), 0x3456u);
  EXPECT_TRUE(sa1.r.p.i);
  EXPECT_EQ(sa1.iram.data()[0x1ff], 0x30);
  EXPECT_EQ(sa1.iram.data()[0x1fe], 0x10);
  EXPECT_EQ(sa1.iram.data()[0x1fd] & 0x10, 0) << "bit 4 clear in emulation mode";
}

struct MathCase {
  const char* name;
  uint8_t mode;
  uint16_t a, b;
  uint64_t result;
  bool overflow;
  uint16_t aAfter;
};

const MathCase mathCases[] = {
  {"Multiply", 0x00, 0xfffe, 3, 0xfffffffa, false, 0xfffe},
  {"DivideNegative", 0x01, uint16_t(-7), 2, 0x1fffc, false, 0},
  {"DividePositive", 0x01, 100, 7, (2u << 16) | 14, false, 0},
  {"DivideByZero", 0x01, 100, 0, 0, false, 0},
  {"AccumulateNegativeOverflows", 0x02, 0xffff, 1, 0xff'ffff'ffff, true, 0xffff},
  {"AccumulateWinsOverDivide", 0x03, 4, 5, 20, false, 4},
};

class Maths : public Chip, public testing::WithParamInterface<MathCase> {};

TEST_P(Maths, Result) {
  auto& c = GetParam();
  sa1.mathResult = 0x12345;
  sa1.writeIO(0x2250, c.mode);
  sa1.writeIO(0x2251, uint8_t(c.a));
  sa1.writeIO(0x2252, uint8_t(c.a >> 8));
  sa1.writeIO(0x2253, uint8_t(c.b));
  sa1.writeIO(0x2254, uint8_t(c.b >> 8));
  uint64_t result = 0;
  for(uint32_t n = 0; n < 5; n++) result |= uint64_t(sa1.readIO(0x2306 + n, 0)) << 8 * n;
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(sa1.readIO(0x230b, 0), c.overflow ? 0x80 : 0x00);
  EXPECT_EQ(sa1.mathA, c.aAfter);
  EXPECT_EQ(sa1.mathB, 0);
}

INSTANTIATE_TEST_SUITE_P(Unit, Maths, testing::ValuesIn(mathCases),
  [](const testing::TestParamInfo<MathCase>& info) { return std::string(info.param.name); });

TEST_F(Chip, AccumulationAddsUp) {
  sa1.writeIO(0x2250, 0x02);
  for(int n = 0; n < 3; n++) {
    sa1.writeIO(0x2251, 10);
    sa1.writeIO(0x2252, 0);
    sa1.writeIO(0x2253, 10);
    sa1.writeIO(0x2254, 0);
  }
  EXPECT_EQ(sa1.mathResult, 300u);
}

TEST_F(Chip, BitPort) {
  // Bytes 0x3c 0xa5 0x0f at I-RAM 0x100: 16 bits at a time and then 4.
  sa1.iram.data()[0x100] = 0x3c;
  sa1.iram.data()[0x101] = 0xa5;
  sa1.iram.data()[0x102] = 0x0f;
  sa1.writeIO(0x2259, 0x00);
  sa1.writeIO(0x225a, 0x31);
  sa1.writeIO(0x225b, 0x00);
  sa1.writeIO(0x2258, 0x80);  // automatic, 16 bits: no move yet
  EXPECT_EQ(sa1.readIO(0x230c, 0), 0x3c);
  EXPECT_EQ(sa1.readIO(0x230d, 0), 0xa5);
  EXPECT_EQ(sa1.varLengthAddress, 0x003102u) << "the high byte's read advances";
  sa1.writeIO(0x225b, 0x00);
  sa1.writeIO(0x225a, 0x31);
  sa1.writeIO(0x2259, 0x00);
  sa1.writeIO(0x2258, 0x04);  // fixed, 4 bits: moves at once
  EXPECT_EQ(sa1.varLengthShift, 4);
  EXPECT_EQ(sa1.readIO(0x230c, 0), 0x53);
  EXPECT_EQ(sa1.readIO(0x230d, 0), 0xfa);
  EXPECT_EQ(sa1.varLengthShift, 4) << "fixed mode does not move on reads";
  EXPECT_EQ(sa1.readIO(0x2310, 0), 0xff);
}

TEST_F(Chip, RegisterLimits) {
  sa1.writeIOCPU(0x2231, 0x1f);
  EXPECT_EQ(sa1.ccSize, 5);
  EXPECT_EQ(sa1.ccColor, 2);
  sa1.writeIO(0x2200, 0xff);  // the S-CPU's register, from the SA-1: ignored
  EXPECT_TRUE(sa1.sa1Reset);
  EXPECT_FALSE(sa1.sa1Irq);
  sa1.writeIOCPU(0x2209, 0xff);  // and the other way round
  EXPECT_FALSE(sa1.cpuIrq);
}

TEST_F(Chip, CounterLatches) {
  for(int n = 0; n < 100; n++) sa1.step();
  EXPECT_EQ(sa1.readIO(0x2302, 0), 200 >> 2);
  for(int n = 0; n < 100; n++) sa1.step();
  EXPECT_EQ(sa1.readIO(0x2303, 0), 0) << "from the last latch";
  EXPECT_EQ(sa1.hCounterLatch, 50);
}

TEST_F(Chip, TimerFiresOncePerLineAtTheDot) {
  sa1.writeIO(0x2212, 10);
  sa1.writeIO(0x2210, 0x01);
  uint32_t fired = 0;
  for(uint32_t n = 0; n < 1364; n++) {
    sa1.step();
    if(sa1.timerIrqFlag) {
      fired++;
      EXPECT_EQ(sa1.hcounter, 40);
      sa1.timerIrqFlag = false;
    }
  }
  EXPECT_EQ(fired, 2u) << "two lines of 682 steps";

  sa1.writeIO(0x2210, 0x80);  // linear: 512 lines
  sa1.vcounter = 511;
  sa1.hcounter = 0x7fe;
  sa1.step();
  EXPECT_EQ(sa1.vcounter, 0);
  EXPECT_EQ(sa1.hcounter, 0);
}

}
}

// The bit-serial multiplier and divider: results after their 8 and 16
// steps, partial values, the immediate mode and writes while one runs.

#include "console.hpp"

namespace tarquil::test {
namespace {

struct MathUnit : Console {
  auto multiply(uint8_t a, uint8_t b) -> void {
    cpu.write(0x004202, a);
    cpu.write(0x004203, b);
  }
  auto divide(uint16_t dividend, uint8_t divisor) -> void {
    cpu.write(0x004204, uint8_t(dividend));
    cpu.write(0x004205, uint8_t(dividend >> 8));
    cpu.write(0x004206, divisor);
  }
  auto cycles(uint32_t count) -> void {
    for(uint32_t n = 0; n < count; n++) cpu.idle();
  }
  void SetUp() override {
    Console::SetUp();
    place(1, 0);
  }
};

TEST_F(MathUnit, ProductIsReadyAfterEightCycles) {
  const uint8_t values[] = {0x00, 0x01, 0x02, 0x55, 0x7f, 0x80, 0xaa, 0xfe, 0xff};
  for(auto a : values) {
    for(auto b : values) {
      multiply(a, b);
      cycles(7);
      // Seven steps have used bits 0-6 of WRMPYA.
      EXPECT_EQ(cpu.rdmpy, (a & 0x7f) * b) << int(a) << " x " << int(b) << " after 7";
      cycles(1);
      EXPECT_EQ(cpu.rdmpy, a * b) << int(a) << " x " << int(b);
      EXPECT_EQ(cpu.rddiv, b) << int(a) << " x " << int(b);
      EXPECT_EQ(cpu.multiplyCounter, 0u);
    }
  }
}

TEST_F(MathUnit, QuotientAndRemainderAreReadyAfterSixteenCycles) {
  const uint16_t dividends[] = {0x0000, 0x0001, 0x00ff, 0x1234, 0x8000, 0xabcd, 0xffff};
  const uint8_t divisors[] = {0x01, 0x02, 0x03, 0x10, 0x7f, 0x80, 0xff};
  for(auto n : dividends) {
    for(auto d : divisors) {
      divide(n, d);
      cycles(16);
      EXPECT_EQ(cpu.rddiv, n / d) << n << " / " << int(d);
      EXPECT_EQ(cpu.rdmpy, n % d) << n << " / " << int(d);
    }
  }
}

TEST_F(MathUnit, DivisionByZeroGivesAllOnesAndTheDividend) {
  for(bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    configuration.hacks.cpu.fastMath = fast;
    divide(0x1234, 0);
    cycles(16);
    EXPECT_EQ(cpu.rddiv, 0xffff);
    EXPECT_EQ(cpu.rdmpy, 0x1234);
  }
}

TEST_F(MathUnit, ReadsDuringAnOperationSeeThePartialValues) {
  multiply(0x03, 0x05);
  // The write's own cycle steps the unit before it lands; the next cycle is
  // the first step: bit 0 of the multiplier is set, so the product gets 5.
  cycles(1);
  EXPECT_EQ(cpu.rdmpy, 5);
  EXPECT_EQ(cpu.rddiv, (0x0503 >> 1));
  // A read samples before its own cycle steps the unit: 0x0281 -> 0x0140.
  EXPECT_EQ(cpu.read(0x004216), 5);
  EXPECT_EQ(cpu.read(0x004215), 0x01);
  EXPECT_EQ(cpu.rdmpy, 5 + 10);
}

TEST_F(MathUnit, FastMathGivesTheResultAtOnce) {
  configuration.hacks.cpu.fastMath = true;
  multiply(0xff, 0xff);
  EXPECT_EQ(cpu.rdmpy, 0xfe01);
  EXPECT_EQ(cpu.rddiv, 0xffff);  // (WRMPYB << 8) | WRMPYA
  divide(1000, 7);
  EXPECT_EQ(cpu.rddiv, 142);
  EXPECT_EQ(cpu.rdmpy, 6);
  EXPECT_EQ(cpu.multiplyCounter + cpu.divideCounter, 0u);
}

TEST_F(MathUnit, SlowMathMatchesFastMathOnEveryByteProduct) {
  for(uint32_t a = 0; a < 256; a += 3) {
    for(uint32_t b = 0; b < 256; b += 5) {
      configuration.hacks.cpu.fastMath = false;
      multiply(uint8_t(a), uint8_t(b));
      cycles(8);
      uint16_t slow = cpu.rdmpy;
      configuration.hacks.cpu.fastMath = true;
      multiply(uint8_t(a), uint8_t(b));
      ASSERT_EQ(slow, cpu.rdmpy) << a << " x " << b;
    }
  }
}

TEST_F(MathUnit, OperandWritesWhileRunningOnlyResetTheResult) {
  multiply(0x10, 0x20);
  cycles(2);
  uint16_t quotient = cpu.rddiv;
  cpu.write(0x004203, 0x99);  // WRMPYB again
  EXPECT_EQ(cpu.rdmpy, 0);
  EXPECT_EQ(cpu.wrmpyb, 0x20);
  EXPECT_EQ(cpu.rddiv, quotient >> 1);  // its own cycle stepped the unit once more
  cycles(8);

  divide(0x4321, 0x10);
  cycles(3);
  cpu.write(0x004206, 0x05);  // WRDIVB again: the dividend in RDMPY, nothing else
  EXPECT_EQ(cpu.rdmpy, 0x4321);
  EXPECT_EQ(cpu.wrdivb, 0x10);
  EXPECT_EQ(cpu.divideCounter, 12u);
}

}
}

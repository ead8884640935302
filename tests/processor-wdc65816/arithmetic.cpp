// Results and flags of the arithmetic and logic operations, binary and
// decimal, in both widths, run through real instructions.

#include <cstdint>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

// Runs one 65816 accumulator instruction per table row and compares the full 16-bit A and the N,
// V, Z and C flags. Each row carries its program bytes, width, decimal mode, carry-in and starting
// A; ResultAndFlags loads them into a fresh core, executes once and checks. A second test covers
// 16-bit decimal ADC and SBC with pseudo-random operands, without a table of answers: it builds
// the expected value from two 8-bit runs chained through carry, then compares the 16-bit run with
// it.
struct Arithmetic {
  const char* name;
  uint8_t program[3];  // at $00:8000
  bool m8;
  bool decimal;
  bool carry;
  uint16_t a;
  uint16_t result;  // A afterwards
  bool n, v, z, c;  // flags afterwards
};

// GoogleTest finds this overload when it prints a parameter, so a failure shows the case's name
// instead of raw bytes.
auto operator<<(std::ostream& out, const Arithmetic& c) -> std::ostream& { return out << c.name; }

class ArithmeticCase : public ::testing::TestWithParam<Arithmetic> {};

TEST_P(ArithmeticCase, ResultAndFlags) {
  auto& t = GetParam();
  auto cpu = std::make_unique<FlatBus>();
  cpu->power();
  // The state is set after power(), so nothing power() does to these registers can override the
  // case.
  cpu->r.e = false;
  cpu->r.p.m = t.m8;
  cpu->r.p.d = t.decimal;
  cpu->r.p.c = t.carry;
  cpu->r.a = t.a;
  cpu->r.pc = 0x008000;
  // Writes three bytes even for shorter instructions. The unused ones are zero and are not
  // executed, since a single instruction runs.
  cpu->poke(0x008000, {t.program[0], t.program[1], t.program[2]});
  cpu->instruction();
  // Compares 16 bits in 8-bit cases as well, so a changed high byte fails: $ab09 + $01 in decimal
  // must give $ab10, not $0010.
  EXPECT_EQ(cpu->r.a, t.result);
  EXPECT_EQ(cpu->r.p.n, t.n) << "N";
  EXPECT_EQ(cpu->r.p.v, t.v) << "V";
  EXPECT_EQ(cpu->r.p.z, t.z) << "Z";
  EXPECT_EQ(cpu->r.p.c, t.c) << "C";
}

// ADC #, SBC #, CMP #, AND #, ORA #, EOR #, LDA #, and the accumulator shifts.
constexpr uint8_t ADC = 0x69, SBC = 0xe9, CMP = 0xc9, AND = 0x29, ORA = 0x09, EOR = 0x49, LDA = 0xa9;
constexpr uint8_t ROR = 0x6a, LSR = 0x4a, ROL = 0x2a, ASL = 0x0a, INC = 0x1a, DEC = 0x3a;

// For SBC a set carry means no borrow: decimal $10 - $01 with C set is $09, and $0000 - $0000 with
// C clear is $ffff. CMP does not use the carry-in, so equal operands set Z and C even when C
// starts clear. Decimal $50 + $50 sets V although the result is $00, because the sum is $a0 before
// the upper digit is adjusted.
const Arithmetic cases[] = {
  //  name                                 program           m8     dec    C      A        result   n      v      z      c
  {"decimal ADC 8 99+01",                  {ADC, 0x01},      true,  true,  false, 0x0099, 0x0000, false, false, true,  true},
  {"decimal SBC 8 00-01",                  {SBC, 0x01},      true,  true,  true,  0x0000, 0x0099, true,  false, false, false},
  {"decimal ADC 8 overflow 50+50",         {ADC, 0x50},      true,  true,  false, 0x0050, 0x0000, false, true,  true,  true},
  {"decimal ADC 8 with carry in 19+28",    {ADC, 0x28},      true,  true,  true,  0x0019, 0x0048, false, false, false, false},
  {"decimal SBC 8 borrow 10-01",           {SBC, 0x01},      true,  true,  true,  0x0010, 0x0009, false, false, false, true},
  {"decimal ADC 16 9999+0001",             {ADC, 0x01, 0x00}, false, true,  false, 0x9999, 0x0000, false, false, true,  true},
  {"decimal SBC 16 1000-0001",             {SBC, 0x01, 0x00}, false, true,  true,  0x1000, 0x0999, false, false, false, true},
  {"decimal SBC 16 0000-0001",             {SBC, 0x01, 0x00}, false, true,  true,  0x0000, 0x9999, true,  false, false, false},
  {"decimal ADC 16 1234+5678",             {ADC, 0x78, 0x56}, false, true,  false, 0x1234, 0x6912, false, false, false, false},
  {"decimal ADC 16 overflow 5000+5000",    {ADC, 0x00, 0x50}, false, true,  false, 0x5000, 0x0000, false, true,  true,  true},
  {"decimal ADC 8 keeps the high byte",    {ADC, 0x01},      true,  true,  false, 0xab09, 0xab10, false, false, false, false},
  {"binary ADC 8 7f+01",                   {ADC, 0x01},      true,  false, false, 0x007f, 0x0080, true,  true,  false, false},
  {"binary SBC 8 80-01",                   {SBC, 0x01},      true,  false, true,  0x0080, 0x007f, false, true,  false, true},
  {"binary ADC 8 carry out ff+01",         {ADC, 0x01},      true,  false, false, 0xabff, 0xab00, false, false, true,  true},
  {"binary SBC 8 borrow 00-01",            {SBC, 0x01},      true,  false, true,  0xab00, 0xabff, true,  false, false, false},
  {"binary ADC 16 7fff+0001",              {ADC, 0x01, 0x00}, false, false, false, 0x7fff, 0x8000, true,  true,  false, false},
  {"binary SBC 16 0000-0000 borrow in",      {SBC, 0x00, 0x00}, false, false, false, 0x0000, 0xffff, true,  false, false, false},
  {"AND 8 keeps the high byte",            {AND, 0x0f},      true,  false, false, 0xabf0, 0xab00, false, false, true,  false},
  {"ORA 8 keeps the high byte",            {ORA, 0x80},      true,  false, false, 0xab01, 0xab81, true,  false, false, false},
  {"EOR 16",                               {EOR, 0xff, 0xff}, false, false, false, 0x0f0f, 0xf0f0, true,  false, false, false},
  {"LDA 8 keeps the high byte",            {LDA, 0x00},      true,  false, true,  0xabcd, 0xab00, false, false, true,  true},
  {"CMP 8 equal",                          {CMP, 0x42},      true,  false, false, 0x0042, 0x0042, false, false, true,  true},
  {"CMP 8 00 with 01",                     {CMP, 0x01},      true,  false, true,  0x0000, 0x0000, true,  false, false, false},
  {"CMP 16 ignores the decimal flag",      {CMP, 0x01, 0x80}, false, true,  false, 0x8000, 0x8000, true,  false, false, false},
  {"ROR 8 01 with carry",                  {ROR},            true,  false, true,  0x1201, 0x1280, true,  false, false, true},
  {"ROR 16 0001 without carry",            {ROR},            false, false, false, 0x0001, 0x0000, false, false, true,  true},
  {"LSR clears N",                         {LSR},            true,  false, false, 0x0081, 0x0040, false, false, false, true},
  {"ROL 16 8000 with carry",               {ROL},            false, false, true,  0x8000, 0x0001, false, false, false, true},
  {"ASL 16",                               {ASL},            false, false, false, 0x4000, 0x8000, true,  false, false, false},
  {"INC 8 ff keeps C",                     {INC},            true,  false, true,  0x12ff, 0x1200, false, false, true,  true},
  {"DEC 8 00 keeps C",                     {DEC},            true,  false, false, 0x1200, 0x12ff, true,  false, false, false},
};

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique. Two case names that differ just in punctuation would therefore collide.
INSTANTIATE_TEST_SUITE_P(Operations, ArithmeticCase, ::testing::ValuesIn(cases), [](const auto& info) {
  std::string name;
  // The cast matters because isalnum is undefined for negative char values.
  for(const char* c = info.param.name; *c; c++) name += std::isalnum((unsigned char)*c) ? *c : '_';
  return name;
});

// The 16-bit decimal forms apply the same digit step to four digits that the
// 8-bit forms apply to two, so a 16-bit ADC or SBC must equal an 8-bit one on
// the low bytes chained through C into one on the high bytes, for any
// operands, invalid digits included. The 8-bit forms are checked against the
// hardware suite; this carries that to the 16-bit forms.
TEST(DecimalArithmetic, SixteenBitsEqualTwoChainedBytes) {
  auto cpu = std::make_unique<FlatBus>();
  // Restarts the shared core for one decimal instruction. The parameters are taken by value, which
  // lets a caller pass cpu->r.p.c from the previous run: it is copied before power() touches the
  // registers.
  auto run = [&](uint8_t opcode, bool m8, bool carry, uint16_t a, uint16_t operand) {
    cpu->power();
    cpu->r.e = false;
    cpu->r.p.m = m8;
    cpu->r.p.d = true;
    cpu->r.p.c = carry;
    cpu->r.a = a;
    cpu->r.pc = 0x008000;
    cpu->poke(0x008000, {opcode, uint8_t(operand), uint8_t(operand >> 8)});
    // The same core executes up to 120,000 instructions, so the log is emptied each time instead
    // of growing.
    cpu->log.clear();
    cpu->instruction();
  };
  // A fixed seed makes each execution test the same operands, so a failure can be repeated.
  uint32_t seed = 12345;
  // Drops the lowest 8 bits, which repeat with short periods in a generator that works modulo a
  // power of two. The unsigned multiplication wraps by definition.
  auto random16 = [&] { seed = seed * 1103515245 + 12345; return uint16_t(seed >> 8); };
  int mismatches = 0;
  // Stops after ten mismatches, so a broken digit step does not flood the output.
  for(int n = 0; n < 40000 && mismatches < 10; n++) {
    // The two low bits of n step through the four combinations of operation and carry-in.
    const uint8_t opcode = n & 1 ? SBC : ADC;
    const bool carry = n & 2;
    const uint16_t a = random16(), operand = random16();

    run(opcode, true, carry, a & 0xff, operand & 0xff);
    // Saved now because the next run overwrites A.
    const uint8_t lowResult = uint8_t(cpu->r.a);
    // The carry out of the low bytes is the carry into the high ones. For $1234 + $5678, $34 + $78
    // gives $12 with carry, then $12 + $56 + 1 gives $69, together $6912.
    run(opcode, true, cpu->r.p.c, a >> 8, operand >> 8);
    const uint16_t chained = uint16_t(cpu->r.a << 8 | lowResult);
    // C and V of the word are those of the high-byte run; they are copied before the 16-bit run
    // replaces them.
    const bool chainedC = cpu->r.p.c, chainedV = cpu->r.p.v;

    run(opcode, false, carry, a, operand);
    // Z and N are worked out from the joined word. The high-byte run's own Z would be wrong for a
    // result such as $0012, where only that byte is zero.
    if(cpu->r.a != chained || cpu->r.p.c != chainedC || cpu->r.p.v != chainedV ||
       cpu->r.p.z != (chained == 0) || cpu->r.p.n != bool(chained & 0x8000)) {
      ADD_FAILURE() << (opcode == ADC ? "ADC " : "SBC ") << std::hex << a << ", " << operand << " carry " << carry
                    << ": " << cpu->r.a << " (want " << chained << ")";
      mismatches++;
    }
  }
}

}
}

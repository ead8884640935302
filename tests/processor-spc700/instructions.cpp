// Instruction edge cases that random suites rarely reach: multiply and divide
// extremes, decimal adjust, page wrap of direct-page words, the 13-bit bit
// address, and the SLEEP/STOP loops with a save state in between.

#include <memory>

#include <gtest/gtest.h>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

// Runs single SPC700 instructions on a flat memory and checks registers, flags, memory and the
// number of bus cycles. Most tests walk a table: makeCore() gives a powered core, poke() places
// the code at Origin, the case sets its inputs, instruction() executes once, and the outcome is
// compared. Power-up logs no cycle, so cycles.size() afterwards is the cost of that one
// instruction, opcode fetch included. The halt test also steers synchronizing() through syncAfter,
// since that is what ends the SLEEP and STOP loops.
constexpr uint8_t C = 0x01, Z = 0x02, H = 0x08, P = 0x20, V = 0x40, N = 0x80;
// Lies above both direct pages and the stack in page 1, so data and pushes at $0000-$01ff cannot
// overwrite the code.
constexpr uint16_t Origin = 0x0200;

auto makeCore() -> std::unique_ptr<FlatBus> {
  auto cpu = std::make_unique<FlatBus>();
  cpu->power();
  // Must follow power(), which sets PC to 0.
  cpu->r.pc = Origin;
  return cpu;
}

TEST(SPC700Power, SetsTheRegisterFile) {
  auto cpu = std::make_unique<FlatBus>();
  // Starts from values that differ from the expected ones, so a register that power() forgot would
  // be noticed.
  cpu->r = {0x1234, 0x56, 0x78, 0x9a, 0x00, {}};
  cpu->r.p = 0xff;
  cpu->waiting = true;
  cpu->stopped = true;
  cpu->power();
  EXPECT_EQ(cpu->r.pc, 0);
  EXPECT_EQ(cpu->r.ya(), 0);
  EXPECT_EQ(cpu->r.x, 0);
  EXPECT_EQ(cpu->r.s, 0xef);
  EXPECT_EQ(uint8_t(cpu->r.p), Z);
  EXPECT_FALSE(cpu->waiting);
  EXPECT_FALSE(cpu->stopped);
  EXPECT_TRUE(cpu->cycles.empty()) << "power touches no memory";
}

struct MultiplyDivideCase {
  uint8_t opcode;
  uint16_t ya;
  uint8_t x;
  uint16_t result;  // YA afterwards
  uint8_t flags;    // N V H Z afterwards (C is set before and must stay)
};

TEST(SPC700Arithmetic, MultiplyAndDivide) {
  // MUL $02 * $10 is $0020: Y is 0, so Z is set although the product is not zero. DIV $0064 by 7
  // is 14 remainder 2, giving A = $0e and Y = $02. $ffff by $ff is 257, of which A keeps $01.
  const MultiplyDivideCase cases[] = {
    // MUL: Z and N come from Y, the high byte, alone.
    {0xcf, 0x00ff, 0x00, 0x0000, Z},
    {0xcf, 0x1010, 0x00, 0x0100, 0},
    {0xcf, 0x0210, 0x00, 0x0020, Z},
    {0xcf, 0xffff, 0x00, 0xfe01, N},
    {0xcf, 0x8002, 0x00, 0x0100, 0},
    // DIV: ordinary quotients, remainder in Y.
    {0x9e, 0x0064, 0x07, 0x020e, 0},
    {0x9e, 0x0003, 0x05, 0x0300, Z},
    // Quotients beyond 8 bits are truncated.
    {0x9e, 0x01ff, 0x01, 0x00ff, N | V | H},
    {0x9e, 0xffff, 0xff, 0x0001, V | H},
    // Y >= 2X: the overflow rule.
    {0x9e, 0x0500, 0x02, 0x04fe, N | V | H},
    {0x9e, 0xffff, 0x7f, 0xfbfc, N | V | H},
    // X = 0 never divides: A = 255 - Y, Y = old A.
    {0x9e, 0x1234, 0x00, 0x34ed, N | V | H},
    {0x9e, 0x0000, 0x00, 0x00ff, N | V | H},
  };
  for(auto& c : cases) {
    auto cpu = makeCore();
    cpu->poke(Origin, {c.opcode});
    cpu->r.setYA(c.ya);
    cpu->r.x = c.x;
    // Clears the other flags too, so N, V, H or Z found set afterwards was set by the instruction.
    cpu->r.p = C;
    cpu->instruction();
    // The int casts print numbers; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << std::hex << "opcode " << int(c.opcode) << " YA " << c.ya << " X " << int(c.x));
    EXPECT_EQ(cpu->r.ya(), c.result);
    EXPECT_EQ(uint8_t(cpu->r.p), c.flags | C);
    EXPECT_EQ(cpu->r.x, c.x);
    EXPECT_EQ(cpu->cycles.size(), c.opcode == 0xcf ? 9u : 12u);
    EXPECT_EQ(cpu->r.pc, Origin + 1);
  }
}

struct DecimalCase {
  uint8_t opcode;
  uint8_t a, before;
  uint8_t result, after;
};

TEST(SPC700Arithmetic, DecimalAdjust) {
  // $9a without flags exceeds $99, so $60 is added and C set; the low digit $a then adds 6, and
  // $100 leaves $00. DAS on $00 with C and H clear subtracts $60 and then 6, leaving $9a.
  const DecimalCase cases[] = {
    {0xdf, 0x9a, 0, 0x00, Z | C},
    {0xdf, 0x09, H, 0x0f, H},
    {0xdf, 0x15, C | V, 0x75, C | V},
    {0xdf, 0x45, 0, 0x45, 0},
    {0xbe, 0x00, 0, 0x9a, N},
    {0xbe, 0x45, C | H, 0x45, C | H},
    {0xbe, 0x1f, C | H, 0x19, C | H},
    {0xbe, 0xa0, C | H, 0x40, H},
  };
  for(auto& c : cases) {
    auto cpu = makeCore();
    cpu->poke(Origin, {c.opcode});
    cpu->r.a = c.a;
    cpu->r.p = c.before;
    cpu->instruction();
    SCOPED_TRACE(testing::Message() << std::hex << "opcode " << int(c.opcode) << " A " << int(c.a));
    EXPECT_EQ(cpu->r.a, c.result);
    EXPECT_EQ(uint8_t(cpu->r.p), c.after);
    EXPECT_EQ(cpu->cycles.size(), 3u);
  }
}

// m.b operands: 13 bits of address, the bit number in the top three.
struct BitCase {
  const char* label;
  std::initializer_list<uint8_t> code;
  bool carry;
  uint16_t address;
  uint8_t before, after;
  bool carryAfter;
  size_t cycles;
};

TEST(SPC700Addressing, AbsoluteBitOperands) {
  // The operand is stored low byte first: {0x34, 0x52} is $5234, whose top three bits give bit 2
  // and whose low 13 bits give $1234. Cases that only read have equal before and after, which
  // checks that memory is left alone.
  const BitCase cases[] = {
    {"mov1 c from $ffff is $1fff bit 7", {0xaa, 0xff, 0xff}, false, 0x1fff, 0x80, 0x80, true, 4},
    {"and1 c with inverted bit 1", {0x6a, 0x00, 0x30}, true, 0x1000, 0x02, 0x02, false, 4},
    {"or1 c with bit 6", {0x0a, 0x00, 0xd0}, false, 0x1000, 0x40, 0x40, true, 5},
    {"not1 bit 0", {0xea, 0x00, 0x10}, false, 0x1000, 0xfe, 0xff, false, 5},
    {"mov1 carry into bit 2", {0xca, 0x34, 0x52}, true, 0x1234, 0x00, 0x04, true, 6},
    {"mov1 clear carry into bit 7", {0xca, 0x34, 0xf2}, false, 0x1234, 0xff, 0x7f, false, 6},
  };
  for(auto& c : cases) {
    auto cpu = makeCore();
    cpu->poke(Origin, c.code);
    cpu->memory[c.address] = c.before;
    cpu->r.p.c = c.carry;
    cpu->instruction();
    SCOPED_TRACE(c.label);
    EXPECT_EQ(cpu->memory[c.address], c.after);
    EXPECT_EQ(cpu->r.p.c, c.carryAfter);
    EXPECT_EQ(cpu->cycles.size(), c.cycles);
    EXPECT_EQ(cpu->r.pc, Origin + 3);
  }
}

// The second byte of a direct-page word is offset + 1 within the same page.
TEST(SPC700Addressing, DirectPageWordsWrapInTheirPage) {
  auto movw = makeCore();
  movw->poke(Origin, {0xba, 0xff});
  movw->memory[0x00ff] = 0x34;
  movw->memory[0x0000] = 0x12;
  // A decoy: a core that carries out of page 0 would load $9934.
  movw->memory[0x0100] = 0x99;
  movw->instruction();
  EXPECT_EQ(movw->r.ya(), 0x1234);
  EXPECT_EQ(movw->cycles.size(), 5u);

  auto incw = makeCore();
  incw->poke(Origin, {0x3a, 0xff});
  // Selects page 1, so the word's bytes are $01ff and $0100; $0000 is the decoy here.
  incw->r.p = P;
  incw->memory[0x01ff] = 0xff;
  incw->memory[0x0100] = 0x7f;
  incw->memory[0x0000] = 0x55;
  incw->instruction();
  EXPECT_EQ(incw->memory[0x01ff], 0x00);
  EXPECT_EQ(incw->memory[0x0100], 0x80) << "the low byte's carry reaches the high byte";
  EXPECT_EQ(incw->memory[0x0000], 0x55);
  EXPECT_TRUE(incw->r.p.n);
  EXPECT_FALSE(incw->r.p.z);
  EXPECT_EQ(incw->cycles.size(), 6u);

  // DECW: the borrow crosses too, and Z looks at the whole word.
  auto decw = makeCore();
  decw->poke(Origin, {0x1a, 0x10});
  decw->memory[0x0010] = 0x00;
  decw->memory[0x0011] = 0x01;
  decw->instruction();
  EXPECT_EQ(decw->memory[0x0010], 0xff);
  EXPECT_EQ(decw->memory[0x0011], 0x00);
  EXPECT_FALSE(decw->r.p.z);
  // $0100 - 1 is $00ff: N taken from the low byte would be set, and Z taken from the high byte
  // would be too.
  EXPECT_FALSE(decw->r.p.n);
}

TEST(SPC700Control, TableCallsAndBreakVectors) {
  struct Case { uint8_t opcode; uint16_t vector; };
  // The vector of a table call is $ffde minus twice the opcode's high digit: $81 gives $ffde - $10
  // = $ffce. BRK ($0f) shares $ffde with the first entry.
  const Case cases[] = {{0x01, 0xffde}, {0x0f, 0xffde}, {0x81, 0xffce}, {0xf1, 0xffc0}};
  for(auto& c : cases) {
    auto cpu = makeCore();
    cpu->poke(Origin, {c.opcode});
    cpu->poke(c.vector, {0x78, 0x56});
    cpu->r.p = 0x04;  // I set, B clear
    cpu->instruction();
    SCOPED_TRACE(testing::Message() << std::hex << "opcode " << int(c.opcode));
    EXPECT_EQ(cpu->r.pc, 0x5678);
    EXPECT_EQ(cpu->cycles.size(), 8u);
    // S is $ef after power-up, and the return address is $0201, the byte after the opcode.
    EXPECT_EQ(cpu->memory[0x01ef], 0x02);  // return address high, then low
    EXPECT_EQ(cpu->memory[0x01ee], 0x01);
    if(c.opcode == 0x0f) {
      EXPECT_EQ(cpu->memory[0x01ed], 0x04) << "BRK pushes the flags from before";
      // BRK sets B and clears I, after the old flags were pushed.
      EXPECT_EQ(uint8_t(cpu->r.p), 0x10);
    }
  }
}

TEST(SPC700Control, DecrementAndBranch) {
  struct Case { std::initializer_list<uint8_t> code; uint8_t value; uint8_t left; bool taken; };
  // The decrement comes before the test, so 1 becomes 0 and falls through, while 0 wraps to $ff
  // and branches.
  const Case cases[] = {
    {{0x6e, 0x40, 0x10}, 0x01, 0x00, false},
    {{0x6e, 0x40, 0x10}, 0x00, 0xff, true},
    {{0xfe, 0x10}, 0x01, 0x00, false},
    {{0xfe, 0x10}, 0x00, 0xff, true},
  };
  for(auto& c : cases) {
    auto cpu = makeCore();
    cpu->poke(Origin, c.code);
    bool onY = *c.code.begin() == 0xfe;
    if(onY) cpu->r.y = c.value;
    else cpu->memory[0x0040] = c.value;
    cpu->instruction();
    SCOPED_TRACE(testing::Message() << (onY ? "DBNZ Y " : "DBNZ dp ") << int(c.value));
    EXPECT_EQ(onY ? cpu->r.y : cpu->memory[0x0040], c.left);
    uint16_t next = Origin + c.code.size();
    EXPECT_EQ(cpu->r.pc, c.taken ? next + 0x10 : next);
    // A taken branch costs two more cycles.
    EXPECT_EQ(cpu->cycles.size(), (onY ? 4u : 5u) + (c.taken ? 2u : 0u));
  }
}

TEST(SPC700Halt, SleepAndStopReturnOnlyForASaveState) {
  // Pointers to members let one loop body serve both instructions: the flag that marks the halt
  // and the method that resumes it.
  struct Case { uint8_t opcode; bool FlatBus::*flag; void (Processor::SPC700::*loop)(); };
  const Case cases[] = {
    {0xef, &FlatBus::waiting, &Processor::SPC700::waitInstruction},
    {0xff, &FlatBus::stopped, &Processor::SPC700::stopInstruction},
  };
  for(auto& c : cases) {
    auto cpu = makeCore();
    cpu->poke(Origin, {c.opcode});
    cpu->r.a = 0x42;
    // Synchronizing from the start: back right after the opcode fetch.
    cpu->syncAfter = 1;
    // syncAfter has to be set before this call; with its default of SIZE_MAX the loop would not
    // return.
    cpu->instruction();
    EXPECT_TRUE((*cpu).*c.flag);
    EXPECT_EQ(cpu->cycles.size(), 1u);
    EXPECT_EQ(cpu->r.pc, Origin + 1);

    // Re-entered, it loops two cycles a turn: dummy read at PC, then idle.
    cpu->syncAfter = 7;
    ((*cpu).*c.loop)();
    EXPECT_TRUE((*cpu).*c.flag);
    // One opcode fetch plus three turns of two cycles.
    ASSERT_EQ(cpu->cycles.size(), 7u);
    for(size_t n = 1; n < 7; n += 2) {
      EXPECT_EQ(cpu->cycles[n], (FlatBus::Cycle{FlatBus::Kind::Read, Origin + 1, 0}));
      EXPECT_EQ(cpu->cycles[n + 1].kind, FlatBus::Kind::Idle);
    }
    EXPECT_EQ(cpu->r.pc, Origin + 1);
    EXPECT_EQ(cpu->r.a, 0x42);
  }
}

}
}

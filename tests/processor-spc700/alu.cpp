// The ALU operations on their own: result and all eight flags, including the
// flags each operation must leave alone.

#include <memory>

#include <gtest/gtest.h>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

using Core = Processor::SPC700;

// PSW bits.
constexpr uint8_t C = 0x01, Z = 0x02, H = 0x08, V = 0x40, N = 0x80;

// One call of a two-operand operation. before and after are the full status byte, so a flag the
// operation must keep has to appear in both.
struct ByteCase {
  const char* label;
  uint8_t (Core::*op)(uint8_t, uint8_t);
  uint8_t a, b, before, result, after;
};

TEST(SPC700Alu, ByteOperations) {
  // For subtraction a set carry means no borrow: 0x10 - 0x0f with carry clear takes one more and
  // gives 0. CMP returns its first operand unchanged and shows the difference only in the flags:
  // 0x10 - 0x20 is negative, so N is set and C is clear.
  const ByteCase cases[] = {
    {"adc signed overflow", &Core::aluADC, 0x7f, 0x01, 0, 0x80, N | V | H},
    {"adc carry in", &Core::aluADC, 0x80, 0x80, C, 0x01, V | C},
    {"adc wraps to zero", &Core::aluADC, 0xff, 0x01, 0, 0x00, H | Z | C},
    {"sbc borrow", &Core::aluSBC, 0x00, 0x01, C, 0xff, N},
    {"sbc borrow in", &Core::aluSBC, 0x10, 0x0f, 0, 0x00, Z | C},
    {"sbc signed overflow", &Core::aluSBC, 0x80, 0x01, C, 0x7f, V | C},
    {"cmp keeps h and v", &Core::aluCMP, 0x10, 0x20, H | V, 0x10, N | V | H},
    {"cmp equal", &Core::aluCMP, 0x20, 0x20, 0, 0x20, Z | C},
    {"cmp unsigned", &Core::aluCMP, 0x80, 0x7f, 0, 0x80, C},
    {"and", &Core::aluAND, 0xf0, 0x0f, C | V, 0x00, Z | C | V},
    {"or", &Core::aluOR, 0x80, 0x01, Z, 0x81, N},
    {"eor", &Core::aluEOR, 0xff, 0xff, N, 0x00, Z},
    {"ld ignores a", &Core::aluLD, 0x55, 0x00, N | C, 0x00, Z | C},
    {"ld negative", &Core::aluLD, 0x00, 0x90, Z, 0x90, N},
  };
  for(auto& c : cases) {
    auto cpu = std::make_unique<FlatBus>();
    cpu->r.p = c.before;
    // unique_ptr has no ->* operator, so the member pointer needs the raw pointer from get().
    EXPECT_EQ((cpu.get()->*c.op)(c.a, c.b), c.result) << c.label;
    EXPECT_EQ(uint8_t(cpu->r.p), c.after) << c.label;
  }
}

// The one-operand counterpart: a is the value to be changed.
struct ModifyCase {
  const char* label;
  uint8_t (Core::*op)(uint8_t);
  uint8_t a, before, result, after;
};

TEST(SPC700Alu, ModifyOperations) {
  // INC and DEC leave C as it was, even when the value wraps. The rotates pass the old carry in at
  // one end and the lost bit out: ROR of 0x02 with C set gives 0x81 and clears C.
  const ModifyCase cases[] = {
    {"inc keeps carry", &Core::aluINC, 0xff, C, 0x00, Z | C},
    {"inc", &Core::aluINC, 0x7f, 0, 0x80, N},
    {"dec keeps clear carry", &Core::aluDEC, 0x00, 0, 0xff, N},
    {"dec keeps set carry", &Core::aluDEC, 0x01, C | N, 0x00, Z | C},
    {"asl", &Core::aluASL, 0x80, 0, 0x00, Z | C},
    {"asl into n", &Core::aluASL, 0x41, C, 0x82, N},
    {"lsr clears n", &Core::aluLSR, 0x81, N, 0x40, C},
    {"rol takes carry", &Core::aluROL, 0x80, C, 0x01, C},
    {"rol", &Core::aluROL, 0x40, 0, 0x80, N},
    {"ror carry into bit 7 and n", &Core::aluROR, 0x02, C, 0x81, N},
    {"ror to zero", &Core::aluROR, 0x01, 0, 0x00, Z | C},
  };
  for(auto& c : cases) {
    auto cpu = std::make_unique<FlatBus>();
    cpu->r.p = c.before;
    EXPECT_EQ((cpu.get()->*c.op)(c.a), c.result) << c.label;
    EXPECT_EQ(uint8_t(cpu->r.p), c.after) << c.label;
  }
}

struct WordCase {
  const char* label;
  uint16_t (Core::*op)(uint16_t, uint16_t);
  uint16_t a, b;
  uint8_t before;
  uint16_t result;
  uint8_t after;
};

TEST(SPC700Alu, WordOperations) {
  // Z looks at all 16 bits, so 0x0f00 + 0x0100 = 0x1000 is not zero although its low byte is. H
  // comes from the high byte: 0x00ff + 1 carries out of the low byte but leaves H clear. SBW
  // ignores the incoming carry yet passes the borrow between the bytes: 0x1000 - 1 = 0x0fff.
  const WordCase cases[] = {
    {"adw ignores carry in", &Core::aluADW, 0x00ff, 0x0001, C, 0x0100, 0},
    {"adw signed overflow", &Core::aluADW, 0x7fff, 0x0001, 0, 0x8000, N | V | H},
    {"adw wraps to zero", &Core::aluADW, 0xffff, 0x0001, 0, 0x0000, H | Z | C},
    {"adw zero needs both bytes", &Core::aluADW, 0x0f00, 0x0100, 0, 0x1000, H},
    {"sbw ignores carry set", &Core::aluSBW, 0x0000, 0x0001, C, 0xffff, N},
    {"sbw ignores carry clear", &Core::aluSBW, 0x0000, 0x0001, Z, 0xffff, N},
    {"sbw borrow through low byte", &Core::aluSBW, 0x1000, 0x0001, 0, 0x0fff, C},
    {"sbw equal", &Core::aluSBW, 0x1234, 0x1234, 0, 0x0000, H | Z | C},
    {"cpw keeps h and v", &Core::aluCPW, 0x1234, 0x1234, H | V, 0x1234, V | H | Z | C},
    {"cpw negative difference", &Core::aluCPW, 0x0000, 0x8000, 0, 0x0000, N},
    {"cpw low byte alone is not zero", &Core::aluCPW, 0x1200, 0x1100, 0, 0x1200, C},
    {"ldw zero", &Core::aluLDW, 0xffff, 0x0000, N | C, 0x0000, Z | C},
    {"ldw negative", &Core::aluLDW, 0x0000, 0x8000, Z, 0x8000, N},
    {"ldw low byte zero", &Core::aluLDW, 0x0000, 0x0100, Z, 0x0100, 0},
  };
  for(auto& c : cases) {
    auto cpu = std::make_unique<FlatBus>();
    cpu->r.p = c.before;
    EXPECT_EQ((cpu.get()->*c.op)(c.a, c.b), c.result) << c.label;
    // The comparison covers all eight bits, so a flag changed by mistake fails the row as surely
    // as a wrong one.
    EXPECT_EQ(uint8_t(cpu->r.p), c.after) << c.label;
  }
}

}
}

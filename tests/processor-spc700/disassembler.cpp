// Disassembled lines: operand fields, branch targets, the fixed layout, and
// that reading memory goes only through readDisassembler.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <molv/string.hpp>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

// Checks the text disassemble() returns for a core on flat memory against fixed strings. The tests
// place opcode bytes with poke(), disassemble at that address, convert the result to std::string,
// and compare the full line, a range of columns, or the instruction field that instructionText()
// cuts out. FlatBus logs disassembler reads apart from bus cycles, so the tests can tell which
// bytes were looked at and that no cycle ran. Columns are fixed: address from index 0, instruction
// from 7, registers from 30, flags from 58, 66 characters in total.
auto toStd(const molv::string& text) -> std::string { return {text.data(), text.size()}; }

// The instruction text alone: columns 8-30 without the padding.
auto instructionText(const std::string& line) -> std::string {
  std::string text = line.substr(7, 23);
  // For an all-blank field find_last_not_of gives npos, npos + 1 wraps to 0, and the result is an
  // empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(SPC700Disassembler, WorkedLine) {
  auto cpu = std::make_unique<FlatBus>();
  cpu->r.a = 0x12;
  cpu->r.x = 0x56;
  cpu->r.y = 0x34;
  cpu->r.s = 0xef;
  cpu->r.p = 0x81;  // N and C
  cpu->poke(0x0400, {0xe8, 0x7f});
  EXPECT_EQ(toStd(cpu->disassemble(0x0400, false)),
    "..0400 lda #$7f               YA:3412 A:12 X:56 Y:34 S:ef NvpbhizC");

  // 0x7e is the complement of 0x81 above, so between them the two checks see each flag letter in
  // both cases.
  cpu->r.p = 0x7e;
  EXPECT_EQ(toStd(cpu->disassemble(0x0400, true)).substr(58), "nVPBHIZc");
}

struct TextCase {
  uint16_t address;
  // Does not own its bytes: they live as long as the cases array, so a case copied out of the test
  // would dangle.
  std::initializer_list<uint8_t> bytes;
  bool p;
  const char* text;
};

TEST(SPC700Disassembler, OperandFields) {
  // Branch targets count from the next instruction and wrap at 16 bits: $0000 + 2 - 128 is $ff82.
  // For m.b operands the word $e123 splits into bit 7 (top three bits) and address $0123.
  const TextCase cases[] = {
    {0x0000, {0xd0, 0x80}, false, "bne $ff82"},
    {0xfffe, {0xd0, 0x7f}, false, "bne $007f"},
    {0x1000, {0x03, 0x20, 0xfe}, false, "bbs $020:0=$1001"},
    {0x1000, {0x03, 0x20, 0xfe}, true, "bbs $120:0=$1001"},
    {0x1000, {0xf3, 0x20, 0x02}, false, "bbc $020:7=$1005"},
    {0x0300, {0x6e, 0x40, 0xfe}, false, "bne --$040=$0301"},
    {0x0300, {0xde, 0x40, 0x10}, true, "bne $140,x=$0313"},
    {0x0300, {0xfe, 0x05}, false, "bne --y=$0307"},
    {0x0000, {0x0a, 0x23, 0xe1}, false, "orc $0123:7"},
    {0x0000, {0x2a, 0xff, 0xff}, false, "orc !$1fff:7"},
    {0x0000, {0x09, 0x10, 0x20}, false, "orr $020=$010"},
    {0x0000, {0x8f, 0x10, 0x20}, false, "str $020=#$10"},
    {0x0000, {0x8f, 0x10, 0x20}, true, "str $120=#$10"},
    {0x0000, {0x7a, 0x10, 0x99}, false, "adw $010"},
    {0x0000, {0x7a, 0x10, 0x99}, true, "adw $110"},
    {0x0000, {0xba, 0x10}, false, "ldw $010"},
    {0x0000, {0x5a, 0x10}, false, "cpw $010"},
    {0x0000, {0x9a, 0x10}, false, "sbw $010"},
    {0x0000, {0x4f, 0x12}, false, "jsp $ff12"},
    {0x0000, {0x1f, 0x34, 0x12}, false, "jmp ($1234,x)"},
    {0x0000, {0xf1}, false, "jst $ffc0"},
    {0x0000, {0xd2, 0x44}, false, "clr $044:6"},
    {0x0000, {0xf7, 0x44}, true, "lda ($144),y"},
    {0x0000, {0xaf}, false, "sta (x++)"},
    {0x0000, {0x00}, false, "nop"},
    {0x0000, {0xef}, false, "wai"},
    {0x0000, {0xff}, false, "stp"},
  };
  for(auto& c : cases) {
    auto cpu = std::make_unique<FlatBus>();
    cpu->poke(c.address, c.bytes);
    EXPECT_EQ(instructionText(toStd(cpu->disassemble(c.address, c.p))), c.text)
      << std::hex << "at " << c.address;
  }
}

TEST(SPC700Disassembler, ReadsOnlyTheOperandBytesItShows) {
  struct Case { uint16_t address; uint8_t opcode; std::vector<uint16_t> reads; };
  const Case cases[] = {
    {0xffff, 0xe5, {0xffff, 0x0000, 0x0001}},  // lda $AAAA wraps to $0000-$0001
    {0xfffe, 0xe5, {0xfffe, 0xffff, 0x0000}},
    {0x0200, 0x7a, {0x0200, 0x0201}},          // a word cell reads one offset only
    {0x0200, 0xda, {0x0200, 0x0201}},
    {0x0200, 0x00, {0x0200}},
  };
  for(auto& c : cases) {
    auto cpu = std::make_unique<FlatBus>();
    cpu->memory[c.address] = c.opcode;
    cpu->disassemble(c.address, false);
    // Sorts by distance from the opcode modulo 64 KiB, so $0000 follows $ffff. Sorting also puts
    // repeats side by side for unique; the order and number of reads are thus not checked.
    std::sort(cpu->disassemblerReads.begin(), cpu->disassemblerReads.end(),
      [&](uint16_t a, uint16_t b) { return uint16_t(a - c.address) < uint16_t(b - c.address); });
    cpu->disassemblerReads.erase(std::unique(cpu->disassemblerReads.begin(), cpu->disassemblerReads.end()),
      cpu->disassemblerReads.end());
    EXPECT_EQ(cpu->disassemblerReads, c.reads) << std::hex << "at " << c.address;
  }
}

TEST(SPC700Disassembler, EveryOpcodeKeepsTheLayoutAndTheState) {
  auto cpu = std::make_unique<FlatBus>();
  cpu->r = {0x1234, 0xab, 0xcd, 0xef, 0x01, {}};
  cpu->r.p = 0x55;
  for(unsigned opcode = 0; opcode < 256; opcode++) {
    // Starts at $fffe so that the third byte wraps to $0000.
    cpu->poke(0xfffe, {uint8_t(opcode), 0xff, 0xff});
    std::string line = toStd(cpu->disassemble(0xfffe, opcode & 1));
    SCOPED_TRACE(line);
    EXPECT_EQ(line.size(), 66u);
    EXPECT_EQ(line.substr(0, 7), "..fffe ");
    EXPECT_NE(line[7], ' ');
    EXPECT_EQ(line[29], ' ');
    EXPECT_EQ(line.substr(30), "YA:cdab A:ab X:ef Y:cd S:01 nVpBhIzC");
    // Mnemonics and hex digits are lower case, so a capital can only be a leftover placeholder.
    for(char c : instructionText(line)) EXPECT_FALSE(c >= 'A' && c <= 'Z') << "a field was left unreplaced";
  }
  EXPECT_TRUE(cpu->cycles.empty()) << "no bus cycle while disassembling";
  EXPECT_EQ(cpu->r.pc, 0x1234);
  EXPECT_EQ(uint8_t(cpu->r.p), 0x55);
}

// A host that keeps the core's own readDisassembler sees zeros: "nop".
struct NoView : Processor::SPC700 {
  auto idle() -> void override {}
  // Were the default view to go through the bus, this 0xe8 would show up as an lda instead of nop.
  auto read(uint16_t) -> uint8_t override { return 0xe8; }
  auto write(uint16_t, uint8_t) -> void override {}
  auto synchronizing() -> bool override { return false; }
};

TEST(SPC700Disassembler, DefaultViewReadsZero) {
  NoView cpu;
  cpu.power();
  EXPECT_EQ(instructionText(toStd(cpu.disassemble(0x1234, false))), "nop");
}

}
}

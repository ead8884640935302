// The disassembler's line: layout, operand forms, effective addresses, the
// I/O-area guard and the flag forms.

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <molv/serializer.hpp>
#include <molv/string.hpp>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

// Checks the text that the core's disassemble() builds from instruction bytes placed in a flat
// memory. A table of cases feeds one parameterised test that compares the instruction and
// effective-address columns, and the single tests after it cover the whole line, the flag letters,
// the addresses read and the line width for all 256 opcodes. Each case powers a core, changes the
// registers and bytes that matter and asks for a line without executing anything. FlatBus records
// the disassembler's reads in disassemblerReads, apart from the bus log, so a test can tell the
// two kinds of access apart.
auto text(const molv::string& line) -> std::string { return std::string(line.data(), line.size()); }

auto poweredCore() -> std::unique_ptr<FlatBus> {
  auto cpu = std::make_unique<FlatBus>();
  cpu->power();
  return cpu;
}

// One row of the table. setUp is a plain function pointer, so its lambda cannot capture anything
// and has to work on the core it is handed, which is freshly powered for each row.
struct Line {
  const char* name;
  void (*setUp)(FlatBus&);
  uint32_t address;
  // Operand widths handed to disassemble() as arguments, separate from the flags in r.p. True
  // means 8 bits: the bytes a9 cd ab give lda #$cd with m true and lda #$abcd with m false.
  bool m, x;
  const char* instruction;  // mnemonic and operand
  const char* effective;    // the bracketed address, or null when none is shown
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a row fails;
// without it the struct would be shown as raw bytes.
auto operator<<(std::ostream& out, const Line& c) -> std::ostream& { return out << c.name; }

class DisassemblerLine : public ::testing::TestWithParam<Line> {};

// Columns 9-31: the mnemonic and operand, padded to column 23, then the
// effective address or eight spaces.
TEST_P(DisassemblerLine, InstructionAndEffectiveAddress) {
  auto& c = GetParam();
  auto cpu = poweredCore();
  c.setUp(*cpu);
  // False asks for the native flag form, which lies outside the compared columns. The address
  // comes from the row, not from r.pc, which power left at 0.
  auto line = text(cpu->disassemble(c.address, false, c.m, c.x));
  // This has to be fatal: substr below throws when the line is shorter than its start position,
  // and the fixed columns mean nothing on a line of another length.
  ASSERT_EQ(line.size(), 80u) << line;
  std::string want = c.instruction;
  // Fifteen characters from index 8 end at index 22, so the bracket starts at index 23. Six digits
  // in brackets take 8 characters, as wide as the blank field, so want is 15 + 8 = 23 long either
  // way.
  want.resize(15, ' ');
  want += c.effective ? std::string("[") + c.effective + "]" : std::string(8, ' ');
  EXPECT_EQ(line.substr(8, 23), want) << line;
}

// The rows pin down where address sums wrap and where they carry. A branch stays in its bank:
// $fff0 + 2 + $2c = $1001e, shown as 00001e. Direct addresses wrap at 16 bits in bank 0: $fff0 +
// $20 gives 000010. Indexing from the data bank carries: $7effff + 1 gives 7f0000. Long indexing
// wraps at 24 bits, so $ffffff + 1 gives 000000. The guard works byte by byte, so an opcode at
// $5fff reads as 0 while its operand at $6000 is real.
const Line lines[] = {
  {"branch across the end of a bank", [](FlatBus& c) { c.poke(0x00fff0, {0x10, 0x2c}); }, 0x00fff0, true, true, "bpl $001e", "00001e"},
  {"branch backwards", [](FlatBus& c) { c.poke(0x7e80a0, {0xd0, 0xfe}); }, 0x7e80a0, true, true, "bne $80a0", "7e80a0"},
  {"BRL", [](FlatBus& c) { c.poke(0x128000, {0x82, 0xfd, 0x7f}); }, 0x128000, true, true, "brl $0000", "120000"},
  {"accumulator immediate follows m (16)", [](FlatBus& c) { c.poke(0x008000, {0xa9, 0xcd, 0xab}); }, 0x008000, false, true, "lda #$abcd", nullptr},
  {"accumulator immediate follows m (8)", [](FlatBus& c) { c.poke(0x008000, {0xa9, 0xcd, 0xab}); }, 0x008000, true, false, "lda #$cd", nullptr},
  {"BIT immediate follows m", [](FlatBus& c) { c.poke(0x008000, {0x89, 0xcd, 0xab}); }, 0x008000, false, true, "bit #$abcd", nullptr},
  {"index immediate follows x (16)", [](FlatBus& c) { c.poke(0x008000, {0xa2, 0xcd, 0xab}); }, 0x008000, true, false, "ldx #$abcd", nullptr},
  {"index immediate follows x (8)", [](FlatBus& c) { c.poke(0x008000, {0xa2, 0xcd, 0xab}); }, 0x008000, false, true, "ldx #$cd", nullptr},
  {"REP is always one byte", [](FlatBus& c) { c.poke(0x008000, {0xc2, 0xcd, 0xab}); }, 0x008000, false, false, "rep #$cd", nullptr},
  {"SEP is always one byte", [](FlatBus& c) { c.poke(0x008000, {0xe2, 0x30}); }, 0x008000, false, false, "sep #$30", nullptr},
  {"COP", [](FlatBus& c) { c.poke(0x008000, {0x02, 0x11}); }, 0x008000, false, false, "cop #$11", nullptr},
  {"WDM", [](FlatBus& c) { c.poke(0x008000, {0x42, 0x12}); }, 0x008000, false, false, "wdm #$12", nullptr},
  {"MVN shows the bytes in encoding order", [](FlatBus& c) { c.poke(0x008000, {0x54, 0x7e, 0x01}); }, 0x008000, true, true, "mvn $7e=$01", nullptr},
  {"MVP", [](FlatBus& c) { c.poke(0x008000, {0x44, 0x01, 0x02}); }, 0x008000, true, true, "mvp $01=$02", nullptr},
  {"PER shows the raw operand and the data bank", [](FlatBus& c) { c.r.b = 0x7e; c.poke(0x008000, {0x62, 0x1a, 0x00}); }, 0x008000, true, true, "per $001a", "7e001a"},
  {"PEA", [](FlatBus& c) { c.r.b = 0x7e; c.poke(0x008000, {0xf4, 0x34, 0x12}); }, 0x008000, true, true, "pea $1234", "7e1234"},
  {"PEI", [](FlatBus& c) { c.r.b = 0x7e; c.poke(0x008000, {0xd4, 0x10}); c.poke(0x000010, {0x34, 0x12}); }, 0x008000, true, true, "pei ($10)", "7e1234"},
  {"TCS", [](FlatBus& c) { c.poke(0x008000, {0x1b}); }, 0x008000, true, true, "tas", nullptr},
  {"TSC", [](FlatBus& c) { c.poke(0x008000, {0x3b}); }, 0x008000, true, true, "tsa", nullptr},
  {"TCD", [](FlatBus& c) { c.poke(0x008000, {0x5b}); }, 0x008000, true, true, "tad", nullptr},
  {"TDC", [](FlatBus& c) { c.poke(0x008000, {0x7b}); }, 0x008000, true, true, "tda", nullptr},
  {"ASL A", [](FlatBus& c) { c.poke(0x008000, {0x0a}); }, 0x008000, true, true, "asl", nullptr},
  {"ROR A", [](FlatBus& c) { c.poke(0x008000, {0x6a}); }, 0x008000, true, true, "ror", nullptr},
  {"INC A", [](FlatBus& c) { c.poke(0x008000, {0x1a}); }, 0x008000, true, true, "inc", nullptr},
  {"DEC A", [](FlatBus& c) { c.poke(0x008000, {0x3a}); }, 0x008000, true, true, "dec", nullptr},
  {"XCE", [](FlatBus& c) { c.poke(0x008000, {0xfb}); }, 0x008000, true, true, "xce", nullptr},
  {"direct", [](FlatBus& c) { c.r.d = 0x1234; c.poke(0x008000, {0x05, 0x10}); }, 0x008000, true, true, "ora $10", "001244"},
  {"direct wraps at 16 bits", [](FlatBus& c) { c.r.d = 0xfff0; c.poke(0x008000, {0xa5, 0x20}); }, 0x008000, true, true, "lda $20", "000010"},
  {"direct,X ignores the emulation-mode page wrap",
   [](FlatBus& c) { c.r.d = 0x0100; c.r.x = 0x000b; c.poke(0x008000, {0xb5, 0xff}); }, 0x008000, true, true, "lda $ff,x", "00020a"},
  {"direct,X uses all 16 bits of X", [](FlatBus& c) { c.r.x = 0x1200; c.poke(0x008000, {0x95, 0x10}); }, 0x008000, true, true, "sta $10,x", "001210"},
  {"direct,Y", [](FlatBus& c) { c.r.y = 5; c.poke(0x008000, {0xb6, 0x10}); }, 0x008000, true, true, "ldx $10,y", "000015"},
  {"stack relative", [](FlatBus& c) { c.r.s = 0x01f0; c.poke(0x008000, {0x03, 0x05}); }, 0x008000, true, true, "ora $05,s", "0001f5"},
  {"direct indirect pointer at $00ffff continues in bank $01",
   [](FlatBus& c) { c.r.b = 0x7e; c.r.d = 0xff00; c.poke(0x008000, {0xb2, 0xff}); c.poke(0x00ffff, {0x34, 0x12}); }, 0x008000, true, true, "lda ($ff)", "7e1234"},
  {"direct indexed indirect", [](FlatBus& c) { c.r.b = 0x7e; c.r.x = 2; c.poke(0x008000, {0x01, 0x10}); c.poke(0x000012, {0x00, 0x30}); }, 0x008000, true, true, "ora ($10,x)", "7e3000"},
  {"direct indirect indexed carries into the next bank",
   [](FlatBus& c) { c.r.b = 0x7f; c.r.y = 0x10; c.poke(0x008000, {0x11, 0x10}); c.poke(0x000010, {0xff, 0xff}); }, 0x008000, true, true, "ora ($10),y", "80000f"},
  {"stack relative indirect indexed",
   [](FlatBus& c) { c.r.b = 0x7e; c.r.s = 0x01f0; c.r.y = 1; c.poke(0x008000, {0x13, 0x05}); c.poke(0x0001f5, {0x00, 0x20}); }, 0x008000, true, true, "ora ($05,s),y", "7e2001"},
  {"direct indirect long", [](FlatBus& c) { c.poke(0x008000, {0x07, 0x10}); c.poke(0x000010, {0x56, 0x34, 0x12}); }, 0x008000, true, true, "ora [$10]", "123456"},
  {"direct indirect long,Y", [](FlatBus& c) { c.r.y = 2; c.poke(0x008000, {0x17, 0x10}); c.poke(0x000010, {0xff, 0xff, 0x12}); }, 0x008000, true, true, "ora [$10],y", "130001"},
  {"absolute in the data bank", [](FlatBus& c) { c.r.b = 0x7e; c.poke(0x008000, {0xad, 0x34, 0x12}); }, 0x008000, true, true, "lda $1234", "7e1234"},
  {"absolute,X carries into the next bank", [](FlatBus& c) { c.r.b = 0x7e; c.r.x = 1; c.poke(0x008000, {0x1d, 0xff, 0xff}); }, 0x008000, true, true, "ora $ffff,x", "7f0000"},
  {"absolute,Y", [](FlatBus& c) { c.r.b = 0x7e; c.r.y = 3; c.poke(0x008000, {0x19, 0x00, 0x20}); }, 0x008000, true, true, "ora $2000,y", "7e2003"},
  {"JSR in the program bank", [](FlatBus& c) { c.r.b = 0x00; c.poke(0x7e8000, {0x20, 0x34, 0x12}); }, 0x7e8000, true, true, "jsr $1234", "7e1234"},
  {"JMP absolute", [](FlatBus& c) { c.poke(0x7e8000, {0x4c, 0x34, 0x12}); }, 0x7e8000, true, true, "jmp $1234", "7e1234"},
  {"JMP indirect reads its pointer in bank 0",
   [](FlatBus& c) { c.poke(0x7e8000, {0x6c, 0x34, 0x12}); c.poke(0x001234, {0x78, 0x56}); }, 0x7e8000, true, true, "jmp ($1234)", "7e5678"},
  {"JMP (a,X) pointer at $ffffff continues in bank $00",
   [](FlatBus& c) { c.poke(0xff8000, {0x7c, 0xff, 0xff}); c.poke(0xffffff, {0xcd}); c.poke(0x000000, {0xab}); }, 0xff8000, true, true, "jmp ($ffff,x)", "ffabcd"},
  {"JSR (a,X) pointer in the program bank",
   [](FlatBus& c) { c.r.x = 4; c.poke(0x7e8000, {0xfc, 0x00, 0x20}); c.poke(0x7e2004, {0xcd, 0xab}); }, 0x7e8000, true, true, "jsr ($2000,x)", "7eabcd"},
  {"JMP [a]", [](FlatBus& c) { c.poke(0x7e8000, {0xdc, 0x34, 0x12}); c.poke(0x001234, {0x56, 0x34, 0x12}); }, 0x7e8000, true, true, "jmp [$1234]", "123456"},
  {"JSL", [](FlatBus& c) { c.poke(0x008000, {0x22, 0x56, 0x34, 0x12}); }, 0x008000, true, true, "jsl $123456", "123456"},
  {"JML", [](FlatBus& c) { c.poke(0x008000, {0x5c, 0x56, 0x34, 0x12}); }, 0x008000, true, true, "jml $123456", "123456"},
  {"long,X wraps at 24 bits", [](FlatBus& c) { c.r.x = 1; c.poke(0x008000, {0x1f, 0xff, 0xff, 0xff}); }, 0x008000, true, true, "ora $ffffff,x", "000000"},
  {"operand bytes wrap within the bank",
   [](FlatBus& c) { c.poke(0x7effff, {0xad}); c.poke(0x7e0000, {0x34, 0x12}); c.poke(0x7f0000, {0x99, 0x99}); }, 0x7effff, true, true, "lda $1234", "001234"},
  {"I/O area of bank $00 reads as 0", [](FlatBus& c) { c.poke(0x0021a0, {0xa9, 0x12}); }, 0x0021a0, true, true, "brk #$00", nullptr},
  {"I/O area of bank $80 reads as 0", [](FlatBus& c) { c.poke(0x8021a0, {0xa9, 0x12}); }, 0x8021a0, true, true, "brk #$00", nullptr},
  {"bank $40 has no I/O area", [](FlatBus& c) { c.poke(0x4021a0, {0xa9, 0x12}); }, 0x4021a0, true, true, "lda #$12", nullptr},
  {"bank $c0 has no I/O area", [](FlatBus& c) { c.poke(0xc021a0, {0xa9, 0x12}); }, 0xc021a0, true, true, "lda #$12", nullptr},
  {"opcode at $5fff is guarded, its operand at $6000 is not",
   [](FlatBus& c) { c.poke(0x005fff, {0xa9, 0x12}); }, 0x005fff, true, true, "brk #$12", nullptr},
  {"pointer in the I/O area reads as 0",
   [](FlatBus& c) { c.r.b = 0x7e; c.r.d = 0x2100; c.poke(0x008000, {0xb2, 0x00}); c.poke(0x002100, {0x34, 0x12}); }, 0x008000, true, true, "lda ($00)", "7e0000"},
};

// Without this generator the rows would be numbered, and inserting one would rename those after
// it.
INSTANTIATE_TEST_SUITE_P(Modes, DisassemblerLine, ::testing::ValuesIn(lines), [](const auto& info) {
  std::string name;
  // Test names may hold letters, digits and underscores, so "direct,Y" becomes direct_Y. Two rows
  // that turn into the same name are rejected as duplicates, so new names must differ in more than
  // punctuation. The cast keeps a negative char out of isalnum, where it is undefined.
  for(const char* c = info.param.name; *c; c++) name += std::isalnum((unsigned char)*c) ? *c : '_';
  return name;
});

// Fixes every column of the line. The 6 address digits and 2 spaces are followed by 15 + 8
// characters of instruction and effective address, the registers start at index 32, and the 8 flag
// letters fill indexes 72 to 79. The address shown is $7e1234 + X = $7e1244.
TEST(Disassembler, FullLineLayout) {
  auto cpu = poweredCore();
  cpu->r.a = 0x1234;
  cpu->r.x = 0x0010;
  cpu->r.b = 0x7e;
  cpu->poke(0x008000, {0xbd, 0x34, 0x12, 0xea});
  EXPECT_EQ(text(cpu->disassemble(0x008000, false, true, true)),
            "008000  lda $1234,x    [7e1244] A:1234 X:0010 Y:0000 S:01ff D:0000 B:7e nvMXdIzc");
  // NOP has no effective address. Its field is filled with blanks, so the registers stay in the
  // same columns as in the line before.
  EXPECT_EQ(text(cpu->disassemble(0x008003, false, true, true)),
            "008003  nop                     A:1234 X:0010 Y:0000 S:01ff D:0000 B:7e nvMXdIzc");
}

// The bytes at $008000 are zero, so both calls decode BRK, whose operand is one byte whatever the
// widths. That is why the first 72 characters can match although m and x differ between the calls.
TEST(Disassembler, EmulationFormChangesOnlyTheFlagCharacters) {
  auto cpu = poweredCore();  // M, X and I set, the others clear
  // Stays false for the second call too, so the emulation form there must come from the argument
  // and not from r.e.
  cpu->r.e = false;
  auto native = text(cpu->disassemble(0x008000, false, true, true));
  auto emulation = text(cpu->disassemble(0x008000, true, false, false));
  EXPECT_EQ(native.substr(72), "nvMXdIzc");
  // In this form the third character is the M flag as 1 or 0 and the fourth is the X flag as B or
  // b. Both come from r.p: m and x were passed as false, yet 1 and B appear.
  EXPECT_EQ(emulation.substr(72), "nv1BdIzc");
  EXPECT_EQ(native.substr(0, 72), emulation.substr(0, 72));

  // Clears M and X and sets the other six flags, so every letter changes case from the lines
  // above. The calls below still pass m and x as true, and the letters must not follow them.
  cpu->r.p = {true, true, true, true, false, false, true, true};
  EXPECT_EQ(text(cpu->disassemble(0x008000, false, true, true)).substr(72), "NVmxDIZC");
  EXPECT_EQ(text(cpu->disassemble(0x008000, true, true, true)).substr(72), "NV0bDIZC");
}

// The overload without arguments takes the address from r.pc and the widths and flag form from the
// register file. With M clear the immediate is two bytes, giving #$abcd, and with e clear the flag
// shows as m and not as 0.
TEST(Disassembler, CurrentInstructionUsesPCAndTheModeFlags) {
  auto cpu = poweredCore();
  cpu->r.pc = 0x7e8000;
  cpu->r.e = false;
  cpu->r.p.m = false;
  cpu->poke(0x7e8000, {0xa9, 0xcd, 0xab});
  auto line = text(cpu->disassemble());
  EXPECT_EQ(line.substr(0, 18), "7e8000  lda #$abcd");
  EXPECT_EQ(line.substr(72), "nvmXdIzc");
}

// Disassembling must be invisible to the emulated machine: no bus call is logged and the saved
// state stays the same.
TEST(Disassembler, ReadsOnlyThroughReadDisassemblerAndChangesNothing) {
  auto cpu = poweredCore();
  cpu->r.b = 0x7e;
  cpu->poke(0x7effff, {0xb2});
  cpu->poke(0x7e0000, {0x10});  // the operand, wrapped within the bank
  cpu->poke(0x000010, {0x34, 0x12});
  // Returns the serialised state itself, not just its length. The first pass measures, and the
  // second writes into a serializer created with that size, so comparing two results compares the
  // contents.
  auto sizeOf = [](FlatBus& core) {
    molv::serializer sizer;
    core.serialize(sizer);
    molv::serializer state(sizer.size());
    core.serialize(state);
    return std::vector<uint8_t>(state.data(), state.data() + state.size());
  };
  auto before = sizeOf(*cpu);
  cpu->disassemble(0x7effff, false, true, true);
  EXPECT_TRUE(cpu->log.empty());
  EXPECT_EQ(sizeOf(*cpu), before);
  // Four bytes are fetched whatever the instruction's length, wrapping from $7effff to $7e0000
  // within the bank. Then come the two pointer bytes at D + $10 = $000010. The order is part of
  // the check.
  const std::vector<uint32_t> reads = {0x7effff, 0x7e0000, 0x7e0001, 0x7e0002, 0x000010, 0x000011};
  EXPECT_EQ(cpu->disassemblerReads, reads);
}

// All four bytes from $0021a0 lie in the guarded area, so the list stays empty. The second check
// relies on that, because the list is never cleared in between. From $005fff the opcode is skipped
// and the three bytes from $6000 on are read.
TEST(Disassembler, GuardedBytesAreNotRead) {
  auto cpu = poweredCore();
  cpu->disassemble(0x0021a0, false, true, true);
  EXPECT_TRUE(cpu->disassemblerReads.empty());
  cpu->disassemble(0x005fff, false, true, true);
  const std::vector<uint32_t> reads = {0x006000, 0x006001, 0x006002};
  EXPECT_EQ(cpu->disassemblerReads, reads);
}

TEST(Disassembler, EveryOpcodeGivesAn80CharacterLine) {
  auto cpu = poweredCore();
  // The largest register values push the address sums past their limits. A long operand $ffffff
  // plus X would be $100fffe, whose seventh digit would widen the line if it were not wrapped.
  cpu->r.a = cpu->r.x = cpu->r.y = cpu->r.s = cpu->r.d = 0xffff;
  cpu->r.b = 0xff;
  for(unsigned opcode = 0; opcode < 256; opcode++) {
    cpu->poke(0xff8000, {uint8_t(opcode), 0xff, 0xff, 0xff});
    // One value serves as emulation form, m and x together, so each opcode is decoded with both
    // operands short and both long.
    for(bool flag : {false, true}) {
      auto line = text(cpu->disassemble(0xff8000, flag, flag, flag));
      EXPECT_EQ(line.size(), 80u) << std::hex << opcode << ": " << line;
      // Index 8 is the first letter of the mnemonic and index 10 the third. With the space at
      // index 11 this holds each mnemonic to three characters.
      EXPECT_TRUE(std::islower((unsigned char)line[8]) && std::islower((unsigned char)line[10])) << line;
      EXPECT_EQ(line[11], ' ') << line;
    }
  }
}

// A processor that keeps the core's readDisassembler sees every byte as 0.
struct BareProcessor : Processor::WDC65816 {
  auto idle() -> void override {}
  // Differs from 0 on purpose: if the disassembler used the bus read, the line would show ff bytes
  // in place of BRK.
  auto read(uint32_t) -> uint8_t override { return 0xff; }
  auto write(uint32_t, uint8_t) -> void override {}
  auto lastCycle() -> void override {}
  auto interruptPending() -> bool override { return false; }
  auto synchronizing() -> bool override { return false; }
};

TEST(Disassembler, DefaultReadDisassemblerReadsZero) {
  BareProcessor cpu;
  cpu.power();
  // This address is outside the I/O area, and the hook is called directly, so the 0 comes from the
  // default hook and not from the guard.
  EXPECT_EQ(cpu.readDisassembler(0x7e1234), 0);
  EXPECT_EQ(text(cpu.disassemble(0x7e8000, false, true, true)).substr(0, 16), "7e8000  brk #$00");
}

}
}

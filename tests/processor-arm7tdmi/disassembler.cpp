/*
 * Checks the text the ARM7TDMI core produces for ARM and Thumb instructions and for its register
 * dump. Each case places an instruction in the test core's memory and compares the returned line,
 * which starts with the address as eight hex digits and two spaces. Literals and the second half
 * of a Thumb bl come from memory too, so those words are placed beforehand. The tests also cover
 * when the tables are built and which instruction is shown when no address is given.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "test-core.hpp"

namespace tarquil::test {
namespace {

using Core = Processor::ARM7TDMI;

struct Row {
  uint32_t address;
  uint32_t word;
  bool thumb;
  const char* text;  // after the address and the two spaces
};

// A console without the chip never powers it, so the decode tables wait for
// the first power-on or disassembly.
TEST(ARM7TDMIDisassembler, TablesWaitForTheFirstPowerOrDisassembly) {
  // The core is deliberately not powered: both checks must come before the first disassemble call,
  // which builds the tables.
  auto core = std::make_unique<TestCore>();
  EXPECT_FALSE(core->armExecuteTable);
  EXPECT_FALSE(core->thumbTextTable);
  core->poke(0, 0xe3a00001);
  EXPECT_EQ(std::string(core->disassemble(0, false).data()).substr(10), "mov r0,#0x00000001");
  auto powered = std::make_unique<TestCore>();
  powered->power();
  EXPECT_TRUE(powered->armExecuteTable && powered->thumbExecuteTable);
}

TEST(ARM7TDMIDisassembler, Texts) {
  // Rows at 0x100 check pc-relative operands. In ARM state the base is 0x100 + 8, so the literal
  // is at 0x108; in Thumb it is 0x104 + 5 * 4 = 0x118. The bl at 0x200 joins its suffix at 0x202:
  // 0x204 + 3 * 2 = 0x20a.
  const Row rows[] = {
    {0, 0xe3a00001, false, "mov r0,#0x00000001"},
    {0, 0x00810002, false, "addeq r0,r1,r2"},
    {0, 0xe1a00062, false, "mov r0,r2 rrx"},
    {0, 0xe1a00022, false, "mov r0,r2 lsr #32"},
    {0, 0xe5910004, false, "ldr r0,[r1,+0x004]"},
    {0, 0xe4910004, false, "ldr r0,[r1],+0x004!"},
    {0x100, 0xe59f0000, false, "ldr r0,[pc] =0x12345678"},
    {0x100, 0xe1df00b4, false, "ldrh r0,[pc,+0x04] =0xbeef"},
    {0, 0xe92d4010, false, "stmdb sp!,{r4,lr}"},
    {0, 0xeafffffe, false, "b 0x00000000"},
    {0, 0x1f000012, false, "swi #0x000012"},
    {0, 0xe1000010, false, "undefined"},
    {0, 0xe0910392, false, "umulls r0,r1,r2,r3"},
    {0, 0xe0321394, false, "mlas r2,r4,r3,r1"},
    {0, 0xe14f0000, false, "mrs r0,spsr"},
    {0, 0xe329f01f, false, "msr cpsr:cf,#0x0000001f"},
    {0, 0xe1500001, false, "cmp r0,r1"},
    {0, 0xe1a00311, false, "mov r0,r1 lsl r3"},
    {0, 0xe7910102, false, "ldr r0,[r1,+r2 lsl #2]"},
    {0, 0xe1420093, false, "swpb r0,r3,[r2]"},
    {0, 0xe8bd8000, false, "ldmia sp!,{pc}"},
    {0, 0xe8d08000, false, "ldmia r0,{pc}^"},
    {0, 0xe12fff1e, false, "bx lr"},
    {0, 0x4770, true, "bx lr"},
    {0, 0x46c0, true, "nop"},
    {0, 0x4548, true, "cmp r0,r9"},
    {0, 0xb510, true, "push {r4,lr}"},
    {0, 0xbd01, true, "pop {r0,pc}"},
    {0, 0x0842, true, "lsr r2,r0,#1"},
    {0x100, 0xe7fe, true, "b 0x00000100"},
    {0, 0xa305, true, "add r3,pc,#0x014"},
    {0x100, 0x4a05, true, "ldr r2,[pc,#0x00000118] =0xcafef00d"},
    {0, 0xc800, true, "ldmia r0!,{}"},
    {0, 0xde05, true, "b 0x0000000e"},
    {0, 0xd0fe, true, "beq 0x00000000"},
    {0, 0xdf05, true, "swi #0x05"},
    {0, 0x4788, true, "undefined"},
    {0x200, 0xf000, true, "bl 0x0000020a"},
    {0, 0xf801, true, "bl (suffix)"},
    {0, 0x1c48, true, "add r0,r1,#1"},
    {0, 0x5e88, true, "ldsh r0,[r1,r2]"},
  };
  for(const Row& row : rows) {
    auto core = std::make_unique<TestCore>();
    core->power();
    core->poke(0x108, 0x12345678);
    core->poke(0x10c, 0xbeef, 2);
    core->poke(0x118, 0xcafef00d);
    core->poke(0x202, 0xf803, 2);
    // A Thumb row writes two bytes only; four would also clear the halfword after it, which the bl
    // row needs.
    core->poke(row.address, row.word, row.thumb ? 2 : 4);
    std::string text = core->disassemble(row.address, row.thumb).data();
    EXPECT_EQ(text.substr(10), row.text) << std::hex << row.word;
    EXPECT_EQ(text.substr(0, 10), row.address == 0 ? "00000000  " : row.address == 0x100 ? "00000100  " : "00000200  ");
    // The disassembler only peeks: no timed access, no clock.
    EXPECT_TRUE(core->log.empty()) << std::hex << row.word;
  }
}

TEST(ARM7TDMIDisassembler, DefaultsToTheExecuteSlotAndState) {
  auto core = std::make_unique<TestCore>();
  core->poke(0, 0xe3a00001);
  core->power();
  // The step fills the execute slot. Afterwards it still names the instruction just run, at 0, and
  // that is the one shown without arguments.
  core->stepInstruction();
  EXPECT_EQ(std::string(core->disassemble().data()), "00000000  mov r0,#0x00000001");
}

TEST(ARM7TDMIDisassembler, RegisterDump) {
  auto core = std::make_unique<TestCore>();
  core->power();
  core->processor.cpsr.Z = true;
  core->processor.cpsr.C = true;
  core->processor.svc.spsr = 0x8000001fu;
  core->reg(13) = 0x1234;
  std::string text = core->registerDump().data();
  EXPECT_EQ(text.substr(0, 12), "r0:00000000 ");
  EXPECT_NE(text.find("sp:00001234 "), std::string::npos);
  EXPECT_NE(text.find("cpsr:nZCv/IFt/13 spsr:Nzcv/ift/1f"), std::string::npos) << text;

  core->processor.cpsr.M = Core::SYS;
  text = core->registerDump().data();
  // System mode has no SPSR, so the dump must end right after the 16 characters of the CPSR part.
  EXPECT_EQ(text.substr(text.size() - 16), "cpsr:nZCv/IFt/1f") << text;
}

}
}

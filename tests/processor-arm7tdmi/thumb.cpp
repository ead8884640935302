// Thumb state: the suite has none, so the formats' edges are checked here.

#include <memory>

#include <gtest/gtest.h>

#include "test-core.hpp"

namespace tarquil::test {
namespace {

using Core = Processor::ARM7TDMI;

// A core in Thumb state with halfwords placed from 0x100, in System mode so
// that r13 and r14 are the shared ones.
auto thumbProgram(std::initializer_list<uint16_t> halves) -> std::unique_ptr<TestCore> {
  auto core = std::make_unique<TestCore>();
  uint32_t address = 0x100;
  for(uint16_t half : halves) core->poke(address, half, 2), address += 2;
  // Power enters Supervisor in ARM state at 0, so mode, T and r15 have to be set after it. The
  // refill it leaves pending then starts at 0x100.
  core->power();
  core->processor.cpsr.M = Core::SYS;
  core->processor.cpsr.T = true;
  core->processor.r[15] = 0x100;
  return core;
}

// Runs the first instruction; returns the log from its own accesses on.
auto runFirst(TestCore& core) -> std::vector<TestCore::Access> {
  core.stepInstruction();
  // Skips the three fetches of the first step. This holds only for a core that has not stepped
  // yet; on a later step the offset would cut at the wrong place.
  return {core.log.begin() + 3, core.log.end()};
}

TEST(ARM7TDMIThumb, BranchesAndExchanges) {
  struct Row { std::vector<uint16_t> code; uint32_t r1; uint32_t target; bool thumb; const char* what; };
  // Branch offsets count halfwords from the instruction's address plus 4: 0xde05 goes to 0x104 + 5
  // * 2 = 0x10e, and 0xe7fe goes back by 4 to itself. add pc,r1 uses the same base, 0x104 + 0x10 =
  // 0x114.
  const Row rows[] = {
    {{0xde05}, 0, 0x100 + 4 + 10, true, "condition 14 always branches"},
    {{0xd005}, 0, 0x102, true, "beq not taken (Z clear)"},
    {{0xe7fe}, 0, 0x100, true, "b to itself"},
    {{0x4708}, 0x201, 0x200, true, "bx r1 with bit 0 set stays in Thumb"},
    {{0x4708}, 0x200, 0x200, false, "bx r1 with bit 0 clear goes to ARM"},
    {{0x448f}, 0x10, 0x114, true, "add pc,r1 jumps"},
    {{0xf000, 0xf800}, 0, 0x104, true, "bl pair lands after itself"},
  };
  for(const Row& row : rows) {
    auto core = thumbProgram({});
    uint32_t address = 0x100;
    for(uint16_t half : row.code) core->poke(address, half, 2), address += 2;
    core->reg(1) = row.r1;
    // Z clear keeps beq from being taken. N is set so that a branch or add pc that wrongly updated
    // the flags would show.
    core->processor.cpsr.Z = false;
    core->processor.cpsr.N = true;
    for(size_t i = 0; i < row.code.size(); i++) core->stepInstruction();
    // After a jump the refill's first fetch is the target; else the next word.
    core->refill();
    // The refill moves the target into the decode slot. If no jump was taken, refill does nothing
    // and decode already holds the next halfword, 0x102 for the beq row, so one check serves both
    // cases.
    uint32_t target = core->pipeline.decode.address;
    EXPECT_EQ(target, row.target) << row.what;
    EXPECT_EQ(core->processor.cpsr.T, row.thumb) << row.what;
    EXPECT_TRUE(core->processor.cpsr.N) << row.what << ": flags kept";
    // Only the bl row has two halfwords. Its return address is 0x104, kept with bit 0 set so that
    // a bx to it stays in Thumb state.
    if(row.code.size() == 2) { EXPECT_EQ(uint32_t(core->reg(14)), 0x105u) << row.what; }
  }
}

TEST(ARM7TDMIThumb, SoftwareInterruptAndUndefined) {
  auto swi = thumbProgram({0xdf05});
  swi->stepInstruction();
  EXPECT_EQ(swi->processor.cpsr.M, Core::SVC);
  EXPECT_FALSE(swi->processor.cpsr.T);
  EXPECT_TRUE(swi->processor.svc.spsr.T);
  // r14 is the halfword after the swi, 0x100 + 2. The handler starts at vector 8 in ARM state, and
  // the caller's T survives in SPSR_svc.
  EXPECT_EQ(swi->processor.svc.r14.value, 0x102u);
  EXPECT_EQ(swi->processor.r[15].value, 0x08u);

  // None of these halfwords is an instruction on this core, so each must enter Undefined mode at
  // vector 4 and not pass as a no-op.
  for(uint16_t word : {0x4788, 0xb100, 0xb600, 0xbe00, 0xe800}) {
    auto core = thumbProgram({word});
    core->stepInstruction();
    EXPECT_EQ(core->processor.cpsr.M, Core::UND) << std::hex << word;
    EXPECT_EQ(core->processor.r[15].value, 0x04u) << std::hex << word;
  }
}

TEST(ARM7TDMIThumb, ALUFlags) {
  struct Row {
    uint16_t word;
    uint32_t r0, r1;
    bool c, v;
    uint32_t result;
    bool n, z, cAfter, vAfter;
    const char* what;
  };
  // C after a subtraction means no borrow: neg of 0 sets it, and 0 - 1 clears it and sets N.
  // 0x7fffffff + 1 becomes 0x80000000, which sets V and N but not C. Logical operations and shifts
  // by 0 leave C as the row set it.
  const Row rows[] = {
    {0x4248, 5, 0, false, false, 0, false, true, true, false, "neg r0,r1 of 0"},
    {0x2000, 5, 0, true, true, 0, false, true, true, true, "mov r0,#0 keeps C and V"},
    {0x4008, 0xf0, 0x0f, true, false, 0, false, true, true, false, "and r0,r1 keeps C"},
    {0x4088, 0x1234, 256, true, false, 0x1234, false, false, true, false, "lsl r0,r1 by 256 keeps value and C"},
    {0x40c8, 0x80000000, 32, false, false, 0, false, true, true, false, "lsr r0,r1 by 32 gives 0, C = bit 31"},
    {0x0000, 0, 0, false, false, 0, false, true, false, false, "lsl r0,r0,#0 keeps C"},
    {0x3001, 0x7fffffff, 0, false, false, 0x80000000, true, false, false, true, "add r0,#1 overflows"},
    {0x2801, 0, 0, false, false, 0, true, false, false, false, "cmp r0,#1 borrows"},
    {0x4348, 0x100, 3, false, false, 0x300, false, false, false, false, "mul r0,r1"},
  };
  for(const Row& row : rows) {
    auto core = thumbProgram({row.word});
    core->reg(0) = row.r0;
    core->reg(1) = row.r1;
    core->processor.cpsr.C = row.c;
    core->processor.cpsr.V = row.v;
    core->stepInstruction();
    auto& f = core->processor.cpsr;
    // cmp writes no register, so its row has no result to compare.
    if(row.word != 0x2801) { EXPECT_EQ(core->processor.r[0].value, row.result) << row.what; }
    EXPECT_EQ(f.N, row.n) << row.what;
    EXPECT_EQ(f.Z, row.z) << row.what;
    EXPECT_EQ(f.C, row.cAfter) << row.what;
    EXPECT_EQ(f.V, row.vAfter) << row.what;
  }
}

TEST(ARM7TDMIThumb, MultiplyCyclesFollowTheOldDestination) {
  auto core = thumbProgram({0x4348});  // mul r0,r1 with r0 = 0x100
  core->reg(0) = 0x100;
  core->reg(1) = 7;
  core->stepInstruction();
  // The old r0 is the multiplier, and 0x100 needs two of its bytes, hence two idle cycles.
  // Counting by r1 = 7 would give one.
  EXPECT_EQ(core->idles, 2u);
  EXPECT_EQ(core->processor.r[0].value, 0x700u);
}

TEST(ARM7TDMIThumb, StackTransfers) {
  auto pop = thumbProgram({0xbd01});  // pop {r0,pc}
  pop->reg(13) = 0x1000;
  pop->poke(0x1000, 0x11111111);
  // The popped pc has bit 0 set. The bit is dropped from the address but does not change the
  // state, so the next fetch is a Thumb halfword at 0x302.
  pop->poke(0x1004, 0x00000303);
  auto accesses = runFirst(*pop);
  ASSERT_EQ(accesses.size(), 2u);
  EXPECT_EQ(accesses[0].mode, Core::Word | Core::Nonsequential);
  EXPECT_EQ(accesses[1].mode, Core::Word | Core::Sequential);
  EXPECT_EQ(pop->idles, 1u);
  EXPECT_EQ(pop->processor.r[0].value, 0x11111111u);
  EXPECT_EQ(uint32_t(pop->reg(13)), 0x1008u);
  pop->stepInstruction();
  EXPECT_TRUE(pop->processor.cpsr.T);
  // Three fetches and two pops fill entries 0 to 4, so entry 5 is the first fetch after the jump.
  EXPECT_EQ(pop->log[5].address, 0x302u);

  auto push = thumbProgram({0xb500});  // push {lr}
  push->reg(13) = 0x1000;
  push->reg(14) = 0xabcd;
  accesses = runFirst(*push);
  ASSERT_EQ(accesses.size(), 1u);
  EXPECT_TRUE(accesses[0].write);
  // The stack grows down: sp drops to 0x1000 - 4 = 0xffc first and lr is stored there.
  EXPECT_EQ(accesses[0].address, 0xffcu);
  EXPECT_EQ(accesses[0].mode, Core::Word | Core::Nonsequential);
  EXPECT_EQ(accesses[0].data, 0xabcdu);
  EXPECT_EQ(uint32_t(push->reg(13)), 0xffcu);
}

TEST(ARM7TDMIThumb, BlockTransfers) {
  // stmia r0!,{r0,r1}: the old base is stored, and still written back.
  auto store = thumbProgram({0xc003});
  store->reg(0) = 0x1000;
  store->reg(1) = 5;
  auto accesses = runFirst(*store);
  ASSERT_EQ(accesses.size(), 2u);
  EXPECT_EQ(accesses[0].data, 0x1000u);
  // The second word of a store goes out as nonsequential, unlike the second word of the pop above.
  EXPECT_EQ(accesses[1].mode, Core::Word | Core::Nonsequential);
  EXPECT_EQ(uint32_t(store->reg(0)), 0x1008u);

  // ldmia r0!,{r0}: the loaded value wins.
  auto load = thumbProgram({0xc801});
  // Write-back alone would leave 0x1004 in r0; the value loaded from the old base must replace it.
  load->reg(0) = 0x1000;
  load->poke(0x1000, 0x4444);
  runFirst(*load);
  EXPECT_EQ(uint32_t(load->reg(0)), 0x4444u);

  // An empty list transfers nothing and leaves the base.
  auto empty = thumbProgram({0xc800});
  empty->reg(0) = 0x1000;
  EXPECT_TRUE(runFirst(*empty).empty());
  EXPECT_EQ(uint32_t(empty->reg(0)), 0x1000u);
}

TEST(ARM7TDMIThumb, SingleTransfers) {
  struct Row { uint16_t word; uint32_t address; uint32_t mode; uint32_t r0; const char* what; };
  // r1 = 0x1000, r2 = 3, r13 = 0x1020; memory holds (address & 0xff) at each byte.
  const Row rows[] = {
    {0x5888, 0x1003, Core::Word, 0x02010003, "ldr r0,[r1,r2] rotates"},
    {0x5e88, 0x1003, Core::Half | Core::Signed, 0x00000003, "ldsh r0,[r1,r2] from an odd address"},
    {0x5688, 0x1003, Core::Byte | Core::Signed, 0x03, "ldsb r0,[r1,r2]"},
    {0x5a88, 0x1003, Core::Half, 0x02000003, "ldrh r0,[r1,r2] from an odd address rotates"},
    {0x7848, 0x1001, Core::Byte, 0x01, "ldrb r0,[r1,#1]"},
    {0x8848, 0x1002, Core::Half, 0x0302, "ldrh r0,[r1,#2]"},
    {0x6848, 0x1004, Core::Word, 0x07060504, "ldr r0,[r1,#4]"},
    {0x9801, 0x1024, Core::Word, 0x27262524, "ldr r0,[sp,#4]"},
    {0x4801, 0x108, Core::Word, 0, "ldr r0,[pc,#4]"},
  };
  for(const Row& row : rows) {
    auto core = thumbProgram({row.word});
    for(uint32_t a = 0x1000; a < 0x1040; a++) core->poke(a, a & 0xff, 1);
    core->reg(1) = 0x1000;
    core->reg(2) = 3;
    core->reg(13) = 0x1020;
    auto accesses = runFirst(*core);
    // One access besides the three fetches: a misaligned load is not split in two, and the log
    // keeps the address with its low bits.
    ASSERT_EQ(accesses.size(), 1u) << row.what;
    EXPECT_EQ(accesses[0].address, row.address) << row.what;
    EXPECT_EQ(accesses[0].mode, Core::Load | Core::Nonsequential | row.mode) << row.what;
    EXPECT_EQ(core->processor.r[0].value, row.r0) << row.what;
  }

  auto store = thumbProgram({0x5488});  // strb r0,[r1,r2]
  store->reg(0) = 0x1ab;
  store->reg(1) = 0x1000;
  store->reg(2) = 3;
  auto accesses = runFirst(*store);
  ASSERT_EQ(accesses.size(), 1u);
  // Only the low byte of 0x1ab is stored, repeated on all four byte lanes.
  EXPECT_EQ(accesses[0].data, 0xabababab);
  EXPECT_EQ(accesses[0].mode, Core::Store | Core::Nonsequential | Core::Byte);
}

}
}

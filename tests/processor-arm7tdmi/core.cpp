// The pipeline, exceptions, banks and state of the core, and the ARM forms
// the third-party suite does not hold (register-offset single transfers).

#include <memory>

#include <gtest/gtest.h>

#include <molv/serializer.hpp>

#include "test-core.hpp"

namespace tarquil::test {
namespace {

using Core = Processor::ARM7TDMI;

// A core after power with ARM words placed from address 0.
auto armProgram(std::initializer_list<uint32_t> words) -> std::unique_ptr<TestCore> {
  // The words go straight into the test's memory map before power-on, not over the bus, so the log
  // is still empty when a test takes its first step. A second word lands at 4, a third at 8.
  auto core = std::make_unique<TestCore>();
  uint32_t address = 0;
  for(uint32_t word : words) core->poke(address, word), address += 4;
  core->power();
  return core;
}

TEST(ARM7TDMICore, PowerEntersSupervisorAndFirstStepFetchesThreeWords) {
  auto core = armProgram({0xe1a0000f});  // mov r0,pc
  EXPECT_EQ(uint32_t(core->processor.cpsr), 0xd3u);
  EXPECT_EQ(uint32_t(core->processor.svc.spsr), 0x40u);
  EXPECT_EQ(core->processor.r[15].value, 0u);
  core->stepInstruction();
  ASSERT_EQ(core->log.size(), 3u);
  uint32_t expected[][2] = {{0, Core::Prefetch | Core::Nonsequential | Core::Word},
                            {4, Core::Prefetch | Core::Nonsequential | Core::Word},
                            {8, Core::Prefetch | Core::Sequential | Core::Word}};
  for(int i = 0; i < 3; i++) {
    EXPECT_EQ(core->log[i].address, expected[i][0]) << i;
    EXPECT_EQ(core->log[i].mode, expected[i][1]) << i;
  }
  // The instruction at 0 sees the pc two words ahead of itself, so it reads 0 + 8.
  EXPECT_EQ(core->processor.r[0].value, 8u);
}

TEST(ARM7TDMICore, WriteToPCRefillsFromTheAlignedAddress) {
  auto core = armProgram({
    0xe3a00c01,  // mov r0,#0x100
    0xe2800003,  // add r0,r0,#3
    0xe1a0f000,  // mov pc,r0
  });
  core->poke(0x100, 0xe3a01007);  // mov r1,#7
  // The first three steps build 0x103 and ask for a jump to it. The fourth refills the pipeline
  // with the two low bits dropped, then executes the word at 0x100.
  for(int i = 0; i < 4; i++) core->stepInstruction();
  EXPECT_EQ(core->processor.r[1].value, 7u);
  EXPECT_EQ(core->pipeline.execute.address, 0x100u);
}

TEST(ARM7TDMICore, InterruptDiscardsTheInstructionInExecute) {
  auto core = armProgram({0xe3a00001, 0xe3a01002, 0xe3a02003});
  // Power sets I, so it has to be cleared or the line would be ignored. System mode is chosen so
  // that the mode saved in SPSR_irq differs from both the power-on mode and IRQ.
  core->processor.cpsr.I = false;
  core->processor.cpsr.M = Core::SYS;
  core->stepInstruction();  // mov r0,#1 at 0
  core->irqLine = true;
  core->stepInstruction();  // the one at 4 is dropped
  EXPECT_EQ(core->processor.r[1].value, 0u);
  EXPECT_EQ(core->processor.cpsr.M, Core::IRQ);
  // r14 is the dropped instruction's address plus 4, so a handler ending in subs pc,r14,#4 returns
  // to 4 and runs it after all.
  EXPECT_EQ(core->processor.irq.r14.value, 8u);
  EXPECT_EQ(core->processor.irq.spsr.M, Core::SYS);
  // Entry points r15 at the IRQ vector and marks the pipeline for a refill; the fetches from 0x18
  // are left to the next step.
  EXPECT_TRUE(core->pipeline.reload);
  EXPECT_EQ(core->processor.r[15].value, 0x18u);

  // With I set the line is ignored and stays raised.
  auto masked = armProgram({0xe3a00001});
  masked->irqLine = true;
  masked->stepInstruction();
  EXPECT_EQ(masked->processor.r[0].value, 1u);
  EXPECT_TRUE(masked->irqLine);
}

TEST(ARM7TDMICore, InterruptInThumbStateReturnsToTheInstructionPlusFour) {
  auto core = armProgram({});
  core->processor.cpsr.T = true;
  core->processor.cpsr.I = false;
  // The refill is still pending after power, so changing T and r15 now is enough to start the core
  // in Thumb state at 0x200.
  core->processor.r[15] = 0x200;
  core->irqLine = true;
  core->stepInstruction();
  // The dropped halfword is at 0x200 and r14 is 0x200 + 4, the same distance as in ARM state, so
  // one return instruction serves both. The handler itself runs in ARM state, with the old T kept
  // in SPSR_irq.
  EXPECT_EQ(core->processor.irq.r14.value, 0x204u);
  EXPECT_TRUE(core->processor.irq.spsr.T);
  EXPECT_FALSE(core->processor.cpsr.T);
}

TEST(ARM7TDMICore, BankedRegistersFollowTheMode) {
  auto core = armProgram({});
  auto& p = core->processor;
  // reg(n) picks the register through the current mode. In Supervisor r0 to r12 are the shared
  // ones, while r13 and r14 go to svc's own bank.
  for(uint32_t n = 0; n < 15; n++) core->reg(n) = n;  // svc
  p.cpsr.M = Core::FIQ;
  // FIQ has its own r8 to r14, so these writes must leave the shared r8 to r12 and the other
  // modes' r13 and r14 as they were.
  for(uint32_t n = 8; n < 15; n++) core->reg(n) = 0x100 + n;
  p.cpsr.M = Core::SYS;
  EXPECT_EQ(uint32_t(core->reg(8)), 8u);
  EXPECT_EQ(uint32_t(core->reg(13)), 0u);  // User's, not svc's
  p.cpsr.M = Core::FIQ;
  EXPECT_EQ(uint32_t(core->reg(8)), 0x108u);
  EXPECT_EQ(uint32_t(core->reg(14)), 0x10eu);
  p.cpsr.M = Core::SVC;
  EXPECT_EQ(uint32_t(core->reg(13)), 13u);
  EXPECT_EQ(uint32_t(core->reg(8)), 8u);
  p.cpsr.M = 0x05;  // names no mode: the shared registers
  EXPECT_EQ(uint32_t(core->reg(13)), 0u);
  EXPECT_FALSE(core->hasSPSR());
}

TEST(ARM7TDMICore, StateRoundTripReproducesThePendingRefill) {
  // The second instruction leaves a jump to 0x100 that has not been fetched yet, the state most
  // easily lost by a save.
  auto core = armProgram({0xe3a00c01, 0xe1a0f000});  // mov r0,#0x100 ; mov pc,r0
  core->poke(0x100, 0xe3a01005);
  core->stepInstruction();
  core->stepInstruction();
  ASSERT_TRUE(core->pipeline.reload);
  // A serializer made without a size only counts, which gives the length for the real save. A
  // change to 203 means the layout of saved states has changed.
  molv::serializer size;
  core->serialize(size);
  EXPECT_EQ(size.size(), 203u);
  molv::serializer saved(size.size());
  core->serialize(saved);

  auto other = armProgram({});
  // Memory belongs to the test bus and is not in the saved state, so the second core needs its own
  // copy to find the instruction at 0x100.
  other->memory = core->memory;
  molv::serializer loading(saved.data(), saved.size());
  other->serialize(loading);
  other->stepInstruction();
  // The first core's log still holds the accesses of its two earlier steps. Clearing it leaves
  // just the resumed step to compare with the second core's log.
  core->log.clear();
  core->stepInstruction();
  EXPECT_EQ(other->processor.r[1].value, 5u);
  ASSERT_EQ(other->log.size(), core->log.size());
  EXPECT_EQ(other->log[0].address, 0x100u);
  EXPECT_EQ(other->log[0].mode, core->log[0].mode);
}

TEST(ARM7TDMICore, LoadedStateMasksModeAndBits) {
  auto core = armProgram({});
  // Power leaves a refill pending, so the flag is cleared first; if it is true at the end, the
  // load set it.
  core->pipeline.reload = false;
  molv::serializer saved(203);
  core->serialize(saved);
  std::vector<uint8_t> bytes(saved.data(), saved.data() + 203);
  // The mode field has five bits, so 0xff must load as 0x1f. A flag byte of 0x7f must load as
  // plain true and be written out again as 1, which the second save checks.
  bytes[64] = 0xff;                // CPSR M
  bytes[172] = 0x7f;               // pipeline reload
  molv::serializer loading(bytes.data(), 203);
  core->serialize(loading);
  EXPECT_EQ(core->processor.cpsr.M, 0x1f);
  EXPECT_TRUE(core->pipeline.reload);
  molv::serializer again(203);
  core->serialize(again);
  EXPECT_EQ(again.data()[172], 1);
}

// Register-offset single transfers: the suite has no case of this class.
// Memory from 0x1000 holds the byte (address & 0xff) at every address.
TEST(ARM7TDMICore, RegisterOffsetTransfers) {
  struct Row {
    uint32_t word;
    uint32_t r1, r2;
    uint32_t address;  // of the data access
    uint32_t r0, r1After;
    const char* what;
  };
  // The first row reads 0x1000 + (3 << 2) = 0x100c, where the bytes 0c 0d 0e 0f make 0x0f0e0d0c.
  // The misaligned row gets the word at 0x1000, 0x03020100, rotated right by 8. With C clear, rrx
  // turns 0x21 into 0x10.
  const Row rows[] = {
    {0xe7910102, 0x1000, 3, 0x100c, 0x0f0e0d0c, 0x1000, "ldr r0,[r1,r2,lsl #2]"},
    {0xe7310002, 0x1010, 0x10, 0x1000, 0x03020100, 0x1000, "ldr r0,[r1,-r2]! writes back"},
    {0xe6910002, 0x1000, 0x20, 0x1000, 0x03020100, 0x1020, "ldr r0,[r1],r2 post-indexed"},
    {0xe7d10002, 0x1000, 2, 0x1002, 0x02, 0x1000, "ldrb r0,[r1,r2]"},
    {0xe7910002, 0x1000, 1, 0x1001, 0x00030201, 0x1000, "ldr r0,[r1,r2] rotates a misaligned word"},
    {0xe79100c2, 0x1000, 0x20, 0x1010, 0x13121110, 0x1000, "ldr r0,[r1,r2,asr #1]"},
    {0xe7910062, 0x1000, 0x21, 0x1010, 0x13121110, 0x1000, "ldr r0,[r1,r2,rrx] with C clear"},
    {0xe7b10002, 0x1000, 4, 0x1004, 0x07060504, 0x1004, "ldr r0,[r1,r2]!"},
  };
  for(const Row& row : rows) {
    auto core = armProgram({row.word});
    for(uint32_t a = 0x1000; a < 0x1040; a++) core->poke(a, a & 0xff, 1);
    core->processor.cpsr.C = false;
    core->reg(1) = row.r1;
    core->reg(2) = row.r2;
    core->stepInstruction();
    // The first three entries are the pipeline's fetches, so the data access is at index 3. Bit 22
    // of the instruction tells a byte transfer from a word.
    ASSERT_EQ(core->log.size(), 4u) << row.what;
    EXPECT_EQ(core->log[3].address, row.address) << row.what;
    EXPECT_EQ(core->log[3].mode, Core::Load | Core::Nonsequential | (row.word >> 22 & 1 ? Core::Byte : Core::Word)) << row.what;
    EXPECT_EQ(core->processor.r[0].value, row.r0) << row.what;
    EXPECT_EQ(core->processor.r[1].value, row.r1After) << row.what;
  }
}

TEST(ARM7TDMICore, RegisterOffsetStoresReplicateAndMisalignedLoadsRotate) {
  auto core = armProgram({0xe7c10002, 0xe7910003});  // strb r0,[r1,r2] ; ldr r0,[r1,r3]
  core->reg(0) = 0x1234abcd;
  core->reg(1) = 0x1000;
  core->reg(2) = 3;
  core->reg(3) = 1;
  core->poke(0x1000, 0x44332211);
  core->stepInstruction();
  EXPECT_EQ(core->log.back().mode, Core::Store | Core::Byte | Core::Nonsequential);
  // A byte store drives the byte on all four lanes of the bus, but only the byte at 0x1003 changes
  // in memory. That makes the word at 0x1000 read 0xcd332211 for the load that follows.
  EXPECT_EQ(core->log.back().data, 0xcdcdcdcdu);
  EXPECT_EQ(core->byte(0x1003), 0xcd);
  core->stepInstruction();
  EXPECT_EQ(core->processor.r[0].value, 0x11cd3322u);  // word 0xcd332211 rotated right by 8
}

// The STM rule: a base in the list but not first is stored as the written-
// back value (the hardware writes the base back after the first transfer);
// first in the list it is stored as the old base.
TEST(ARM7TDMICore, StoreMultipleOfTheBase) {
  struct Row { uint32_t word; uint32_t stored; const char* what; };
  const Row rows[] = {
    {0xe8a10003, 0x1000, "stmia r1!,{r0,r1}: base not first, new base stored"},
    {0xe8a10006, 0x1000, "stmia r1!,{r1,r2}: base first, old base stored"},
    {0xe8810003, 0x1000, "stmia r1,{r0,r1}: no write-back, old base stored"},
  };
  for(const Row& row : rows) {
    auto core = armProgram({row.word});
    core->reg(1) = 0x1000;
    core->stepInstruction();
    // Registers are stored in ascending order from 0x1000. r1 takes the first slot when it leads
    // the list and the second, 0x1004, when r0 comes before it.
    uint32_t slot = row.word == 0xe8a10006 ? 0x1000 : 0x1004;
    // Two registers move the base by 8, so the written-back value is 0x1008. Bit 21 of the
    // instruction asks for write-back.
    uint32_t want = row.word == 0xe8a10003 ? 0x1008 : 0x1000;
    EXPECT_EQ(core->value(Core::Word, slot), want) << row.what;
    EXPECT_EQ(core->processor.r[1].value, (row.word >> 21 & 1) ? 0x1008u : 0x1000u) << row.what;
  }
}

TEST(ARM7TDMICore, ExceptionsAndStatusRestores) {
  // 0xe1000010 is undefined (TST without S, bits 7-4 = 0001).
  auto undefined = armProgram({0xe1000010});
  undefined->stepInstruction();
  EXPECT_EQ(undefined->processor.cpsr.M, Core::UND);
  // r14 is the address after the undefined instruction, 0 + 4. r15 is also 4, but because that is
  // the vector for this exception.
  EXPECT_EQ(undefined->processor.und.r14.value, 4u);
  EXPECT_EQ(undefined->processor.r[15].value, 4u);
  EXPECT_EQ(uint32_t(undefined->processor.und.spsr), 0xd3u);

  // movs pc,lr in SVC copies SPSR_svc back, here into Thumb state.
  auto restore = armProgram({0xe1b0f00e});
  restore->processor.svc.r14.value = 0x301;
  // 0x3f is T set with mode 0x1f, System. Restoring it changes the instruction set before the
  // refill, so 0x301 is aligned to a halfword and fetched as Thumb.
  restore->processor.svc.spsr = 0x3fu;
  restore->stepInstruction();
  EXPECT_EQ(restore->processor.cpsr.M, Core::SYS);
  EXPECT_TRUE(restore->processor.cpsr.T);
  restore->stepInstruction();
  // The first step logged three fetches, so index 3 is the first fetch at the jump target.
  EXPECT_EQ(restore->log[3].address, 0x300u);
  EXPECT_EQ(restore->log[3].mode, Core::Prefetch | Core::Nonsequential | Core::Half);

  // msr cpsr_c in User mode changes nothing; msr cpsr_f still sets flags.
  auto user = armProgram({0xe321f01f, 0xe328f20f});  // msr cpsr_c,#0x1f ; msr cpsr_f,#0xf0000000
  user->processor.cpsr.M = Core::USR;
  user->stepInstruction();
  EXPECT_EQ(user->processor.cpsr.M, Core::USR);
  user->stepInstruction();
  EXPECT_EQ(uint32_t(user->processor.cpsr) >> 28, 0xfu);
}

TEST(ARM7TDMICore, ShifterEdges) {
  struct Row { uint32_t word; uint32_t r1, r2; bool carry; uint32_t r0; bool carryAfter; const char* what; };
  // An immediate lsr of 0 means 32, so the result is 0 and C takes bit 31. rrx shifts C in at the
  // top: 0x80000001 becomes 0xc0000000, with bit 0 going to C. Shifts by register use only the low
  // byte, so 0x100 counts as 0 and leaves C alone.
  const Row rows[] = {
    {0xe1b00001, 0x80000001, 0, true, 0x80000001, true, "movs r0,r1 keeps C"},
    {0xe1b00021, 0x80000001, 0, false, 0, true, "movs r0,r1,lsr #32"},
    {0xe1b00061, 0x80000001, 0, true, 0xc0000000, true, "movs r0,r1,rrx"},
    {0xe1b00211, 0x12345678, 0x100, true, 0x12345678, true, "lsl by a register of 256 keeps value and C"},
    {0xe1b00211, 0xffffffff, 33, true, 0, false, "lsl by 33 gives 0 and C clear"},
    {0xe1b00251, 0x80000000, 40, false, 0xffffffff, true, "asr by 40 gives sign bits and C = bit 31"},
  };
  for(const Row& row : rows) {
    auto core = armProgram({row.word});
    core->processor.cpsr.C = row.carry;
    core->reg(1) = row.r1;
    core->reg(2) = row.r2;
    core->stepInstruction();
    EXPECT_EQ(core->processor.r[0].value, row.r0) << row.what;
    EXPECT_EQ(core->processor.cpsr.C, row.carryAfter) << row.what;
  }
}

TEST(ARM7TDMICore, MultiplyCycles) {
  struct Row { uint32_t word; uint32_t multiplier; uint32_t idles; };
  // The idle count follows the bytes of the multiplier that matter: 0xff needs one, 0x00010000
  // three. Leading ones shorten the signed forms as zeros do, so 0xffffff00 takes one, but they do
  // not shorten umull, which takes four. The long forms add one more.
  const Row rows[] = {
    {0xe0000291, 0x000000ff, 1}, {0xe0000291, 0x00010000, 3}, {0xe0000291, 0xffffff00, 1},
    {0xe0810291, 0xffffffff, 5}, {0xe0c10291, 0xffffffff, 2},  // umull, smull
  };
  for(const Row& row : rows) {
    auto core = armProgram({row.word});
    core->reg(1) = 3;
    core->reg(2) = row.multiplier;
    core->stepInstruction();
    EXPECT_EQ(core->idles, row.idles) << std::hex << row.word << " " << row.multiplier;
  }
}

}
}

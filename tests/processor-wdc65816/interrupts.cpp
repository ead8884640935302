// Power-on values, the hardware interrupt sequence, the interrupt check of
// the two-cycle instructions, and the WAI and STP loops.

#include <cstdint>
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

// Runs the core's interrupt sequence, its two-cycle instructions and its WAI and STP loops on a
// FlatBus, and compares the logged calls as text with the exact order expected. The host's side is
// played by FlatBus fields: pending answers the interrupt check, onLastCycle runs code in the
// middle of an instruction, and syncAfter ends a loop once the log is long enough. The log grows
// across calls, so a test with a second call expects the joined trace or clears the log first.
auto poweredCore() -> std::unique_ptr<FlatBus> {
  auto cpu = std::make_unique<FlatBus>();
  cpu->power();
  return cpu;
}

// Every field first gets a value other than its power-on value, so one that power() missed would
// show. The operand, address and data latches must come through unchanged.
TEST(Power, SetsTheRegisterFileAndKeepsTheLatches) {
  auto cpu = std::make_unique<FlatBus>();
  cpu->r.pc = 0x123456;
  cpu->r.a = cpu->r.x = cpu->r.y = cpu->r.s = cpu->r.d = 0x5555;
  cpu->r.b = 0x55;
  cpu->r.p = {true, true, false, true, false, false, true, true};
  cpu->r.e = false;
  cpu->irq = cpu->waiting = cpu->stopped = true;
  cpu->vector = 0x1111;
  cpu->busAddress = 0x222222;
  cpu->busData = 0x33;
  cpu->operand = 0x444444;
  cpu->address = 0x555555;
  cpu->data = 0x666666;
  cpu->power();
  EXPECT_EQ(cpu->r.pc, 0u);
  EXPECT_EQ(cpu->r.a, 0);
  EXPECT_EQ(cpu->r.x, 0);
  EXPECT_EQ(cpu->r.y, 0);
  EXPECT_EQ(cpu->r.s, 0x01ff);
  EXPECT_EQ(cpu->r.d, 0);
  EXPECT_EQ(cpu->r.b, 0);
  EXPECT_EQ(cpu->packP(), 0x34);  // I, X and M
  EXPECT_TRUE(cpu->r.e);
  EXPECT_FALSE(cpu->irq);
  EXPECT_FALSE(cpu->waiting);
  EXPECT_FALSE(cpu->stopped);
  // Power selects the reset vector, so the next interrupt() call performs the reset.
  EXPECT_EQ(cpu->vector, 0xfffc);
  EXPECT_EQ(cpu->busAddress, 0u);
  EXPECT_EQ(cpu->busData, 0);
  EXPECT_EQ(cpu->operand, 0x444444u);
  EXPECT_EQ(cpu->address, 0x555555u);
  EXPECT_EQ(cpu->data, 0x666666u);
}

TEST(Interrupt, ResetAfterPowerPushesThreeBytes) {
  auto cpu = poweredCore();
  cpu->poke(0x00fffc, {0x00, 0x80});
  cpu->interrupt();
  // Emulation mode pushes PC high, PC low and P, but no bank, so S drops from $01ff to $01fc. P is
  // $34 and goes out as $24.
  EXPECT_EQ(cpu->trace(), "r000000:00 i w0001ff:00 w0001fe:00 w0001fd:24 r00fffc:00 L r00fffd:80 J");
  EXPECT_EQ(cpu->r.s, 0x01fc);
  EXPECT_EQ(cpu->r.pc, 0x008000u);
  EXPECT_TRUE(cpu->r.e);
}

TEST(Interrupt, NativeModePushesBankAndWholeP) {
  auto cpu = poweredCore();
  cpu->r.e = false;
  cpu->r.p.i = false;
  cpu->r.p.d = true;
  cpu->r.b = 0x7f;
  cpu->r.pc = 0x7e1234;
  cpu->r.s = 0x1fff;
  cpu->vector = 0xffee;
  cpu->poke(0x00ffee, {0x00, 0x90});
  cpu->interrupt();
  EXPECT_EQ(cpu->trace(), "r7e1234:00 i w001fff:7e w001ffe:12 w001ffd:34 w001ffc:38 r00ffee:00 L r00ffef:90 J");
  EXPECT_EQ(cpu->r.pc, 0x009000u);
  EXPECT_EQ(cpu->r.s, 0x1ffb);
  EXPECT_TRUE(cpu->r.p.i);
  EXPECT_FALSE(cpu->r.p.d);
  EXPECT_TRUE(cpu->r.p.m);
  EXPECT_TRUE(cpu->r.p.x);
  EXPECT_FALSE(cpu->r.e);
  EXPECT_EQ(cpu->r.b, 0x7f);
}

TEST(Interrupt, EmulationModeClearsBit4OfThePushedP) {
  auto cpu = poweredCore();
  cpu->r.pc = 0x008000;
  cpu->r.s = 0x0101;
  cpu->vector = 0xfffe;
  cpu->interrupt();
  // The third push wraps from $0100 to $01ff.
  EXPECT_EQ(cpu->trace(), "r008000:00 i w000101:80 w000100:00 w0001ff:24 r00fffe:00 L r00ffff:00 J");
  EXPECT_EQ(cpu->r.s, 0x01fe);
}

// The two-cycle implied instructions end with lastCycle and then, when an
// interrupt is about to be taken, a read of the next opcode address.
TEST(Interrupt, TwoCycleInstructionsReadTheNextOpcodeWhenPending) {
  const uint8_t opcodes[] = {
    0x0a, 0x1a, 0x2a, 0x3a, 0x4a, 0x6a, 0xe8, 0xca, 0xc8, 0x88,              // register modify
    0xaa, 0xa8, 0xba, 0x8a, 0x9a, 0x98, 0x9b, 0xbb, 0x1b, 0x3b, 0x5b, 0x7b,  // transfers
    0x18, 0x38, 0x58, 0x78, 0xb8, 0xd8, 0xf8, 0xea, 0xfb,                    // flags, NOP, XCE
  };
  for(uint8_t opcode : opcodes) {
    auto cpu = poweredCore();
    cpu->r.pc = 0x128000;
    // The 5a after the opcode makes the extra read recognisable in the trace. PC must still point
    // at it afterwards, since that read does not consume it.
    cpu->poke(0x128000, {opcode, 0x5a});
    cpu->pending = true;
    cpu->instruction();
    char want[64];
    std::snprintf(want, sizeof want, "r128000:%02x L r128001:5a", opcode);
    EXPECT_EQ(cpu->trace(), want) << "opcode " << std::hex << int(opcode);
    EXPECT_EQ(cpu->r.pc, 0x128001u) << "opcode " << std::hex << int(opcode);
  }
}

// Pending stays true throughout, yet XBA and PHA keep their internal cycles and the second call
// runs PHA: instruction() does not enter the interrupt sequence itself.
TEST(Interrupt, OtherInstructionsIgnoreAPendingInterrupt) {
  auto cpu = poweredCore();
  cpu->r.pc = 0x008000;
  cpu->poke(0x008000, {0xeb, 0x48});  // XBA, PHA
  cpu->pending = true;
  cpu->instruction();
  cpu->instruction();
  EXPECT_EQ(cpu->trace(), "r008000:eb i L i r008001:48 i L w0001ff:00");
}

TEST(Wait, EndsWhenTheHostClearsWaiting) {
  auto cpu = poweredCore();
  cpu->r.pc = 0x008000;
  cpu->poke(0x008000, {0xcb});
  int calls = 0;
  // Clearing the flag does not cut the round short. The third round still makes its idle cycle,
  // then the loop ends and one closing idle follows.
  cpu->onLastCycle = [&] { if(++calls == 3) cpu->waiting = false; };
  cpu->instruction();
  EXPECT_EQ(cpu->trace(), "r008000:cb L i L i L i i");
  EXPECT_FALSE(cpu->waiting);
  EXPECT_EQ(cpu->r.pc, 0x008001u);
}

TEST(Wait, SynchronisationLeavesItWaitingAndItResumes) {
  auto cpu = poweredCore();
  cpu->r.pc = 0x008000;
  cpu->poke(0x008000, {0xcb});
  // The opcode read, lastCycle and one idle make three entries, so the loop leaves after one
  // round. The closing idle is logged even though the core is still waiting.
  cpu->syncAfter = 3;
  cpu->instruction();
  EXPECT_EQ(cpu->trace(), "r008000:cb L i i");
  EXPECT_TRUE(cpu->waiting);

  cpu->syncAfter = SIZE_MAX;
  cpu->onLastCycle = [&] { cpu->waiting = false; };
  // Resuming goes straight to the loop, so the opcode is not fetched again and PC stays at $8001.
  cpu->waitInstruction();
  EXPECT_EQ(cpu->trace(), "r008000:cb L i i L i i");
  EXPECT_EQ(cpu->r.pc, 0x008001u);
}

TEST(Stop, LoopsUntilSynchronisationAndOnlyPowerEndsIt) {
  auto cpu = poweredCore();
  cpu->r.pc = 0x008000;
  cpu->poke(0x008000, {0xdb});
  cpu->syncAfter = 5;
  cpu->instruction();
  EXPECT_EQ(cpu->trace(), "r008000:db L i L i");
  EXPECT_TRUE(cpu->stopped);

  // Needed because synchronizing() compares the log's length: the five old entries would already
  // satisfy a limit of 4 and the loop would not run. The limit drops by one because there is no
  // opcode fetch this time.
  cpu->log.clear();
  cpu->syncAfter = 4;
  cpu->stopInstruction();
  EXPECT_EQ(cpu->trace(), "L i L i");
  EXPECT_TRUE(cpu->stopped);

  cpu->power();
  EXPECT_FALSE(cpu->stopped);
}

}
}

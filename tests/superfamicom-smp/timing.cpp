// What each cycle costs under TEST's wait selects, how the S-DSP follows,
// and when the SMP's thread hands control to the S-CPU.

#include <functional>

#include "sound-cpu.hpp"

namespace smptest {
namespace {

using Timing = SoundCPU;

struct CostCase {
  const char* name;
  uint8_t test;
  std::function<void()> access;
  int64_t cost;   // SMP clock units
  uint8_t step;   // timer divider advance
  friend auto operator<<(std::ostream& out, const CostCase& c) -> std::ostream& { return out << c.name; }
};

class CycleCosts : public Timing, public testing::WithParamInterface<CostCase> {};

// The RAM select prices ordinary memory; the internal select prices idle
// cycles, the I/O page and the mapped boot ROM.
TEST_P(CycleCosts, ClockAndTimerStep) {
  smp.write(0x00f0, GetParam().test);
  int64_t clock = smp.clock;
  dsp.clock = 1000;  // ahead: the access does not run it
  uint8_t divider = smp.timer0.divider;
  GetParam().access();
  EXPECT_EQ(smp.clock - clock, GetParam().cost);
  EXPECT_EQ(1000 - dsp.clock, GetParam().cost);
  smp.updateTimers();
  EXPECT_EQ(smp.timer0.divider, uint8_t(divider + GetParam().step));
}

auto idle = [] { smp.idle(); };
auto readRam = [] { smp.read(0x0200); };
auto writeRam = [] { smp.write(0x0200, 0x12); };
auto readIO = [] { smp.read(0x00f8); };
auto readPort = [] { smp.read(0x00f5); };
auto writePort = [] { smp.write(0x00f5, 0x12); };
auto readROM = [] { smp.read(0xffc0); };

INSTANTIATE_TEST_SUITE_P(Timing, CycleCosts, testing::Values(
  CostCase{"idle, select 0", 0x0a, idle, 2, 2},
  CostCase{"idle, internal select 1", 0x4a, idle, 4, 4},
  CostCase{"idle, internal select 2", 0x8a, idle, 10, 8},
  CostCase{"idle, internal select 3", 0xca, idle, 20, 16},
  CostCase{"idle ignores the RAM select", 0x3a, idle, 2, 2},
  CostCase{"RAM read, select 1", 0x1a, readRam, 4, 4},
  CostCase{"RAM read, select 2", 0x2a, readRam, 10, 8},
  CostCase{"RAM write, select 3", 0x3a, writeRam, 20, 16},
  CostCase{"RAM read ignores the internal select", 0xca, readRam, 2, 2},
  CostCase{"I/O read, internal select 3", 0xca, readIO, 20, 16},
  CostCase{"I/O read ignores the RAM select", 0x3a, readIO, 2, 2},
  CostCase{"port read in two halves, select 2", 0x8a, readPort, 10, 8},
  CostCase{"port read in two halves, select 3", 0xca, readPort, 20, 16},
  CostCase{"port write, internal select 1", 0x4a, writePort, 4, 4},
  CostCase{"boot ROM read, internal select 3", 0xca, readROM, 20, 16},
  CostCase{"boot ROM read ignores the RAM select", 0x3a, readROM, 2, 2}
));

// Once unmapped, the top 64 bytes are ordinary RAM, priced as such.
TEST_F(Timing, UnmappedBootROMAreaIsPricedAsRam) {
  smp.write(0x00f0, 0x2a);
  smp.write(0x00f1, 0x00);
  int64_t clock = smp.clock;
  smp.read(0xffc0);
  EXPECT_EQ(smp.clock - clock, 10);
}

// The S-DSP is not run at idle cycles; the next access runs it for the
// whole backlog.
TEST_F(Timing, IdleCyclesLeaveTheDspBehindUntilTheNextAccess) {
  ASSERT_EQ(dsp.clock, 0);
  for(uint32_t n = 0; n < 1000; n++) smp.idle();
  EXPECT_EQ(dsp.clock, -2000);
  smp.read(0x0200);
  EXPECT_GE(dsp.clock, 0);
  EXPECT_LT(dsp.clock, 64);  // one whole sample at most past the SMP
}

TEST_F(Timing, ThreadFollowsTheSCpuRate) {
  cpuThread.frequency = 21'477'272;
  smp.idle();
  EXPECT_EQ(smp.clock, 2 * 21'477'272);
}

// A program that never touches the ports still hands control back once its
// lead passes the limit, at the first memory cycle beyond it.
TEST_F(Timing, LeadLimitReturnsControlToTheSCpu) {
  cpuThread.frequency = 21'477'272;
  place(0x0200, {0x2f, 0xfe});  // bra $
  smp.clock = -1;
  resumeSMP();
  EXPECT_GT(smp.clock, SMP::MaximumLead);
  // bra: two reads and two idles; the check sits in the reads.
  EXPECT_LE(smp.clock, SMP::MaximumLead + 3 * 2 * 21'477'272);
}

// The SMP reads $F4 while ahead: the S-CPU runs to that moment first, and
// the byte it writes meanwhile is the one read.
TEST_F(Timing, PortReadAheadLetsTheSCpuRunFirst) {
  cpuThread.frequency = 21'477'272;
  smp.portWrite(0, 0x11);
  place(0x0200, {0xe4, 0xf4,    // mov a,$f4
                 0xc4, 0x10,    // mov $10,a
                 0x2f, 0xfe});  // bra $
  smp.clock = -1;  // behind, so that the S-CPU resumes it
  resumeSMP();
  // Back inside the read of $F4: the opcode and its operand are fetched.
  EXPECT_EQ(smp.r.pc, 0x0202);
  EXPECT_GE(smp.clock, 0);
  EXPECT_EQ(dsp.apuRAM[0x10], 0x00);
  smp.portWrite(0, 0x42);
  smp.clock -= int64_t(smp.frequency) * 1000;  // the S-CPU's time passes
  resumeSMP();
  EXPECT_EQ(dsp.apuRAM[0x10], 0x42);
}

// A port write while ahead hands over before the byte is stored, so the
// S-CPU cannot see it early.
TEST_F(Timing, PortWriteAheadLetsTheSCpuRunFirst) {
  cpuThread.frequency = 21'477'272;
  place(0x0200, {0xcd, 0xf5,    // mov x,#$f5
                 0xe8, 0x66,    // mov a,#$66
                 0xaf,          // mov (x)+,a: a write with no read before it
                 0x2f, 0xfe});  // bra $
  smp.clock = -1;
  resumeSMP();
  EXPECT_EQ(smp.r.pc, 0x0205);
  EXPECT_EQ(smp.portRead(1), 0x00);
  smp.clock -= int64_t(smp.frequency) * 1000;
  resumeSMP();
  EXPECT_EQ(smp.portRead(1), 0x66);
}

// CONTROL's port clears wait for the S-CPU too: a byte it wrote before the
// clear in emulated time is cleared.
TEST_F(Timing, ControlPortClearLetsTheSCpuRunFirst) {
  cpuThread.frequency = 21'477'272;
  place(0x0200, {0x8f, 0x90, 0xf1,  // mov $f1,#$90
                 0xe4, 0xf4,        // mov a,$f4
                 0xc4, 0x10,        // mov $10,a
                 0x2f, 0xfe});      // bra $
  dsp.apuRAM[0x10] = 0xee;
  smp.clock = -1;
  resumeSMP();
  EXPECT_EQ(smp.r.pc, 0x0203);
  smp.portWrite(0, 0x42);
  smp.clock -= int64_t(smp.frequency) * 1000;
  resumeSMP();
  EXPECT_EQ(dsp.apuRAM[0x10], 0x00);
}

// Behind the S-CPU the SMP reads the port without handing over.
TEST_F(Timing, PortReadBehindDoesNotSwitch) {
  cpuThread.frequency = 21'477'272;
  smp.portWrite(2, 0x77);
  smp.clock = -int64_t(1) << 40;
  place(0x0200, {0xe4, 0xf6});  // mov a,$f6
  smp.instruction();
  EXPECT_EQ(smp.r.a, 0x77);
  EXPECT_LT(smp.clock, 0);
}

// In Synchronize mode the thread reports at instruction boundaries: a plain
// boundary as Synchronized, one after a hand-over inside the instruction as
// Desynchronized.
TEST_F(Timing, SynchronizeModeReportsAtInstructionBoundaries) {
  scheduler.host = lomvar_active();
  scheduler.mode = Scheduler::Mode::Synchronize;
  place(0x0200, {0xe4, 0xf4,    // mov a,$f4
                 0x00});        // nop
  resumeSMP();
  EXPECT_EQ(scheduler.event, Scheduler::Event::Synchronized);
  EXPECT_EQ(scheduler.active, smp.thread);
  EXPECT_EQ(smp.r.pc, 0x0200);

  smp.clock = 0;
  resumeSMP();  // the port read hands over mid-instruction
  EXPECT_TRUE(scheduler.desynchronized);
  EXPECT_EQ(smp.r.pc, 0x0202);
  smp.clock = -1'000'000;
  resumeSMP();
  EXPECT_EQ(scheduler.event, Scheduler::Event::Desynchronized);
  EXPECT_FALSE(scheduler.desynchronized);
  EXPECT_EQ(smp.r.pc, 0x0202);

  resumeSMP();  // nop: no hand-over
  EXPECT_EQ(scheduler.event, Scheduler::Event::Synchronized);
  EXPECT_EQ(smp.r.pc, 0x0203);
}

// SLEEP returns at once while a save state is being synchronized.
TEST_F(Timing, SleepYieldsToSynchronization) {
  scheduler.host = lomvar_active();
  scheduler.mode = Scheduler::Mode::Synchronize;
  place(0x0200, {0xef});  // sleep
  resumeSMP();
  ASSERT_EQ(scheduler.event, Scheduler::Event::Synchronized);
  resumeSMP();
  EXPECT_EQ(scheduler.event, Scheduler::Event::Synchronized);
  EXPECT_TRUE(smp.waiting);
  EXPECT_EQ(smp.r.pc, 0x0201);
}

}
}

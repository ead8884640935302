// The three timers as a program sees them: stage rates, targets, the 4-bit
// outputs, the TEST gates and edge rule, and CONTROL's counter clears. Cycle
// numbers count from power-up; every register access is a cycle of its own
// and steps the timers before it acts.

#include "sound-cpu.hpp"

namespace smptest {
namespace {

struct Timers : SoundCPU {
  // Target at cycle 1, the enable at cycle 2.
  auto start(uint32_t timer, uint8_t target) -> void {
    smp.write(uint16_t(0x00fa + timer), target);
    smp.write(0x00f1, uint8_t(0x80 | 1 << timer));
  }
  auto output(uint32_t timer) -> uint8_t { return smp.read(uint16_t(0x00fd + timer)); }
};

struct StageCase {
  uint32_t timer;
  uint8_t target;
  int64_t readCycle;
  uint8_t expected;
  friend auto operator<<(std::ostream& out, const StageCase& c) -> std::ostream& {
    return out << "timer " << c.timer << " target " << int(c.target) << " read at cycle " << c.readCycle;
  }
};

class TimerStages : public Timers, public testing::WithParamInterface<StageCase> {};

// Timers 0 and 1 see a falling edge every 128 cycles, timer 2 every 16; the
// output steps once per target edges (0 meaning 256) and wraps at 16.
TEST_P(TimerStages, OutputAtCycle) {
  auto [timer, target, readCycle, expected] = GetParam();
  start(timer, target);
  idleUntil(readCycle - 1);
  EXPECT_EQ(output(timer), expected);
}

INSTANTIATE_TEST_SUITE_P(Timers, TimerStages, testing::Values(
  StageCase{0, 1, 127, 0}, StageCase{0, 1, 128, 1}, StageCase{0, 1, 256, 2},
  StageCase{1, 1, 127, 0}, StageCase{1, 1, 128, 1},
  StageCase{2, 1, 15, 0}, StageCase{2, 1, 16, 1}, StageCase{2, 1, 48, 3},
  StageCase{0, 3, 383, 0}, StageCase{0, 3, 384, 1},
  StageCase{1, 2, 255, 0}, StageCase{1, 2, 256, 1},
  // Target 0 waits for 256 edges.
  StageCase{0, 0, 128 * 256 - 1, 0}, StageCase{0, 0, 128 * 256, 1},
  StageCase{2, 0, 16 * 256 - 1, 0}, StageCase{2, 0, 16 * 256, 1},
  // The output is four bits wide.
  StageCase{2, 1, 16 * 15, 15}, StageCase{2, 1, 16 * 16, 0}, StageCase{2, 1, 16 * 17, 1}
));

TEST_F(Timers, ReadingTheOutputClearsIt) {
  start(0, 1);
  idleUntil(128 * 3 - 1);
  EXPECT_EQ(output(0), 3);
  EXPECT_EQ(output(0), 0);
}

// Timers 0 and 1 stay at rest while disabled in CONTROL.
TEST_F(Timers, OnlyEnabledTimersCount) {
  smp.write(0x00fa, 1);
  smp.write(0x00fb, 1);
  smp.write(0x00fc, 1);
  smp.write(0x00f1, 0x82);
  idleUntil(300);
  EXPECT_EQ(output(0), 0);
  EXPECT_EQ(output(1), 2);
  EXPECT_EQ(output(2), 0);
}

struct GateCase {
  uint8_t test;
  uint8_t expected;
  friend auto operator<<(std::ostream& out, const GateCase& c) -> std::ostream& {
    return out << "TEST $" << std::hex << int(c.test) << std::dec;
  }
};

class TimerGates : public Timers, public testing::WithParamInterface<GateCase> {};

// TEST bit 3 must be set and bit 0 clear for any timer to count.
TEST_P(TimerGates, TestBitsGateEveryTimer) {
  smp.write(0x00f0, GetParam().test);
  smp.write(0x00fa, 1);
  smp.write(0x00f1, 0x81);
  idleUntil(255);
  EXPECT_EQ(output(0), GetParam().expected);  // at cycle 256
}

INSTANTIATE_TEST_SUITE_P(Timers, TimerGates, testing::Values(
  GateCase{0x0a, 2},  // timers enable, RAM writable
  GateCase{0x02, 0},  // timers enable clear
  GateCase{0x0b, 0},  // timers disable set
  GateCase{0x03, 0}
));

// Timer 2's toggle rises at cycle 8; taking the level down through TEST
// before its natural fall at cycle 16 is a falling edge of its own.
class TestEdge : public Timers, public testing::WithParamInterface<GateCase> {};

TEST_P(TestEdge, LoweringTheLevelCountsOnce) {
  start(2, 1);
  idleUntil(9);
  smp.updateTimers();
  ASSERT_EQ(smp.timer2.toggle, 1);
  smp.write(0x00f0, GetParam().test);
  EXPECT_EQ(output(2), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Timers, TestEdge, testing::Values(
  GateCase{0x0a, 0},  // level unchanged: no edge
  GateCase{0x02, 1},  // timers enable cleared
  GateCase{0x0b, 1}   // timers disable set
));

// With P set TEST is locked: no flag, no wait select and no edge changes,
// though the RAM underneath still takes the byte.
TEST_F(Timers, TestIsIgnoredWhileTheDirectPageIsPageOne) {
  start(2, 1);
  idleUntil(9);
  smp.r.p.p = true;
  smp.write(0x00f0, 0xf5);
  EXPECT_EQ(smp.timersDisable, 0);
  EXPECT_EQ(smp.ramWritable, 1);
  EXPECT_EQ(smp.ramDisable, 0);
  EXPECT_EQ(smp.timersEnable, 1);
  EXPECT_EQ(smp.ramWaitSelect, 0);
  EXPECT_EQ(smp.internalWaitSelect, 0);
  EXPECT_EQ(dsp.apuRAM[0x00f0], 0xf5);
  EXPECT_TRUE(smp.timer2.line);
  EXPECT_EQ(output(2), 0);
}

// A count already past a new target runs on through 255 and 0 to it.
TEST_F(Timers, LoweringTheTargetBelowTheCountWrapsFirst) {
  start(2, 10);
  idleUntil(16 * 5);
  smp.updateTimers();
  ASSERT_EQ(smp.timer2.count, 5);
  smp.write(0x00fc, 3);
  ASSERT_EQ(smp.timer2.count, 5);
  // 250 edges to 255, one to 0, three more to 3: edge 5 + 254.
  idleUntil(16 * (5 + 254) - 2);
  EXPECT_EQ(output(2), 0);
  EXPECT_EQ(output(2), 1);
}

struct ControlCase {
  uint32_t timer;
  bool enabledBefore;
  bool enableBit;
  bool cleared;
  friend auto operator<<(std::ostream& out, const ControlCase& c) -> std::ostream& {
    return out << "timer " << c.timer << (c.enabledBefore ? " on" : " off") << " -> " << (c.enableBit ? "on" : "off");
  }
};

// The SMP sums its timer steps and runs them at the next look; any sum in
// one step must end where the cycle-sized steps (2 to 16) end, each one
// wrapping the divider at most once and taking the edge of that wrap.
template<uint32_t Stage>
auto stepsMatchOneBatch(bool enable, bool running, uint32_t stepSize, uint32_t steps) -> void {
  SuperFamicom::SMP::Timer<Stage> single, batch;
  for(auto* t : {&single, &batch}) {
    t->enable = enable;
    t->target = 3;
    t->divider = Stage / 2 - 1;
    t->count = 1;
  }
  for(uint32_t n = 0; n < steps; n++) {
    single.divider = uint8_t(single.divider + stepSize);
    if(single.divider < Stage) continue;
    single.divider = uint8_t(single.divider - Stage);
    single.toggle ^= 1;
    single.edge(running);
  }
  batch.step(stepSize * steps, running);
  SCOPED_TRACE(testing::Message() << "stage " << Stage << " enable " << enable << " running " << running
               << " " << steps << " steps of " << stepSize);
  EXPECT_EQ(batch.divider, single.divider);
  EXPECT_EQ(batch.toggle, single.toggle);
  EXPECT_EQ(batch.count, single.count);
  EXPECT_EQ(uint32_t(batch.output), uint32_t(single.output));
  EXPECT_EQ(batch.line, single.line);
}

TEST(TimerSteps, ASumRunsAsItsCycles) {
  for(bool enable : {false, true}) {
    for(bool running : {false, true}) {
      for(uint32_t stepSize : {2u, 4u, 8u, 16u}) {
        for(uint32_t steps : {0u, 1u, 7u, 8u, 9u, 64u, 65u, 1000u, 4097u}) {
          stepsMatchOneBatch<16>(enable, running, stepSize, steps);
          stepsMatchOneBatch<128>(enable, running, stepSize, steps);
        }
      }
    }
  }
}

// A state taken between two looks carries the steps run since the last one.
TEST_F(Timers, AStateHoldsTheStepsNotYetRun) {
  start(2, 1);
  idleUntil(16 * 3 + 4);
  molv::serializer sizer;
  smp.serialize(sizer);
  molv::serializer saved(sizer.size());
  smp.serialize(saved);
  EXPECT_EQ(smp.timerClocks, 0u);
  uint8_t divider = smp.timer2.divider, count = smp.timer2.count;
  EXPECT_EQ(uint32_t(smp.timer2.output), 3u);
  idleUntil(16 * 9);
  molv::serializer load(saved.data(), saved.size());
  smp.serialize(load);
  EXPECT_EQ(smp.timerClocks, 0u);
  EXPECT_EQ(smp.timer2.divider, divider);
  EXPECT_EQ(smp.timer2.count, count);
  EXPECT_EQ(output(2), 3);
}

class ControlClears : public Timers, public testing::WithParamInterface<ControlCase> {};

// Timers 0 and 1 restart when switched on; timer 2 keeps its counters then
// and loses them at every other CONTROL write. Divider, toggle and line are
// never touched.
TEST_P(ControlClears, CountAndOutput) {
  auto [timer, enabledBefore, enableBit, cleared] = GetParam();
  auto set = [&](auto& t) {
    t.enable = enabledBefore;
    t.count = 2;
    t.output = 5;
    t.target = 200;
    t.divider = 10;
    t.toggle = 1;
    t.line = true;
  };
  auto check = [&](auto& t) {
    EXPECT_EQ(t.enable, enableBit);
    EXPECT_EQ(t.count, cleared ? 0 : 2);
    EXPECT_EQ(t.output, cleared ? 0 : 5);
    EXPECT_EQ(t.divider, 12);  // the write's own step of 2
    EXPECT_EQ(t.toggle, 1);
    EXPECT_TRUE(t.line);
  };
  if(timer == 0) set(smp.timer0);
  if(timer == 1) set(smp.timer1);
  if(timer == 2) set(smp.timer2);
  smp.write(0x00f1, uint8_t(0x80 | enableBit << timer));
  if(timer == 0) check(smp.timer0);
  if(timer == 1) check(smp.timer1);
  if(timer == 2) check(smp.timer2);
}

INSTANTIATE_TEST_SUITE_P(Timers, ControlClears, testing::Values(
  ControlCase{0, false, true, true}, ControlCase{0, true, true, false},
  ControlCase{0, true, false, false}, ControlCase{0, false, false, false},
  ControlCase{1, false, true, true}, ControlCase{1, true, true, false},
  ControlCase{1, true, false, false}, ControlCase{1, false, false, false},
  ControlCase{2, false, true, false}, ControlCase{2, true, true, true},
  ControlCase{2, true, false, true}, ControlCase{2, false, false, true}
));

// The same CONTROL value that keeps timer 0's output clears timer 2's.
TEST_F(Timers, RewritingControlKeepsTimerZeroButClearsTimerTwo) {
  smp.write(0x00fa, 1);
  smp.write(0x00fc, 1);
  smp.write(0x00f1, 0x85);
  idleUntil(200);
  smp.write(0x00f1, 0x85);
  EXPECT_EQ(output(0), 1);
  EXPECT_EQ(output(2), 0);
}

// SLEEP and STOP keep time running, a read and an idle per turn, until the
// lead limit hands control back (after about 221 cycles at this S-CPU rate).
class Halted : public Timers, public testing::WithParamInterface<uint8_t> {};

TEST_P(Halted, TimersAndTheDSPRunOn) {
  cpuThread.frequency = 1'000'000'000;
  start(2, 1);
  place(0x0200, {GetParam()});
  resumeSMP();
  ASSERT_TRUE(smp.waiting || smp.stopped);
  ASSERT_GT(smp.clock, SMP::MaximumLead);
  int64_t elapsed = smp.clock / 2'000'000'000;
  EXPECT_EQ(smp.timer2.output, elapsed / 16 % 16);
  EXPECT_GE(dsp.clock, 0);
}

INSTANTIATE_TEST_SUITE_P(Timers, Halted, testing::Values(0xef, 0xff));

}
}

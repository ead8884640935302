#include <gtest/gtest.h>

#include <superfamicom/scheduler/scheduler.hpp>

using SuperFamicom::Scheduler;
using SuperFamicom::Thread;
using SuperFamicom::scheduler;
using Event = Scheduler::Event;
using Mode = Scheduler::Mode;

// A small console: a reference CPU, a sound CPU on its own clock and a picture
// unit on the master clock, each resuming the others by their clocks as the
// real components do.
namespace {

constexpr uint32_t CpuFrequency = 21'477'272;
constexpr uint32_t SmpFrequency = 2'050'560;
constexpr uint64_t FrameCycles = 6'000;

struct Component : Thread {
  int64_t cycles = 0;  // own cycles run so far
  int steps = 0;
  bool inStep = false;
};

Component cpu, smp, ppu;

// The CPU: 6-cycle steps; every fourth one touches the sound ports, every
// step the picture registers; a frame ends after FrameCycles.
auto cpuMain() -> void {
  cpu.inStep = true;
  cpu.cycles += 6;
  smp.clock -= int64_t(6) * smp.frequency;
  ppu.clock -= 6;
  if(ppu.clock < 0) scheduler.resume(ppu);
  if(++cpu.steps % 4 == 0 && smp.clock < 0) scheduler.resume(smp);
  cpu.inStep = false;
  if(cpu.cycles % FrameCycles == 0) {
    if(ppu.clock < 0) scheduler.resume(ppu);
    scheduler.leave(Event::Frame);
  }
}

// The sound CPU: one cycle a step, back to the CPU once no longer behind.
auto smpMain() -> void {
  smp.inStep = true;
  smp.cycles++;
  smp.steps++;
  smp.clock += CpuFrequency;
  if(smp.clock >= 0) Scheduler::resumeCPU();
  smp.inStep = false;
}

// The picture: 2-cycle steps on the master clock.
auto ppuMain() -> void {
  ppu.inStep = true;
  ppu.cycles += 2;
  ppu.steps++;
  ppu.clock += 2;
  if(ppu.clock >= 0) scheduler.resume(cpu);
  ppu.inStep = false;
}

template<auto Main>
auto entry() -> void {
  for(;;) {
    scheduler.synchronize();
    Main();
  }
}

struct SchedulerModel : testing::Test {
  void SetUp() override {
    scheduler = {};
    scheduler.reference = &cpu;
    power();
  }

  void TearDown() override {
    for(auto* component : {&cpu, &smp, &ppu}) {
      lomvar_delete(component->thread);
      *component = {};
    }
    scheduler = {};
  }

  static auto power() -> void {
    for(auto* component : {&cpu, &smp, &ppu}) {
      component->cycles = 0;
      component->steps = 0;
    }
    cpu.create(entry<cpuMain>, CpuFrequency);
    smp.create(entry<smpMain>, SmpFrequency);
    ppu.create(entry<ppuMain>, CpuFrequency);
    scheduler.active = cpu.thread;
  }

  // One enter and its event, as the system's run and run-to-save do.
  static auto step() -> Event {
    scheduler.enter();
    return scheduler.event;
  }

  // The clocks are exact integers: nothing drifts.
  static auto expectClocksExact() -> void {
    EXPECT_EQ(smp.clock, smp.cycles * CpuFrequency - cpu.cycles * int64_t(SmpFrequency));
    EXPECT_EQ(ppu.clock, ppu.cycles - cpu.cycles);
  }
};

}

TEST_F(SchedulerModel, EachRunEndsWithOneFrame) {
  scheduler.mode = Mode::Run;
  for(uint64_t frame = 1; frame <= 3; frame++) {
    EXPECT_EQ(step(), Event::Frame);
    EXPECT_EQ(scheduler.host, lomvar_active());
    EXPECT_EQ(scheduler.active, cpu.thread) << "the CPU leaves and is continued next time";
    EXPECT_EQ(uint64_t(cpu.cycles), frame * FrameCycles);
    // The picture is level at the frame; the sound CPU within one of its cycles.
    EXPECT_GE(ppu.clock, 0);
    EXPECT_LT(ppu.clock, 2);
    EXPECT_GT(smp.clock, -int64_t(4 * 6) * SmpFrequency);
    EXPECT_LT(smp.clock, int64_t(CpuFrequency));
    expectClocksExact();
  }
  EXPECT_EQ(ppu.cycles, cpu.cycles);
  EXPECT_FALSE(scheduler.desynchronized) << "resumes in Run mode leave the flag alone";
}

// Who reported an event: the thread that left.
static auto reportedBy() -> Component& {
  return scheduler.active == cpu.thread ? cpu : scheduler.active == smp.thread ? smp : ppu;
}

TEST_F(SchedulerModel, SynchronizeModeReportsEveryThreadBetweenTwoSteps) {
  ASSERT_EQ(step(), Event::Frame);
  scheduler.mode = Mode::Synchronize;

  // As a synchronized save does: the CPU first, then each other thread, each
  // until it reports Synchronized at its report point.
  EXPECT_EQ(step(), Event::Synchronized);
  EXPECT_EQ(&reportedBy(), &cpu) << "the CPU left at the frame's end, right before its report point";
  for(auto* component : {&smp, &ppu}) {
    scheduler.active = component->thread;
    int enters = 0;
    while(step() != Event::Synchronized) ASSERT_LT(++enters, 1000);
    EXPECT_FALSE(reportedBy().inStep);
  }

  // Continuing the CPU: its step resumes the picture, which then gets to its
  // own report point first, with the CPU still inside that step.
  scheduler.active = cpu.thread;
  EXPECT_EQ(step(), Event::Desynchronized);
  EXPECT_EQ(&reportedBy(), &ppu);
  EXPECT_FALSE(ppu.inStep);
  EXPECT_TRUE(cpu.inStep);
  EXPECT_FALSE(scheduler.desynchronized);

  // Whoever gets there: every report is between two of that thread's steps,
  // and each one after a resume says so.
  int enters = 0;
  for(Event event; (event = step()) != Event::Synchronized; ) {
    ASSERT_EQ(event, Event::Desynchronized);
    ASSERT_FALSE(reportedBy().inStep);
    ASSERT_LT(++enters, 1000);
  }
  EXPECT_FALSE(reportedBy().inStep);
  expectClocksExact();

  // Back to Run mode with the CPU active: the frame goes on from there.
  scheduler.mode = Mode::Run;
  scheduler.active = cpu.thread;
  EXPECT_EQ(step(), Event::Frame);
  EXPECT_EQ(uint64_t(cpu.cycles), 2 * FrameCycles);
  expectClocksExact();
}

TEST_F(SchedulerModel, PowerOnAgainRestartsEveryThread) {
  ASSERT_EQ(step(), Event::Frame);
  lomvar_thread blocks[] = {cpu.thread, smp.thread, ppu.thread};
  power();
  EXPECT_EQ(cpu.thread, blocks[0]);
  EXPECT_EQ(smp.thread, blocks[1]);
  EXPECT_EQ(ppu.thread, blocks[2]);
  for(auto* component : {&cpu, &smp, &ppu}) EXPECT_EQ(component->clock, 0);
  EXPECT_EQ(step(), Event::Frame);
  EXPECT_EQ(uint64_t(cpu.cycles), FrameCycles) << "the CPU started its first frame again";
  expectClocksExact();
}

namespace {

// A thread that reports at the top of its loop, resumes a bystander (which
// resumes it straight back) on its first round only, and leaves with Frame
// at the end of every round in Run mode.
Thread reporter;
Thread bystander;
int reports;

auto bystanderEntry() -> void {
  for(;;) scheduler.resume(reporter);
}

auto reporterEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    reports++;
    if(reports == 1) scheduler.resume(bystander);
    if(!scheduler.synchronizing()) scheduler.leave(Event::Frame);
  }
}

struct SchedulerReports : testing::Test {
  void SetUp() override {
    scheduler = {};
    reports = 0;
    reporter.create(reporterEntry, 1);
    bystander.create(bystanderEntry, 1);
    scheduler.active = reporter.thread;
  }
  void TearDown() override {
    lomvar_delete(reporter.thread);
    lomvar_delete(bystander.thread);
    reporter = {};
    bystander = {};
    scheduler = {};
  }
};

}

TEST_F(SchedulerReports, DesynchronizedOnceThenSynchronized) {
  scheduler.mode = Mode::Synchronize;
  EXPECT_TRUE(scheduler.synchronizing());
  scheduler.enter();
  EXPECT_EQ(scheduler.event, Event::Synchronized) << "no switch yet";
  EXPECT_EQ(scheduler.active, reporter.thread);
  EXPECT_EQ(reports, 0);

  scheduler.enter();  // round 1: there and back through the bystander
  EXPECT_EQ(scheduler.event, Event::Desynchronized);
  EXPECT_FALSE(scheduler.desynchronized) << "the report clears the flag";
  EXPECT_EQ(reports, 1);

  scheduler.enter();  // round 2: no switch since the last report
  EXPECT_EQ(scheduler.event, Event::Synchronized);
  EXPECT_EQ(reports, 2);
}

TEST_F(SchedulerReports, RunModeNeitherReportsNorMarks) {
  scheduler.mode = Mode::Run;
  EXPECT_FALSE(scheduler.synchronizing());
  scheduler.desynchronized = true;
  scheduler.enter();  // round 1, with its two resumes
  EXPECT_EQ(scheduler.event, Event::Frame);
  EXPECT_EQ(reports, 1) << "synchronize did not leave";
  EXPECT_TRUE(scheduler.desynchronized) << "Run-mode resumes leave the flag as it was";

  scheduler.desynchronized = false;
  scheduler.enter();
  EXPECT_EQ(reports, 2);
  EXPECT_FALSE(scheduler.desynchronized);
}

// NMI and timer-IRQ positions, the sampling at instruction boundaries, the
// vectors, and WAI and STP.

#include "console.hpp"

namespace tarquil::test {
namespace {

using SuperFamicom::Scheduler;

struct Interrupts : Console {
  void SetUp() override {
    Console::SetUp();
    // Version 1 keeps the refresh where it is put: here, nowhere, so that
    // every two-clock step is a single tick.
    cpu.version = 1;
    cpu.refreshPosition = ~0u;
  }
};

TEST_F(Interrupts, NmiFlagRisesAtTheVblankLineAndTheEdgeFollowsOnePollLater) {
  cpu.writeIO(0x4200, 0x80);
  place(224, 1362);
  cpu.step<2, false>();
  ASSERT_EQ(cpu.vcounter(), 225u);
  EXPECT_FALSE(cpu.nmiFlag);
  cpu.step<2, false>();  // position 2: the poll sees the vertical blank
  EXPECT_TRUE(cpu.nmiFlag);
  EXPECT_TRUE(cpu.nmiFlagGuard);
  EXPECT_FALSE(cpu.nmiEdge);
  // A read while the flag is guarded reports it and keeps it.
  EXPECT_EQ(cpu.readIO(0x4210, 0x00) & 0x80, 0x80);
  EXPECT_TRUE(cpu.nmiFlag);
  cpu.step<2, false>();
  EXPECT_FALSE(cpu.nmiEdge);
  cpu.step<2, false>();  // position 6
  EXPECT_TRUE(cpu.nmiEdge);
  EXPECT_FALSE(cpu.nmiFlagGuard);
  // Unguarded, a read clears it.
  EXPECT_EQ(cpu.readIO(0x4210, 0x00) & 0x80, 0x80);
  EXPECT_EQ(cpu.readIO(0x4210, 0x00) & 0x80, 0x00);

  // The flag drops by itself when the vertical blank ends.
  cpu.nmiFlag = true;
  place(261, 1362);
  cpu.step<2, false>();
  cpu.step<2, false>();
  EXPECT_EQ(cpu.vcounter(), 0u);
  EXPECT_FALSE(cpu.nmiFlag);
}

TEST_F(Interrupts, NoNmiEdgeWhileNmiIsDisabled) {
  place(224, 1362);
  for(int n = 0; n < 8; n++) cpu.step<2, false>();
  EXPECT_TRUE(cpu.nmiFlag);
  EXPECT_FALSE(cpu.nmiEdge);
}

struct TimerCase {
  const char* name;
  uint8_t enable;     // NMITIMEN bits 4-5
  uint32_t htime;
  uint32_t vtime;
  uint32_t fromLine;
  uint32_t fromPosition;
  bool rises;
  uint32_t line;
  uint32_t position;
};

TEST_F(Interrupts, TimerFlagRisesTenClocksAfterTheComparedPosition) {
  const TimerCase cases[] = {
    {"vertical", 0x20, 0x1ff, 100, 99, 1000, true, 100, 10},
    {"vertical line 0", 0x20, 0x1ff, 0, 261, 1000, true, 0, 10},
    {"horizontal 0", 0x10, 0, 0x1ff, 50, 0, true, 50, 14},
    {"horizontal 200", 0x10, 200, 0x1ff, 50, 0, true, 50, 814},
    {"horizontal late in the line", 0x10, 330, 0x1ff, 50, 0, true, 50, 1334},
    {"both", 0x30, 20, 60, 59, 0, true, 60, 94},
    {"both, across the line end", 0x30, 339, 100, 100, 1000, true, 101, 6},
    // Matching at line 0, position 6 is ruled out.
    {"both, at the frame start", 0x30, 339, 261, 261, 1000, false, 0, 0},
    {"horizontal beyond the line", 0x10, 350, 0x1ff, 50, 0, false, 0, 0},
    {"vertical beyond the frame", 0x20, 0x1ff, 300, 200, 0, false, 0, 0},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    cpu.timerFlag = cpu.timerMatched = false;
    place(c.fromLine, c.fromPosition);
    cpu.writeIO(0x4207, uint8_t(c.htime));
    cpu.writeIO(0x4208, uint8_t(c.htime >> 8));
    cpu.writeIO(0x4209, uint8_t(c.vtime));
    cpu.writeIO(0x420a, uint8_t(c.vtime >> 8));
    cpu.writeIO(0x4200, c.enable);
    ASSERT_FALSE(cpu.timerFlag);
    bool rose = stepUntil([] { return cpu.timerFlag; }, 3000);
    EXPECT_EQ(rose, c.rises);
    if(rose && c.rises) {
      EXPECT_EQ(cpu.vcounter(), c.line);
      EXPECT_EQ(cpu.hcounter(), c.position);
      EXPECT_TRUE(cpu.timerFlagGuard);
      cpu.step<2, false>();
      cpu.step<2, false>();
      EXPECT_TRUE(cpu.irqEdge);  // renewed at every poll while the flag stays set
    }
  }
}

TEST_F(Interrupts, HtimeIsKeptAsAComparePosition) {
  EXPECT_EQ(cpu.hTimerPosition, 0x800u);
  cpu.writeIO(0x4207, 0x00);
  EXPECT_EQ(cpu.hTimerPosition, 0x404u);
  cpu.writeIO(0x4208, 0x00);
  EXPECT_EQ(cpu.hTimerPosition, 4u);
  cpu.writeIO(0x4208, 0xff);  // only bit 0 counts
  EXPECT_EQ(cpu.hTimerPosition, 0x404u);
  cpu.writeIO(0x420a, 0xfe);
  cpu.writeIO(0x4209, 0x34);
  EXPECT_EQ(cpu.vTimerLine, 0x034u);
}

TEST_F(Interrupts, TimerWritesRetestAtOnce) {
  cpu.writeIO(0x4200, 0x20);
  cpu.writeIO(0x420a, 0);
  place(50, 100);
  cpu.writeIO(0x4209, 50);
  EXPECT_TRUE(cpu.timerFlag);
  EXPECT_TRUE(cpu.timerMatched);
  cpu.timerFlag = false;
  cpu.writeIO(0x4209, 50);  // still matching: no second rise
  EXPECT_FALSE(cpu.timerFlag);
  cpu.writeIO(0x4209, 51);
  EXPECT_FALSE(cpu.timerMatched);
}

TEST_F(Interrupts, InterruptEnableWrites) {
  // Clearing both timer enables drops a pending timer flag.
  cpu.timerFlag = cpu.irqEdge = true;
  cpu.writeIO(0x4200, 0x00);
  EXPECT_FALSE(cpu.timerFlag);
  EXPECT_FALSE(cpu.irqEdge);
  EXPECT_EQ(cpu.readIO(0x4211, 0x00) & 0x80, 0);
  EXPECT_TRUE(cpu.samplingBlocked);

  // Enabling the vertical timer alone with the flag set raises an edge.
  cpu.timerFlag = true;
  cpu.writeIO(0x4200, 0x20);
  EXPECT_TRUE(cpu.irqEdge);

  // Enabling NMI with the flag unread raises one; setting it again does not.
  cpu.nmiFlag = true;
  cpu.writeIO(0x4200, 0x80);
  EXPECT_TRUE(cpu.nmiEdge);
  cpu.nmiEdge = false;
  cpu.writeIO(0x4200, 0x81);
  EXPECT_FALSE(cpu.nmiEdge);
  EXPECT_TRUE(cpu.autoReadEnabled);
  cpu.writeIO(0x4200, 0x00);
  EXPECT_FALSE(cpu.nmiEnabled);
  EXPECT_FALSE(cpu.autoReadEnabled);
}

TEST_F(Interrupts, TimeupReadClearsFlagAndEdgeUnlessGuarded) {
  cpu.timerFlag = cpu.irqEdge = cpu.timerFlagGuard = true;
  EXPECT_EQ(cpu.readIO(0x4211, 0x5a), 0x80 | 0x5a);
  EXPECT_TRUE(cpu.timerFlag);
  cpu.timerFlagGuard = false;
  EXPECT_EQ(cpu.readIO(0x4211, 0x5a), 0x80 | 0x5a);
  EXPECT_FALSE(cpu.timerFlag);
  EXPECT_FALSE(cpu.irqEdge);
  EXPECT_EQ(cpu.readIO(0x4211, 0xff), 0x7f);
}

struct SampleCase {
  const char* name;
  bool blocked, nmiEdge, irqEdge, irqLine, iFlag;
  bool nmiDue, irqDue, interruptDue, waiting;
};

TEST_F(Interrupts, LastCycleTurnsEdgesIntoPendingInterrupts) {
  const SampleCase cases[] = {
    {"blocked", true, true, true, true, false, false, false, false, true},
    {"nmi", false, true, false, false, false, true, false, true, false},
    {"irq edge", false, false, true, false, false, false, true, true, false},
    {"irq line", false, false, false, true, false, false, true, true, false},
    {"irq masked still ends a wait", false, false, true, false, true, false, false, false, false},
    {"nmi ignores the mask", false, true, true, false, true, true, false, true, false},
    {"nothing", false, false, false, false, false, false, false, false, true},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    cpu.samplingBlocked = c.blocked;
    cpu.nmiEdge = c.nmiEdge;
    cpu.irqEdge = c.irqEdge;
    cpu.irq = c.irqLine;
    cpu.r.p.i = c.iFlag;
    cpu.nmiDue = cpu.irqDue = cpu.interruptDue = false;
    cpu.waiting = true;
    cpu.lastCycle();
    EXPECT_EQ(cpu.nmiDue, c.nmiDue);
    EXPECT_EQ(cpu.irqDue, c.irqDue);
    EXPECT_EQ(cpu.interruptDue, c.interruptDue);
    EXPECT_EQ(cpu.waiting, c.waiting);
    EXPECT_EQ(cpu.nmiEdge, c.blocked && c.nmiEdge);
  }
  cpu.irq = false;
}

TEST_F(Interrupts, VectorsByModeAndNmiBeforeIrq) {
  vector(0xffea, 0x9100);
  vector(0xffee, 0x9200);
  vector(0xfffa, 0x9300);
  vector(0xfffe, 0x9400);
  put(0x9100, {0xea});
  put(0x9300, {0xea});
  for(bool emulation : {true, false}) {
    SCOPED_TRACE(emulation);
    cpu.power(false);
    cpu.resetDue = false;
    cpu.r.e = emulation;
    cpu.r.s = 0x01ff;
    cpu.nmiDue = cpu.irqDue = cpu.interruptDue = true;
    cpu.main();
    EXPECT_EQ(cpu.r.pc, emulation ? 0x9300u : 0x9100u);
    EXPECT_TRUE(cpu.r.p.i);
    cpu.main();  // the IRQ follows without an instruction between
    EXPECT_EQ(cpu.r.pc, emulation ? 0x9400u : 0x9200u);
    EXPECT_EQ(cpu.r.s, emulation ? 0x01f9 : 0x01f7);
    EXPECT_TRUE(cpu.interruptDue);
    cpu.main();  // finds nothing pending
    EXPECT_FALSE(cpu.interruptDue);
    EXPECT_EQ(cpu.r.pc, emulation ? 0x9400u : 0x9200u);
  }
}

// A program that waits with IRQs masked for the vertical timer: the wait
// ends on line 16 and execution goes on after WAI without the IRQ.
TEST_F(Interrupts, WaitEndsOnAMaskedIrqAndContinues) {
  vector(0xfffc, 0x8000);
  vector(0xfffe, 0x9000);
  put(0x8000, {0x78,                 // SEI
               0xa9, 0x10,           // LDA #$10
               0x8d, 0x09, 0x42,     // STA $4209  VTIME = 16
               0x9c, 0x0a, 0x42,     // STZ $420A
               0xa9, 0x20,           // LDA #$20
               0x8d, 0x00, 0x42,     // STA $4200  vertical timer
               0xcb,                 // WAI
               0x8d, 0x00, 0x21,     // STA $2100
               0xdb});               // STP
  watchAddress = 0xfffe;
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  ASSERT_EQ(bbus.size(), 1u);
  EXPECT_EQ(bbus[0].line, 16u);
  EXPECT_TRUE(bbus[0].write);
  EXPECT_EQ(watchClock, 0u);
  EXPECT_TRUE(cpu.stopped);
}

TEST_F(Interrupts, NmiIsTakenInTheVblankLine) {
  vector(0xfffc, 0x8000);
  vector(0xfffa, 0x9000);
  put(0x8000, {0xa9, 0x80, 0x8d, 0x00, 0x42,  // NMI on
               0x80, 0xfe});                // BRA to itself
  put(0x9000, {0x8d, 0x01, 0x21, 0xdb});      // STA $2101; STP
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  EXPECT_TRUE(bbus.empty());
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  ASSERT_EQ(bbus.size(), 1u);
  EXPECT_EQ(bbus[0].line, 225u);
  EXPECT_TRUE(cpu.stopped);
}

TEST_F(Interrupts, StopHoldsUntilPower) {
  vector(0xfffc, 0x8000);
  put(0x8000, {0xdb});
  cpu.writeIO(0x4200, 0x80);
  for(int frame = 0; frame < 3; frame++) {
    ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
    EXPECT_TRUE(cpu.stopped);
    EXPECT_EQ(cpu.r.pc, 0x008001u);
  }
  cpu.power(true);
  EXPECT_FALSE(cpu.stopped);
  EXPECT_TRUE(cpu.resetDue);
}

// Idle cycles inside WAI are counted off in one go up to the next event;
// they must end where the same idle cycles stepped one by one end, with the
// same controller reading, refresh and line state. The stretch crosses
// 256-clock boundaries, a refresh and a line end.
TEST_F(Interrupts, WaitSkipLandsWhereSteppedIdleCyclesLand) {
  struct Case {
    const char* name;
    uint32_t line;
    uint32_t position;
    uint32_t phase;  // clockCounter's low byte
    bool hdma;       // a channel due at the HDMA line position
  };
  const Case cases[] = {
    {"display line", 100, 100, 0x20, false},
    {"display line with HDMA", 100, 100, 0x20, true},
    {"last display line into the vertical blank", 224, 900, 0x80, false},
    {"vertical blank", 230, 100, 0xf4, false},
    {"vertical blank past the refresh", 240, 700, 0x02, false},
  };
  struct After {
    uint32_t clock, vcounter, hcounter, refreshState, autoReadStep;
    bool autoReadBusy, vblankPolled, nmiFlag, hdmaLineRaised;
    uint16_t joy1, joy4, tableAddress;
    auto operator==(const After&) const -> bool = default;
  };
  peers.pads[0] = {0x1234, 0xabcd};
  peers.pads[1] = {0x5555, 0x0f0f};
  auto start = [&](const Case& c) {
    cpu.power(false);
    cpu.writeIO(0x4200, 0x01);  // controller reading on, NMI off
    place(c.line, c.position);
    cpu.vblankPolled = cpu.nmiFlag = c.line >= peers.vblank;
    cpu.clockCounter = 0x10000 | c.phase;
    cpu.autoReadStep = 0;
    cpu.refreshState = c.position > 600 ? 2 : 0;
    cpu.channels[0].hdmaEnabled = c.hdma;
    cpu.hdmaSetupRaised = true;
  };
  auto after = [] {
    return After{cpu.clockCounter, cpu.vcounter(), cpu.hcounter(), cpu.refreshState, cpu.autoReadStep,
                 cpu.autoReadBusy, cpu.vblankPolled, cpu.nmiFlag, cpu.hdmaLineRaised,
                 cpu.joy1, cpu.joy4, cpu.channels[0].tableAddress};
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c);
    uint32_t begin = cpu.clockCounter;
    uint32_t skips = 0;
    while(cpu.clockCounter - begin < 3000) {
      cpu.waiting = true;
      uint32_t before = cpu.clockCounter;
      cpu.idle();
      skips += cpu.clockCounter - before > 6 + 40;
    }
    After waited = after();
    EXPECT_GT(skips, 0u);
    start(c);
    cpu.waiting = false;
    while(cpu.clockCounter - begin < waited.clock - begin) cpu.idle();
    EXPECT_TRUE(waited == after());
    EXPECT_EQ(waited.clock, cpu.clockCounter);
    EXPECT_EQ(waited.autoReadStep, cpu.autoReadStep);
  }
}

// Preparing a state finds a waiting CPU between two wait cycles; resumed,
// it goes on waiting.
TEST_F(Interrupts, WaitingCpuReportsWhileSynchronizing) {
  vector(0xfffc, 0x8000);
  put(0x8000, {0x78, 0xcb, 0xdb});  // SEI; WAI; STP
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  EXPECT_TRUE(cpu.waiting);
  scheduler.mode = Scheduler::Mode::Synchronize;
  EXPECT_EQ(runFrame(), Scheduler::Event::Synchronized);
  EXPECT_TRUE(cpu.waiting);
  EXPECT_TRUE(cpu.synchronizing());
  scheduler.mode = Scheduler::Mode::Run;
  EXPECT_EQ(runFrame(), Scheduler::Event::Frame);
  EXPECT_TRUE(cpu.waiting);
  EXPECT_FALSE(cpu.stopped);
}

}
}

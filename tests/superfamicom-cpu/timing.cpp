// Bus-cycle lengths, the reset's lead-in, the memory refresh, the HDMA start
// positions, the overclock budget and the frame end.

#include "console.hpp"

namespace tarquil::test {
namespace {

using Timing = Console;

struct WaitCase {
  uint32_t address;
  bool fastRom;
  uint32_t readClocks;
  uint32_t writeClocks;
};

TEST_F(Timing, CycleLengthFollowsTheAddressRegion) {
  const WaitCase cases[] = {
    {0x004016, false, 12, 12},  // joypad ports: the slow window
    {0x0041ff, false, 12, 12},
    {0x002140, false, 6, 6},    // B-bus
    {0x002000, false, 6, 6},
    {0x004200, false, 6, 6},    // S-CPU registers
    {0x005fff, false, 6, 6},
    {0x000000, false, 8, 8},    // work RAM mirror
    {0x001fff, false, 8, 8},
    {0x006000, false, 8, 8},    // expansion
    {0x7e0000, false, 8, 8},
    {0x7fffff, true, 8, 8},     // banks $40-$7F ignore MEMSEL
    {0x008000, false, 8, 8},
    {0x008000, true, 8, 8},     // bank $00 ROM is slow either way
    {0x808000, false, 8, 8},
    {0x808000, true, 6, 6},
    {0xc00000, false, 8, 8},
    {0xc00000, true, 6, 6},
    {0x804016, true, 12, 12},   // the upper system banks mirror the lower ones
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "address $" << c.address << " fast " << c.fastRom);
    cpu.fastRomSelected = c.fastRom;
    place(1, 0);
    EXPECT_EQ(clocks([&] { cpu.read(c.address); }), c.readClocks);
    EXPECT_EQ(cpu.cycleClocks, c.readClocks);
    place(1, 0);
    EXPECT_EQ(clocks([&] { cpu.write(c.address, 0); }), c.writeClocks);
  }
  place(1, 0);
  EXPECT_EQ(clocks([&] { cpu.idle(); }), 6u);
}

TEST_F(Timing, ReadsSampleFourClocksBeforeTheEndAndWritesLandAfterIt) {
  uint32_t start = cpu.clockCounter;
  cpu.read(0x002100);
  cpu.write(0x002101, 0x5a);
  ASSERT_EQ(bbus.size(), 2u);
  EXPECT_EQ(bbus[0].clock - start, 2u);
  EXPECT_EQ(bbus[1].clock - start, 12u);
  EXPECT_EQ(cpu.busData, 0x5a);
  EXPECT_EQ(cpu.busAddress, 0x002101u);
}

TEST_F(Timing, RegisterReadsInTheSystemBanksKeepTheOpenBus) {
  struct Case {
    uint32_t address;
    bool keeps;
  };
  const Case cases[] = {
    {0x004016, true}, {0x004212, true}, {0x004300, true}, {0x8043ff, true},
    {0x002140, false}, {0x000000, false}, {0x7e4210, false}, {0x7e0000, false},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "address $" << c.address);
    cpu.wram[0] = cpu.wram[0x4210] = 0x11;
    peers.smpPorts[0] = 0x11;
    cpu.busData = 0xa5;
    cpu.read(c.address);
    EXPECT_EQ(cpu.busData == 0xa5, c.keeps);
  }
}

// 22 idle steps of 6 clocks, then the sequence: a read at PC, an idle, three
// stack cycles (work RAM, 8 each, from S = $0100 down), and the vector's bus access 4 clocks into
// its slow ROM cycle.
TEST_F(Timing, ResetWaits132ClocksAndReadsTheStackInsteadOfWritingIt) {
  vector(0xfffc, 0x8000);
  put(0x8000, {0xdb});  // STP
  watchAddress = 0xfffc;
  ASSERT_EQ(runFrame(), SuperFamicom::Scheduler::Event::Frame);
  EXPECT_EQ(watchClock, 132u + 8 + 6 + 3 * 8 + 4);
  EXPECT_EQ(cpu.r.s, 0x01fd) << "a console enters the vector with S = $01fd";
  EXPECT_TRUE(cpu.stopped);
  EXPECT_EQ(cpu.r.pc, 0x008001u);

  // A reset keeps every byte of work RAM, the stack page included.
  for(uint32_t n = 0; n < sizeof cpu.wram; n++) cpu.wram[n] = uint8_t(n * 7 + 3);
  cpu.power(true);
  watchClock = 0;
  runFrame();
  EXPECT_EQ(watchClock, 132u + 8 + 6 + 3 * 8 + 4);
  bool kept = true;
  for(uint32_t n = 0; n < sizeof cpu.wram; n++) kept &= cpu.wram[n] == uint8_t(n * 7 + 3);
  EXPECT_TRUE(kept);
}

// Where a line's 40-clock refresh starts, by chip version and by the phase
// of the master clock at the line start.
TEST_F(Timing, RefreshPositionFollowsVersionAndClockPhase) {
  struct Case {
    uint32_t version;
    uint32_t phase;
    uint32_t position;
  };
  const Case cases[] = {
    {2, 0, 538}, {2, 2, 536}, {2, 4, 534}, {2, 6, 532},
    {1, 0, 530}, {1, 2, 530}, {1, 6, 530},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " phase " << c.phase);
    configuration.system.cpu.version = c.version;
    cpu.load();
    cpu.power(false);
    place(5, 1362);
    cpu.clockCounter = c.phase - 2;  // the line starts one tick later
    cpu.step<2, false>();
    ASSERT_EQ(cpu.vcounter(), 6u);
    ASSERT_EQ(cpu.hcounter(), 0u);
    EXPECT_EQ(cpu.refreshPosition, c.position);
    ASSERT_TRUE(stepUntil([] { return cpu.refreshState != 0; }));
    EXPECT_EQ(cpu.hcounter(), c.position + 40);
    EXPECT_EQ(cpu.refreshState, 2u);
  }
}

TEST_F(Timing, RefreshStartsAtTheFirstStepBoundaryPastItsPosition) {
  configuration.system.cpu.version = 1;
  cpu.load();
  cpu.power(false);
  place(3, 524);
  cpu.step<8, false>();  // 532: past 530
  EXPECT_EQ(cpu.hcounter(), 532u + 40);
  EXPECT_EQ(cpu.refreshState, 2u);
}

// A work-RAM read is 8 clocks sampled after 4: the refresh or an HDMA
// position reached at either step boundary runs there, also when the byte
// comes straight from memory.
TEST_F(Timing, PlainReadStopsAtTheRefreshAndHdmaPositions) {
  struct Case {
    const char* name;
    int32_t beforeRefresh;  // hcounter at the read, from the refresh position
    uint32_t hdmaLineClock;
    uint32_t hcounter;      // after the read, from the refresh position
    bool hdmaRequested;
  };
  const Case cases[] = {
    {"quiet", -40, 1104, uint32_t(-32), false},
    {"refresh at the sampling point", -4, 1104, 44, false},
    {"refresh at the cycle end", -6, 1104, 42, false},
    {"HDMA line position at the sampling point", -40, 0, uint32_t(-32), true},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    cpu.power(false);
    cpu.wram[0x1234] = 0x5a;
    ASSERT_NE(bus.plainByte(0x7e1234), nullptr);
    uint32_t position = cpu.refreshPosition;
    cpu.channels[1].hdmaEnabled = 1;
    cpu.hdmaSetupRaised = true;
    cpu.hdmaLineClock = c.hdmaLineClock ? c.hdmaLineClock : position - 36;
    place(100, position + c.beforeRefresh);
    EXPECT_EQ(cpu.read(0x7e1234), 0x5a);
    EXPECT_EQ(cpu.hcounter(), position + c.hcounter);
    EXPECT_EQ(cpu.hdmaRequested, c.hdmaRequested);
  }
}

TEST_F(Timing, RefreshStepsTheMathUnitFiveTimes) {
  cpu.writeIO(0x4202, 0x03);
  cpu.writeIO(0x4203, 0x05);
  place(1, 536);
  cpu.step<2, false>();  // 538: the refresh runs inside this step
  EXPECT_EQ(cpu.multiplyCounter, 3u);
}

// The refresh runs in one step when nothing can tell its slices apart; a
// chip with a clock of its own forces the slices. Both must leave the same
// timer, controller-reading, math and HDMA state on the same clock.
TEST_F(Timing, RefreshInOneStepMatchesItsSlices) {
  struct Case {
    const char* name;
    uint32_t line;
    uint32_t phase;            // clockCounter's low byte at the step
    uint8_t nmitimen;
    uint8_t htime;             // (HTIME + 1) x 4 + 10 inside 538-578: a flag raised mid-refresh
    uint32_t hdmaLineClock;
  };
  const Case cases[] = {
    {"quiet display line", 100, 0x00, 0x00, 0xff, 1104},
    {"horizontal timer inside", 100, 0x00, 0x10, 135, 1104},
    {"controller reading tick inside", 230, 0xf0, 0x01, 0xff, 1104},
    {"controller boundary inside before the vertical blank", 100, 0xf0, 0x01, 0xff, 1104},
    {"HDMA line position inside", 100, 0x00, 0x00, 0xff, 560},
  };
  struct After {
    uint32_t clock, vcounter, hcounter, refreshState, autoReadStep;
    bool timerFlag, timerMatched, irqEdge, hdmaRequested;
    uint16_t joy1, rdmpy, rddiv;
    uint32_t multiplyCounter;
    auto operator==(const After&) const -> bool = default;
  };
  Thread chip;
  auto run = [&](const Case& c, bool sliced) {
    cpu.power(false);
    cpu.coprocessors.reset();
    if(sliced) cpu.coprocessors.append(&chip);
    cpu.writeIO(0x4207, c.htime);
    cpu.writeIO(0x4208, 0);
    cpu.writeIO(0x4200, c.nmitimen);
    cpu.writeIO(0x4202, 0x03);
    cpu.writeIO(0x4203, 0x05);
    cpu.channels[1].hdmaEnabled = 1;
    cpu.hdmaSetupRaised = true;
    cpu.hdmaLineClock = c.hdmaLineClock;
    place(c.line, 536);
    cpu.vblankPolled = c.line >= peers.vblank;
    cpu.clockCounter = 0x1000 | c.phase;
    cpu.step<2, false>();  // 538: the refresh runs inside this step
    After after{cpu.clockCounter, cpu.vcounter(), cpu.hcounter(), cpu.refreshState, cpu.autoReadStep,
                cpu.timerFlag, cpu.timerMatched, cpu.irqEdge, cpu.hdmaRequested,
                cpu.joy1, cpu.rdmpy, cpu.rddiv, cpu.multiplyCounter};
    cpu.coprocessors.reset();
    return after;
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    After whole = run(c, false);
    After sliced = run(c, true);
    EXPECT_EQ(sliced.hcounter, 538u + 40);
    EXPECT_TRUE(whole == sliced);
    EXPECT_EQ(whole.clock, sliced.clock);
  }
  // The cases do reach what they name.
  EXPECT_TRUE(run(cases[1], false).timerFlag);
  EXPECT_EQ(run(cases[2], false).autoReadStep, 1u);
  EXPECT_EQ(run(cases[3], false).autoReadStep, 0u);
  EXPECT_TRUE(run(cases[4], false).hdmaRequested);
}

TEST_F(Timing, FrameHdmaSetupPositionFollowsVersionAndClockPhase) {
  struct Case {
    uint32_t version;
    uint32_t phase;
    uint32_t position;
  };
  const Case cases[] = {
    {2, 0, 12}, {2, 2, 14}, {2, 4, 16}, {2, 6, 18},
    {1, 0, 20}, {1, 2, 18}, {1, 4, 16}, {1, 6, 14},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " phase " << c.phase);
    configuration.system.cpu.version = c.version;
    cpu.load();
    cpu.power(false);
    cpu.channels[0].hdmaEnabled = 1;
    place(261, 1362);
    cpu.hdmaSetupRaised = true;
    cpu.clockCounter = c.phase - 2;
    cpu.step<2, false>();
    ASSERT_EQ(cpu.vcounter(), 0u);
    EXPECT_EQ(cpu.hdmaSetupClock, c.position);
    EXPECT_FALSE(cpu.hdmaSetupRaised);
    ASSERT_TRUE(stepUntil([] { return cpu.hdmaRequested; }));
    EXPECT_EQ(cpu.hcounter(), c.position);
    EXPECT_FALSE(cpu.hdmaLineRequest);
  }
}

TEST_F(Timing, HdmaLineRunIsDueAt1104OnDisplayLinesOnly) {
  cpu.channels[2].hdmaEnabled = 1;
  for(uint32_t line : {0u, 1u, 100u, 224u}) {
    SCOPED_TRACE(line);
    place(line == 0 ? 261 : line - 1, 1362);
    cpu.step<2, false>();
    cpu.hdmaRequested = false;
    ASSERT_TRUE(stepUntil([] { return cpu.hdmaRequested && cpu.hdmaLineRequest; }, 1364));
    EXPECT_EQ(cpu.hcounter(), 1104u);
  }
  for(uint32_t line : {225u, 240u, 261u}) {
    SCOPED_TRACE(line);
    place(line - 1, 1362);
    cpu.step<2, false>();
    cpu.hdmaRequested = false;
    // Nearly the whole line (the refresh adds 40 clocks of its own).
    EXPECT_FALSE(stepUntil([] { return cpu.hdmaRequested; }, 1300));
    EXPECT_EQ(cpu.vcounter(), line);
  }
}

TEST_F(Timing, LineRunIsNotRequestedWhenEveryChannelHasTerminated) {
  cpu.channels[0].hdmaEnabled = 1;
  cpu.channels[0].hdmaTerminated = 1;
  cpu.hdmaSetupRaised = true;
  place(10, 1000);
  EXPECT_FALSE(stepUntil([] { return cpu.hdmaRequested; }, 300));
  EXPECT_TRUE(cpu.hdmaLineRaised);
}

TEST_F(Timing, NtscAndPalFramesHaveTheirLineCountsAndShortLines) {
  struct Case {
    uint32_t region;
    bool field;
    uint32_t lines;
    uint32_t clocks;
  };
  const Case cases[] = {
    {0, false, 262, 262 * 1364},
    {0, true, 262, 262 * 1364 - 4},   // line 240 of the odd field: 1360
    {1, false, 312, 312 * 1364},
    {1, true, 312, 312 * 1364},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "region " << c.region << " field " << c.field);
    SuperFamicom::system.region = c.region;
    cpu.power(false);
    cpu.beam.field = c.field;
    cpu.PPUcounter::scanline = nullptr;
    cpu.refreshPosition = ~0u;
    uint32_t spent = clocks([] {
      do cpu.step<2, false>();
      while(cpu.vcounter() || cpu.hcounter());
    });
    EXPECT_EQ(spent, c.clocks);
    EXPECT_EQ(cpu.beam.lastFrameLines, c.lines);
  }
}

TEST_F(Timing, OverclockBudgetIsGrantedOnTheLastLine) {
  struct Case {
    uint32_t region;
    uint32_t percent;
    uint32_t budget;
  };
  const Case cases[] = {
    {0, 100, 0},
    {0, 50, 0},
    {0, 150, 178684},
    {0, 200, 357368},
    {1, 200, 425568},
    {0, 400, 3 * 357368},
    {0, 100000, 3 * 357368},       // beyond the settings' range: clamped to 400 %
    {0, 0xffffffff, 3 * 357368},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "region " << c.region << " percent " << c.percent);
    SuperFamicom::system.region = c.region;
    configuration.hacks.cpu.overclock = c.percent;
    cpu.power(false);
    cpu.overclockBudget = 0;
    cpu.overclockSpent = 77;
    uint32_t last = c.region ? 311 : 261;
    place(last - 1, 1362);
    cpu.step<2, false>();
    ASSERT_EQ(cpu.vcounter(), last);
    EXPECT_EQ(cpu.overclockBudget, c.budget);
    EXPECT_EQ(cpu.overclockSpent, 0u);
  }
}

TEST_F(Timing, OverclockedTimeLeavesTheBeamAndThePeersStanding) {
  Thread smp, chip;
  smp.frequency = 3;
  chip.frequency = 5;
  peers.smp = &smp;
  cpu.coprocessors.append(&chip);
  cpu.overclockBudget = 100;
  place(261, 0);
  for(int n = 0; n < 10; n++) cpu.step<8, false>();  // 80 of the 100 clocks
  EXPECT_EQ(cpu.hcounter(), 0u);
  EXPECT_EQ(smp.clock, 0);
  EXPECT_EQ(chip.clock, -5 * 80);
  for(int n = 0; n < 5; n++) cpu.step<8, false>();  // the budget runs out at 104
  EXPECT_EQ(cpu.hcounter(), 24u);
  EXPECT_EQ(smp.clock, -3 * 24);
  EXPECT_EQ(chip.clock, -5 * 120);
  peers.smp = nullptr;
}

TEST_F(Timing, PeerClocksFallByTheirRateEachStep) {
  Thread ppu, smp, icd, chip;
  smp.frequency = 2'050'560;
  icd.frequency = 7;
  chip.frequency = 11;
  peers.ppu = &ppu;
  peers.smp = &smp;
  peers.icd = &icd;
  cpu.coprocessors.append(&icd);
  cpu.coprocessors.append(&chip);
  place(1, 0);
  cpu.step<12, true>();
  EXPECT_EQ(ppu.clock, -12);
  EXPECT_EQ(smp.clock, -12 * 2'050'560);
  EXPECT_EQ(icd.clock, -12 * 7);
  EXPECT_EQ(chip.clock, -12 * 11);
  peers.ppu = peers.smp = peers.icd = nullptr;
}

TEST_F(Timing, RunTimeStepTakesOnlyTheKnownCounts) {
  for(uint32_t n : {0u, 1u, 3u, 14u, 100u}) EXPECT_EQ(clocks([&] { cpu.step(n); }), 0u) << n;
  for(uint32_t n : {2u, 4u, 6u, 8u, 10u, 12u}) EXPECT_EQ(clocks([&] { cpu.step(n); }), n) << n;
}

// The frame ends once, at the first vertical-blank line: 225, or 240 with
// overscan, with the light-gun latch and the fast renderer's flush.
TEST_F(Timing, FrameEndsAtTheFirstVerticalBlankLine) {
  vector(0xfffc, 0x8000);
  put(0x8000, {0x80, 0xfe});  // BRA to itself
  for(uint32_t vblank : {225u, 240u}) {
    SCOPED_TRACE(vblank);
    peers.vblank = vblank;
    peers.flushes = peers.pointerLatches = 0;
    SuperFamicom::system.fastPPU = true;
    cpu.power(false);
    for(uint32_t frame = 1; frame <= 3; frame++) {
      ASSERT_EQ(runFrame(), SuperFamicom::Scheduler::Event::Frame);
      EXPECT_EQ(cpu.vcounter(), vblank);
      EXPECT_EQ(cpu.hcounter(), 0u);
      EXPECT_EQ(peers.flushes, frame);
      EXPECT_EQ(peers.pointerLatches, frame);
    }
  }
  SuperFamicom::system.fastPPU = false;
  runFrame();
  EXPECT_EQ(peers.flushes, 3u);
}

}
}

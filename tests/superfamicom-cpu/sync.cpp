// Letting the components behind the S-CPU catch up: the sound CPU at line
// starts and at its ports, the coprocessors at line starts and, without
// delayed synchronisation, after every synchronising step; and the report
// of a switch made while a state is being prepared.

#include "console.hpp"

namespace tarquil::test {
namespace {

using SuperFamicom::Scheduler;

// A component thread that runs one of its cycles per step and returns to
// the S-CPU as soon as it is no longer behind.
struct Follower : Thread {
  uint64_t steps = 0;
  uint64_t switches = 0;
};

Follower smpDouble;
Follower chipDouble;

template<Follower& follower>
auto followerEntry() -> void {
  for(;;) {
    follower.steps++;
    follower.clock += cpu.frequency;
    if(follower.clock >= 0) {
      follower.switches++;
      Scheduler::resumeCPU();
    }
  }
}

struct Sync : Console {
  void SetUp() override {
    Console::SetUp();
    smpDouble.steps = smpDouble.switches = 0;
    chipDouble.steps = chipDouble.switches = 0;
    smpDouble.create(followerEntry<smpDouble>, 2'050'560.0);
    chipDouble.create(followerEntry<chipDouble>, 10'738'636.0);
    vector(0xfffc, 0x8000);
  }
  void TearDown() override {
    peers.smp = nullptr;
    cpu.coprocessors.reset();
    Console::TearDown();
  }
};

TEST_F(Sync, SoundCpuCatchesUpAtEveryLine) {
  put(0x8000, {0x80, 0xfe});
  peers.smp = &smpDouble;
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  // Caught up at the last line start: the frame so far at the sound CPU's
  // rate, to within one of its cycles.
  EXPECT_EQ(cpu.clockCounter, 225u * 1364);
  double expected = double(cpu.clockCounter) * 2'050'560.0 / cpu.frequency;
  EXPECT_NEAR(double(smpDouble.steps), expected, 1.0);
  EXPECT_GE(smpDouble.switches, 225u);
  EXPECT_LE(smpDouble.switches, 226u);
}

TEST_F(Sync, SoundPortAccessesCatchUpFirst) {
  struct PortPeers : Peers {
    auto portRead(uint32_t port) -> uint8_t override {
      clockAtRead = smpDouble.clock;
      return Peers::portRead(port);
    }
    int64_t clockAtRead = -1;
  } portPeers;
  portPeers.vblankLine = &portPeers.vblank;
  portPeers.smp = &smpDouble;
  cpu.peers = &portPeers;
  put(0x8000, {0xea, 0xea, 0xea, 0xea, 0xea, 0xea, 0xea, 0xea,
               0xad, 0x41, 0x21,   // LDA $2141
               0xdb});
  runFrame();
  EXPECT_GE(portPeers.clockAtRead, 0);
  cpu.peers = &peers;
}

TEST_F(Sync, CoprocessorsFollowEverySynchronisingStepOnlyWithoutDelayedSync) {
  put(0x8000, {0x80, 0xfe});
  struct Case {
    bool delayed;
    uint64_t fewest;
    uint64_t most;
  };
  for(auto c : {Case{true, 225, 226}, Case{false, 20'000, 400'000}}) {
    SCOPED_TRACE(c.delayed);
    configuration.hacks.coprocessor.delayedSync = c.delayed;
    cpu.power(false);
    chipDouble.create(followerEntry<chipDouble>, 10'738'636.0);
    chipDouble.switches = 0;
    cpu.coprocessors.append(&chipDouble);
    ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
    EXPECT_GE(chipDouble.switches, c.fewest);
    EXPECT_LE(chipDouble.switches, c.most);
  }
}

TEST_F(Sync, ComponentsAheadAreNotResumed) {
  put(0x8000, {0x80, 0xfe});
  configuration.hacks.coprocessor.delayedSync = false;
  chipDouble.clock = int64_t(1) << 62;
  smpDouble.clock = int64_t(1) << 62;
  peers.smp = &smpDouble;
  cpu.coprocessors.append(&chipDouble);
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  EXPECT_EQ(chipDouble.steps, 0u);
  EXPECT_EQ(smpDouble.steps, 0u);
}

// A switch to another component while a state is being prepared makes the
// next report Desynchronized instead of Synchronized.
TEST_F(Sync, SwitchWhileSynchronizingIsReported) {
  // Sound-port reads, over and over.
  uint32_t at = 0x8000;
  for(int n = 0; n < 100; n++, at += 3) put(at, {0xad, 0x40, 0x21});
  put(at, {0x4c, 0x00, 0x80});
  peers.smp = &smpDouble;
  ASSERT_EQ(runFrame(), Scheduler::Event::Frame);
  scheduler.mode = Scheduler::Mode::Synchronize;
  // Far ahead, the sound CPU is never resumed: a clean report.
  smpDouble.clock = int64_t(1) << 50;
  EXPECT_EQ(runFrame(), Scheduler::Event::Synchronized);
  EXPECT_EQ(runFrame(), Scheduler::Event::Synchronized);
  // Behind now: the next port read resumes the sound CPU first.
  auto event = Scheduler::Event::Synchronized;
  for(int attempt = 0; attempt < 3 && event == Scheduler::Event::Synchronized; attempt++) {
    smpDouble.clock = -1;
    event = runFrame();
  }
  EXPECT_EQ(event, Scheduler::Event::Desynchronized);
  EXPECT_FALSE(scheduler.desynchronized);  // cleared by the report
  scheduler.mode = Scheduler::Mode::Run;
}

}
}

#include <gtest/gtest.h>

#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/scheduler/thread.hpp>

using SuperFamicom::Thread;
using SuperFamicom::scheduler;

namespace {

// A component that counts its steps in a stack variable, so a restored block
// shows where it was suspended.
Thread counter;
lomvar_thread host;
int entries;
int published;

auto countingEntry() -> void {
  entries++;
  volatile int steps = 0;
  for(;;) {
    steps = steps + 1;
    published = steps;
    lomvar_switch(host);
  }
}

struct ThreadTest : testing::Test {
  void SetUp() override {
    host = lomvar_active();
    entries = 0;
    published = 0;
    scheduler = {};
  }
  void TearDown() override {
    lomvar_delete(counter.thread);
    counter = {};
    scheduler = {};
  }
};

}

TEST_F(ThreadTest, CreateTruncatesTheFrequencyAndClearsTheClock) {
  struct Case { double rate; uint32_t frequency; };
  const Case cases[] = {
    {315.0 / 88.0 * 1'000'000.0 * 6.0, 21'477'272},
    {24'606'720.0 / 12, 2'050'560},
    {1.0, 1},
    {0.999, 0},
    {-5.0, 0},
    {1e10, 0xffff'ffff},
  };
  for(const auto& c : cases) {
    counter.clock = -123;
    counter.create(countingEntry, c.rate);
    ASSERT_NE(counter.thread, nullptr);
    EXPECT_EQ(counter.frequency, c.frequency) << c.rate;
    EXPECT_EQ(counter.clock, 0);
  }
}

// Every power-on creates again: the same block, the thread back at its entry.
TEST_F(ThreadTest, CreatingAgainRestartsInTheSameBlock) {
  counter.create(countingEntry, 1000);
  lomvar_thread block = counter.thread;
  for(int n = 0; n < 3; n++) lomvar_switch(counter.thread);
  EXPECT_EQ(published, 3);
  EXPECT_EQ(entries, 1);

  counter.clock = 99;
  counter.create(countingEntry, 2000);
  EXPECT_EQ(counter.thread, block);
  EXPECT_EQ(counter.frequency, 2000u);
  EXPECT_EQ(counter.clock, 0);
  lomvar_switch(counter.thread);
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(published, 1);
}

TEST_F(ThreadTest, SerializeWritesFrequencyThenClock) {
  Thread thread;
  thread.frequency = 0x01020304;
  thread.clock = -2;

  molv::serializer size;
  thread.serialize(size);
  ASSERT_EQ(size.size(), 12u);

  molv::serializer save(12);
  thread.serialize(save);
  const uint8_t expected[12] = {0x04, 0x03, 0x02, 0x01, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  for(int n = 0; n < 12; n++) EXPECT_EQ(save.data()[n], expected[n]) << n;

  // Loading takes the clock at the thread's own rate; another rate refuses
  // the load and is not taken.
  molv::serializer load(save.data(), 12);
  Thread loaded;
  loaded.frequency = thread.frequency;
  loaded.serialize(load);
  EXPECT_FALSE(load.refused());
  EXPECT_EQ(loaded.clock, thread.clock);

  for(uint32_t rate : {0u, 0x01020305u, 0xffffffffu}) {
    molv::serializer other(save.data(), 12);
    Thread running;
    running.frequency = rate;
    running.serialize(other);
    EXPECT_TRUE(other.refused()) << rate;
    EXPECT_EQ(running.frequency, rate);
  }
}

TEST_F(ThreadTest, StackRecordResumesTheThreadWhereItWasSaved) {
  counter.create(countingEntry, 1);
  lomvar_switch(counter.thread);
  lomvar_switch(counter.thread);
  ASSERT_EQ(published, 2);

  molv::serializer size;
  counter.serializeStack(size);
  EXPECT_EQ(size.size(), Thread::StackRecordSize);

  molv::serializer save(Thread::StackRecordSize);
  counter.serializeStack(save);
  EXPECT_EQ(save.data()[Thread::StackSize], 0) << "saved by the host: not the running thread";

  for(int n = 0; n < 5; n++) lomvar_switch(counter.thread);
  ASSERT_EQ(published, 7);

  lomvar_thread before = scheduler.active;
  molv::serializer load(save.data(), save.capacity());
  counter.serializeStack(load);
  EXPECT_EQ(load.size(), Thread::StackRecordSize);
  EXPECT_EQ(scheduler.active, before) << "a record of a suspended thread leaves the active thread alone";
  lomvar_switch(counter.thread);
  EXPECT_EQ(published, 3);
  EXPECT_EQ(entries, 1);
}

namespace {

Thread saver;
molv::serializer* saverTarget;

auto savingEntry() -> void {
  saver.serializeStack(*saverTarget);
  for(;;) lomvar_switch(host);
}

}

// A record made by the running thread itself carries the flag, and loading it
// makes that thread the one the next enter continues.
TEST_F(ThreadTest, StackRecordOfTheRunningThreadSetsTheActiveThread) {
  molv::serializer save(Thread::StackRecordSize);
  saverTarget = &save;
  saver.create(savingEntry, 1);
  lomvar_switch(saver.thread);
  EXPECT_EQ(save.data()[Thread::StackSize], 1);

  scheduler.active = nullptr;
  molv::serializer load(save.data(), save.capacity());
  saver.serializeStack(load);
  EXPECT_EQ(scheduler.active, saver.thread);

  // The restored bytes are those of a thread caught mid-call: start it afresh
  // rather than resume them.
  lomvar_delete(saver.thread);
  saver = {};
}

// Before its first power-on a thread has no block: a record still has its
// size, saves as zeros and loads into nothing.
TEST_F(ThreadTest, StackRecordWithoutABlock) {
  Thread none;
  molv::serializer save(Thread::StackRecordSize);
  none.serializeStack(save);
  EXPECT_EQ(save.size(), Thread::StackRecordSize);
  bool zeros = true;
  for(uint32_t n = 0; n < Thread::StackRecordSize; n++) zeros &= save.data()[n] == 0;
  EXPECT_TRUE(zeros);

  save.setMode(molv::serializer::Load);
  none.serializeStack(save);
  EXPECT_EQ(none.thread, nullptr);
}

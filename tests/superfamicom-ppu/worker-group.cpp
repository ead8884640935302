#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <superfamicom/ppu-fast/worker-group.hpp>

namespace {

using SuperFamicom::WorkerGroup;

// Every item of a batch marks its own slot; a slot marked twice or never
// is a fault of the hand-out.
struct Marks {
  static auto task(void* context, uint32_t item) -> void {
    auto& marks = *static_cast<Marks*>(context);
    marks.slots[item].fetch_add(1, std::memory_order_relaxed);
    marks.plain[item] = item * 3 + 1;  // read back by the caller after run
  }
  explicit Marks(uint32_t count) : slots(count), plain(count, 0) {}
  std::vector<std::atomic<uint32_t>> slots;
  std::vector<uint32_t> plain;
};

TEST(WorkerGroup, EveryItemIsDoneOnceAndSeenByTheCaller) {
  const uint32_t cores = WorkerGroup::availableCores();
  for(uint32_t members : {1u, 2u, 4u, cores}) {
    WorkerGroup group;
    group.resize(members);
    for(uint32_t count : {1u, 2u, 7u, 8u, 64u, 239u, 1000u}) {
      for(uint32_t round = 0; round < 40; round++) {
        Marks marks(count);
        group.run(count, Marks::task, &marks);
        for(uint32_t item = 0; item < count; item++) {
          ASSERT_EQ(marks.slots[item].load(), 1u) << "members " << members << " count " << count << " item " << item;
          ASSERT_EQ(marks.plain[item], item * 3 + 1) << "members " << members << " count " << count;
        }
        ASSERT_LE(group.lastBatch().callerItems, count);
        ASSERT_LE(group.lastBatch().helpersArrived, group.lastBatch().helpersWoken);
      }
    }
  }
}

// A helper that wakes late must not take items of a newer batch on behalf
// of the batch it woke for: each task checks that its context is the one
// of the batch its item belongs to.
TEST(WorkerGroup, BackToBackBatchesNeverMixTheirItems) {
  struct Batch {
    static auto task(void* context, uint32_t item) -> void {
      auto& batch = *static_cast<Batch*>(context);
      if(item >= batch.count) batch.outside.fetch_add(1);
      batch.done.fetch_add(1);
    }
    uint32_t count = 0;
    std::atomic<uint32_t> done{0};
    std::atomic<uint32_t> outside{0};
  };
  WorkerGroup group;
  group.resize(4);
  std::vector<Batch> batches(20000);
  for(uint32_t n = 0; n < batches.size(); n++) {
    batches[n].count = 2 + n % 9;
    group.run(batches[n].count, Batch::task, &batches[n]);
    ASSERT_EQ(batches[n].done.load(), batches[n].count) << "batch " << n;
  }
  for(auto& batch : batches) ASSERT_EQ(batch.done.load(), batch.count);
  for(auto& batch : batches) ASSERT_EQ(batch.outside.load(), 0u);
}

// Items that take long, so that the caller runs out of work while helpers
// still hold some and has to sleep until they are done.
TEST(WorkerGroup, TheCallerWaitsForItemsStillInOtherHands) {
  struct Slow {
    static auto task(void* context, uint32_t item) -> void {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      static_cast<Slow*>(context)->sum.fetch_add(item + 1);
    }
    std::atomic<uint32_t> sum{0};
  };
  WorkerGroup group;
  group.resize(3);
  for(uint32_t count : {2u, 3u, 5u, 64u}) {
    Slow slow;
    group.run(count, Slow::task, &slow);
    EXPECT_EQ(slow.sum.load(), count * (count + 1) / 2) << count;
  }
}

TEST(WorkerGroup, NeverMoreMembersThanCoresAndResizesBetweenBatches) {
  const uint32_t cores = WorkerGroup::availableCores();
  ASSERT_GE(cores, 1u);
  WorkerGroup group;
  EXPECT_EQ(group.members(), 1u);
  group.resize(cores + 8);
  EXPECT_EQ(group.members(), cores);
  group.resize(0);
  EXPECT_EQ(group.members(), 1u);
  for(uint32_t members : {3u, 1u, 2u, 5u}) {
    group.resize(members);
    EXPECT_EQ(group.members(), members < cores ? members : cores);
    Marks marks(100);
    group.run(100, Marks::task, &marks);
    for(auto& slot : marks.slots) ASSERT_EQ(slot.load(), 1u);
  }
}

TEST(WorkerGroup, EmptyAndVeryLargeBatches) {
  WorkerGroup group;
  group.resize(2);
  Marks none(1);
  group.run(0, Marks::task, &none);
  EXPECT_EQ(none.slots[0].load(), 0u);

  // Counts beyond the batch word's reach go in several batches.
  Marks many(2 * WorkerGroup::MaximumItems + 10);
  group.run(uint32_t(many.slots.size()), Marks::task, &many);
  for(auto& slot : many.slots) ASSERT_EQ(slot.load(), 1u);
}

// The group times its large batches both ways and keeps the quicker one:
// items that wait long parallelise and keep the helpers; items that cost
// next to nothing are done alone, as waking helpers costs more than they do.
TEST(WorkerGroup, KeepsTheQuickerWayForLargeBatches) {
  if(WorkerGroup::availableCores() < 2) GTEST_SKIP() << "one core";
  struct Case {
    const char* what;
    WorkerGroup::Task task;
    bool shared;
  };
  const Case cases[] = {
    // A millisecond: Windows sleeps no shorter than its timer tick.
    {"slow items", [](void*, uint32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, true},
    {"trivial items", [](void*, uint32_t) {}, false},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(test.what);
    // A busy machine can stall one timed batch and mislead the choice until
    // the next probe: the choice must settle right in one of three groups.
    uint32_t shared = 0;
    for(uint32_t attempt = 0; attempt < 3; attempt++) {
      WorkerGroup group;
      group.resize(3);
      const uint32_t items = WorkerGroup::MeasuringItems;
      // Both ways timed, then the choice settles; a probe of the other way,
      // once in ProbeInterval batches, mends a first timing that was off (a
      // helper not yet started).
      for(uint32_t n = 0; n < WorkerGroup::ProbeInterval + 8; n++) group.run(items, test.task, nullptr);
      shared = 0;
      for(uint32_t n = 0; n < 16; n++) {
        group.run(items, test.task, nullptr);
        if(group.lastBatch().helpersWoken) shared++;
      }
      if(test.shared ? shared >= 14 : shared <= 2) break;
    }
    if(test.shared) EXPECT_GE(shared, 14u);
    else EXPECT_LE(shared, 2u);
  }
}

}

namespace {

// A started batch: the helpers work on it while the caller is elsewhere,
// and finish() completes it, whoever took which item.
TEST(WorkerGroupStarted, EveryItemIsDoneOnceByTheFinish) {
  for(uint32_t members : {1u, 2u, 3u}) {
    WorkerGroup group;
    group.resize(members);
    for(uint32_t count : {1u, 32u, 239u}) {
      for(uint32_t round = 0; round < 20; round++) {
        Marks marks(count);
        group.start(count, Marks::task, &marks);
        EXPECT_TRUE(group.started());
        if(round % 2) std::this_thread::sleep_for(std::chrono::microseconds(50));  // the caller busy elsewhere
        group.finish();
        EXPECT_FALSE(group.started());
        EXPECT_TRUE(group.idle());
        for(uint32_t item = 0; item < count; item++) {
          ASSERT_EQ(marks.slots[item].load(), 1u) << "members " << members << " count " << count << " item " << item;
          ASSERT_EQ(marks.plain[item], item * 3 + 1);
        }
        // An ordinary batch right after.
        Marks next(count);
        group.run(count, Marks::task, &next);
        for(uint32_t item = 0; item < count; item++) ASSERT_EQ(next.slots[item].load(), 1u);
      }
    }
  }
}

TEST(WorkerGroupStarted, HelpersDoItAllWhileTheCallerWaitsElsewhere) {
  if(WorkerGroup::availableCores() < 2) GTEST_SKIP() << "one core";
  WorkerGroup group;
  group.resize(2);
  // Right after the resize: a helper whose thread starts after the batch
  // still takes part in it.
  Marks marks(64);
  group.start(64, Marks::task, &marks);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while(!group.idle() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::microseconds(100));
  EXPECT_TRUE(group.idle());
  group.finish();
  EXPECT_EQ(group.lastBatch().callerItems, 0u);
  for(uint32_t item = 0; item < 64; item++) ASSERT_EQ(marks.slots[item].load(), 1u);
}

TEST(WorkerGroupStarted, WithoutHelpersTheItemsWaitForTheFinish) {
  WorkerGroup group;
  group.resize(1);
  Marks marks(8);
  group.start(8, Marks::task, &marks);
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(group.idle());
  EXPECT_EQ(marks.slots[0].load(), 0u);
  group.finish();
  EXPECT_EQ(group.lastBatch().callerItems, 8u);
  for(uint32_t item = 0; item < 8; item++) ASSERT_EQ(marks.slots[item].load(), 1u);
  group.finish();  // nothing started: nothing happens
}

// A stream: items appended one burst at a time from its base, some bursts
// after pauses long enough for the helpers to fall asleep.
TEST(WorkerGroupStream, EveryAppendedItemIsDoneOnceFromItsBase) {
  constexpr uint32_t Base = 5, Bursts[] = {1, 3, 1, 8, 2, 1, 30};
  for(uint32_t members : {1u, 2u, 3u}) {
    WorkerGroup group;
    group.resize(members);
    for(uint32_t round = 0; round < 6; round++) {
      Marks marks(Base + 64);
      group.stream(Marks::task, &marks, Base);
      EXPECT_TRUE(group.streaming());
      EXPECT_TRUE(group.idle());  // nothing appended yet
      uint32_t total = 0;
      for(uint32_t burst : Bursts) {
        group.append(burst);
        total += burst;
        if(round % 2) std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
      group.finish();
      EXPECT_FALSE(group.streaming());
      EXPECT_FALSE(group.started());
      for(uint32_t item = 0; item < Base + 64; item++) {
        uint32_t expected = item >= Base && item < Base + total ? 1 : 0;
        ASSERT_EQ(marks.slots[item].load(), expected) << "members " << members << " item " << item;
      }
      // An ordinary batch right after.
      Marks next(40);
      group.run(40, Marks::task, &next);
      for(uint32_t item = 0; item < 40; item++) ASSERT_EQ(next.slots[item].load(), 1u);
    }
  }
}

// Items that take long are each worth a wake: helpers take every one as it
// comes, also once they have gone to sleep waiting for it, and the caller
// only closes the stream.
TEST(WorkerGroupStream, HelpersTakeSlowItemsAsTheyComeEvenAfterSleeping) {
  if(WorkerGroup::availableCores() < 2) GTEST_SKIP() << "one core";
  struct Slow {
    static auto task(void* context, uint32_t item) -> void {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      static_cast<Marks*>(context)->slots[item].fetch_add(1);
    }
  };
  WorkerGroup group;
  group.resize(2);
  Marks marks(6);
  group.stream(Slow::task, &marks, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for(uint32_t item = 0; item < 6; item++) {
    group.append(1);
    while(!group.idle() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(group.idle()) << "item " << item << " was not taken";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the helpers sleep
  }
  EXPECT_EQ(group.wakeBacklog(), 1u);
  group.finish();
  EXPECT_EQ(group.lastBatch().callerItems, 0u);
  for(uint32_t item = 0; item < 6; item++) ASSERT_EQ(marks.slots[item].load(), 1u);
}

// Items appended a line's emulation apart that cost next to nothing: a wake
// costs more than such an item, so once they are timed the helpers are
// woken for runs of many, or not at all, and every item is still done once.
TEST(WorkerGroupStream, CheapItemsWakeHelpersFarFewerTimesThanThereAreItems) {
  constexpr uint32_t Items = 224, Streams = 20;
  WorkerGroup group;
  group.resize(3);
  uint32_t wakes = 0, callerItems = 0;
  for(uint32_t round = 0; round < Streams; round++) {
    Marks marks(Items);
    group.stream(Marks::task, &marks, 0);
    for(uint32_t item = 0; item < Items; item++) {
      group.append(1);
      auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(3);
      while(std::chrono::steady_clock::now() < until) {}
    }
    group.finish();
    for(uint32_t item = 0; item < Items; item++) ASSERT_EQ(marks.slots[item].load(), 1u) << "round " << round << " item " << item;
    wakes += group.lastBatch().helpersWoken;
    callerItems += group.lastBatch().callerItems;
  }
  // The first item is timed by a helper; at most a few runs after that.
  EXPECT_LE(wakes, Items * Streams / 50) << "caller items " << callerItems;
  EXPECT_GT(group.wakeBacklog(), 8u);
}

// Below the wake level nobody is woken: the items wait, and the caller does
// them all when it closes the stream. At the level one helper is woken.
TEST(WorkerGroupStream, ABacklogBelowTheWakeLevelIsLeftToTheCaller) {
  if(WorkerGroup::availableCores() < 2) GTEST_SKIP() << "one core";
  WorkerGroup group;
  group.resize(3);
  // Time the items: one stream of cheap items.
  Marks first(64);
  group.stream(Marks::task, &first, 0);
  group.append(64);
  group.finish();

  const uint32_t start = group.wakeBacklog();
  ASSERT_GT(start, 1u);
  const uint32_t below = start - 1 < 500 ? start - 1 : 500;
  Marks marks(below);
  group.stream(Marks::task, &marks, 0);
  group.append(below);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for(uint32_t item = 0; item < below; item++) ASSERT_EQ(marks.slots[item].load(), 0u) << "item " << item;
  group.finish();
  EXPECT_EQ(group.lastBatch().callerItems, below);
  EXPECT_EQ(group.lastBatch().helpersWoken, 0u);
  for(uint32_t item = 0; item < below; item++) ASSERT_EQ(marks.slots[item].load(), 1u);

  // The caller timed those items: the level may have moved.
  const uint32_t level = group.wakeBacklog();
  if(level > 4000) return;  // a level out of a test's reach
  Marks at(level);
  group.stream(Marks::task, &at, 0);
  group.append(level);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while(!group.idle() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(group.idle());
  group.finish();
  EXPECT_EQ(group.lastBatch().helpersWoken, 1u);
  EXPECT_EQ(group.lastBatch().callerItems, 0u);
  for(uint32_t item = 0; item < level; item++) ASSERT_EQ(at.slots[item].load(), 1u);
}

}

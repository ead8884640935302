#pragma once

// SuperFamicom::WorkerGroup: helper threads for the fast renderer's flush.
//
// run() hands out the items of a batch to whoever asks first: the calling
// thread takes items itself from the start, and each helper that wakes in
// time takes some too. So the caller never waits for a helper that has not
// started: on a busy machine, where helpers may not be scheduled for
// milliseconds, it simply does the batch alone. It waits only for items
// already taken and still being worked on.
//
// Helpers sleep on a condition variable between batches; nobody spins for
// more than a few microseconds. A stream's helpers sleep as soon as they
// find no item, and are woken only once the items waiting are worth a wake:
// their cost, as the group times it, against a wake's. A group never has
// more members (the caller and its helpers) than the cores the process may
// run on. It wakes as many helpers as came in time to the last large batch,
// plus one, and it times its large batches: when batches done alone have
// been quicker than batches shared out (on a machine whose cores are all
// taken, waking helpers only takes the processor from the caller), it wakes
// none, trying the group again now and then.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <superfamicom/ppu-fast/worker-sync.hpp>

namespace SuperFamicom {

class WorkerGroup {
public:
  // One item of a batch; items of one batch may run at once on any members.
  using Task = void (*)(void* context, uint32_t item);
  static constexpr uint32_t MaximumItems = 0xffff;
  // Batches of at least this many items are timed and count helpers.
  static constexpr uint32_t MeasuringItems = 64;
  // One large batch in this many runs the way not chosen, to time it anew.
  static constexpr uint32_t ProbeInterval = 32;
  // Helpers are woken only while shared batches take less than 1 / ShareGain
  // of the time alone ones take.
  static constexpr double ShareGain = 1.25;
  // A stream wakes a helper once the items waiting take this long: a wake
  // and the sleep after it cost a few microseconds of processor time, and
  // should be a small part of what the helper then does. The caller does at
  // most this much of a stream's work that a helper could have taken.
  static constexpr uint32_t WakeWorthNanoseconds = 40'000;

  WorkerGroup() = default;
  ~WorkerGroup();
  WorkerGroup(const WorkerGroup&) = delete;
  auto operator=(const WorkerGroup&) -> WorkerGroup& = delete;

  // The cores this process may run on (at least 1): the affinity mask, and
  // on Linux the control group's processor quota.
  static auto availableCores() -> uint32_t;

  // Members wanted, the caller included, kept to 1 - availableCores().
  // Helpers start and stop here, never while a batch runs.
  auto resize(uint32_t members) -> void;
  auto members() const -> uint32_t { return uint32_t(helpers.size()) + 1; }

  // task(context, i) for every i below count, then returns; more than
  // MaximumItems go in several batches. Not reentrant: one caller at a time.
  auto run(uint32_t count, Task task, void* context) -> void;

  // A batch the helpers work on while the caller goes on with other work;
  // finish() completes it. At most MaximumItems items, at most one started
  // batch at a time, and no run() until it is finished. Without helpers the
  // items wait for finish().
  auto start(uint32_t count, Task task, void* context) -> void;
  // A started batch whose items arrive while it runs: none at first, then
  // append() makes |count| more available, items base, base + 1, ... in
  // turn. No helper is woken until wakeBacklog() items wait; one woken
  // takes items until none is left, then sleeps again. Another is woken for
  // each further wakeBacklog() waiting while the first are on their way.
  // finish() closes it, the caller taking what is left. At most
  // MaximumItems items in all.
  auto stream(Task task, void* context, uint32_t base) -> void;
  auto append(uint32_t count) -> void;
  auto streaming() const -> bool { return streamed; }
  // The items of a stream that must wait before a helper is woken: 1 until
  // its items have been timed, then as many as take WakeWorthNanoseconds.
  auto wakeBacklog() const -> uint32_t { return wakeLevel.load(std::memory_order_relaxed); }
  // True from start() or stream() until finish(): the started batch's
  // items, its task and context stay in use that long.
  auto started() const -> bool { return startedCount != 0 || streamed; }
  // True once every item of the started batch is done (or none is started).
  auto idle() const -> bool {
    if(streamed) return finished.load(std::memory_order_acquire) == countOf(batch.load(std::memory_order_acquire));
    return startedCount == 0 || finished.load(std::memory_order_acquire) == startedCount;
  }
  // The caller takes the items nobody has taken yet, then waits for the
  // rest; nothing when no batch was started.
  auto finish() -> void;

  // What the last batch was like: items the caller did itself, helpers
  // woken for it, and helpers that took part. For a stream: the wake-ups
  // sent, and the runs of items helpers took.
  struct Report {
    uint32_t callerItems = 0;
    uint32_t helpersWoken = 0;
    uint32_t helpersArrived = 0;
  };
  auto lastBatch() const -> const Report& { return last; }

private:
  // The batch word: generation in bits 32-63, item count in 16-31, next
  // item in 0-15. Members take items by moving next forward in one
  // compare-and-swap, so nobody takes an item of a batch that has ended (its
  // generation would differ) nor one past the count.
  static constexpr auto generationOf(uint64_t word) -> uint32_t { return uint32_t(word >> 32); }
  static constexpr auto countOf(uint64_t word) -> uint32_t { return uint32_t(word >> 16) & 0xffff; }
  static constexpr auto nextOf(uint64_t word) -> uint32_t { return uint32_t(word) & 0xffff; }

  enum class Kind : uint8_t { Run, Started, Stream };
  // Takes and does items of batch |generation| until none is left; returns
  // how many it did.
  auto work(uint32_t generation, bool helper, Kind kind) -> uint32_t;
  // Under the lock: items of the latest batch nobody has taken, if it is a
  // stream; 0 otherwise.
  auto streamWaiting() const -> uint32_t;
  // Under the lock: wakes a sleeping helper when the stream's waiting items
  // are worth one more wake than those already sent and not yet taken up.
  auto wakeForBacklog() -> bool;
  // Items of a stream done back to back in |nanoseconds|.
  auto learnItemCost(uint32_t items, double nanoseconds) -> void;
  auto runBatch(uint32_t first, uint32_t count) -> void;
  // Publishes batch items base to base + count - 1 and wakes |woken|
  // helpers; returns its generation.
  auto publish(uint32_t count, uint32_t woken, Kind kind) -> uint32_t;
  // Waits until all count items of the current batch are done.
  auto waitFinished(uint32_t count) -> void;
  // |seen|: the last batch before the helper was made.
  auto helperMain(uint32_t seen) -> void;
  // Passes wake-ups on (two at most, under the lock): the woken pass them on
  // again, so the caller makes two calls however many helpers come.
  auto passWakeUps() -> uint32_t;
  auto stop() -> void;
  // How many helpers the next batch wakes.
  auto chooseHelpers(uint32_t count) -> uint32_t;
  auto learn(uint32_t count, uint32_t woken, uint32_t arrived, double nanoseconds) -> void;

  std::vector<std::thread> helpers;
  std::atomic<uint64_t> batch{0};
  std::atomic<uint32_t> finished{0};  // items of the current batch done
  std::atomic<uint32_t> arrivals{0};  // helpers that took an item of it
  Task task = nullptr;
  void* context = nullptr;
  uint32_t base = 0;                  // the first item of the batch
  uint32_t startedCount = 0;          // items of the started batch; 0: none
  uint32_t startedGeneration = 0;
  bool streamed = false;              // the started batch is a stream
  std::atomic<uint32_t> sleepers{0};  // helpers waiting for work
  std::atomic<uint32_t> waking{0};    // of those, woken for a stream's items
  std::atomic<uint32_t> itemCost{0};  // nanoseconds per stream item; 0: not timed
  std::atomic<uint32_t> wakeLevel{1};
  uint32_t streamWakes = 0;           // wake-ups sent for the stream
  Report last;

  // The choice between waking helpers and not: nanoseconds per item of
  // recent large batches each way (0: not timed yet).
  uint32_t helpersWanted = 0;       // when helpers are woken at all
  double aloneCost = 0;
  double sharedCost = 0;
  uint32_t largeBatches = 0;

  WorkerMutex mutex;
  WorkerCondition wake;     // helpers: a batch, a stream's items or the stop
  WorkerCondition done;     // the caller: the last item is done
  uint32_t published = 0;           // generation of the latest batch
  Kind publishedKind = Kind::Run;
  uint32_t tickets = 0;             // helpers still to join it
  uint32_t unnotified = 0;          // of those, not yet woken by anyone
  bool stopping = false;
};

}

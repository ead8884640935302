#include <superfamicom/ppu-fast/worker-group.hpp>

#include <chrono>

namespace SuperFamicom {

namespace {
  using Clock = std::chrono::steady_clock;

  // Long enough for a helper to finish the items in its hands on a quiet
  // machine, short enough to cost nothing worth counting when it does not.
  constexpr auto SpinLimit = std::chrono::microseconds(5);

  inline auto relax() -> void {
    #if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
    #endif
  }

  // The running estimate of a cost: the first measurement, then halfway to
  // each new one.
  auto blend(double estimate, double measured) -> double {
    return estimate > 0 ? (estimate + measured) / 2 : measured;
  }
}

WorkerGroup::~WorkerGroup() {
  stop();
}

auto WorkerGroup::stop() -> void {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for(auto& helper : helpers) helper.join();
  helpers.clear();
  std::lock_guard lock(mutex);
  stopping = false;
}

auto WorkerGroup::resize(uint32_t wanted) -> void {
  uint32_t limit = availableCores();
  if(wanted > limit) wanted = limit;
  if(wanted < 1) wanted = 1;
  if(wanted == members()) return;
  stop();
  helpers.reserve(wanted - 1);
  // Batches published from here on are the new helpers' business, even
  // before their threads run.
  uint32_t seen = published;
  for(uint32_t n = 1; n < wanted; n++) helpers.emplace_back([this, seen] { helperMain(seen); });
  helpersWanted = wanted - 1;
  aloneCost = sharedCost = 0;
  largeBatches = 0;
  itemCost.store(0, std::memory_order_relaxed);
  wakeLevel.store(1, std::memory_order_relaxed);
}

auto WorkerGroup::passWakeUps() -> uint32_t {
  uint32_t passed = unnotified < 2 ? unnotified : 2;
  unnotified -= passed;
  return passed;
}

auto WorkerGroup::helperMain(uint32_t seen) -> void {
  std::unique_lock lock(mutex);
  while(true) {
    // An appender reads sleepers after it adds items, and this reads the
    // items after counting itself in: one of the two sees the other.
    sleepers.fetch_add(1);
    wake.wait(lock, [&] {
      if(stopping || (published != seen && tickets)) return true;
      uint32_t waiting = streamWaiting();
      return waiting && (waking.load() || waiting >= wakeLevel.load(std::memory_order_relaxed));
    });
    sleepers.fetch_sub(1);
    if(stopping) return;
    uint32_t passed = 0;
    if(published != seen && tickets) {
      tickets--;
      passed = passWakeUps();
    } else if(waking.load()) {
      waking.fetch_sub(1);
    }
    seen = published;
    Kind kind = publishedKind;
    lock.unlock();
    for(uint32_t n = 0; n < passed; n++) wake.notify_one();
    auto start = Clock::now();
    uint32_t items = work(seen, true, kind);
    if(kind == Kind::Stream && items) learnItemCost(items, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    lock.lock();
  }
}

auto WorkerGroup::work(uint32_t generation, bool helper, Kind kind) -> uint32_t {
  const uint32_t share = 2 * members();
  uint32_t items = 0;
  uint64_t word = batch.load(std::memory_order_acquire);
  while(generationOf(word) == generation && nextOf(word) < countOf(word)) {
    // Large chunks while much is left, single items towards the end, so
    // that the members finish together.
    uint32_t first = nextOf(word);
    uint32_t left = countOf(word) - first;
    // A started batch goes one item at a time: the caller that finishes it
    // then waits for at most one item per helper, which may be a helper the
    // system has put aside.
    uint32_t chunk = left / share && kind == Kind::Run ? left / share : 1;
    if(!batch.compare_exchange_weak(word, word + chunk, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    // The batch cannot end before these items are done, so its task and
    // context stay those of this generation.
    if(helper && items == 0) arrivals.fetch_add(1, std::memory_order_relaxed);
    for(uint32_t item = first; item < first + chunk; item++) task(context, base + item);
    items += chunk;
    // The count of a stream may have grown since; only the last item ends it.
    uint32_t total = finished.fetch_add(chunk, std::memory_order_acq_rel) + chunk;
    if(total == countOf(batch.load(std::memory_order_acquire))) {
      // The caller may be asleep waiting for these last items.
      std::lock_guard lock(mutex);
      done.notify_one();
    }
    word = batch.load(std::memory_order_acquire);
  }
  return items;
}

auto WorkerGroup::streamWaiting() const -> uint32_t {
  if(publishedKind != Kind::Stream) return 0;
  uint64_t word = batch.load();
  return countOf(word) - nextOf(word);
}

auto WorkerGroup::wakeForBacklog() -> bool {
  uint32_t woken = waking.load();
  if(sleepers.load() <= woken) return false;
  if(streamWaiting() < uint64_t(wakeLevel.load(std::memory_order_relaxed)) * (woken + 1)) return false;
  waking.fetch_add(1);
  streamWakes++;
  wake.notify_one();
  return true;
}

auto WorkerGroup::learnItemCost(uint32_t items, double nanoseconds) -> void {
  // Helpers may time their runs at once; losing one of two estimates is
  // harmless.
  double measured = nanoseconds / items;
  double cost = blend(itemCost.load(std::memory_order_relaxed), measured);
  if(cost < 1) cost = 1;
  if(cost > WakeWorthNanoseconds) cost = WakeWorthNanoseconds;
  itemCost.store(uint32_t(cost), std::memory_order_relaxed);
  uint32_t level = uint32_t(WakeWorthNanoseconds / cost);
  wakeLevel.store(level < MaximumItems ? level : MaximumItems, std::memory_order_relaxed);
}

auto WorkerGroup::chooseHelpers(uint32_t count) -> uint32_t {
  if(helpers.empty()) return 0;
  // Sharing must be clearly quicker: at the same speed the caller alone
  // spends less processor time and leaves the other cores to a busy machine.
  bool alone = aloneCost > 0 && sharedCost > 0 && aloneCost <= sharedCost * ShareGain;
  if(count >= MeasuringItems) {
    // Time the group first, then the caller alone, then keep the quicker
    // way with a look at the other one now and then.
    if(sharedCost == 0) alone = false;
    else if(aloneCost == 0) alone = true;
    else if(++largeBatches % ProbeInterval == 0) alone = !alone;
  }
  return alone ? 0 : helpersWanted;
}

auto WorkerGroup::learn(uint32_t count, uint32_t woken, uint32_t arrived, double nanoseconds) -> void {
  if(count < MeasuringItems) return;
  double cost = nanoseconds / count;
  if(woken == 0) {
    aloneCost = blend(aloneCost, cost);
    return;
  }
  sharedCost = blend(sharedCost, cost);
  uint32_t limit = uint32_t(helpers.size());
  helpersWanted = arrived + 1 < limit ? arrived + 1 : limit;
}

auto WorkerGroup::run(uint32_t count, Task task, void* context) -> void {
  this->task = task;
  this->context = context;
  for(uint32_t first = 0; first < count; first += MaximumItems) {
    runBatch(first, count - first < MaximumItems ? count - first : MaximumItems);
  }
}

auto WorkerGroup::runBatch(uint32_t first, uint32_t count) -> void {
  base = first;
  uint32_t woken = count > 1 ? chooseHelpers(count) : 0;
  if(woken == 0) {
    auto start = Clock::now();
    for(uint32_t item = 0; item < count; item++) task(context, first + item);
    last = {count, 0, 0};
    learn(count, 0, 0, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    return;
  }

  auto start = Clock::now();
  uint32_t generation = publish(count, woken, Kind::Run);
  uint32_t callerItems = work(generation, false, Kind::Run);
  waitFinished(count);

  uint32_t arrived = arrivals.load(std::memory_order_relaxed);
  last = {callerItems, woken, arrived};
  learn(count, woken, arrived, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
}

auto WorkerGroup::publish(uint32_t count, uint32_t woken, Kind kind) -> uint32_t {
  finished.store(0, std::memory_order_relaxed);
  arrivals.store(0, std::memory_order_relaxed);
  uint32_t generation, passed;
  {
    std::lock_guard lock(mutex);
    generation = ++published;
    publishedKind = kind;
    tickets = unnotified = woken;
    waking.store(0);
    streamWakes = 0;
    passed = passWakeUps();
    batch.store(uint64_t(generation) << 32 | uint64_t(count) << 16, std::memory_order_release);
  }
  for(uint32_t n = 0; n < passed; n++) wake.notify_one();
  return generation;
}

// Nothing is left to take; wait for the items other members still hold.
auto WorkerGroup::waitFinished(uint32_t count) -> void {
  if(finished.load(std::memory_order_acquire) == count) return;
  auto spinStart = Clock::now();
  for(uint32_t spin = 1; finished.load(std::memory_order_acquire) != count; spin++) {
    relax();
    if(spin % 64 == 0 && Clock::now() - spinStart > SpinLimit) {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return finished.load(std::memory_order_acquire) == count; });
      return;
    }
  }
}

auto WorkerGroup::start(uint32_t count, Task task, void* context) -> void {
  if(count == 0) return;
  this->task = task;
  this->context = context;
  base = 0;
  startedCount = count < MaximumItems ? count : MaximumItems;
  startedGeneration = publish(startedCount, uint32_t(helpers.size()), Kind::Started);
}

auto WorkerGroup::stream(Task task, void* context, uint32_t base) -> void {
  this->task = task;
  this->context = context;
  this->base = base;
  streamed = true;
  // Nobody is woken yet: append() wakes helpers once enough items wait.
  startedGeneration = publish(0, 0, Kind::Stream);
}

auto WorkerGroup::append(uint32_t count) -> void {
  uint64_t word = batch.fetch_add(uint64_t(count) << 16) + (uint64_t(count) << 16);
  // Most appends stop here: nobody asleep, or too little waiting for a wake.
  if(sleepers.load() == 0) return;
  uint32_t waiting = countOf(word) - nextOf(word);
  if(waiting < uint64_t(wakeLevel.load(std::memory_order_relaxed)) * (waking.load() + 1)) return;
  std::lock_guard lock(mutex);
  wakeForBacklog();
}

auto WorkerGroup::finish() -> void {
  if(!started()) return;
  uint32_t count = startedCount;
  Kind kind = Kind::Started;
  auto start = Clock::now();
  if(streamed) {
    // Nothing is appended from here on: the count is final. Helpers are
    // woken only for a backlog worth it; the caller takes the rest.
    kind = Kind::Stream;
    count = countOf(batch.load());
    std::lock_guard lock(mutex);
    while(wakeForBacklog()) {}
  }
  uint32_t callerItems = work(startedGeneration, false, kind);
  // Timed by the caller only when no helper took part: the level may have
  // grown too high for any wake, and only the caller sees the items then.
  if(kind == Kind::Stream && callerItems && arrivals.load(std::memory_order_relaxed) == 0) {
    learnItemCost(callerItems, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  waitFinished(count);
  uint32_t woken = kind == Kind::Stream ? streamWakes : uint32_t(helpers.size());
  last = {callerItems, woken, arrivals.load(std::memory_order_relaxed)};
  startedCount = 0;
  streamed = false;
}

}

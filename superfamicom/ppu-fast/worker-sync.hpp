#pragma once

// SuperFamicom::WorkerMutex and WorkerCondition: the worker group's lock and
// its sleeps and wake-ups, used as std::mutex and std::condition_variable
// are. On Windows the system's own slim lock and condition variable: Wine
// keeps both inside the process, where the threads library's mutex and
// condition variable (an event and a semaphore) cost a round trip to Wine's
// server at every wake-up, on both sides.

#include <mutex>
#if !defined(_WIN32)
#include <condition_variable>
#endif

namespace SuperFamicom {

class WorkerMutex {
public:
  WorkerMutex() = default;
  WorkerMutex(const WorkerMutex&) = delete;
  auto operator=(const WorkerMutex&) -> WorkerMutex& = delete;
  auto lock() -> void;
  auto unlock() -> void;

private:
  friend class WorkerCondition;
  #if defined(_WIN32)
  void* handle = nullptr;  // an SRWLOCK, unlocked when zero
  #else
  std::mutex handle;
  #endif
};

class WorkerCondition {
public:
  WorkerCondition() = default;
  WorkerCondition(const WorkerCondition&) = delete;
  auto operator=(const WorkerCondition&) -> WorkerCondition& = delete;
  // Releases the lock while asleep; may wake without a notification.
  auto wait(std::unique_lock<WorkerMutex>& lock) -> void;
  template<typename Ready> auto wait(std::unique_lock<WorkerMutex>& lock, Ready&& ready) -> void {
    while(!ready()) wait(lock);
  }
  auto notify_one() -> void;
  auto notify_all() -> void;

private:
  #if defined(_WIN32)
  void* handle = nullptr;  // a CONDITION_VARIABLE, with no waiter when zero
  #else
  std::condition_variable handle;
  #endif
};

}

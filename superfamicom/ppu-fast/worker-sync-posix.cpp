/*
 * Forwards the worker lock and condition to the standard threads library.
 */
#include <superfamicom/ppu-fast/worker-sync.hpp>

namespace SuperFamicom {

auto WorkerMutex::lock() -> void { handle.lock(); }
auto WorkerMutex::unlock() -> void { handle.unlock(); }

auto WorkerCondition::wait(std::unique_lock<WorkerMutex>& lock) -> void {
  std::unique_lock inner(lock.mutex()->handle, std::adopt_lock);
  handle.wait(inner);
  // The caller's lock still owns the mutex, so inner lets go without unlocking.
  inner.release();
}

auto WorkerCondition::notify_one() -> void { handle.notify_one(); }
auto WorkerCondition::notify_all() -> void { handle.notify_all(); }

}

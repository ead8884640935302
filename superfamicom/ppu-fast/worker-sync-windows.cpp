/*
 * Implements the worker lock and condition with Windows slim locks and condition variables, held
 * in pointer-sized handles.
 */
#include <superfamicom/ppu-fast/worker-sync.hpp>

#include <windows.h>

namespace SuperFamicom {

// The casts below treat each void* handle as the system object itself, so the sizes must match.
static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*));

auto WorkerMutex::lock() -> void { AcquireSRWLockExclusive(reinterpret_cast<PSRWLOCK>(&handle)); }
auto WorkerMutex::unlock() -> void { ReleaseSRWLockExclusive(reinterpret_cast<PSRWLOCK>(&handle)); }

auto WorkerCondition::wait(std::unique_lock<WorkerMutex>& lock) -> void {
  // Flags of 0 mean the lock is held exclusively, as lock() takes it.
  SleepConditionVariableSRW(reinterpret_cast<PCONDITION_VARIABLE>(&handle), reinterpret_cast<PSRWLOCK>(&lock.mutex()->handle),
    INFINITE, 0);
}

auto WorkerCondition::notify_one() -> void { WakeConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&handle)); }
auto WorkerCondition::notify_all() -> void { WakeAllConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&handle)); }

}

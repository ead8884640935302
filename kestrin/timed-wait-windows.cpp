/*
 * Sleeps for short spans on a waitable timer and reads the performance counter as microseconds.
 * sleep() turns to Sleep() when no timer could be made or armed.
 */
#include <kestrin/timed-wait.hpp>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace kestrin {

TimedWait::TimedWait() {
  timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if(!timer) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

TimedWait::~TimedWait() {
  if(timer) CloseHandle(timer);
}

auto TimedWait::sleep(uint32_t microseconds) -> void {
  LARGE_INTEGER due;
  // Relative, in 100 ns steps.
  due.QuadPart = -int64_t(microseconds) * 10;
  if(timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    // A timer that never fires stops no caller for long.
    WaitForSingleObject(timer, microseconds / 1000 + 20);
    return;
  }
  // Below a millisecond it still asks for 1, as Sleep(0) would only yield.
  Sleep(microseconds >= 1000 ? microseconds / 1000 : 1);
}

auto TimedWait::now() -> int64_t {
  static const int64_t frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  // Whole seconds and the rest are scaled apart: counter * 1000000 would overflow after about 11
  // days at 10 MHz.
  return counter.QuadPart / frequency * 1000000 + counter.QuadPart % frequency * 1000000 / frequency;
}

}

// Pacing sleeps: a high-resolution waitable timer where the system has one
// (Sleep alone rounds to the scheduler's 15.6 ms tick), else a plain one.

#include "gb.h"

#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

void GB_sleep_nanoseconds(uint64_t nanoseconds) {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if(!timer) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  if(!timer) {
    Sleep((DWORD)((nanoseconds + 999999) / 1000000));
    return;
  }
  LARGE_INTEGER due;
  due.QuadPart = -(LONGLONG)((nanoseconds + 99) / 100);  // relative, in 100 ns units
  if(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer, INFINITE);
  CloseHandle(timer);
}

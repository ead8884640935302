#pragma once

// kestrin::TimedWait: the drivers' bounded waits. On what the system signals,
// an event; on what it does not (the vertical blank, a DirectSound play
// cursor), short sleeps between looks, so that a wait costs a wake-up now and
// then instead of a core. A high-resolution
// waitable timer where the system has one; elsewhere the plain timer, whose
// step may be a millisecond or more.

#include <windows.h>

#include <cstdint>

namespace kestrin {

struct TimedWait {
  TimedWait();
  ~TimedWait();
  TimedWait(const TimedWait&) = delete;
  auto operator=(const TimedWait&) -> TimedWait& = delete;

  // Between two looks at a state that changes once a refresh or a block.
  static constexpr uint32_t StepMicroseconds = 250;

  // About |microseconds|, never less.
  auto sleep(uint32_t microseconds) -> void;
  // The performance counter in microseconds.
  static auto now() -> int64_t;

  // Asks |done| every step until it says yes (true) or |limit| microseconds
  // have passed since |start| (false).
  template<typename Done> auto until(int64_t start, int64_t limit, Done&& done) -> bool {
    while(!done()) {
      if(now() - start >= limit) return false;
      sleep(StepMicroseconds);
    }
    return true;
  }

  // Waits on |event| (auto-reset, set whenever what |done| looks at may have
  // changed) until |done| says yes (true) or |limit| milliseconds have passed
  // (false). Without an event only |done| is asked, once.
  template<typename Done> static auto signalled(HANDLE event, uint32_t limit, Done&& done) -> bool {
    DWORD start = GetTickCount();
    while(!done()) {
      DWORD waited = GetTickCount() - start;
      // A change between the look and the wait has left the event set.
      if(!event || waited > limit || WaitForSingleObject(event, limit - waited) == WAIT_TIMEOUT) return done();
    }
    return true;
  }

private:
  HANDLE timer = nullptr;
};

}

#pragma once

// The vertical-blank wait of the drivers that can read the raster (its scan
// line, whether it is in the blank) but get no signal for the blank. Each look
// costs calls into the system (under Wine several round trips to its server),
// and so does asking the display mode.

#include <algorithm>
#include <cstdint>

namespace kestrin {

// A value the system is asked again once a second at most.
struct AskedEverySecond {
  // Whether to ask now (|now| in microseconds); counts the asking when it
  // says yes.
  auto due(int64_t now) -> bool {
    if(asked != 0 && now - asked < 1000000) return false;
    asked = now ? now : 1;
    return true;
  }
  auto forget() -> void { asked = 0; }

private:
  int64_t asked = 0;  // microseconds; 0 never
};

// Sleeps until the next blank begins, at most one refresh: a display that
// never reports the blank costs one frame. |wait| gives now() and
// sleep(microseconds), as TimedWait does; |look(inBlank, line)| reads the
// raster, false when it cannot; |height| is the display's lines, 0 when not
// known. A look in the picture's lines is the last: the sleep goes as far as
// the lines left say, at the refresh's pace with the blank taken as a
// twentieth of the lines, on to the blank's middle, and a sleep is never
// shorter than asked. A blank the wait began in is slept through whole, and
// looked at again after it; a sleep that outlasts a whole blank shows as the
// scan line having gone back to the top.
template<typename Wait, typename Look>
auto sleepUntilBlank(Wait& wait, uint32_t rate, uint32_t height, Look&& look) -> void {
  int64_t start = wait.now(), limit = 1000000 / (rate ? rate : 60);
  bool active = false;
  uint32_t last = 0;
  for(;;) {
    bool inBlank = false;
    uint32_t line = 0;
    if(!look(inBlank, line)) return;
    if(active && (inBlank || line < last)) return;
    if(!inBlank) active = true;
    last = line;
    int64_t waited = wait.now() - start;
    if(waited >= limit) return;
    if(!inBlank && line < height) {
      int64_t left = int64_t(height - line) * limit * 20 / (int64_t(height) * 21);
      wait.sleep(uint32_t(std::min(left + limit / 42, limit - waited)));
      return;
    }
    int64_t step = active ? int64_t(Wait::StepMicroseconds) : std::max<int64_t>(Wait::StepMicroseconds, limit / 21);
    wait.sleep(uint32_t(std::min(step, limit - waited)));
  }
}

}

#pragma once

// SuperFamicom::TimedChoice: picks between two ways of doing a frame's work
// that give the same result, by the time frames take each way. Frames run
// in blocks of BlockFrames the same way; the first two blocks try each way,
// then the quicker way is kept (the second only while it is no slower), and
// one block in ProbeInterval runs the other way to time it anew. A frame is
// timed from frameBegin() to frameEnd(), so the host's time between frames
// (presenting, waiting for the display) counts for neither way.
//
// That time also tells whether the host paces the frames: paced() once the
// host's time between frames is more than PacedGap times their work, until
// it falls below the work itself. A quicker frame then only waits longer.
//
// Clock: a std::chrono clock; the program times by steady_clock, tests by
// one they move themselves, as sleeps overshoot.

#include <chrono>
#include <cstdint>

namespace SuperFamicom {

template<typename Clock> class BasicTimedChoice {
public:
  static constexpr uint32_t BlockFrames = 8;
  static constexpr uint32_t ProbeInterval = 16;
  // Longer frames are the host's pauses, not the work.
  static constexpr double LongestFrame = 0.1;
  // Far enough apart that the work can grow a few times over (done by one
  // thread instead of several) and still leave the host time between
  // frames, so the choice does not swing back.
  static constexpr double PacedGap = 3;

  // True: the second way.
  auto second() const -> bool { return current; }
  auto paced() const -> bool { return pacedFrames; }

  // The emulation works on a frame again; nothing while it is timed already.
  auto frameBegin() -> void {
    if(running) return;
    last = Clock::now();
    gap = ended ? std::chrono::duration<double>(last - lastEnd).count() : LongestFrame;
    running = true;
  }

  // The frame is done; |counted| is false for a frame whose work was not
  // the usual (nothing drawn), which is not timed.
  auto frameEnd(bool counted) -> void {
    if(!running) return;
    running = false;
    lastEnd = Clock::now();
    ended = true;
    double seconds = std::chrono::duration<double>(lastEnd - last).count();
    if(seconds < LongestFrame && gap < LongestFrame) pace(seconds);
    if(!counted || seconds >= LongestFrame) return;
    blockSeconds += seconds;
    if(++blockFrames < BlockFrames) return;
    double cost = blockSeconds / blockFrames;
    double& estimate = current ? secondCost : firstCost;
    estimate = estimate >= 0 ? (estimate + cost) / 2 : cost;
    blockSeconds = 0;
    blockFrames = 0;
    choose();
  }

  auto reset() -> void { *this = {}; }

private:
  auto pace(double seconds) -> void {
    paceWork += seconds;
    paceGap += gap;
    if(++paceFrames < BlockFrames) return;
    pacedFrames = pacedFrames ? paceGap > paceWork : paceGap > PacedGap * paceWork;
    paceWork = paceGap = 0;
    paceFrames = 0;
  }

  auto choose() -> void {
    if(firstCost < 0 || secondCost < 0) {
      current = firstCost >= 0;  // the one not timed yet
      return;
    }
    bool better = secondCost <= firstCost;
    current = ++blocks % ProbeInterval == 0 ? !better : better;
  }

  typename Clock::time_point last{};
  typename Clock::time_point lastEnd{};
  bool running = false;
  bool ended = false;
  // The host's time before this frame; LongestFrame and longer: a pause.
  double gap = 0;
  bool pacedFrames = false;
  double paceWork = 0;
  double paceGap = 0;
  uint32_t paceFrames = 0;
  bool current = true;
  double blockSeconds = 0;
  uint32_t blockFrames = 0;
  uint32_t blocks = 0;
  // -1: not timed yet. A block can take no time the clock can tell, and
  // that way must still be kept and probed.
  double firstCost = -1;
  double secondCost = -1;
};

using TimedChoice = BasicTimedChoice<std::chrono::steady_clock>;

}

#include <gtest/gtest.h>

#include <chrono>

#include <superfamicom/ppu-fast/timed-choice.hpp>

namespace {

// A clock that moves only as the test moves it: frames take exactly the
// time they are given, however busy the machine.
struct SetClock {
  using duration = std::chrono::microseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<SetClock>;
  static constexpr bool is_steady = true;
  static auto now() -> time_point { return at; }
  static inline time_point at{};
};

auto pass(uint32_t milliseconds) -> void { SetClock::at += std::chrono::milliseconds(milliseconds); }

using TimedChoice = SuperFamicom::BasicTimedChoice<SetClock>;

// Frames that take |first| or |second| milliseconds by the way chosen: the
// quicker way is kept, apart from one probe block in ProbeInterval.
auto secondShare(uint32_t first, uint32_t second) -> double {
  TimedChoice choice;
  uint32_t chosen = 0, frames = 0;
  for(uint32_t block = 0; block < 2 + 2 * TimedChoice::ProbeInterval; block++) {
    for(uint32_t n = 0; n < TimedChoice::BlockFrames; n++) {
      bool way = choice.second();
      choice.frameBegin();
      pass(way ? second : first);
      choice.frameEnd(true);
      pass(2);  // the host's time: not counted
      if(block >= 2) chosen += way, frames++;
    }
  }
  return double(chosen) / frames;
}

TEST(TimedChoice, KeepsTheQuickerWayAndProbesTheOther) {
  double quickSecond = secondShare(4, 0);
  EXPECT_GT(quickSecond, 0.85);
  EXPECT_LT(quickSecond, 1.0);   // the probes
  double slowSecond = secondShare(0, 4);
  EXPECT_LT(slowSecond, 0.15);
  EXPECT_GT(slowSecond, 0.0);
}

TEST(TimedChoice, TriesBothWaysFirstAndTimesOnlyCountedFrames) {
  TimedChoice choice;
  EXPECT_TRUE(choice.second());
  for(uint32_t n = 0; n < TimedChoice::BlockFrames; n++) {
    choice.frameBegin();
    choice.frameBegin();  // once timed, a frame keeps its start
    choice.frameEnd(true);
  }
  EXPECT_FALSE(choice.second());
  // Frames not counted, and ends without a beginning, leave the block as it is.
  for(uint32_t n = 0; n < 3 * TimedChoice::BlockFrames; n++) {
    choice.frameBegin();
    choice.frameEnd(false);
    choice.frameEnd(true);
  }
  EXPECT_FALSE(choice.second());
}

// Two blocks of frames of |work| ms with |gap| ms of the host's time before
// each; whether the choice then calls the frames paced.
auto pacedAfter(TimedChoice& choice, uint32_t work, uint32_t gap) -> bool {
  for(uint32_t n = 0; n < 2 * TimedChoice::BlockFrames; n++) {
    pass(gap);
    choice.frameBegin();
    pass(work);
    choice.frameEnd(n % 2 == 0);  // frames not counted for the choice count for the pace
  }
  return choice.paced();
}

// The pace goes by the host's time between frames against their work, with
// room between the levels at which it turns on and off, so that work that
// grows once the frames are paced does not turn it off again.
TEST(TimedChoice, PacedWhenTheHostWaitsLongBetweenFrames) {
  struct Step {
    uint32_t work, gap;
    bool paced;
  };
  const Step steps[] = {
    {1, 0, false},   // back to back
    {2, 4, false},   // host's time twice the work: not yet
    {1, 8, true},
    {3, 5, true},    // the work grown: still more host's time than work
    {3, 1, false},
    {2, 4, false},
  };
  TimedChoice choice;
  EXPECT_FALSE(choice.paced());
  uint32_t n = 0;
  for(auto& step : steps) {
    EXPECT_EQ(pacedAfter(choice, step.work, step.gap), step.paced) << "step " << n << ": " << step.work << " ms of work, " << step.gap << " ms between";
    n++;
  }
  // A pause of the host counts for nothing.
  TimedChoice paused;
  pacedAfter(paused, 1, 8);
  pass(150);
  paused.frameBegin();
  paused.frameEnd(true);
  EXPECT_TRUE(pacedAfter(paused, 1, 8));
}

}

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <superfamicom/ppu-fast/timed-choice.hpp>

namespace {

using SuperFamicom::TimedChoice;

// Frames that take |first| or |second| milliseconds by the way chosen: the
// quicker way is kept, apart from one probe block in ProbeInterval.
auto secondShare(uint32_t first, uint32_t second) -> double {
  TimedChoice choice;
  uint32_t chosen = 0, frames = 0;
  for(uint32_t block = 0; block < 2 + 2 * TimedChoice::ProbeInterval; block++) {
    for(uint32_t n = 0; n < TimedChoice::BlockFrames; n++) {
      bool way = choice.second();
      choice.frameBegin();
      std::this_thread::sleep_for(std::chrono::milliseconds(way ? second : first));
      choice.frameEnd(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the host's time: not counted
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

}

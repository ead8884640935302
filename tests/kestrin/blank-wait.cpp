// The vertical-blank wait of the Direct3D and DirectDraw drivers, on a made-up
// clock and display: where in the refresh it ends, how often it looks at the
// raster, and its bound of one refresh.

#include <gtest/gtest.h>

#include <kestrin/video/blank-wait.hpp>

#include <cstdint>

using kestrin::AskedEverySecond;
using kestrin::sleepUntilBlank;

namespace {

// Every sleep lasts what was asked plus |overshoot|.
struct FakeWait {
  static constexpr uint32_t StepMicroseconds = 250;
  int64_t clock = 0;
  int64_t overshoot = 0;
  uint32_t sleeps = 0;
  auto now() const -> int64_t { return clock; }
  auto sleep(uint32_t microseconds) -> void { clock += microseconds + overshoot, sleeps++; }
};

// 60 Hz, 1,080 lines of picture and a blank of a twentieth as many after them.
constexpr int64_t Refresh = 1000000 / 60;
constexpr uint32_t Lines = 1080, Total = Lines * 21 / 20;
constexpr int64_t BlankStart = Refresh * 20 / 21;

struct FakeDisplay {
  int64_t phase = 0;        // where in the refresh the clock's 0 falls
  bool reportsBlank = true;
  uint32_t looks = 0;
  auto at(int64_t time) const -> int64_t { return (time + phase) % Refresh; }
  auto look(int64_t time, bool& inBlank, uint32_t& line) -> bool {
    looks++;
    line = uint32_t(at(time) * Total / Refresh);
    inBlank = reportsBlank && line >= Lines;
    if(!reportsBlank) line %= Lines;
    return true;
  }
};

// Waits from |phase| microseconds into a refresh; the time it took.
auto waitFrom(int64_t phase, FakeWait& wait, FakeDisplay& display, uint32_t height = Lines) -> int64_t {
  display.phase = phase;
  sleepUntilBlank(wait, 60, height, [&](bool& inBlank, uint32_t& line) { return display.look(wait.now(), inBlank, line); });
  return wait.now();
}

}

TEST(BlankWait, EndsInTheNextBlanksMiddleWithOneLookFromThePicture) {
  struct Case { const char* name; int64_t phase; };
  const Case cases[] = {
    {"top line", 0}, {"middle", Refresh / 2}, {"last line", BlankStart - 20},
  };
  for(auto& c : cases) {
    FakeWait wait;
    FakeDisplay display;
    int64_t took = waitFrom(c.phase, wait, display);
    EXPECT_EQ(display.looks, 1u) << c.name;
    EXPECT_EQ(wait.sleeps, 1u) << c.name;
    // The lines are read whole, so the end falls up to a line past the middle.
    int64_t middle = BlankStart + (Refresh - BlankStart) / 2;
    EXPECT_GE(display.at(took), middle - 2) << c.name;
    EXPECT_LE(display.at(took), middle + Refresh / Total + 2) << c.name;
  }
}

TEST(BlankWait, ABlankItBeganInIsSleptThroughAndTheNextOneWaitedFor) {
  for(int64_t phase : {BlankStart + 5, BlankStart + 300, Refresh - 10}) {
    FakeWait wait;
    FakeDisplay display;
    int64_t took = waitFrom(phase, wait, display);
    EXPECT_GT(took, Refresh - phase) << "past the blank it began in, at " << phase;
    EXPECT_LE(took, Refresh) << phase;
    EXPECT_GE(display.at(took), BlankStart) << "in the next blank, from " << phase;
    EXPECT_LE(display.looks, 3u) << phase;
  }
}

TEST(BlankWait, NeverEndsBeforeTheBlankAndAtMostARefreshLateWhenSleepsRunLong) {
  for(int64_t overshoot : {int64_t(100), int64_t(2000), Refresh}) {
    for(int64_t phase = 0; phase < Refresh; phase += Refresh / 7) {
      FakeWait wait;
      wait.overshoot = overshoot;
      FakeDisplay display;
      int64_t took = waitFrom(phase, wait, display);
      int64_t toBlank = phase < BlankStart ? BlankStart - phase : Refresh - phase + BlankStart;
      EXPECT_GE(took, std::min(toBlank, Refresh)) << phase << " +" << overshoot;
      EXPECT_LE(took, Refresh + overshoot) << phase << " +" << overshoot;
    }
  }
}

TEST(BlankWait, WithoutTheDisplaysHeightItLooksEachStepUntilTheBlank) {
  FakeWait wait;
  FakeDisplay display;
  int64_t took = waitFrom(Refresh / 2, wait, display, 0);
  EXPECT_GE(took, BlankStart - Refresh / 2);
  EXPECT_LE(took, BlankStart - Refresh / 2 + FakeWait::StepMicroseconds);
  EXPECT_GT(display.looks, 10u);
}

TEST(BlankWait, ABlankNeverReportedEndsAtTheTopOrAfterOneRefreshAndNoRasterCostsNothing) {
  FakeWait wait;
  FakeDisplay display;
  display.reportsBlank = false;
  int64_t took = waitFrom(Refresh / 2, wait, display, 0);
  EXPECT_GE(took, BlankStart - Refresh / 2) << "the line back at the top";
  EXPECT_LE(took, BlankStart - Refresh / 2 + FakeWait::StepMicroseconds);

  FakeWait stuck;
  uint32_t looks = 0;
  sleepUntilBlank(stuck, 60, 0, [&](bool& inBlank, uint32_t& line) { return looks++, inBlank = false, line = 5, true; });
  EXPECT_EQ(stuck.now(), Refresh) << "a scan line that never moves";

  FakeWait failing;
  looks = 0;
  sleepUntilBlank(failing, 60, Lines, [&](bool&, uint32_t&) { return looks++, false; });
  EXPECT_EQ(looks, 1u);
  EXPECT_EQ(failing.now(), 0);
}

TEST(BlankWait, TheDisplayModeIsAskedAgainOnceASecondOrWhenForgotten) {
  AskedEverySecond asked;
  EXPECT_TRUE(asked.due(0)) << "never asked";
  EXPECT_FALSE(asked.due(10));
  EXPECT_FALSE(asked.due(999999));
  EXPECT_TRUE(asked.due(1000001));
  EXPECT_FALSE(asked.due(1500000));
  asked.forget();
  EXPECT_TRUE(asked.due(1500001));
}

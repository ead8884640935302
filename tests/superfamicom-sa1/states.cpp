// Synchronized save states taken while the SA-1 runs: each one, loaded into
// another console, goes on exactly as the console that made it, whatever
// instructions the processors were in when the save began, with either
// method of bringing the threads to rest.

#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <headless/state-moments.hpp>

#include <string>
#include <vector>

#include "game.hpp"

namespace sa1_test {
namespace {

struct Case {
  const char* name;
  GameShape shape;
  const char* method;
  bool delayedSync;
  bool fastPPU;
};

struct SynchronizedStates : testing::TestWithParam<Case> {
  static constexpr uint32_t Moments = 14;

  auto boot(Headless::Host& host) -> bool {
    auto& test = GetParam();
    return Headless::startForStates(host, sa1Game(test.shape), "sa1-states.sfc", {test.fastPPU, test.delayedSync, test.method});
  }
};

// From the SA-1's start to its counting; the console that made the states
// is gone before the other one loads them.
TEST_P(SynchronizedStates, ResumeExactlyInAnotherConsole) {
  uint8_t count = 0;
  auto check = [&](uint32_t n, const Headless::Replay& replay, Headless::Host& host) {
    EXPECT_EQ(replay.fault(), "") << "moment " << n;
    if(!replay.loaded) return;
    if(n < 2) return;
    // The SA-1 still runs its program: the product is there and it counts.
    EXPECT_EQ(host.read(0x7e0000), 0xfa) << n;
    EXPECT_EQ(host.read(0x7e0001), 0xff) << n;
    EXPECT_EQ(host.read(0x7e0002), 0x01) << n;
    EXPECT_NE(host.read(0x003110), count) << "the SA-1 counts on after moment " << n;
    count = host.read(0x003110);
  };
  EXPECT_TRUE(Headless::replayInAnotherConsole([&](Headless::Host& host) { return boot(host); }, Moments, check)) << "the test game boots";
}

const Case cases[] = {
  {"Plain", {0, 0, false}, "Fast", true, true},
  {"PlainStrict", {0, 0, false}, "Strict", true, true},
  {"Shift1", {1, 0, true}, "Fast", true, true},
  {"Shift2Sa1Shift1", {2, 1, true}, "Fast", true, true},
  {"Shift3Sa1Shift2Strict", {3, 2, true}, "Strict", true, true},
  {"Shift5", {5, 0, false}, "Fast", true, true},
  {"Shift5Strict", {5, 0, false}, "Strict", true, true},
  {"Shift5Sa1Shift3", {5, 3, true}, "Fast", true, true},
  {"Shift7Sa1Shift5Strict", {7, 5, true}, "Strict", true, true},
  {"Shift4EveryStep", {4, 1, true}, "Fast", false, true},
  {"Shift6EveryStepStrict", {6, 4, true}, "Strict", false, true},
  {"Shift5DotRenderer", {5, 2, true}, "Fast", true, false},
  {"Shift9DotRendererStrict", {9, 7, true}, "Strict", false, false},
};

INSTANTIATE_TEST_SUITE_P(States, SynchronizedStates, testing::ValuesIn(cases),
  [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}
}

// The SA-1 in the whole console: the S-CPU puts a program into I-RAM, lets
// the SA-1 out of reset, and waits for its message; the SA-1 multiplies on
// its arithmetic unit, leaves the product in I-RAM, sends the message and
// keeps counting. Save states taken while it counts round trip exactly.

#include <gtest/gtest.h>

#include "game.hpp"

#include <headless/chip-console.hpp>
#include <headless/state-moments.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>

#include <vector>

namespace sa1_test {
namespace {

struct Console : Headless::ChipConsole {
  Console() : ChipConsole(sa1Game(), "sa1-test.sfc", 0x7e0000, 3) {}
};

TEST_F(Console, CpuStartsTheSa1AndReadsItsProduct) {
  host.run(2);
  EXPECT_EQ(results(), (std::vector<uint8_t>{0xfa, 0xff, 0x01}));
  uint8_t count = host.read(0x003110);
  host.run(1);
  EXPECT_NE(host.read(0x003110), count) << "the SA-1 keeps running";
}

TEST_P(Console, StatesTakenWhileTheSa1RunsRoundTrip) {
  host.run(2);
  auto count = [&] { return std::vector<uint8_t>{host.read(0x003110)}; };
  EXPECT_EQ(Headless::roundTripState(host, GetParam(), 2, count).fault(), "");
  EXPECT_EQ(results(), (std::vector<uint8_t>{0xfa, 0xff, 0x01}));
}

INSTANTIATE_TEST_SUITE_P(States, Console, testing::Bool(), Console::stateKind);

}
}

#include <superfamicom/controller/super-multitap.hpp>

#include "fixture.hpp"

namespace ControllerTest {

namespace {

const uint32_t serialOrder[] = {4, 6, 10, 11, 0, 1, 2, 3, 5, 7, 8, 9};

// Pad k holds the one button whose serial position is k x 3 (B, Start,
// Down, X), so every pad's report is distinct.
auto holdDistinctButtons(Headless::Host& host, uint32_t port) -> void {
  for(uint32_t k = 0; k < 4; k++) host.set(port, DeviceID::SuperMultitap, 12 * k + serialOrder[3 * k], 1);
}

// Two-bit reads of a pad pair whose line-1 pad has its button at position
// p1 and whose line-2 pad has it at p2; then 0 for reads 12-15 and 3 after.
auto pairReport(uint32_t p1, uint32_t p2) -> std::string {
  std::string result;
  for(uint32_t n = 0; n < 12; n++) result += char('0' + (n == p2) * 2 + (n == p1));
  return result + "0000" + "3333";
}

}

using MultitapTest = Console;

TEST_F(MultitapTest, ReleasePollsAllFourPadsInSerialOrder) {
  SuperMultitap tap(1);
  tap.latch(true);
  EXPECT_TRUE(host.takePolls().empty());
  tap.latch(false);
  std::vector<Poll> expected;
  for(uint32_t k = 0; k < 4; k++) {
    for(uint32_t input : serialOrder) expected.push_back({1, DeviceID::SuperMultitap, 12 * k + input});
  }
  EXPECT_EQ(host.takePolls(), expected);
  tap.latch(false);
  reads(tap, 40);
  EXPECT_TRUE(host.takePolls().empty());
}

TEST_F(MultitapTest, WhileLatchedEveryReadIsTheSignature) {
  holdDistinctButtons(host, 1);
  SuperMultitap tap(1);
  tap.latch(true);
  for(uint8_t io : {0x00, 0x80, 0xff}) {
    ioPort = io;
    EXPECT_EQ(reads(tap, 20), std::string(20, '2'));
  }
}

TEST_F(MultitapTest, TheIOLineChoosesThePadPair) {
  holdDistinctButtons(host, 1);
  SuperMultitap tap(1);
  strobe(tap);
  ioPort = 0x80;
  EXPECT_EQ(reads(tap, 20), pairReport(0, 3)) << "pads 0 and 1";
  ioPort = 0x00;
  EXPECT_EQ(reads(tap, 20), pairReport(6, 9)) << "pads 2 and 3, from their own first bit";
  ioPort = 0x80;
  EXPECT_EQ(reads(tap, 2), "33") << "the first pair stays at its end";
}

TEST_F(MultitapTest, InterleavedReadsKeepTwoCounters) {
  holdDistinctButtons(host, 1);
  SuperMultitap tap(1);
  strobe(tap);
  std::string high, low;
  for(int n = 0; n < 20; n++) {
    ioPort = 0x80;
    high += char('0' + tap.data());
    ioPort = 0x7f;  // every other bit set: only bit 7 counts on port 2
    low += char('0' + tap.data());
  }
  EXPECT_EQ(high, pairReport(0, 3));
  EXPECT_EQ(low, pairReport(6, 9));

  // A new latch starts both pairs again.
  strobe(tap);
  ioPort = 0x80;
  EXPECT_EQ(reads(tap, 1), "1");
  ioPort = 0x00;
  EXPECT_EQ(reads(tap, 1), "0");
}

TEST_F(MultitapTest, OnPort1ThePairFollowsBit6) {
  holdDistinctButtons(host, 0);
  SuperMultitap tap(0);
  strobe(tap);
  ioPort = 0x40;
  EXPECT_EQ(reads(tap, 20), pairReport(0, 3));
  ioPort = 0xbf;
  EXPECT_EQ(reads(tap, 20), pairReport(6, 9));
}

TEST_F(MultitapTest, EachPadReadsOppositeDirectionsAsNeither) {
  for(uint32_t k = 0; k < 4; k++) {
    host.set(1, DeviceID::SuperMultitap, 12 * k + Gamepad::Left, 1);
    host.set(1, DeviceID::SuperMultitap, 12 * k + Gamepad::Right, k % 2);
  }
  SuperMultitap tap(1);
  strobe(tap);
  ioPort = 0x80;
  EXPECT_EQ(reads(tap, 8).substr(4), "0010") << "pad 0: left alone; pad 1: both, neither";
  ioPort = 0x00;
  EXPECT_EQ(reads(tap, 8).substr(4), "0010");
}

}

/*
 * Drives the global sharprtc through its two ports and its tick, save and load calls, and compares
 * the clock fields with dates worked out by hand. The fixture swaps SharpRTC::now for a function
 * returning fakeNow, so a test moves wall time by changing that variable. Writes to 0x2801 feed
 * the protocol one nibble at a time, and reads of 0x2800 take the answers. TearDown puts the
 * previous time source back.
 */
#include <gtest/gtest.h>

#include <vector>

#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>

namespace {

using SuperFamicom::SharpRTC;
using SuperFamicom::sharprtc;

// Counted in seconds. SetUp leaves it alone, so a change made by one test is still there for the
// next in the same process.
int64_t fakeNow = 1'700'000'000;

struct SharpClock : ::testing::Test {
  void SetUp() override {
    saved = SharpRTC::now;
    SharpRTC::now = [] { return fakeNow; };
    sharprtc.initialize();
    // Set by hand after initialize(), so that each test begins at the start of a read-out.
    sharprtc.protocolState = SharpRTC::State::ReadOut;
    sharprtc.nibbleIndex = -1;
  }
  void TearDown() override { SharpRTC::now = saved; }
  auto command(std::vector<uint8_t> nibbles) -> void {
    for(auto n : nibbles) sharprtc.write(0x2801, n);
  }
  int64_t (*saved)() = nullptr;
};

TEST_F(SharpClock, ReadOutSequence) {
  std::vector<uint8_t> reads;
  for(int n = 0; n < 16; n++) reads.push_back(sharprtc.read(0x2800, 0));
  EXPECT_EQ(reads[0], 15);
  EXPECT_EQ(reads[14], 15);
  EXPECT_EQ(reads[15], 15);
  EXPECT_EQ(sharprtc.read(0x2801, 0x5a), 0x5a);
}

TEST_F(SharpClock, SettingTheTimeComputesTheWeekday) {
  // After 14 and 0 the digits come lowest first: 5, 4 is second 45, and the year's 4, 2, 10 is 4 +
  // 20 + 10 * 100 = 1024, its top digit running past 9.
  command({14, 0, 5, 4, 4, 3, 2, 1, 4, 2, 7, 4, 2, 10, 9});
  EXPECT_EQ(sharprtc.second, 45u);
  EXPECT_EQ(sharprtc.minute, 34u);
  EXPECT_EQ(sharprtc.hour, 12u);
  EXPECT_EQ(sharprtc.day, 24u);
  EXPECT_EQ(sharprtc.month, 7u);
  EXPECT_EQ(sharprtc.year, 1024u);
  EXPECT_EQ(sharprtc.weekday, 3u);  // a Wednesday; the thirteenth digit is ignored
  command({14, 4});
  EXPECT_EQ(sharprtc.month, 0u);
  EXPECT_EQ(sharprtc.read(0x2800, 0), 0);  // idle
}

TEST_F(SharpClock, CalendarEdges) {
  struct Case {
    uint32_t year;
    bool leap;
  };
  for(auto item : {Case{2000, true}, Case{2024, true}, Case{2100, false}, Case{2023, false}}) {
    EXPECT_EQ(SuperFamicom::Calendar::days(item.year, 2), item.leap ? 29u : 28u) << item.year;
  }
  sharprtc.day = 0, sharprtc.month = 0;
  sharprtc.tickDay();
  EXPECT_EQ(sharprtc.day, 1u);
  // Month 0 rolls over after day 30, into month 1.
  sharprtc.day = 30;
  sharprtc.tickDay();
  EXPECT_EQ(sharprtc.day, 1u);
  EXPECT_EQ(sharprtc.month, 1u);
  sharprtc.year = 4095, sharprtc.month = 12, sharprtc.day = 31, sharprtc.hour = 23, sharprtc.minute = 59, sharprtc.second = 59;
  sharprtc.tickSecond();
  EXPECT_EQ(sharprtc.year, 0u);
  EXPECT_EQ(sharprtc.month, 1u);
  EXPECT_EQ(sharprtc.day, 1u);
  // A second already past 59 rolls over just as 59 does: 75 becomes 0 and carries one minute.
  sharprtc.second = 75;
  sharprtc.tickSecond();
  EXPECT_EQ(sharprtc.second, 0u);
  EXPECT_EQ(sharprtc.minute, 1u);
}

TEST_F(SharpClock, FilesCatchUpAndFutureFilesDoNot) {
  command({14, 0, 5, 4, 4, 3, 2, 1, 4, 2, 7, 4, 2, 10});
  uint8_t block[16];
  sharprtc.save(block);
  fakeNow += 10 * 86400 + 3 * 3600 + 2 * 60 + 1;
  sharprtc.initialize();
  sharprtc.load(block);
  EXPECT_EQ(sharprtc.day, 3u);  // 24 July + 10 days
  EXPECT_EQ(sharprtc.month, 8u);
  EXPECT_EQ(sharprtc.hour, 15u);
  EXPECT_EQ(sharprtc.minute, 36u);
  EXPECT_EQ(sharprtc.second, 46u);
  EXPECT_EQ(sharprtc.weekday, 3u);  // unchanged by ticking

  // Saved "in the future": no catch-up at all.
  fakeNow -= 1'000'000;
  // Time went forward by 874,921 seconds and back by 1,000,000, so now lies 125,079 seconds before
  // the stamp.
  sharprtc.load(block);
  EXPECT_EQ(sharprtc.day, 24u);
  // A file from about 10^11 years ago: arithmetic, not one step a second.
  block[15] = 0;
  fakeNow = int64_t(1) << 62;
  sharprtc.load(block);
  EXPECT_LE(sharprtc.year, 0xfffu);
}

// Stamps past the signed range are no time at all: without the guard the
// difference from now overflows (all ones would read as a second before
// 1970, the top bit alone as the earliest time there is).
TEST_F(SharpClock, StampsBeyondTheSignedRangeAreNoTimePassed) {
  command({14, 0, 5, 4, 4, 3, 2, 1, 4, 2, 7, 4, 2, 10});
  for(uint64_t stamp : {0x8000'0000'0000'0000ull, 0xffff'ffff'ffff'ffffull, 0x8000'0000'0000'0001ull}) {
    SCOPED_TRACE(stamp);
    uint8_t block[16];
    sharprtc.save(block);
    // The stamp sits in bytes 8 to 15, lowest byte first.
    for(uint32_t i = 0; i < 8; i++) block[8 + i] = uint8_t(stamp >> (i * 8));
    sharprtc.initialize();
    sharprtc.load(block);
    std::vector<uint32_t> time = {sharprtc.year, sharprtc.month, sharprtc.day, sharprtc.hour, sharprtc.minute, sharprtc.second};
    EXPECT_EQ(time, (std::vector<uint32_t>{1024, 7, 24, 12, 34, 45}));
  }
}

}

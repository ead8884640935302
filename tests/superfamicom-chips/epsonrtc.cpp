/*
 * Tests the Epson real-time clock through its three ports, through its register and tick
 * functions, and through its save block and serializer. The tests share the global epsonrtc object
 * and a replaced host clock, which the fixture puts in place before it initializes and powers the
 * chip. Time moves when a test runs clocks, calls a tick function, or loads a block saved at an
 * earlier host time. Dates and times are compared as BCD packed into hex digits, so 0x240517
 * stands for 24-05-17.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>
#include <support/time-zone.hpp>

namespace {

using SuperFamicom::EpsonRTC;
using tarquil::test::TimeZone;
using SuperFamicom::epsonrtc;

// This is a global because EpsonRTC::now is a plain function pointer, so the lambda assigned to it
// cannot capture. The fixture does not reset it: a test that moves it has to put it back.
int64_t fakeNow = 1'700'000'000;

struct EpsonClock : ::testing::Test {
  void SetUp() override {
    saved = EpsonRTC::now;
    EpsonRTC::now = [] { return fakeNow; };
    epsonrtc.initialize();
    epsonrtc.power();
  }
  void TearDown() override { EpsonRTC::now = saved; }

  // Port 0 selects the chip, port 1 carries the nibbles, and port 2 reports readiness in its top
  // bit.
  auto write(uint32_t n, uint8_t data) -> void { epsonrtc.write(0x4840 + n, data); }
  auto read(uint32_t n) -> uint8_t { return epsonrtc.read(0x4840 + n, 0x5a); }
  // One nibble, waiting out the interface's busy time as a game would.
  auto send(uint8_t nibble) -> void {
    write(1, nibble);
    // An accepted nibble keeps the interface busy for 8 clocks. After 7 the next one would still
    // be dropped, as ProtocolStates checks.
    epsonrtc.run(8);
  }
  auto receive() -> uint8_t {
    // The value is taken before the wait, because the read itself starts the busy time.
    uint8_t value = read(1);
    epsonrtc.run(8);
    return value;
  }
  // Sets the digits of a date and time (BCD in the hex digits) directly.
  auto set(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second) -> void {
    auto& c = epsonrtc;
    // The masks follow the width of each digit, not the calendar, so invalid values such as hour
    // 0x2a can be set as well. Weekday, pm and the mode bits are left as they were.
    c.yearLow = year & 15, c.yearHigh = year >> 4 & 15;
    c.monthLow = month & 15, c.monthHigh = month >> 4 & 1;
    c.dayLow = day & 15, c.dayHigh = day >> 4 & 3;
    c.hourLow = hour & 15, c.hourHigh = hour >> 4 & 3;
    c.minuteLow = minute & 15, c.minuteHigh = minute >> 4 & 7;
    c.secondLow = second & 15, c.secondHigh = second >> 4 & 7;
  }
  auto date() -> uint32_t {
    auto& c = epsonrtc;
    return uint32_t(c.yearHigh << 20 | c.yearLow << 16 | c.monthHigh << 12 | c.monthLow << 8 | c.dayHigh << 4 | c.dayLow);
  }
  auto time() -> uint32_t {
    auto& c = epsonrtc;
    return uint32_t(c.hourHigh << 20 | c.hourLow << 16 | c.minuteHigh << 12 | c.minuteLow << 8 | c.secondHigh << 4 |
                    c.secondLow);
  }
  int64_t (*saved)() = nullptr;
};

TEST_F(EpsonClock, ProtocolStates) {
  EXPECT_EQ(read(2), 0x00);  // not ready after power
  write(1, 3);
  EXPECT_EQ(epsonrtc.interfaceState, EpsonRTC::State::AwaitCommand);  // not selected
  write(0, 1);
  EXPECT_EQ(read(2), 0x80);
  // Only 3 (write) and 12 (read) are used as commands here. A nibble that is neither starts no
  // busy time, so the interface is still ready afterwards.
  write(1, 7);  // neither write nor read: ignored, still ready
  EXPECT_EQ(epsonrtc.interfaceState, EpsonRTC::State::AwaitCommand);
  EXPECT_EQ(read(2), 0x80);

  write(1, 3);
  EXPECT_EQ(epsonrtc.interfaceState, EpsonRTC::State::AwaitIndex);
  EXPECT_EQ(read(2), 0x00);
  // If this nibble were taken, it would count as the index, and the 4 sent later would land in the
  // hours as data.
  write(1, 4);  // dropped while busy
  epsonrtc.run(7);
  EXPECT_EQ(read(2), 0x00);
  epsonrtc.run(1);
  EXPECT_EQ(read(2), 0x80);
  send(4);  // start at the hours
  EXPECT_EQ(epsonrtc.interfaceState, EpsonRTC::State::Writing);
  // The index moves on by one per nibble: registers 4 and 5 get the hours, 6 and 7 the day, 8 and
  // 9 the month. It stops at 10, and the read that follows in Writing does not move it.
  for(uint8_t nibble : {0x7, 0x1, 0x5, 0x2, 0x9, 0x0}) send(nibble);  // 17 h, day 25, month 09
  EXPECT_EQ(receive(), 0x0);  // in Writing a read gives the last nibble
  EXPECT_EQ(epsonrtc.hourLow, 7);
  EXPECT_EQ(epsonrtc.hourHigh, 1);
  EXPECT_EQ(epsonrtc.dayLow, 5);
  EXPECT_EQ(epsonrtc.monthLow, 9);
  EXPECT_EQ(epsonrtc.registerIndex, 10);

  // Deselecting resets the interface and clears pause, test and the
  // changed flag.
  epsonrtc.pause = epsonrtc.test = epsonrtc.timeChanged = 1;
  write(0, 0);
  EXPECT_EQ(epsonrtc.interfaceState, EpsonRTC::State::AwaitCommand);
  EXPECT_EQ(epsonrtc.registerIndex, 0);
  EXPECT_EQ(epsonrtc.pause | epsonrtc.test | epsonrtc.timeChanged, 0);
  EXPECT_EQ(read(1), 0x00);

  write(0, 1);
  send(12);
  send(4);
  EXPECT_EQ(epsonrtc.interfaceState, EpsonRTC::State::Reading);
  EXPECT_EQ(read(1), 0x7);
  // The read above began a new busy time. This one returns 0 without moving the index, so the next
  // accepted read gives the tens of hours, 1.
  EXPECT_EQ(read(1), 0x0);  // busy: nothing, and no step
  epsonrtc.run(8);
  EXPECT_EQ(receive(), 0x1);
  // The write neither stores its nibble nor moves the index, so the next read still gives the
  // units of the day.
  write(1, 9);  // writes while reading change nothing
  EXPECT_EQ(epsonrtc.hourLow, 7);
  EXPECT_EQ(receive(), 0x5);
}

TEST_F(EpsonClock, TheFlagRegister) {
  // The flag shows as bit 2 of register 13 and is cleared by reading it. The mask hides the bit
  // from the reader but does not stop the clearing.
  epsonrtc.interruptFlag = 1;
  EXPECT_EQ(epsonrtc.readRegister(13) & 4, 4);
  EXPECT_EQ(epsonrtc.interruptFlag, 0);
  epsonrtc.interruptFlag = 1, epsonrtc.interruptMask = 1;
  EXPECT_EQ(epsonrtc.readRegister(13) & 4, 0);  // hidden, and still cleared
  EXPECT_EQ(epsonrtc.interruptFlag, 0);
  // Pause clears the seconds; 24-hour mode drops the afternoon flag, 12-hour
  // mode the second bit of the tens of hours.
  epsonrtc.secondLow = 5, epsonrtc.secondHigh = 4, epsonrtc.pm = 1, epsonrtc.hourHigh = 2;
  // 0x5 sets pause (bit 0) and 24-hour mode (bit 2) at once. The tens of hours may stay at 2 until
  // 12-hour mode returns with the write of 0x0.
  epsonrtc.writeRegister(15, 0x5);
  EXPECT_EQ(epsonrtc.secondLow | epsonrtc.secondHigh | epsonrtc.pm, 0);
  EXPECT_EQ(epsonrtc.hourHigh, 2);
  epsonrtc.writeRegister(15, 0x0);
  EXPECT_EQ(epsonrtc.hourHigh, 0);
}

TEST_F(EpsonClock, HoursIn12And24HourModes) {
  struct Case {
    bool hour24;
    uint32_t hour;  // BCD
    bool pm;
    uint32_t next;
    bool nextPM, newDay;
  };
  // In 12-hour mode the pm flag and the day change between 11 and 12, not between 12 and 1, since
  // 12 is the first hour of each half.
  const Case cases[] = {
    {true, 0x23, false, 0x00, false, true},
    {true, 0x19, false, 0x20, false, false},
    {true, 0x09, false, 0x10, false, false},
    {true, 0x22, false, 0x23, false, false},
    {true, 0x2a, false, 0x31, false, false},  // invalid hours have successors too
    {false, 0x11, true, 0x12, false, true},   // 11 PM -> 12 AM, a new day
    {false, 0x11, false, 0x12, true, false},  // 11 AM -> 12 PM
    {false, 0x12, true, 0x01, true, false},
    {false, 0x12, false, 0x01, false, false},
    {false, 0x09, true, 0x10, true, false},
    {false, 0x10, false, 0x11, false, false},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << item.hour << (item.hour24 ? "" : item.pm ? " PM" : " AM"));
    // Without the calendar bit the tick would not carry into the date. At 59:59 a single second
    // carries through the minutes into the hour, so minutes and seconds must both end at zero.
    epsonrtc.hour24 = item.hour24, epsonrtc.calendar = 1, epsonrtc.pm = item.pm;
    set(0x24, 0x05, 0x17, item.hour, 0x59, 0x59);
    epsonrtc.tickSecond();
    EXPECT_EQ(time(), item.next << 16);
    EXPECT_EQ(epsonrtc.pm, item.nextPM);
    EXPECT_EQ(date(), item.newDay ? 0x240518u : 0x240517u);
  }
}

TEST_F(EpsonClock, MonthsAndLeapYears) {
  struct Case {
    uint32_t year, month, days;
  };
  // The leap year test has to work on the decimal year, not on the raw BCD byte. 0x12 is 18 as a
  // plain number and not divisible by four, yet year 12 is a leap year; 0x98 is 152, which is
  // divisible, yet year 98 is not.
  const Case cases[] = {
    {0x00, 0x02, 29}, {0x24, 0x02, 29}, {0x96, 0x02, 29}, {0x12, 0x02, 29},
    {0x23, 0x02, 28}, {0x01, 0x02, 28}, {0x98, 0x02, 28},
    {0x23, 0x01, 31}, {0x23, 0x04, 30}, {0x23, 0x09, 30}, {0x23, 0x10, 31}, {0x23, 0x11, 30}, {0x23, 0x12, 31},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "year " << item.year << " month " << item.month);
    set(item.year, item.month, 0x01, 0, 0, 0);
    uint32_t days = 0;
    // Starting on the 1st, the number of ticks until the 1st comes round again is the length of
    // the month.
    do epsonrtc.tickDay(), days++;
    while(epsonrtc.dayLow != 1 || epsonrtc.dayHigh != 0);
    EXPECT_EQ(days, item.days);
  }
  set(0x99, 0x12, 0x31, 0, 0, 0);
  epsonrtc.tickDay();
  EXPECT_EQ(date(), 0x000101u);  // 99 is followed by 00
  // A weekday of 7 fits the three-bit digit but names no day. It goes to 0 just as 6 does.
  for(auto [from, to] : {std::pair{6, 0}, std::pair{7, 0}, std::pair{0, 1}, std::pair{5, 6}}) {
    epsonrtc.weekday = uint8_t(from);
    epsonrtc.tickDay();
    EXPECT_EQ(epsonrtc.weekday, to) << from;
  }
}

TEST_F(EpsonClock, HoldStopAndPause) {
  set(0x24, 0x05, 0x17, 0x10, 0x20, 0x30);
  epsonrtc.writeRegister(13, 0x1);  // hold
  epsonrtc.run(3 * EpsonRTC::Frequency);
  EXPECT_EQ(time(), 0x102030u);
  // Three seconds passed during the hold, but heldTick records only that there was one. The
  // release therefore adds a single second, and the others are lost.
  EXPECT_EQ(epsonrtc.heldTick, 1);
  epsonrtc.writeRegister(13, 0x0);  // released: exactly one second
  EXPECT_EQ(time(), 0x102031u);
  EXPECT_EQ(epsonrtc.heldTick, 0);

  // The period sits in bits 2 and 3, so 0x4 selects period 1, one flag per second. With it the
  // loop can show that stop and pause hold back the flag along with the time.
  epsonrtc.writeRegister(14, 0x4);  // the flag each second
  epsonrtc.interruptFlag = 0;
  for(uint8_t settings : {0x2, 0x1}) {  // stop, pause
    epsonrtc.writeRegister(15, settings);
    uint32_t before = time();
    epsonrtc.run(2 * EpsonRTC::Frequency);
    EXPECT_EQ(time(), before);
    EXPECT_EQ(epsonrtc.interruptFlag, 0);
  }
  epsonrtc.writeRegister(15, 0x0);
  epsonrtc.run(EpsonRTC::Frequency);
  EXPECT_EQ(epsonrtc.interruptFlag, 1);
  EXPECT_EQ(epsonrtc.timeChanged, 1);
}

TEST_F(EpsonClock, FlagPeriods) {
  // Clocks until the flag first rises for each period, from power-on.
  struct Case {
    uint8_t period;
    uint64_t clocks;
  };
  const Case cases[] = {
    {0, 1},
    {1, EpsonRTC::Frequency},
    {2, 60ull * EpsonRTC::Frequency},
    {3, 1440ull * EpsonRTC::Frequency},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(int(item.period));
    // Powering on again restarts the divider and the count of seconds, so each period is measured
    // from zero.
    epsonrtc.power();
    epsonrtc.writeRegister(14, uint8_t(item.period << 2));
    epsonrtc.interruptFlag = 0;
    // Stopping one clock short and then adding one pins the rise to an exact clock, so an error of
    // a single clock in either direction fails.
    epsonrtc.run(item.clocks - 1);
    EXPECT_EQ(epsonrtc.interruptFlag, 0);
    epsonrtc.run(1);
    EXPECT_EQ(epsonrtc.interruptFlag, 1);
  }
  // Period 3 again after another 1440 seconds, not 3600.
  epsonrtc.interruptFlag = 0;
  epsonrtc.run(1440ull * EpsonRTC::Frequency - 1);
  EXPECT_EQ(epsonrtc.interruptFlag, 0);
  epsonrtc.run(1);
  EXPECT_EQ(epsonrtc.interruptFlag, 1);
  // With the duty bit the flag falls again within the second.
  epsonrtc.writeRegister(14, 0x6);
  epsonrtc.run(EpsonRTC::Frequency + 0x4000);
  EXPECT_EQ(epsonrtc.interruptFlag, 0);
}

// The thread runs its idle clocks in batches: any batch must leave exactly
// what the same number of single clocks leaves.
TEST_F(EpsonClock, BatchedClocksEqualSingleClocks) {
  // The fixed seed repeats the same trials on each run, so a trial number in a failure message can
  // be reproduced.
  std::mt19937 random(7);
  // The counters are compared beside the saved block, of which the first eight bytes, the
  // registers, are enough. As one string, a mismatch shows the whole state at once.
  auto snapshot = [](EpsonRTC& c) {
    uint8_t block[16] = {};
    c.save(block);
    return std::to_string(c.subsecond) + "/" + std::to_string(c.secondCount) + "/" + std::to_string(c.busyClocks) +
           "/" + std::to_string(c.ready) + "/" + std::to_string(c.heldTick) + "/" +
           std::string(block, block + 8);
  };
  for(uint32_t trial = 0; trial < 60; trial++) {
    EpsonRTC state;
    state.initialize();
    uint8_t block[16] = {};
    for(uint32_t n = 0; n < 8; n++) block[n] = uint8_t(random());
    // Bytes 8 to 15 hold the time of saving, low byte first. Setting it to the current fake time
    // leaves load() nothing to catch up on, so the random digits stay as drawn.
    for(uint32_t n = 8; n < 16; n++) block[n] = uint8_t(fakeNow >> (8 * (n - 8)));
    state.load(block);
    // Near the divider's run boundaries, with the interface busy now and then.
    const uint32_t starts[] = {0x1fffff, 0x1ffff0, 0x00f0, 0x3ff0, 0x7ff0, 0x12345};
    state.subsecond = starts[trial % 6];
    state.secondCount = random() % 1440;
    state.busyClocks = random() % 9;
    uint64_t clocks = random() % 3 ? random() % 0x9000 : random() % (3 * EpsonRTC::Frequency);
    // The copy has to be taken before the run, so that both clocks start from the same state.
    EpsonRTC single = state;
    state.run(clocks);
    // Stepping through millions of clocks one at a time would be slow. Long runs are compared with
    // batches of 1 to 0x5000 clocks instead, which cut across the divider's boundaries at
    // irregular points.
    if(clocks > 0x100000) {
      // Far runs: split unevenly instead of one by one.
      for(uint64_t left = clocks; left;) {
        uint64_t part = std::min<uint64_t>(left, 1 + random() % 0x5000);
        single.run(part);
        left -= part;
      }
    } else {
      for(uint64_t n = 0; n < clocks; n++) single.run(1);
    }
    EXPECT_EQ(snapshot(state), snapshot(single)) << "trial " << trial << ", " << clocks << " clocks";
  }
}

TEST_F(EpsonClock, FilesCatchUpOnTheHostTime) {
  epsonrtc.calendar = 1, epsonrtc.hour24 = 1;
  set(0x24, 0x02, 0x25, 0x22, 0x58, 0x30);
  epsonrtc.weekday = 0;
  uint8_t block[16];
  // The block is stamped with the current fake time, and each case below loads it as if the given
  // time had gone by.
  epsonrtc.save(block);

  struct Case {
    const char* what;
    int64_t elapsed;
    bool calendar;
    uint32_t date, time, weekday;
  };
  // 22:58:30 plus 3:02:01 passes midnight to 02:00:31, so ten days become eleven. From 25 February
  // in a leap year that is 7 March, and weekday 0 becomes 11 mod 7 = 4. Without the calendar the
  // hours still wrap, but date and weekday stay.
  const Case cases[] = {
    {"10 d 3 h 2 m 1 s", 10 * 86400 + 3 * 3600 + 2 * 60 + 1, true, 0x240307, 0x020031, 4},  // past 29 February
    {"the same without the calendar", 10 * 86400 + 3 * 3600 + 2 * 60 + 1, false, 0x240225, 0x020031, 0},
    {"from the future", -1'000'000, true, 0x240225, 0x225830, 0},
    {"no time", 0, true, 0x240225, 0x225830, 0},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    // Bit 5 of byte 6 is the calendar flag. Changing it in the block lets one saved clock serve
    // all the cases.
    block[6] = uint8_t((block[6] & ~0x20) | item.calendar << 5);
    int64_t savedAt = fakeNow;
    fakeNow += item.elapsed;
    epsonrtc.initialize();
    epsonrtc.load(block);
    fakeNow = savedAt;
    EXPECT_EQ(date(), item.date);
    EXPECT_EQ(time(), item.time);
    EXPECT_EQ(epsonrtc.weekday, item.weekday);
    EXPECT_EQ(epsonrtc.timeChanged, 0);  // catching up is no change by the game
  }
}

TEST_F(EpsonClock, CenturiesAreCountedAtOnce) {
  // The arithmetic over whole centuries against day-by-day counting.
  epsonrtc.calendar = 1;
  set(0x97, 0x11, 0x30, 0x00, 0x00, 0x00);
  epsonrtc.weekday = 4;
  uint8_t block[16];
  epsonrtc.save(block);
  EpsonRTC expected = epsonrtc;
  // A hundred years of this calendar, with a leap year every fourth, have 36525 days. After them
  // the date repeats but the weekday does not, as 36525 mod 7 is 6; skipping centuries must still
  // move the weekday by 6 for each.
  const uint64_t days = 3 * 36525 + 1234;
  for(uint64_t n = 0; n < days; n++) expected.tickDay();
  fakeNow += int64_t(days) * 86400;
  epsonrtc.load(block);
  EXPECT_EQ(date(), uint32_t(expected.yearHigh << 20 | expected.yearLow << 16 | expected.monthHigh << 12 |
                             expected.monthLow << 8 | expected.dayHigh << 4 | expected.dayLow));
  EXPECT_EQ(epsonrtc.weekday, expected.weekday);

  // A file from the far past, with digits a game set outside the calendar:
  // bounded work, digits back in range.
  block[5] = 0xcb, block[4] = 0x1f, block[3] = 0x3e;
  fakeNow = int64_t(1) << 62;
  epsonrtc.load(block);
  EXPECT_LE(epsonrtc.yearHigh, 9);
  EXPECT_LE(epsonrtc.yearLow, 9);
  EXPECT_LE(epsonrtc.weekday, 6);
  // Later tests in the same process read this global too, so the far future must not stay behind.
  fakeNow = 1'700'000'000;
}

TEST_F(EpsonClock, SynchronizeTakesTheLocalTime) {
  // 2000-02-29 00:00:00 UTC, a Tuesday.
  const int64_t time0 = 951782400;
  struct Case {
    const char* zone;
    bool hour24;
    uint32_t date, time;
    bool pm;
  };
  // In these zone strings the sign counts westward: JST-9 is nine hours ahead of UTC and EST5 five
  // behind. In the latter, midnight UTC is 19:00 on the 28th, shown as 07 with pm set in 12-hour
  // mode.
  const Case cases[] = {
    {"UTC0", true, 0x000229, 0x000000, false},
    {"UTC0", false, 0x000229, 0x120000, false},  // midnight shows as 12 AM
    {"JST-9", false, 0x000229, 0x090000, false},
    {"EST5", true, 0x000228, 0x190000, false},
    {"EST5", false, 0x000228, 0x070000, true},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(testing::Message() << item.zone << (item.hour24 ? " 24h" : " 12h"));
    TimeZone zone(item.zone);
    // synchronize() writes the hour in the mode already in force, so the mode is chosen first.
    epsonrtc.hour24 = item.hour24;
    epsonrtc.timeChanged = 0;
    epsonrtc.synchronize(time0);
    EXPECT_EQ(date(), item.date);
    EXPECT_EQ(time(), item.time);
    EXPECT_EQ(epsonrtc.pm, item.pm);
    // Sunday is 0, so Tuesday the 29th gives 2, and the zones still on the 28th give 1.
    EXPECT_EQ(epsonrtc.weekday, item.date == 0x000229 ? 2 : 1);
    EXPECT_EQ(epsonrtc.timeChanged, 1);
  }
}

TEST_F(EpsonClock, StatesFromOutsideStayInRange) {
  molv::serializer sizing;
  epsonrtc.serialize(sizing);
  molv::serializer saving(sizing.size());
  epsonrtc.serialize(saving);
  // All bits set puts every field beyond or at its limit. Digits are merely cut to their width, so
  // a weekday of 7 or 3 tens of hours survive loading, while the counters and the interface state
  // are brought back to usable values.
  std::vector<uint8_t> bytes(sizing.size(), 0xff);
  std::copy(saving.data(), saving.data() + 4, bytes.begin());  // the thread's frequency
  molv::serializer loading(bytes.data(), uint32_t(bytes.size()));
  epsonrtc.serialize(loading);
  EXPECT_EQ(epsonrtc.subsecond, 0x1fffffu);
  EXPECT_LT(epsonrtc.secondCount, 1440u);
  EXPECT_EQ(epsonrtc.interfaceState, EpsonRTC::State::AwaitCommand);
  EXPECT_EQ(epsonrtc.secondHigh, 7);
  EXPECT_EQ(epsonrtc.hourHigh, 3);
  EXPECT_EQ(epsonrtc.monthHigh, 1);
  EXPECT_EQ(epsonrtc.weekday, 7);
  EXPECT_LE(epsonrtc.busyClocks, 8u);
  // The clock must also keep running from such digits, which is why three more seconds follow the
  // checks.
  epsonrtc.run(3 * EpsonRTC::Frequency);
}

}

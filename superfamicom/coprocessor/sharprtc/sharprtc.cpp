/*
 * Keeps calendar time in plain counters and trades it with the game one decimal digit at a time.
 * Writes to the odd address drive protocolState, which decides whether the following nibbles are
 * commands or digits; reads from the even address walk nibbleIndex through the registers. The
 * thread calls tickSecond() once per emulated second, and each tick method carries into the next
 * larger unit. load() uses the same chain to catch up on host time, so both paths follow the same
 * calendar rules.
 */
#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>

#include <cstdint>
#include <ctime>

#include <molv/host.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

SharpRTC sharprtc;
int64_t (*SharpRTC::now)() = [] { return int64_t(std::time(nullptr)); };

namespace Calendar {

auto leap(uint32_t year) -> bool { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

auto days(uint32_t year, uint32_t month) -> uint32_t {
  static constexpr uint32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A written month can be anything from 0 to 15, and the modulo keeps the index inside the table.
  // Month 13 counts as January; month 0 wraps as unsigned and lands on the 30 of April.
  uint32_t length = lengths[(month - 1) % 12];
  if(month == 2 && leap(year)) length++;
  return length;
}

}

auto SharpRTC::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    sharprtc.main();
  }
}

auto SharpRTC::main() -> void {
  tickSecond();
  // The thread was created at 1 Hz, so one step costs a full second of the reference's clocks.
  clock += int64_t(scheduler.reference->frequency);
  if(clock >= 0) Scheduler::resumeCPU();
}

auto SharpRTC::readRegister(uint32_t index) const -> uint8_t {
  switch(index) {
  case 0: return second % 10;
  // Written digits may exceed 9, so a counter can pass 159; the mask keeps the tens within a
  // nibble.
  case 1: return (second / 10) & 15;
  case 2: return minute % 10;
  case 3: return (minute / 10) & 15;
  case 4: return hour % 10;
  case 5: return (hour / 10) & 15;
  case 6: return day % 10;
  case 7: return (day / 10) & 15;
  case 8: return month & 15;
  case 9: return year % 10;
  case 10: return (year / 10) % 10;
  case 11: return (year / 100) & 15;
  // Years count from 1000, so this digit can exceed 9: 2024 is held as 1024 and reads as 4, 2, 10.
  case 12: return weekday & 15;
  }
  return 0;
}

auto SharpRTC::writeRegister(uint32_t index, uint8_t v) -> void {
  switch(index) {
  // Each case swaps one decimal digit and keeps the others: 3 written here turns 47 into 43.
  case 0: second = second / 10 * 10 + v; break;
  case 1: second = v * 10 + second % 10; break;
  case 2: minute = minute / 10 * 10 + v; break;
  case 3: minute = v * 10 + minute % 10; break;
  case 4: hour = hour / 10 * 10 + v; break;
  case 5: hour = v * 10 + hour % 10; break;
  case 6: day = day / 10 * 10 + v; break;
  case 7: day = v * 10 + day % 10; break;
  case 8: month = v; break;
  case 9: year = year / 10 * 10 + v; break;
  case 10: year = year / 100 * 100 + v * 10 + year % 10; break;
  case 11: year = v * 100 + year % 100; break;
  case 12: weekday = v; break;
  }
}

auto SharpRTC::read(uint32_t address, uint8_t data) -> uint8_t {
  if(address & 1) return data;
  if(protocolState != State::ReadOut) return 0;
  // A pass gives 15, then the thirteen digits, then 15 again. That last read resets the index, so
  // a further read opens a new pass with another 15.
  if(nibbleIndex < 0) {
    nibbleIndex++;
    return 15;
  }
  if(nibbleIndex > 12) {
    nibbleIndex = -1;
    return 15;
  }
  return readRegister(uint32_t(nibbleIndex++));
}

auto SharpRTC::write(uint32_t address, uint8_t data) -> void {
  if(!(address & 1)) return;
  uint8_t n = data & 15;
  // 13, 14 and 15 are handled in whatever state the protocol is, so they can never be entered as
  // digits.
  if(n == 13) {
    protocolState = State::ReadOut;
    nibbleIndex = -1;
    return;
  }
  if(n == 14) {
    protocolState = State::Command;
    return;
  }
  if(n == 15) return;
  if(protocolState == State::Command) {
    if(n == 0) {
      protocolState = State::WriteIn;
      nibbleIndex = 0;
    } else if(n == 4) {
      protocolState = State::Idle;
      nibbleIndex = -1;
      second = minute = hour = day = month = year = weekday = 0;
    } else {
      protocolState = State::Idle;
    }
    return;
  }
  // Twelve digits are taken, and the weekday follows from the finished date. The index then rests
  // at 12, so further digits are dropped.
  if(protocolState == State::WriteIn && nibbleIndex >= 0 && nibbleIndex <= 11) {
    writeRegister(uint32_t(nibbleIndex), n);
    if(++nibbleIndex == 12) weekday = computeWeekday(1000 + year, month, day);
  }
}

auto SharpRTC::tickSecond() -> void {
  if(second + 1 < 60) second++;
  else second = 0, tickMinute();
}

auto SharpRTC::tickMinute() -> void {
  if(minute + 1 < 60) minute++;
  else minute = 0, tickHour();
}

auto SharpRTC::tickHour() -> void {
  if(hour + 1 <= 23) hour++;
  else hour = 0, tickDay();
}

auto SharpRTC::tickDay() -> void {
  if(day < Calendar::days(1000 + year, month)) day++;
  else day = 1, tickMonth();
}

auto SharpRTC::tickMonth() -> void {
  if(month < 12) month++;
  else month = 1, tickYear();
}

auto SharpRTC::tickYear() -> void { year = (year + 1) & 0xfff; }

auto SharpRTC::computeWeekday(uint32_t year, uint32_t month, uint32_t day) -> uint32_t {
  if(year < 1000) year = 1000;
  if(month < 1) month = 1;
  if(month > 12) month = 12;
  if(day < 1) day = 1;
  if(day > 31) day = 31;
  uint64_t sum = 0;
  for(uint32_t y = 1000; y < year; y++) sum += Calendar::leap(y) ? 366 : 365;
  for(uint32_t m = 1; m < month; m++) sum += Calendar::days(year, m);
  sum += day - 1;
  // Sunday is 0, and the 3 is the weekday of 1 January 1000. For 1 January 2000 the sum is
  // 365,242, which leaves 3 modulo 7; adding 3 gives 6, a Saturday.
  return uint32_t((sum + 3) % 7);
}

auto SharpRTC::initialize() -> void { second = minute = hour = day = month = year = weekday = 0; }

auto SharpRTC::power() -> void {
  // The counters are left alone here, so the time outlasts a power cycle; initialize() is what
  // clears them.
  create(SharpRTC::threadEntry, 1);
  protocolState = State::ReadOut;
  nibbleIndex = -1;
}

auto SharpRTC::load(const uint8_t (&block)[16]) -> void {
  for(uint32_t i = 0; i < 8; i++) {
    // The low nibble holds the lower register, so a first byte of 47 hex means 47 seconds. Indices
    // 13 to 15 fall through writeRegister() without effect.
    writeRegister(i * 2, block[i] & 15);
    writeRegister(i * 2 + 1, block[i] >> 4);
  }
  uint64_t saved = 0;
  for(uint32_t i = 0; i < 8; i++) saved |= uint64_t(block[8 + i]) << (i * 8);
  // A save from the future (a clock set back, a copied file) means no time
  // passed; so does a stamp beyond the signed range, whose difference from
  // now would overflow.
  int64_t current = now();
  if(saved > uint64_t(INT64_MAX) || int64_t(saved) >= current) return;
  int64_t elapsed = current - int64_t(saved);
  uint64_t days = uint64_t(elapsed) / 86400;
  // Whole 400-year cycles are 146,097 days: count them at once.
  year = uint32_t((year + 400 * (days / 146097)) & 0xfff);
  for(days %= 146097; days; days--) tickDay();
  // Going from large units to small keeps the loops short: 90,061 seconds become one tick each of
  // day, hour, minute and second.
  uint64_t rest = uint64_t(elapsed) % 86400;
  for(; rest >= 3600; rest -= 3600) tickHour();
  for(; rest >= 60; rest -= 60) tickMinute();
  for(; rest; rest--) tickSecond();
}

auto SharpRTC::save(uint8_t (&block)[16]) -> void {
  for(uint32_t i = 0; i < 8; i++) block[i] = uint8_t(readRegister(i * 2) | readRegister(i * 2 + 1) << 4);
  uint64_t time = uint64_t(now());
  for(uint32_t i = 0; i < 8; i++) block[8 + i] = uint8_t(time >> (i * 8));
}

auto SharpRTC::synchronize(int64_t time) -> void {
  std::tm local{};
  if(!molv::host::localTime(time, local)) return;
  // The host may report a leap second as 60, which the counter does not hold.
  second = uint32_t(local.tm_sec > 59 ? 59 : local.tm_sec);
  minute = uint32_t(local.tm_min);
  hour = uint32_t(local.tm_hour);
  day = uint32_t(local.tm_mday);
  month = uint32_t(local.tm_mon + 1);
  year = uint32_t(local.tm_year + 1900 - 1000) & 0xfff;
  weekday = uint32_t(local.tm_wday);
}

auto SharpRTC::serialize(molv::serializer& s) -> void {
  Thread::serialize(s);
  s.integer(protocolState).integer(nibbleIndex);
  s.integer(second).integer(minute).integer(hour).integer(day).integer(month).integer(year).integer(weekday);
  if(s.mode() == molv::serializer::Load) {
    if(uint32_t(protocolState) > 3) protocolState = State::Idle;
    // 13 is a legal resting place: read() leaves it there after the last digit.
    if(nibbleIndex < -1 || nibbleIndex > 13) nibbleIndex = -1;
    // Digits from a state stay digits: counters far beyond their ranges
    // would make the catch-up loops long.
    if(second > 99) second = 0;
    if(minute > 99) minute = 0;
    if(hour > 99) hour = 0;
    if(day > 99) day = 1;
    month &= 15, year &= 0xfff, weekday &= 15;
  }
}

}

/*
 * Keeps a calendar clock in 4-bit registers on a thread of its own and lets the CPU reach them one
 * nibble at a time. main turns elapsed time into clocks for run, whose divider raises the
 * interrupt flag and ticks the time once per 0x200000 clocks. Both port methods first let the chip
 * catch up, then follow interfaceState: a command nibble, a register index, then data with the
 * index moving on by itself. An accepted nibble makes the chip busy for 8 clocks. save stamps the
 * registers with the host time, and load advances them by the time passed since.
 */
#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>

#include <ctime>

#include <molv/host.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

EpsonRTC epsonrtc;
// Host time in seconds, held in a pointer that can be replaced. load and save must use the same
// source, as load subtracts the saved value from it.
int64_t (*EpsonRTC::now)() = [] { return int64_t(std::time(nullptr)); };

auto EpsonRTC::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    epsonrtc.main();
  }
}

auto EpsonRTC::main() -> void {
  // Nothing outside the chip changes while the S-CPU is ahead: all clocks
  // up to the first that is not behind go at once.
  int64_t frequency = int64_t(scheduler.reference->frequency);
  // Rounds up, so that the clock ends at or above 0: at -250 with a frequency of 100, 3 clocks run
  // and leave it at 50.
  uint64_t clocks = clock < 0 ? uint64_t((-clock + frequency - 1) / frequency) : 1;
  run(clocks);
  clock += frequency * int64_t(clocks);
  if(clock >= 0) Scheduler::resumeCPU();
}

auto EpsonRTC::run(uint64_t clocks) -> void {
  if(busyClocks) {
    busyClocks = clocks >= busyClocks ? 0 : busyClocks - uint32_t(clocks);
    if(!busyClocks) ready = 1;
  }
  // The divider's values fall into runs (0; 1-ff; 100-3fff; 4000-7fff; the
  // rest) within which a pass does the same, and doing it again changes
  // nothing: one pass per run that the clocks reach.
  while(clocks) {
    // From 0x1fffff the counter wraps to 0, which is a run of its own because its pass counts a
    // second and must happen once. From 0x50 with 10 clocks left, one pass ends at 0x5a.
    uint32_t next = (subsecond + 1) & 0x1fffff;
    uint32_t end = next == 0 ? 1 : next < 0x100 ? 0x100 : next < 0x4000 ? 0x4000 : next < 0x8000 ? 0x8000 : 0x200000;
    uint64_t span = end - next < clocks ? end - next : clocks;
    subsecond = next + uint32_t(span) - 1;
    divide();
    clocks -= span;
  }
}

auto EpsonRTC::divide() -> void {
  // A pending rounding comes before the tick below, so at 0 the seconds are cleared first and then
  // advanced.
  if(subsecond < 0x100 && roundRequest) roundSeconds();
  if(subsecond < 0x4000 && interruptDuty) interruptFlag = 0;
  if(subsecond < 0x8000) raiseFlag(0);
  if(subsecond == 0) {
    // secondCount runs on while the clock is stopped or paused; raiseFlag and tick check for that
    // themselves.
    secondCount++;
    raiseFlag(1);
    if(secondCount % 60 == 0) raiseFlag(2);
    // The "1440 seconds" period, not an hour.
    if(secondCount % 1440 == 0) raiseFlag(3), secondCount = 0;
    tick();
  }
}

// A masked interrupt still sets the flag: the mask applies only when readRegister builds register
// 13.
auto EpsonRTC::raiseFlag(uint32_t period) -> void {
  if(stop || pause) return;
  if(interruptPeriod == period) interruptFlag = 1;
}

auto EpsonRTC::tick() -> void {
  if(stop || pause) return;
  // However many seconds pass under hold, heldTick records just one, which writeRegister makes up
  // on release.
  if(hold) {
    heldTick = 1;
    return;
  }
  timeChanged = 1;
  tickSecond();
}

auto EpsonRTC::roundSeconds() -> void {
  roundRequest = 0;
  // The tens digit decides: 10:41:37 becomes 10:42:00, and 10:41:29 becomes 10:41:00.
  if(secondHigh >= 3) tickMinute();
  secondLow = secondHigh = 0;
}

auto EpsonRTC::read(uint32_t address, uint8_t data) -> uint8_t {
  cpu.synchronizeCoprocessors();
  switch(address & 3) {
  case 0: return chipSelect;
  case 1:
    // A read while the chip is busy gives 0 and does not move the index, so the caller should wait
    // for bit 7 of port 2.
    if(chipSelect != 1 || !ready) return 0;
    if(interfaceState == State::Writing) return lastNibble;
    if(interfaceState != State::Reading) return 0;
    {
      uint8_t value = readRegister(registerIndex);
      registerIndex = (registerIndex + 1) & 15;
      ready = 0;
      busyClocks = 8;
      return value;
    }
  case 2: return uint8_t(ready << 7);
  }
  return data;
}

auto EpsonRTC::write(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  if((address & 3) == 0) {
    chipSelect = data & 3;
    // Any value but 1 ends the transfer, so the next one starts with a command nibble. It also
    // clears timeChanged, which restarts the check for a tick during a read.
    if(chipSelect != 1) {
      interfaceState = State::AwaitCommand;
      registerIndex = 0;
      timeChanged = pause = test = 0;
    }
    ready = 1;
    return;
  }
  if((address & 3) != 1 || chipSelect != 1 || !ready) return;
  uint8_t nibble = data & 15;
  switch(interfaceState) {
  case State::AwaitCommand:
    if(nibble != 3 && nibble != 12) return;
    interfaceState = State::AwaitIndex;
    break;
  case State::AwaitIndex:
    registerIndex = nibble;
    // lastNibble still holds the command here, since it is updated only at the end of this method.
    // In 24-hour mode the nibbles 3, 4, 5, 1 write 5 to register 4 and 1 to register 5, which sets
    // hour 15.
    interfaceState = lastNibble == 3 ? State::Writing : State::Reading;
    break;
  case State::Writing:
    writeRegister(registerIndex, nibble);
    registerIndex = (registerIndex + 1) & 15;
    break;
  case State::Reading: return;
  }
  ready = 0;
  busyClocks = 8;
  lastNibble = nibble;
}

auto EpsonRTC::readRegister(uint32_t index) -> uint8_t {
  switch(index & 15) {
  case 0: return secondLow;
  case 1: return secondHigh | batteryFailed << 3;
  case 2: return minuteLow;
  // Bit 3 of this and several later registers is timeChanged, so a caller reading digit by digit
  // can tell that the time moved on and read again.
  case 3: return minuteHigh | timeChanged << 3;
  case 4: return hourLow;
  case 5: return hourHigh | pm << 2 | timeChanged << 3;
  case 6: return dayLow;
  case 7: return dayHigh | dayRAM << 2 | timeChanged << 3;
  case 8: return monthLow;
  case 9: return monthHigh | monthRAM << 1 | timeChanged << 3;
  case 10: return yearLow;
  case 11: return yearHigh;
  case 12: return weekday | timeChanged << 3;
  case 13: {
    uint8_t value = hold | calendar << 1 | (interruptFlag && !interruptMask) << 2 | roundRequest << 3;
    // Reading register 13 acknowledges the interrupt, even a masked one that the value does not
    // show.
    interruptFlag = 0;
    return value;
  }
  case 14: return interruptMask | interruptDuty << 1 | interruptPeriod << 2;
  }
  return pause | stop << 1 | hour24 << 2 | test << 3;
}

auto EpsonRTC::writeRegister(uint32_t index, uint8_t v) -> void {
  switch(index & 15) {
  case 0: secondLow = v; break;
  case 1: secondHigh = v & 7, batteryFailed = v >> 3; break;
  case 2: minuteLow = v; break;
  case 3: minuteHigh = v & 7; break;
  case 4: hourLow = v; break;
  case 5:
    hourHigh = v & 3, pm = v >> 2 & 1;
    // There is no pm in 24-hour mode, and the tens digit of a 12-hour time is at most 1: writing 5
    // in that mode gives tens 1 and pm 1.
    if(hour24) pm = 0;
    else hourHigh &= 1;
    break;
  case 6: dayLow = v; break;
  case 7: dayHigh = v & 3, dayRAM = v >> 2 & 1; break;
  case 8: monthLow = v; break;
  case 9: monthHigh = v & 1, monthRAM = v >> 1 & 3; break;
  case 10: yearLow = v; break;
  case 11: yearHigh = v; break;
  case 12: weekday = v & 7; break;
  case 13: {
    // Compared before hold is overwritten, as only the change from 1 to 0 makes up the held
    // second.
    bool released = hold && !(v & 1);
    hold = v & 1, calendar = v >> 1 & 1, roundRequest = v >> 3 & 1;
    if(released && heldTick) heldTick = 0, tickSecond();
    break;
  }
  case 14: interruptMask = v & 1, interruptDuty = v >> 1 & 1, interruptPeriod = v >> 2 & 3; break;
  case 15:
    pause = v & 1, stop = v >> 1 & 1, hour24 = v >> 2 & 1, test = v >> 3 & 1;
    // Switching modes trims the fields but does not convert the hour: 23 becomes 03.
    if(hour24) pm = 0;
    else hourHigh &= 1;
    if(pause) secondLow = secondHigh = 0;
    break;
  }
}

// Sets the registers of a chip that has lost its battery power: all zero, with batteryFailed set
// for software to find in register 1. Month and day 0 are not a date that calendarDate accepts.
auto EpsonRTC::initialize() -> void {
  secondLow = secondHigh = minuteLow = minuteHigh = timeChanged = 0;
  hourLow = hourHigh = pm = dayLow = dayHigh = dayRAM = monthLow = monthHigh = monthRAM = 0;
  yearLow = yearHigh = weekday = 0;
  hold = calendar = interruptFlag = roundRequest = interruptMask = interruptDuty = interruptPeriod = 0;
  pause = stop = hour24 = test = 0;
  batteryFailed = 1;
}

// Leaves the time and control registers alone and resets only the divider and the interface. ready
// stays 0 until the chip select port is written, because no busy period is running that would set
// it.
auto EpsonRTC::power() -> void {
  create(EpsonRTC::threadEntry, Frequency);
  subsecond = secondCount = 0;
  chipSelect = 0;
  interfaceState = State::AwaitCommand;
  registerIndex = 0;
  busyClocks = 0;
  ready = heldTick = 0;
}

// Unpacks the registers from bytes 0 to 7 and the little-endian save time from bytes 8 to 15, then
// ticks the clock forward. timeChanged is taken from byte 1 alone, though save stores it in
// several bytes.
auto EpsonRTC::load(const uint8_t (&block)[16]) -> void {
  secondLow = block[0] & 15, secondHigh = block[0] >> 4 & 7, batteryFailed = block[0] >> 7;
  minuteLow = block[1] & 15, minuteHigh = block[1] >> 4 & 7, timeChanged = block[1] >> 7;
  hourLow = block[2] & 15, hourHigh = block[2] >> 4 & 3, pm = block[2] >> 6 & 1;
  dayLow = block[3] & 15, dayHigh = block[3] >> 4 & 3, dayRAM = block[3] >> 6 & 1;
  monthLow = block[4] & 15, monthHigh = block[4] >> 4 & 1, monthRAM = block[4] >> 5 & 3;
  yearLow = block[5] & 15, yearHigh = block[5] >> 4;
  weekday = block[6] & 7, hold = block[6] >> 4 & 1, calendar = block[6] >> 5 & 1;
  interruptFlag = block[6] >> 6 & 1, roundRequest = block[6] >> 7;
  interruptMask = block[7] & 1, interruptDuty = block[7] >> 1 & 1, interruptPeriod = block[7] >> 2 & 3;
  pause = block[7] >> 4 & 1, stop = block[7] >> 5 & 1, hour24 = block[7] >> 6 & 1, test = block[7] >> 7;

  uint64_t saved = 0;
  for(uint32_t i = 0; i < 8; i++) saved |= uint64_t(block[8 + i]) << (i * 8);
  // A save from the future (a clock set back, a copied file) means no time passed.
  int64_t current = now();
  if(saved > uint64_t(INT64_MAX) || int64_t(saved) >= current) return;
  uint64_t elapsed = uint64_t(current - int64_t(saved));

  if(calendar) {
    // From a real date, 100 two-digit years (every fourth a leap year) are
    // 36,525 days and move the weekday on by 6: whole centuries are counted
    // at once. Digits a game wrote outside the calendar are ticked back
    // into it first, which takes at most a century.
    constexpr uint64_t Century = 36525;
    uint64_t days = elapsed / 86400;
    for(uint64_t n = 0; n < 2 * Century && days && !calendarDate(); n++, days--) tickDay();
    // Two whole centuries move weekday 3 on by 12, to 1. Reducing the count modulo 7 first keeps
    // the product small.
    weekday = uint8_t((weekday + 6 * (days / Century % 7)) % 7);
    for(days %= Century; days; days--) tickDay();
  }
  // Without calendar, whole days are dropped and only this remainder counts. 100000 seconds are 1
  // day, 3 hours, 46 minutes and 40 seconds, and no loop here passes 59 rounds.
  uint64_t rest = elapsed % 86400;
  for(; rest >= 3600; rest -= 3600) tickHour();
  for(; rest >= 60; rest -= 60) tickMinute();
  for(; rest; rest--) tickSecond();
}

// Tells whether the digits form a real date. The month is checked before it indexes the table, and
// February loses a day outside leap years: the 29th is refused in year 23 and accepted in 24 and
// 00.
auto EpsonRTC::calendarDate() const -> bool {
  static constexpr uint8_t lengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if(weekday > 6 || yearLow > 9 || yearHigh > 9 || monthLow > 9 || dayLow > 9) return false;
  uint32_t month = monthHigh * 10u + monthLow, day = dayHigh * 10u + dayLow;
  if(month < 1 || month > 12 || day < 1) return false;
  bool leap = (yearHigh * 10u + yearLow) % 4 == 0;
  return day <= lengths[month - 1] - uint32_t(month == 2 && !leap);
}

// Packs fields by shifting without masks, so each must be within its width or it would spill into
// its neighbour.
auto EpsonRTC::save(uint8_t (&block)[16]) -> void {
  block[0] = uint8_t(secondLow | secondHigh << 4 | batteryFailed << 7);
  block[1] = uint8_t(minuteLow | minuteHigh << 4 | timeChanged << 7);
  block[2] = uint8_t(hourLow | hourHigh << 4 | pm << 6 | timeChanged << 7);
  block[3] = uint8_t(dayLow | dayHigh << 4 | dayRAM << 6 | timeChanged << 7);
  block[4] = uint8_t(monthLow | monthHigh << 4 | monthRAM << 5 | timeChanged << 7);
  block[5] = uint8_t(yearLow | yearHigh << 4);
  block[6] = uint8_t(weekday | timeChanged << 3 | hold << 4 | calendar << 5 | interruptFlag << 6 | roundRequest << 7);
  block[7] = uint8_t(interruptMask | interruptDuty << 1 | interruptPeriod << 2 | pause << 4 | stop << 5 | hour24 << 6 |
                     test << 7);
  uint64_t time = uint64_t(now());
  for(uint32_t i = 0; i < 8; i++) block[8 + i] = uint8_t(time >> (i * 8));
}

auto EpsonRTC::synchronize(int64_t time) -> void {
  std::tm local{};
  if(!molv::host::localTime(time, local)) return;
  auto bcd = [](uint32_t value, uint8_t& low, uint8_t& high) { low = uint8_t(value % 10), high = uint8_t(value / 10); };
  bcd(uint32_t(local.tm_sec > 59 ? 59 : local.tm_sec), secondLow, secondHigh);
  bcd(uint32_t(local.tm_min), minuteLow, minuteHigh);
  uint32_t hour = uint32_t(local.tm_hour);
  if(hour24) {
    bcd(hour, hourLow, hourHigh);
  } else {
    pm = hour >= 12;
    // Hours 0 and 12 both show as 12, told apart by pm; 13 shows as 1.
    bcd(hour % 12 ? hour % 12 : 12, hourLow, hourHigh);
  }
  bcd(uint32_t(local.tm_mday), dayLow, dayHigh);
  bcd(uint32_t(local.tm_mon + 1), monthLow, monthHigh);
  // tm_year counts from 1900, so 2024 is 124 and gives 24. Adding 100 keeps years before 1900 from
  // going negative: -1 gives 99.
  bcd(uint32_t(local.tm_year % 100 + 100) % 100, yearLow, yearHigh);
  weekday = uint8_t(local.tm_wday);
  timeChanged = 1;
}

auto EpsonRTC::serialize(molv::serializer& s) -> void {
  Thread::serialize(s);
  s.integer(subsecond).integer(secondCount).integer(chipSelect).integer(interfaceState);
  s.integer(lastNibble).integer(registerIndex).integer(busyClocks).integer(ready).integer(heldTick);
  // Pairs each register with its width in bits, so one table drives both the transfer and the
  // masking after a load. A new register needs an entry here.
  struct Field {
    uint8_t EpsonRTC::* field;
    uint8_t width;
  };
  static constexpr Field fields[] = {
    {&EpsonRTC::secondLow, 4}, {&EpsonRTC::secondHigh, 3}, {&EpsonRTC::batteryFailed, 1},
    {&EpsonRTC::minuteLow, 4}, {&EpsonRTC::minuteHigh, 3}, {&EpsonRTC::timeChanged, 1},
    {&EpsonRTC::hourLow, 4}, {&EpsonRTC::hourHigh, 2}, {&EpsonRTC::pm, 1},
    {&EpsonRTC::dayLow, 4}, {&EpsonRTC::dayHigh, 2}, {&EpsonRTC::dayRAM, 1},
    {&EpsonRTC::monthLow, 4}, {&EpsonRTC::monthHigh, 1}, {&EpsonRTC::monthRAM, 2},
    {&EpsonRTC::yearLow, 4}, {&EpsonRTC::yearHigh, 4}, {&EpsonRTC::weekday, 3},
    {&EpsonRTC::hold, 1}, {&EpsonRTC::calendar, 1}, {&EpsonRTC::interruptFlag, 1}, {&EpsonRTC::roundRequest, 1},
    {&EpsonRTC::interruptMask, 1}, {&EpsonRTC::interruptDuty, 1}, {&EpsonRTC::interruptPeriod, 2},
    {&EpsonRTC::pause, 1}, {&EpsonRTC::stop, 1}, {&EpsonRTC::hour24, 1}, {&EpsonRTC::test, 1},
  };
  for(auto& field : fields) s.integer(this->*field.field);
  if(s.mode() != molv::serializer::Load) return;
  // A state from outside keeps every field within its width.
  for(auto& field : fields) this->*field.field &= uint8_t((1u << field.width) - 1);
  subsecond &= 0x1fffff;
  secondCount %= 1440;
  chipSelect &= 3;
  if(uint32_t(interfaceState) > 3) interfaceState = State::AwaitCommand;
  lastNibble &= 15, registerIndex &= 15;
  if(busyClocks > 8) busyClocks = 8;
  ready &= 1, heldTick &= 1;
}

}

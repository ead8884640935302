// The clock's counting in BCD digits. Digits a game set to 10-15 have exact
// successors too: a low digit counts on when it is 8 or less, or 12; any
// other value carries, becoming 0 or 1 by its lowest bit.

#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>

namespace SuperFamicom {

namespace {

auto counts(uint8_t digit) -> bool { return digit <= 8 || digit == 12; }
auto carried(uint8_t digit) -> uint8_t { return uint8_t(~digit & 1); }

// Days per month at monthHigh << 4 | monthLow; the invalid months alternate.
constexpr uint8_t monthLengths[32] = {
  30, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 30, 31, 30,
  31, 30, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30,
};

}

auto EpsonRTC::tickSecond() -> void {
  if(counts(secondLow)) return void(secondLow = (secondLow + 1) & 15);
  secondLow = 0;
  if(secondHigh <= 4) secondHigh++;
  else secondHigh = 0, tickMinute();
}

auto EpsonRTC::tickMinute() -> void {
  if(counts(minuteLow)) return void(minuteLow = (minuteLow + 1) & 15);
  minuteLow = 0;
  if(minuteHigh <= 4) minuteHigh++;
  else minuteHigh = 0, tickHour();
}

auto EpsonRTC::tickHour() -> void {
  if(hour24) {
    if(hourHigh <= 1) {
      if(counts(hourLow)) return void(hourLow = (hourLow + 1) & 15);
      hourLow = carried(hourLow), hourHigh++;
    } else if(hourLow == 3 || (hourLow & 4)) {
      // 23 o'clock and the invalid hours past it.
      hourLow = carried(hourLow), hourHigh = 0;
      if(calendar) tickDay();
    } else if(hourLow >= 9 && hourLow <= 11) {
      hourLow = carried(hourLow), hourHigh = (hourHigh + 1) & 3;
    } else {
      hourLow++;
    }
    return;
  }
  if(hourHigh == 0) {
    if(counts(hourLow)) return void(hourLow = (hourLow + 1) & 15);
    hourLow = carried(hourLow), hourHigh = 1;
    return;
  }
  // 11 to 12 flips the half of the day; 12 to 1 keeps it.
  if(hourLow & 1) pm ^= 1;
  switch(hourLow) {
  case 0: case 1: case 4: case 5: case 8: case 12: hourLow++; break;
  default: hourLow = carried(hourLow), hourHigh = (hourHigh ^ 1) & 3; break;
  }
  if(!(hourLow & 1) && !pm && calendar) tickDay();
}

auto EpsonRTC::tickDay() -> void {
  weekday = (weekday + 1 + (weekday == 6)) & 7;
  uint32_t days = monthLengths[(monthHigh & 1) << 4 | monthLow];
  // Every fourth year of the BCD count, 00 included.
  bool leap = (yearHigh & 1) ? (yearLow + 2) % 4 == 0 : yearLow % 4 == 0;
  if(days == 28 && leap) days = 29;

  bool ends = false;
  if(days == 28) ends = dayHigh == 3 || (dayHigh == 2 && dayLow >= 8);
  if(days == 29) ends = dayHigh == 3 || (dayHigh == 2 && dayLow > 8 && dayLow != 12);
  if(days == 30) ends = dayHigh == 3 || (dayHigh == 2 && (dayLow == 10 || dayLow == 14));
  if(days == 31) ends = dayHigh == 3 && (dayLow & 3);
  if(ends) {
    dayLow = 1, dayHigh = 0;
    return tickMonth();
  }
  if(days == 28 && dayHigh == 2 && dayLow <= 7) dayLow++;
  else if(counts(dayLow)) dayLow = (dayLow + 1) & 15;
  else dayLow = carried(dayLow), dayHigh = (dayHigh + 1) & 3;
}

auto EpsonRTC::tickMonth() -> void {
  if(monthHigh && (monthLow & 2)) {
    // December and the invalid months past it.
    monthLow = carried(monthLow), monthHigh = 0;
    return tickYear();
  }
  if(counts(monthLow)) return void(monthLow = (monthLow + 1) & 15);
  monthLow = carried(monthLow), monthHigh ^= 1;
}

auto EpsonRTC::tickYear() -> void {
  if(counts(yearLow)) return void(yearLow = (yearLow + 1) & 15);
  yearLow = carried(yearLow);
  if(counts(yearHigh)) yearHigh = (yearHigh + 1) & 15;
  else yearHigh = carried(yearHigh);
}

}

#pragma once

// SuperFamicom::EpsonRTC: the battery-backed calendar clock beside some
// SPC7110s, spoken to through $4840-$4842 with nibbles: select, a command
// (3 write, 12 read), a start index, then 4-bit registers one after another,
// each nibble waiting for the ready bit. Time is kept in BCD digits, which
// games may set to any 4-bit value; the counting rules give every such
// value its successor. The thread runs at 2^21 Hz, one wrap of its divider
// per second; the clock file carries the digits and the host time of saving.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct EpsonRTC : Thread {
  static constexpr uint32_t Frequency = 2'097'152;
  enum class State : uint32_t { AwaitCommand = 0, AwaitIndex = 1, Reading = 2, Writing = 3 };

  static auto threadEntry() -> void;
  auto main() -> void;
  // |clocks| chip clocks at once, with the result of as many single ones.
  auto run(uint64_t clocks) -> void;

  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto readRegister(uint32_t index) -> uint8_t;
  auto writeRegister(uint32_t index, uint8_t value) -> void;

  auto initialize() -> void;
  auto power() -> void;
  // The 16-byte clock block: restores the registers and catches up on the
  // host time that passed since the save.
  auto load(const uint8_t (&block)[16]) -> void;
  auto save(uint8_t (&block)[16]) -> void;
  // Sets the clock to a host time in seconds since 1970, in local time.
  auto synchronize(int64_t time) -> void;
  auto serialize(molv::serializer& s) -> void;

  auto tickSecond() -> void;
  auto tickMinute() -> void;
  auto tickHour() -> void;
  auto tickDay() -> void;
  auto tickMonth() -> void;
  auto tickYear() -> void;

  // The host's clock in seconds since 1970; replaceable for tests.
  static int64_t (*now)();

  uint32_t subsecond = 0;
  uint32_t secondCount = 0;
  uint8_t chipSelect = 0;
  State interfaceState = State::AwaitCommand;
  uint8_t lastNibble = 0;
  uint8_t registerIndex = 0;
  uint32_t busyClocks = 0;
  uint8_t ready = 0;
  uint8_t heldTick = 0;

  uint8_t secondLow = 0, secondHigh = 0, batteryFailed = 0;
  uint8_t minuteLow = 0, minuteHigh = 0, timeChanged = 0;
  uint8_t hourLow = 0, hourHigh = 0, pm = 0;
  uint8_t dayLow = 0, dayHigh = 0, dayRAM = 0;
  uint8_t monthLow = 0, monthHigh = 0, monthRAM = 0;
  uint8_t yearLow = 0, yearHigh = 0;
  uint8_t weekday = 0;
  uint8_t hold = 0, calendar = 0, interruptFlag = 0, roundRequest = 0;
  uint8_t interruptMask = 0, interruptDuty = 0, interruptPeriod = 0;
  uint8_t pause = 0, stop = 0, hour24 = 0, test = 0;

private:
  // One pass of the divider at the value it has just reached.
  auto divide() -> void;
  auto raiseFlag(uint32_t period) -> void;
  auto tick() -> void;
  auto roundSeconds() -> void;
  // Whether the digits are a date of the two-digit calendar.
  auto calendarDate() const -> bool;
};

extern EpsonRTC epsonrtc;

}

#pragma once

// SuperFamicom::SharpRTC: a battery-backed calendar clock spoken to through
// $2800/$2801 with a nibble protocol. Plain counters inside, decimal digits
// at the interface; years count from 1000. A 1 Hz cooperative thread counts
// the seconds; the clock file carries the time and the host time of saving.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct SharpRTC : Thread {
  enum class State : uint32_t { Idle = 0, Command = 1, ReadOut = 2, WriteIn = 3 };

  static auto threadEntry() -> void;
  auto main() -> void;

  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;

  auto initialize() -> void;
  auto power() -> void;
  // The 16-byte clock block: restores the digits and catches up on the host
  // time that passed since the save.
  auto load(const uint8_t (&block)[16]) -> void;
  auto save(uint8_t (&block)[16]) -> void;
  // Sets the clock to a host time in seconds since 1970.
  auto synchronize(int64_t time) -> void;
  auto serialize(molv::serializer& s) -> void;

  auto readRegister(uint32_t index) const -> uint8_t;
  auto writeRegister(uint32_t index, uint8_t value) -> void;
  static auto computeWeekday(uint32_t year, uint32_t month, uint32_t day) -> uint32_t;

  auto tickSecond() -> void;
  auto tickMinute() -> void;
  auto tickHour() -> void;
  auto tickDay() -> void;
  auto tickMonth() -> void;
  auto tickYear() -> void;

  // The host's clock in seconds since 1970; replaceable for tests.
  static int64_t (*now)();

  State protocolState = State::Idle;
  int32_t nibbleIndex = -1;
  uint32_t second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0, weekday = 0;
};

extern SharpRTC sharprtc;

// The calendar arithmetic the two clocks share.
namespace Calendar {
  auto leap(uint32_t year) -> bool;
  auto days(uint32_t year, uint32_t month) -> uint32_t;
}

}

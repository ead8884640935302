#pragma once

// The host's local time of day, from the C runtime.

#include <cstdint>

namespace SuperFamicom {

struct LocalTime {
  uint8_t hour = 0;    // 0-23
  uint8_t minute = 0;  // 0-59
  uint8_t second = 0;  // 0-60 (a leap second)
};

// Midnight when the host cannot tell.
auto hostLocalTime() -> LocalTime;

}

#pragma once

// SuperFamicom::Mouse: the console mouse. Each change of the latch captures
// the motion since the host's previous poll and the two buttons; the report
// is 8 zero bits, the buttons, the sensitivity, the signature 0001, then
// direction and 7-bit magnitude of y and of x. Reading while the latch is
// held steps the sensitivity 0 -> 1 -> 2 -> 0: that is how games choose it.

#include <cstdint>

#include <superfamicom/controller/controller.hpp>

namespace SuperFamicom {

struct Mouse : Controller {
  enum Input : uint32_t { Xaxis, Yaxis, Left, Right, Count };

  explicit Mouse(uint32_t port) : Controller(port) {}

  auto data() -> uint8_t override;
  auto latch(bool level) -> void override;

  bool latched = false;
  uint32_t counter = 0;  // bits shifted out since the latch changed
  uint32_t speed = 0;    // sensitivity 0-2
  int32_t x = 0;         // magnitudes after the latch, at most 127
  int32_t y = 0;
  bool dx = false;       // moved left
  bool dy = false;       // moved up
  bool l = false;
  bool r = false;
};

}

#pragma once

// SuperFamicom::SuperMultitap: four gamepads behind one port, the console's
// players 2 to 5. The port's I/O line picks the pair on the two data lines:
// high, pads 0 and 1; low, pads 2 and 3. Each pair has its own bit counter,
// so a game may interleave the pairs by toggling the line between reads.
// While latched both pairs read 2, the tap's presence signature.

#include <cstdint>

#include <superfamicom/controller/controller.hpp>
#include <superfamicom/controller/gamepad.hpp>

namespace SuperFamicom {

struct SuperMultitap : Controller {
  // Pad k's input n (a Gamepad::Input) is input 12 x k + n.
  static constexpr uint32_t Pads = 4;

  explicit SuperMultitap(uint32_t port) : Controller(port) {}

  auto data() -> uint8_t override;
  auto latch(bool level) -> void override;

  bool latched = false;
  uint32_t counter1 = 0;  // bits read with the I/O line high
  uint32_t counter2 = 0;  // bits read with the I/O line low
  Gamepad::Buttons gamepads[Pads];
};

}

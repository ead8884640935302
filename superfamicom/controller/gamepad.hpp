#pragma once

// SuperFamicom::Gamepad: the standard controller. Releasing the latch
// captures the twelve buttons; the reads then shift out B, Y, Select, Start,
// Up, Down, Left, Right, A, X, L, R, four 0 bits (the pad's signature) and 1
// from then on. While the latch is held every read returns B as it is now.

#include <cstdint>

#include <superfamicom/controller/controller.hpp>

namespace SuperFamicom {

struct Gamepad : Controller {
  // Input numbers of inputPoll, in the interface's input order.
  enum Input : uint32_t { Up, Down, Left, Right, B, A, Y, X, L, R, Select, Start, Count };

  // The twelve buttons in serial order. Also the four pads of the multitap.
  struct Buttons {
    bool b = false, y = false, select = false, start = false;
    bool up = false, down = false, left = false, right = false;
    bool a = false, x = false, l = false, r = false;

    // Polls the twelve in serial order (B, Y, Select, Start, Up, Down, Left,
    // Right, A, X, L, R) as inputs first + Input of the device.
    auto poll(uint32_t port, uint32_t device, uint32_t first) -> void;
    // Bit n (0-15) of the report. Opposite directions held together read as
    // neither, as the pad's rocker cannot press both.
    auto bit(uint32_t n) const -> bool;
  };

  explicit Gamepad(uint32_t port) : Controller(port) {}

  auto data() -> uint8_t override;
  auto latch(bool level) -> void override;

  bool latched = false;
  uint32_t counter = 0;  // bits shifted out since the latch was released
  Buttons buttons;
};

}

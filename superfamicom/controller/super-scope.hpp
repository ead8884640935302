#pragma once

// SuperFamicom::SuperScope: the bazooka-shaped light gun of port 2. The
// cursor moves once a frame; when it lies on the picture the beam counters
// are latched there, as the gun's sensor would see the beam pass. The game
// reads an 8-bit report: trigger (0 off screen), cursor button, turbo
// switch, pause, two 0 bits, the off-screen flag and a 0 bit, then 1.

#include <cstdint>

#include <superfamicom/controller/controller.hpp>

namespace SuperFamicom {

struct SuperScope : Controller {
  enum Input : uint32_t { Xaxis, Yaxis, Trigger, Cursor, Turbo, Pause, Count };

  explicit SuperScope(uint32_t port) : Controller(port) {}

  auto data() -> uint8_t override;
  auto latch(bool level) -> void override;
  auto latchPointer() -> void override;
  auto draw(uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height) -> void override;

  bool latched = false;
  uint32_t counter = 0;

  int32_t x = 128;  // the centre of the picture
  int32_t y = 120;

  bool trigger = false;
  bool cursor = false;
  bool turbo = false;
  bool pause = false;
  bool offscreen = false;

  // Edge detection: the turbo switch toggles per press, the trigger fires
  // once per press unless turbo is on, pause reports once per press.
  bool oldturbo = false;
  bool triggerlock = false;
  bool pauselock = false;
};

}

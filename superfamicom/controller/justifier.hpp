#pragma once

// SuperFamicom::Justifier: Konami's light gun, alone (device 5) or with a
// second gun chained behind it (device 6). Every release of the latch hands
// the beam to the other gun; once a frame only that gun is polled, moved
// and, on the picture, latched. The 32-bit report carries a 12-bit
// signature, both triggers and start buttons, and which gun is active.

#include <cstdint>

#include <superfamicom/controller/controller.hpp>

namespace SuperFamicom {

struct Justifier : Controller {
  // Gun 1 uses inputs 0-3, gun 2 inputs 4-7, under either device number.
  enum Input : uint32_t { Xaxis, Yaxis, Trigger, Start, Count };
  static constexpr uint32_t SecondGun = Count;  // gun 2's Input n is SecondGun + n

  Justifier(uint32_t port, bool chained);

  auto data() -> uint8_t override;
  auto latch(bool level) -> void override;
  auto latchPointer() -> void override;
  auto draw(uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height) -> void override;

  struct Player {
    int32_t x = 0;
    int32_t y = 0;
    bool trigger = false;
    bool start = false;
  };

  const bool chained;
  const uint32_t device;  // DeviceID::Justifier or Justifiers, passed to inputPoll
  bool latched = false;
  uint32_t counter = 0;
  bool active = false;  // true: gun 1 aims this frame, false: gun 2
  Player player1;
  Player player2;
};

}

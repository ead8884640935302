/*
 * Captures the buttons on the latch's falling edge and shifts them out one per read.
 */
#include <superfamicom/controller/gamepad.hpp>

#include <emulator/platform.hpp>

namespace SuperFamicom {

// The offset lets several pads share one device number: with first at 12, B (input 4) is polled as
// input 16.
auto Gamepad::Buttons::poll(uint32_t port, uint32_t device, uint32_t first) -> void {
  auto pressed = [&](Input input) { return Emulator::platform->inputPoll(port, device, first + input) != 0; };
  b = pressed(B);
  y = pressed(Y);
  select = pressed(Select);
  start = pressed(Start);
  up = pressed(Up);
  down = pressed(Down);
  left = pressed(Left);
  right = pressed(Right);
  a = pressed(A);
  x = pressed(X);
  l = pressed(L);
  r = pressed(R);
}

auto Gamepad::Buttons::bit(uint32_t n) const -> bool {
  switch(n) {
  case 0: return b;
  case 1: return y;
  case 2: return select;
  case 3: return start;
  case 4: return up && !down;
  case 5: return down && !up;
  case 6: return left && !right;
  case 7: return right && !left;
  case 8: return a;
  case 9: return x;
  case 10: return l;
  case 11: return r;
  }
  // Bits 12-15 end up here and form the signature.
  return false;
}

auto Gamepad::latch(bool level) -> void {
  // Writing the same level again must not restart the report or poll again.
  if(latched == level) return;
  latched = level;
  counter = 0;
  if(!level) buttons.poll(port, DeviceID::Gamepad, 0);
}

auto Gamepad::data() -> uint8_t {
  if(counter >= 16) return 1;
  // The counter stays at 0 here, so reads under the latch use up no bits.
  if(latched) return uint8_t(poll(DeviceID::Gamepad, B) & 3);
  return buttons.bit(counter++);
}

}

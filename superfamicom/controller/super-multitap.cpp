/*
 * Polls the four pads when the latch falls, then shifts out two of them at a time, one bit of each
 * per read.
 */
#include <superfamicom/controller/super-multitap.hpp>

namespace SuperFamicom {

auto SuperMultitap::latch(bool level) -> void {
  if(latched == level) return;
  latched = level;
  counter1 = 0;
  counter2 = 0;
  if(level) return;
  for(uint32_t k = 0; k < Pads; k++) {
    gamepads[k].poll(port, DeviceID::SuperMultitap, Gamepad::Count * k);
  }
}

auto SuperMultitap::data() -> uint8_t {
  if(latched) return 2;

  bool high = iobit();
  uint32_t& counter = high ? counter1 : counter2;
  const Gamepad::Buttons& line1 = gamepads[high ? 0 : 2];
  const Gamepad::Buttons& line2 = gamepads[high ? 1 : 3];

  // Reads 12 to 15 of a pair give 0, later ones 3.
  if(counter >= 16) return 3;
  uint32_t n = counter++;
  if(n >= 12) return 0;
  return uint8_t(line2.bit(n) << 1 | line1.bit(n));
}

}

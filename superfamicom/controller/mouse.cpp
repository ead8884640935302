/*
 * Turns relative motion into the mouse's 32-bit serial report: buttons, speed, then a sign and
 * seven bits of distance for each axis.
 */
#include <superfamicom/controller/mouse.hpp>

#include <cstdlib>

namespace SuperFamicom {

auto Mouse::latch(bool level) -> void {
  if(latched == level) return;
  latched = level;
  counter = 0;

  // Motion is taken at both edges, so a pulse of the latch costs two polls.
  x = poll(DeviceID::Mouse, Xaxis);
  y = poll(DeviceID::Mouse, Yaxis);
  l = poll(DeviceID::Mouse, Left) != 0;
  r = poll(DeviceID::Mouse, Right) != 0;

  // The signs are taken before the values are made positive.
  dx = x < 0;
  dy = y < 0;
  x = std::abs(x);
  y = std::abs(y);

  double multiplier = speed == 1 ? 1.5 : speed == 2 ? 2.0 : 1.0;
  // At speed 1 a motion of -5 becomes sign 1 and distance 7, as 7.5 is cut.
  x = int32_t(x * multiplier);
  y = int32_t(y * multiplier);
  if(x > 127) x = 127;
  if(y > 127) y = 127;
}

auto Mouse::data() -> uint8_t {
  if(latched) {
    // Each read under the latch steps the speed through 0, 1, 2.
    speed = (speed + 1) % 3;
    return 0;
  }
  if(counter >= 32) return 1;

  uint32_t n = counter++;
  switch(n) {
  case 8: return r;
  case 9: return l;
  case 10: return speed >> 1 & 1;
  case 11: return speed & 1;
  case 15: return 1;
  case 16: return dy;
  case 24: return dx;
  }
  if(n >= 17 && n <= 23) return y >> (23 - n) & 1;
  if(n >= 25) return x >> (31 - n) & 1;
  return 0;
}

}

/*
 * Picks the embedded PNG for a device type and hands its bytes and size to the image constructor.
 */
#include <frontend/input/device-icons.hpp>

#include <cstdint>

namespace DeviceIconData {
extern const uint8_t keyboard[], mouse[], joypad[];
extern const uint32_t keyboardSize, mouseSize, joypadSize;
}

auto deviceIcon(DeviceIcon icon) -> molv::image {
  using namespace DeviceIconData;
  switch(icon) {
  case DeviceIcon::Keyboard: return molv::image{keyboard, keyboardSize};
  case DeviceIcon::Mouse: return molv::image{mouse, mouseSize};
  case DeviceIcon::Joypad: return molv::image{joypad, joypadSize};
  }
  // Reached only by a value outside the enumeration.
  return {};
}

/*
 * Builds a device whose single group sits at the index the enum's Button gives.
 */
#pragma once

#include <molv/hid/device.hpp>

namespace molv::HID {

// Groups: 0 "Button".
struct Keyboard : Device {
  enum GroupID : uint32_t { Button };

  Keyboard() : Device("Keyboard") {
    append("Button");
  }

  auto isKeyboard() const -> bool override { return true; }
};

}

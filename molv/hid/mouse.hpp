/*
 * Builds a device whose groups are appended in enum order, so the enumerators index them.
 */
#pragma once

#include <molv/hid/device.hpp>

namespace molv::HID {

// Groups: 0 "Axis", 1 "Button".
struct Mouse : Device {
  enum GroupID : uint32_t { Axis, Button };

  Mouse() : Device("Mouse") {
    append("Axis");
    append("Button");
  }

  auto isMouse() const -> bool override { return true; }
};

}

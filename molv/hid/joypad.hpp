#pragma once

#include <molv/hid/device.hpp>

namespace molv::HID {

// Groups: 0 "Axis", 1 "Hat", 2 "Trigger", 3 "Button".
struct Joypad : Device {
  enum GroupID : uint32_t { Axis, Hat, Trigger, Button };

  Joypad() : Device("Joypad") {
    append("Axis");
    append("Hat");
    append("Trigger");
    append("Button");
  }

  auto isJoypad() const -> bool override { return true; }

  // The pad can play force feedback.
  auto rumble() const -> bool { return _rumble; }
  auto setRumble(bool rumble) -> void { _rumble = rumble; }

private:
  bool _rumble = false;
};

}

#pragma once

// The mouse part of the Windows input driver: relative motion and the wheel
// summed between polls, five buttons, and capture of the mouse by the
// context window.

#include <kestrin/input.hpp>

#include <windows.h>

namespace kestrin {

struct InputMouseRawInput {
  explicit InputMouseRawInput(Input& input);

  auto initialize(HWND handle) -> bool;
  auto terminate() -> void;
  // On the raw-input thread, under the raw-input mutex.
  auto update(RAWINPUT* record) -> void;
  auto poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void;
  auto assign(uint32_t group, uint32_t index, int16_t value) -> void;

  auto acquired() -> bool;
  auto acquire() -> bool;
  auto release() -> bool;
  auto confine(const RECT& window) -> void;
  auto unconfine() -> void;

  Input& input;
  HWND handle = nullptr;
  bool isAcquired = false;
  bool confined = false;  // a ClipCursor of ours is in force
  molv::shared_pointer<molv::HID::Mouse> hid;
  // Summed at the 32-bit limits; reported cut to the 16-bit limits.
  int32_t relativeX = 0;
  int32_t relativeY = 0;
  int32_t relativeZ = 0;
  bool buttons[5] = {};  // left, right, middle, fourth, fifth
};

}

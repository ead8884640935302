#pragma once

// The keyboard part of the Windows input driver: 102 keys read through raw
// input, each told apart by its scan code and whether it came with the E0
// prefix. NumLock and Pause have no entry and are never reported.

#include <kestrin/input.hpp>

#include <windows.h>

namespace kestrin {

struct InputKeyboardRawInput {
  struct Key {
    uint16_t code;  // scan code set 1 make code, without prefix
    uint16_t flag;  // 0, or RI_KEY_E0 for keys sent with the E0 prefix
    molv::string name;
    bool value;
  };

  explicit InputKeyboardRawInput(Input& input);

  // Installs the callback and builds the key list and the device's inputs
  // from empty.
  auto initialize() -> bool;
  auto terminate() -> void;
  // On the raw-input thread, under the raw-input mutex.
  auto update(RAWINPUT* record) -> void;
  auto poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void;

  Input& input;
  molv::vector<Key> keys;
  molv::shared_pointer<molv::HID::Keyboard> hid;
};

}

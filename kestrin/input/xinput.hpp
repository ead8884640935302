#pragma once

// XInput pads: four pads by user index, loaded at run time from
// "xinput1_3.dll", else "xinput1_4.dll". The state reader is the export with
// ordinal 100 where there is one, since only it reports the Guide button.

#include <kestrin/input.hpp>

#include <windows.h>
#include <xinput.h>

namespace kestrin {

struct InputJoypadXInput {
  using GetState = DWORD (WINAPI*)(DWORD, XINPUT_STATE*);
  using SetState = DWORD (WINAPI*)(DWORD, XINPUT_VIBRATION*);

  struct Pad {
    molv::shared_pointer<molv::HID::Joypad> hid;
    uint32_t pathID = 0;  // user index 0..3
  };

  static constexpr uint16_t VendorID = 0x045e;
  static constexpr uint16_t ProductID = 0x028e;

  explicit InputJoypadXInput(Input& input) : input(input) {}

  // True when XInput is available; the pads are built from empty.
  auto initialize() -> bool;
  auto poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void;
  auto assign(const molv::shared_pointer<molv::HID::Joypad>& hid, uint32_t index, bool value) -> void;
  auto rumble(const Pad& pad, bool enable) -> void;
  // Forgets the library, which stays loaded for the process; no pad outlives it.
  auto terminate() -> void;

  Input& input;
  HMODULE libxinput = nullptr;
  GetState getState = nullptr;
  SetState setState = nullptr;
  molv::vector<Pad> pads;
};

}

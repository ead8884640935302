#pragma once

// DirectInput 8 joypads: every attached game controller the XInput part
// does not serve, each with 6 axes, 4 hats (as 8 inputs) and 128 buttons
// under numbered names, and a constant-force effect for rumble when the
// controller has force-feedback actuators.

#include <kestrin/input.hpp>
#include <kestrin/input/raw-input.hpp>

#include <windows.h>
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

namespace kestrin {

struct InputJoypadDirectInput {
  // An axis's range as the device reports it; -32768..32767 once the device
  // took the range we set.
  struct Range {
    int32_t minimum = -32768;
    int32_t maximum = 32767;
  };

  struct Pad {
    molv::shared_pointer<molv::HID::Joypad> hid;
    IDirectInputDevice8W* device = nullptr;
    IDirectInputEffect* effect = nullptr;
    uint32_t pathID = 0;  // CRC-32 of the device path
    uint16_t vendorID = 0;
    uint16_t productID = 0;
    bool isXInputDevice = false;
    Range ranges[6];  // lX, lY, lZ, lRx, lRy, lRz
  };

  explicit InputJoypadDirectInput(Input& input) : input(input) {}

  auto initialize(HWND handle, IDirectInput8W* context, bool xinputAvailable) -> bool;
  static auto CALLBACK enumDevicesCallback(const DIDEVICEINSTANCEW* instance, void* part) -> BOOL;
  auto initJoypad(const DIDEVICEINSTANCEW* instance) -> BOOL;
  static auto CALLBACK enumAxesCallback(const DIDEVICEOBJECTINSTANCEW* object, void* part) -> BOOL;
  static auto CALLBACK enumActuatorsCallback(const DIDEVICEOBJECTINSTANCEW* object, void* part) -> BOOL;
  auto poll(molv::vector<molv::shared_pointer<molv::HID::Device>>& devices) -> void;
  auto rumble(const Pad& pad, bool enable) -> void;
  auto terminate() -> void;

  // An axis value scaled from its range to -32768..32767.
  static auto scale(int32_t value, Range range) -> int16_t;
  // A point-of-view angle in hundredths of a degree as x and y hat values.
  static auto hat(DWORD angle, int16_t& x, int16_t& y) -> void;

  Input& input;
  molv::vector<Pad> joypads;
  HWND handle = nullptr;
  IDirectInput8W* context = nullptr;
  IDirectInputDevice8W* device = nullptr;
  bool xinputAvailable = false;
  uint32_t effects = 0;
  // The raw-input list that tells XInput-class controllers apart.
  const molv::vector<RawInput::Device>* rawDevices = &rawInput.devices;

private:
  Pad* setup = nullptr;  // the record being set up, for the axis callback
};

}

/*
 * One object plays both the manager's host and its window, so a test steers time, focus and
 * devices through plain fields and reads events, rumbles and poll counts back from others. A
 * change queued by press() reaches a device when the manager next asks for devices(), and is
 * reported there through the stored callback. The position of a key in its group is the last
 * number of an assignment: the fourth key of keyboard 1 is 0x1/0/3.
 */
#pragma once

// A scripted input driver and program around the input manager: devices
// the test builds, a clock it sets, and the calls it records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/hid.hpp>
#include <superfamicom/interface/interface.hpp>

namespace tarquil::test {

using DeviceHandle = molv::shared_pointer<molv::HID::Device>;

struct FakeInputHost : InputHost, WindowState {
  auto setChangeCallback(ChangeCallback callback) -> void override { change = callback; }
  auto devices() -> molv::vector<DeviceHandle> override {
    polls++;
    // The new value is stored before the callback runs, so a callback that reads the device sees
    // the state it is told about. It must not call press(), which could grow the vector under this
    // loop.
    for(auto& event : pendingChanges) {
      auto& input = (*event.device)[event.group][event.input];
      int16_t old = input.value;
      input.value = event.value;
      if(change) change(event.device, event.group, event.input, old, event.value);
    }
    pendingChanges.clear();
    return list;
  }
  auto rumble(uint64_t id, bool enable) -> void override { rumbles.push_back({id, enable}); }
  auto emulator() -> Emulator::Interface* override { return withEmulator ? &console : nullptr; }
  auto modal() -> bool override { return isModal; }
  auto dialogsClosed() -> uint64_t override { return dialogs; }
  // The two unnamed flags are ignored: the answer depends on the key's name and on Ctrl matching
  // exactly.
  auto shortcut(const molv::string& key, bool, bool ctrl, bool) -> bool override {
    return key == shortcutKey.c_str() && ctrl == shortcutCtrl;
  }
  auto focused() -> bool override { return hasFocus; }
  auto settingsFocused() -> bool override { return settingsHasFocus; }
  auto inputEvent(DeviceHandle device, uint32_t group, uint32_t input, int16_t, int16_t value) -> void override {
    events.push_back({device, group, input, value});
  }
  auto cancelAssignment() -> void override { cancels++; }
  auto milliseconds() -> uint64_t override { return clock; }

  struct Change {
    DeviceHandle device;
    uint32_t group, input;
    int16_t value;
  };
  // A change the driver will apply and report at its next poll.
  auto press(DeviceHandle device, uint32_t group, uint32_t input, int16_t value) -> void {
    pendingChanges.push_back({device, group, input, value});
  }

  SuperFamicom::Interface console;
  bool withEmulator = true;
  bool isModal = false;
  uint64_t dialogs = 0;
  // The one key a built-in shortcut takes, and whether with Ctrl.
  std::string shortcutKey;
  bool shortcutCtrl = false;
  bool hasFocus = true;
  bool settingsHasFocus = false;
  uint64_t clock = 1000;
  uint32_t polls = 0;
  uint32_t cancels = 0;
  ChangeCallback change;
  molv::vector<DeviceHandle> list;
  std::vector<Change> pendingChanges;
  std::vector<Change> events;
  std::vector<std::pair<uint64_t, bool>> rumbles;
};

// The order of the names fixes each key's input number, which bindings refer to. The handle takes
// over the new object.
inline auto keyboard(uint64_t id, std::initializer_list<const char*> keys) -> DeviceHandle {
  auto device = new molv::HID::Keyboard;
  device->setID(id);
  for(auto key : keys) (*device)[0].append(key);
  return DeviceHandle{(molv::HID::Device*)device};
}

inline auto mouse(uint64_t id) -> DeviceHandle {
  auto device = new molv::HID::Mouse;
  device->setID(id);
  (*device)[0].append("X"), (*device)[0].append("Y");
  (*device)[1].append("Left"), (*device)[1].append("Right");
  return DeviceHandle{(molv::HID::Device*)device};
}

inline auto joypad(uint64_t id) -> DeviceHandle {
  auto device = new molv::HID::Joypad;
  device->setID(id);
  (*device)[0].append("X"), (*device)[0].append("Y");
  (*device)[1].append("X"), (*device)[1].append("Y");
  (*device)[2].append("L"), (*device)[2].append("R");
  for(auto name : {"0", "1", "2", "3"}) (*device)[3].append(name);
  return DeviceHandle{(molv::HID::Device*)device};
}

// Every test starts from fresh settings and an initialised manager.
struct InputFixture : ::testing::Test {
  FakeInputHost host;

  // The managers are globals, so each test replaces them. The pointers go in after the reset,
  // which would wipe them. initialize() is left to the test, so that it can write bindings into
  // the settings first.
  void SetUp() override {
    settings = Settings{};
    inputManager = InputManager{};
    inputManager.host = &host;
    inputManager.window = &host;
  }
  // The globals outlive the fixture, and both hold pointers into it; resetting them here keeps a
  // later test from reaching a dead host.
  void TearDown() override {
    inputManager = InputManager{};
    hotkeyState = Hotkeys{};
  }
  auto advance(uint64_t ms = 100) -> void { host.clock += ms; }
};

}

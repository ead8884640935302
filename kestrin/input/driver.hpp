#pragma once

// "Windows": the input driver that joins the raw-input keyboard and mouse,
// the XInput pads and the DirectInput 8 joypads. Every poll reports the
// keyboard, then the mouse, then the pads that answered.

#include <kestrin/input.hpp>
#include <kestrin/input/directinput.hpp>
#include <kestrin/input/keyboard.hpp>
#include <kestrin/input/mouse.hpp>
#include <kestrin/input/xinput.hpp>

namespace kestrin {

struct InputWindows : InputDriver {
  explicit InputWindows(Input& owner);
  ~InputWindows() override;

  auto create() -> bool override { return initialize(); }
  auto driver() -> molv::string override { return "Windows"; }
  auto ready() -> bool override { return isReady; }

  auto hasContext() -> bool override { return true; }
  auto setContext(uintptr_t) -> bool override { return initialize(); }

  auto acquired() -> bool override { return mouse.acquired(); }
  auto acquire() -> bool override { return mouse.acquire(); }
  auto release() -> bool override { return mouse.release(); }

  auto poll() -> molv::vector<molv::shared_pointer<molv::HID::Device>> override;
  auto resynchronize() -> void override { keyboard.resynchronize(); }
  auto rumble(uint64_t deviceId, bool enable) -> bool override;

  auto initialize() -> bool;
  auto terminate() -> void;
  // The DirectInput object the joypads are found through; null on failure.
  virtual auto createDirectInput() -> IDirectInput8W*;

  bool isReady = false;
  InputKeyboardRawInput keyboard;
  InputMouseRawInput mouse;
  InputJoypadXInput joypadXInput;
  InputJoypadDirectInput joypadDirectInput;
  IDirectInput8W* directInputContext = nullptr;
};

}

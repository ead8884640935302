#pragma once

// One emulated input (or one hotkey) bound to up to four host inputs. Each
// slot keeps a binding text, the lasting state stored in the settings, and
// the binding resolved from it against the host devices of the moment.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/hid.hpp>
#include <molv/image/image.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>

struct InputMapping {
  enum Kind : uint32_t { Hat = 0, Button = 1, Trigger = 2, Control = 3, Axis = 4, Rumble = 5 };
  enum class Qualifier : uint32_t { None = 0, Lo = 1, Hi = 2, Rumble = 3 };
  static constexpr uint32_t Slots = 4;

  struct Binding {
    // The slot's text as the mapping panels show it; empty when unbound.
    auto text() const -> molv::string;
    // A 16x16 picture of the device type; an empty image when unbound.
    auto icon() const -> molv::image;

    molv::shared_pointer<molv::HID::Device> device;
    uint32_t group = 0;
    uint32_t input = 0;
    Qualifier qualifier = Qualifier::None;
  };

  // The value the console sees: 0/1 for digital kinds, a 16-bit sum for axes.
  auto poll() const -> int16_t;
  auto rumble(bool enable) const -> void;
  // Resolves every slot against the manager's devices and stores the texts.
  auto bind() -> void;
  auto unbind(uint32_t slot) -> void;
  // Records a live input event into a slot; true when it was taken.
  auto assign(const molv::shared_pointer<molv::HID::Device>& device, uint32_t group, uint32_t input,
              int16_t oldValue, int16_t newValue, uint32_t slot) -> bool;
  auto setAssignment(const molv::string& text, uint32_t slot) -> void;
  // 1 for OR, 0 for AND.
  virtual auto logic() const -> uint32_t { return 1; }

  // The four texts joined as the settings store them.
  auto joined() const -> molv::string;
  // Splits a stored value into the slot texts.
  auto readAssignments(const molv::string& value) -> void;

  uint32_t portIndex = 0;
  uint32_t deviceIndex = 0;
  uint32_t index = 0;
  uint32_t turboIndex = 0;
  bool hasTurbo = false;
  molv::string path;
  molv::string name;
  uint32_t kind = Hat;
  molv::string assignments[Slots];
  Binding bindings[Slots];

protected:
  auto evaluate(uint32_t logic) const -> int16_t;
};

struct InputHotkey : InputMapping {
  auto logic() const -> uint32_t override;

  molv::function<void()> onPress;
  molv::function<void()> onRelease;
  int16_t state = 0;
  // A press refused (a modifier or a shortcut's key with it): quiet until
  // the hotkey is let go.
  bool refused = false;

  friend struct InputManager;
};

// The four-character tag of a joypad: CRC-16/X-25 of the id's decimal digits.
auto joypadTag(uint64_t id) -> molv::string;

#pragma once

// Connects the host's input devices to the emulated console and to the
// hotkeys: one mapping per input of every device the emulator offers on
// every port (plus a "Turbo " companion for buttons and triggers), the
// hotkeys, the host device list, the poll timing and the turbo counter.

#include <cstdint>

#include <emulator/interface.hpp>
#include <frontend/input/input-mapping.hpp>
#include <frontend/input/window-state.hpp>
#include <molv/function.hpp>
#include <molv/vector.hpp>

// What the manager needs of the rest of the program: the input driver, the
// emulator and the windows. The program implements it; tests use fakes.
struct InputHost {
  using Device = molv::shared_pointer<molv::HID::Device>;
  using ChangeCallback = molv::function<void(Device, uint32_t, uint32_t, int16_t, int16_t)>;

  virtual ~InputHost() = default;

  // The input driver: register the change callback, report the devices
  // (values updated, changes reported through the callback during the
  // call), switch a pad's rumble.
  virtual auto setChangeCallback(ChangeCallback callback) -> void = 0;
  virtual auto devices() -> molv::vector<Device> = 0;
  virtual auto rumble(uint64_t deviceID, bool enable) -> void = 0;

  // The emulator object; null when there is none.
  virtual auto emulator() -> Emulator::Interface* = 0;
  // How many system dialogs have closed so far: keys typed into one may
  // show up held at the next driver poll.
  virtual auto dialogsClosed() -> uint64_t = 0;
  // A built-in shortcut of the program acts on this keyboard key (by its
  // input name) with these modifiers held.
  virtual auto shortcut(const molv::string& key, bool shift, bool ctrl, bool alt) -> bool = 0;
  // The settings window has the keyboard focus.
  virtual auto settingsFocused() -> bool = 0;
  // An input event for the mapping panels, which record it into the
  // mapping whose assignment is pending.
  virtual auto inputEvent(Device device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) -> void = 0;
  // Drops any pending assignment of the mapping panels.
  virtual auto cancelAssignment() -> void = 0;
  // A monotonic clock in milliseconds.
  virtual auto milliseconds() -> uint64_t = 0;
};

struct InputDevice {
  uint32_t id = 0;
  molv::string name;
  molv::vector<InputMapping> mappings;
};

struct InputPort {
  uint32_t id = 0;
  molv::string name;
  molv::vector<InputDevice> devices;
};

struct InputManager {
  // Rebuilds ports, devices, mappings and hotkeys from the emulator and the
  // settings, then polls once.
  auto initialize() -> void;
  // Polls the driver at most once per pollInterval and rebinds when the
  // device list changed. Events seen by a poll from inside an emulated
  // frame wait for the next main-loop poll before they reach the panels.
  auto poll(bool mainLoop = true) -> void;
  auto bind() -> void;
  // Runs hotkey actions on value edges. A press counts only when every Ctrl,
  // Alt and Windows key held is part of the hotkey's binding and no key of
  // it held is one a built-in shortcut takes.
  auto pollHotkeys() -> void;
  // A built-in shortcut took a key: every hotkey held at the next driver
  // poll waits for its release. The same happens by itself after a system
  // dialog: the input driver reports a key pressed and let go between two
  // polls as held at the next one, so a letter typed into the dialog would
  // fire its hotkey once the dialog is gone.
  auto refuseHeld() -> void;
  // Advances the turbo counter; once per video frame.
  auto frame() -> void;
  auto mapping(uint32_t port, uint32_t device, uint32_t input) -> InputMapping*;
  auto findMouse() const -> molv::shared_pointer<molv::HID::Device>;
  auto onChange(molv::shared_pointer<molv::HID::Device> device, uint32_t group, uint32_t input,
                int16_t oldValue, int16_t newValue) -> void;
  // Creates the hotkeys of the table and binds them from the settings.
  auto bindHotkeys() -> void;

  InputHost* host = nullptr;
  // No polling and no hotkeys while modal, no hotkeys while unfocused.
  WindowState* window = nullptr;

  uint32_t logic = 1;
  molv::vector<molv::shared_pointer<molv::HID::Device>> devices;
  molv::vector<InputPort> ports;
  molv::vector<InputHotkey> hotkeys;
  uint64_t lastPoll = 0;
  uint64_t pollInterval = 0;
  uint32_t turboCounter = 0;
  uint32_t turboFrequency = 0;

private:
  struct Event {
    molv::shared_pointer<molv::HID::Device> device;
    uint32_t group = 0;
    uint32_t input = 0;
    int16_t oldValue = 0;
    int16_t newValue = 0;
  };
  static constexpr uint32_t EventLimit = 64;
  auto deliver(const Event& event) -> void;
  auto pressAllowed(const InputHotkey& hotkey) const -> bool;

  bool _mainLoop = true;
  enum class Refusal : uint32_t { None, Asked, Polled } _refusal = Refusal::None;
  uint64_t _dialogsClosed = 0;
  molv::vector<Event> _events;  // held back from polls inside a frame
};

extern InputManager inputManager;

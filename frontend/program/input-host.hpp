#pragma once

// The input manager's view of the program: the input driver's devices,
// change reports and rumble, the emulator, the system dialogs and the
// clock.

#include <frontend/input/input-manager.hpp>

struct Program;

struct ProgramInputHost : InputHost {
  explicit ProgramInputHost(Program& program) : program(program) {}

  auto setChangeCallback(ChangeCallback callback) -> void override;
  auto devices() -> molv::vector<Device> override;
  auto rumble(uint64_t deviceID, bool enable) -> void override;
  auto emulator() -> Emulator::Interface* override;
  auto dialogsClosed() -> uint64_t override;
  auto shortcut(const molv::string& key, bool shift, bool ctrl, bool alt) -> bool override;
  // The settings window's mapping pages, through the program's shell.
  auto settingsFocused() -> bool override;
  auto inputEvent(Device device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) -> void override;
  auto cancelAssignment() -> void override;
  auto milliseconds() -> uint64_t override;

  Program& program;
};

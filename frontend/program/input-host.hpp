#pragma once

// The input manager's view of the program: the input driver's devices,
// change reports and rumble, the emulator, and the program's focus, modal
// state and clock.

#include <frontend/input/input-manager.hpp>

struct Program;

struct ProgramInputHost : InputHost {
  explicit ProgramInputHost(Program& program) : program(program) {}

  auto setChangeCallback(ChangeCallback callback) -> void override;
  auto devices() -> molv::vector<Device> override;
  auto rumble(uint64_t deviceID, bool enable) -> void override;
  auto emulator() -> Emulator::Interface* override;
  auto modal() -> bool override;
  auto focused() -> bool override;
  // No settings window yet: nothing waits for an assignment.
  auto settingsFocused() -> bool override { return false; }
  auto inputEvent(Device, uint32_t, uint32_t, int16_t, int16_t) -> void override {}
  auto cancelAssignment() -> void override {}
  auto milliseconds() -> uint64_t override;

  Program& program;
};

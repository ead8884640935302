/*
 * Answers the input manager's requests by passing them to the input driver, the shell or the
 * program, keeping nothing but the program reference.
 */
#include <frontend/program/input-host.hpp>

#include <frontend/program/program.hpp>

auto ProgramInputHost::setChangeCallback(ChangeCallback callback) -> void { program.input->onChange(callback); }

auto ProgramInputHost::devices() -> molv::vector<Device> { return program.input->poll(); }

auto ProgramInputHost::rumble(uint64_t deviceID, bool enable) -> void { program.input->rumble(deviceID, enable); }

// The pointer is handed over as it stands and can be null, so the caller has to test it.
auto ProgramInputHost::emulator() -> Emulator::Interface* { return program.emulator; }


auto ProgramInputHost::dialogsClosed() -> uint64_t { return program.shell->dialogsClosed(); }

auto ProgramInputHost::shortcut(const molv::string& key, bool shift, bool ctrl, bool alt) -> bool {
  // Only asks whether a built-in hotkey would act on the key in the present window state; no
  // action is run.
  return program.builtinShortcut(key, shift, ctrl, alt);
}


auto ProgramInputHost::settingsFocused() -> bool { return program.shell->settingsFocused(); }

auto ProgramInputHost::inputEvent(Device device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue)
  -> void {
  program.shell->settingsInputEvent(device, group, input, oldValue, newValue);
}

auto ProgramInputHost::cancelAssignment() -> void {
  program.shell->cancelSettingsAssignment();
}

auto ProgramInputHost::milliseconds() -> uint64_t { return program.shell->milliseconds(); }

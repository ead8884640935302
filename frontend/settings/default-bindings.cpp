#include <frontend/settings/default-bindings.hpp>

namespace DefaultBindings {

namespace {

// The keyboard is device 0x1; a key's number is its place in the Windows
// input driver's key list, which stored bindings depend on.
constexpr Binding Table[] = {
  {"SuperFamicom/ControllerPort1/Gamepad/Up", "Up", "0x1/0/86"},
  {"SuperFamicom/ControllerPort1/Gamepad/Down", "Down", "0x1/0/87"},
  {"SuperFamicom/ControllerPort1/Gamepad/Left", "Left", "0x1/0/88"},
  {"SuperFamicom/ControllerPort1/Gamepad/Right", "Right", "0x1/0/89"},
  {"SuperFamicom/ControllerPort1/Gamepad/B", "Z", "0x1/0/60"},
  {"SuperFamicom/ControllerPort1/Gamepad/A", "X", "0x1/0/58"},
  {"SuperFamicom/ControllerPort1/Gamepad/Y", "A", "0x1/0/35"},
  {"SuperFamicom/ControllerPort1/Gamepad/X", "S", "0x1/0/53"},
  {"SuperFamicom/ControllerPort1/Gamepad/L", "Q", "0x1/0/51"},
  {"SuperFamicom/ControllerPort1/Gamepad/R", "W", "0x1/0/57"},
  {"SuperFamicom/ControllerPort1/Gamepad/Select", "RightShift", "0x1/0/94"},
  {"SuperFamicom/ControllerPort1/Gamepad/Start", "Return", "0x1/0/91"},
  // Clear of the built-in keys (F5, F9, F11, Pause, Escape), which would
  // otherwise act twice on one press.
  {"Hotkey/SaveState", "F2", "0x1/0/2"},
  {"Hotkey/LoadState", "F4", "0x1/0/4"},
  {"Hotkey/DecrementStateSlot", "F6", "0x1/0/6"},
  {"Hotkey/IncrementStateSlot", "F7", "0x1/0/7"},
  {"Hotkey/FastForward", "Tilde", "0x1/0/15"},
  {"Hotkey/PauseEmulation", "P", "0x1/0/50"},
  {"Hotkey/FrameAdvance", "O", "0x1/0/49"},
};

}

auto list() -> const Binding* { return Table; }
auto count() -> uint32_t { return uint32_t(sizeof Table / sizeof Table[0]); }

auto apply(molv::Markup::Node& document) -> void {
  for(auto& binding : Table) document(binding.path)->value = binding.assignment;
}

}

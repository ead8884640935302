// Where the input manager meets the settings window's mapping pages: host
// input events while the window has the focus, the end of an assignment
// before the mappings are rebuilt, and the pages' lists after a new driver.

#include <windows.h>

#include <frontend/presentation/presentation-windows.hpp>
#include <frontend/settings/settings-window.hpp>

auto Presentation::inputDriverChanged() -> void {
  if(!settingsWindowBuilt()) return;
  settingsWindow.drivers.inputDriverChanged();
  settingsWindow.input.reloadPorts();
  settingsWindow.hotkeys.reloadMappings();
}

auto Presentation::settingsFocused() -> bool {
  if(!settingsWindowBuilt()) return false;
  auto hwnd = (HWND)settingsWindow.window->handle();
  return hwnd && GetForegroundWindow() == hwnd;
}

auto Presentation::settingsInputEvent(const molv::shared_pointer<molv::HID::Device>& device, uint32_t group,
                                      uint32_t input, int16_t oldValue, int16_t newValue) -> void {
  if(!settingsWindowBuilt()) return;
  settingsWindow.input.inputEvent(device, group, input, oldValue, newValue, false);
  settingsWindow.hotkeys.inputEvent(device, group, input, oldValue, newValue);
}

auto Presentation::cancelSettingsAssignment() -> void {
  if(!settingsWindowBuilt()) return;
  // Only a waiting assignment points into the mappings.
  if(settingsWindow.input.pendingMapping) settingsWindow.input.cancelMapping();
  if(settingsWindow.hotkeys.pendingMapping) settingsWindow.hotkeys.cancelMapping();
}

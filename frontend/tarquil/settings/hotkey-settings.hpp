#pragma once

#include "settings-page.hpp"

struct HotkeySettings : SettingsPage {
  HotkeySettings();
  auto create() -> void;
  // The binding cells from the hotkeys; ends a pending assignment.
  auto refreshMappings() -> void;
  auto cancelMapping() -> void;
};

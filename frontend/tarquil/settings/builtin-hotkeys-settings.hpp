#pragma once

#include "settings-page.hpp"

struct BuiltinHotkeysSettings : SettingsPage {
  BuiltinHotkeysSettings();
  auto create() -> void;
};

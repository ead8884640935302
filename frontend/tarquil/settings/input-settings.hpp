#pragma once

#include "settings-page.hpp"

struct InputSettings : SettingsPage {
  InputSettings();
  auto create() -> void;
  // The binding cells from the mappings; ends a pending assignment.
  auto refreshMappings() -> void;
  auto cancelMapping() -> void;
};

/*
 * Declares the compatibility page as a SettingsPage with its own create.
 */
#pragma once

#include "settings-page.hpp"

struct CompatibilitySettings : SettingsPage {
  CompatibilitySettings();
  auto create() -> void;
};

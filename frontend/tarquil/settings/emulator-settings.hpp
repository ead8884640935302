/*
 * Declares the emulator page as a SettingsPage with its own create.
 */
#pragma once

#include "settings-page.hpp"

struct EmulatorSettings : SettingsPage {
  EmulatorSettings();
  auto create() -> void;
};

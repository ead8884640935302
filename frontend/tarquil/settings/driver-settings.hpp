/*
 * Declares the driver page as a SettingsPage with its own create.
 */
#pragma once

#include "settings-page.hpp"

struct DriverSettings : SettingsPage {
  DriverSettings();
  auto create() -> void;
};

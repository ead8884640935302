/*
 * Declares the path page as a SettingsPage with its own create.
 */
#pragma once

#include "settings-page.hpp"

struct PathSettings : SettingsPage {
  PathSettings();
  auto create() -> void;
};

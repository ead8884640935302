/*
 * Declares the enhancement page as a SettingsPage with its own create.
 */
#pragma once

#include "settings-page.hpp"

struct EnhancementSettings : SettingsPage {
  EnhancementSettings();
  auto create() -> void;
};

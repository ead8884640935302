#pragma once

#include "settings-page.hpp"

struct AudioSettings : SettingsPage {
  AudioSettings();
  auto create() -> void;
};

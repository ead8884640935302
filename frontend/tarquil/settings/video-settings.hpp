/*
 * Declares the video page as a SettingsPage with its own create.
 */
#pragma once

#include "settings-page.hpp"

struct VideoSettings : SettingsPage {
  VideoSettings();
  auto create() -> void;
};

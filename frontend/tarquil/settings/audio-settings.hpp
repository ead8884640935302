#pragma once

// The audio page: frequency skew, volume and balance, and muting while the
// program has no focus. Each change is stored and applied at once.

#include "settings-page.hpp"
#include "slider-row.hpp"

struct AudioSettings : SettingsPage {
  AudioSettings();
  auto create() -> void;

  halvex::Label effectsHeading;
  halvex::TableLayout effectsTable;
  SliderRow skew;
  SliderRow volume;
  SliderRow balance;
  halvex::CheckLabel muteUnfocusedOption;
};

// "+12", "0", "-12".
auto skewText(int32_t skew) -> molv::string;

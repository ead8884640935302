#pragma once

// The audio page: frequency skew, volume and balance, and muting while the
// program has no focus. Each change is stored and applied at once. Below
// them the rate the sound plays at, which a device may not let follow the
// drivers page.

#include "settings-page.hpp"
#include "slider-row.hpp"

struct AudioSettings : SettingsPage {
  AudioSettings();
  auto create() -> void;
  // Each control shows its setting as it is now, no handler running; the
  // window calls it whenever it shows the page.
  auto refresh() -> void;
  // The running driver's sample rate and name.
  auto showRate() -> void;

  halvex::Label effectsHeading;
  halvex::TableLayout effectsTable;
  SliderRow skew;
  SliderRow volume;
  SliderRow balance;
  halvex::CheckLabel muteUnfocusedOption;
  halvex::Label rateLabel;
};

// "+12", "0", "-12".
auto skewText(int32_t skew) -> molv::string;

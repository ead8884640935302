#pragma once

// The video page: the colour of the emulated picture (luminance, saturation,
// gamma) and the two idle effects. Each change is stored and applied at once.

#include "settings-page.hpp"
#include "slider-row.hpp"

struct VideoSettings : SettingsPage {
  VideoSettings();
  auto create() -> void;
  // Each control shows its setting as it is now, no handler running; the
  // window calls it whenever it shows the page.
  auto refresh() -> void;

  halvex::Label colourHeading;
  halvex::TableLayout colourTable;
  SliderRow luminance;
  SliderRow saturation;
  SliderRow gamma;
  halvex::CheckLabel dimmingOption;
  halvex::CheckLabel snowOption;
};

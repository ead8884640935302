#pragma once

// The compatibility page: options that trade accuracy for old software
// (entropy at power-on, fast CPU maths, missing VRAM blocking, echo shadow
// RAM). Fast maths and VRAM blocking reach the running core at once; the
// others take effect with the next game.

#include "settings-page.hpp"

struct CompatibilitySettings : SettingsPage {
  CompatibilitySettings();
  auto create() -> void;
  // Each control shows its setting as it is now, no handler running; the
  // window calls it whenever it shows the page.
  auto refresh() -> void;

  halvex::Label entropyHeading;
  halvex::HorizontalLayout entropyRow;
  halvex::RadioLabel entropyNone;
  halvex::RadioLabel entropyLow;
  halvex::RadioLabel entropyHigh;
  halvex::Group entropyChoices;
  halvex::Label processorHeading;
  halvex::CheckLabel fastMathBox;
  halvex::Label videoHeading;
  halvex::CheckLabel vramBlockingBox;
  halvex::Label audioHeading;
  halvex::CheckLabel echoShadowBox;
  halvex::Widget compatFiller;
  halvex::Label compatNote;
};

#pragma once

// The page shown when no page is chosen: the program's picture, faded to a
// quarter of its opacity.

#include <halvex/core/halvex.hpp>

struct SettingsHomePanel : halvex::VerticalLayout {
  SettingsHomePanel();

  halvex::Canvas picture;
};

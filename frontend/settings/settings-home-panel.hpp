#pragma once

// The page shown when no page is chosen: the program's picture, faded to a
// quarter of its opacity.

#include <halvex/core/halvex.hpp>

struct SettingsHomePanel : halvex::VerticalLayout {
  SettingsHomePanel();
  // Shows the picture, faded.
  auto create(molv::image image) -> void;

  halvex::Canvas picture;
};

#pragma once

// The manifest viewer panel: the manifest of each medium of the loaded
// game, read-only, with whether it was verified and where it came from.

#include <halvex/core/halvex.hpp>

#include <frontend/tools/manifest-media.hpp>

struct Tools;

struct ManifestViewer : halvex::VerticalLayout {
  explicit ManifestViewer(Tools& tools);

  auto create() -> void;
  auto loadManifest() -> void;
  auto selectManifest() -> void;

  halvex::HorizontalLayout manifestLayout;
  halvex::Label manifestLabel;
  halvex::ComboButton manifestOption;
  halvex::Canvas separator;
  halvex::HorizontalLayout informationLayout;
  halvex::Canvas typeIcon;
  halvex::Label locationLabel;
  halvex::TextEdit manifestView;

private:
  // The cartridge, then the slot media in the emulator's order.
  auto records() const -> molv::vector<ManifestMedia::Record>;
  Tools& tools;
};

#pragma once

// What every page of the settings window shares. A page is a vertical
// layout that the window's page container holds; it stays collapsible and
// hidden until the window shows it, so the one visible page fills the
// container. The constructor builds and lays out the widgets bare; create()
// gives them texts, states and actions once, after the window's own create.

#include <halvex/core/halvex.hpp>

struct SettingsPage : halvex::VerticalLayout {
  SettingsPage();

protected:
  // A heading across the page with the fixed spacing 2; a one-pixel line.
  auto appendHeading(halvex::Label& label) -> void;
  auto appendLine(halvex::Canvas& line) -> void;
  // For create steps: a heading's bold translated text; a line painted grey.
  static auto heading(halvex::Label& label, const molv::string& text) -> void;
  static auto line(halvex::Canvas& canvas) -> void;
  // A core option pushed to the emulator at once.
  static auto configure(const char* option, const molv::string& value) -> void;
  // A box with its text and state that stores its setting when toggled
  // and, given a core option, pushes "true" or "false" to it.
  static auto bindOption(halvex::CheckLabel& box, const char* text, bool& setting, const char* option) -> void;
};

// The text of a localisation key.
auto tr(const char* key) -> molv::string;

#pragma once

// The paths page: the six folders of games, patches, saves, cheats, states
// and screenshots. A folder shows read-only and changes only through the
// folder chooser (Assign) or by clearing it (Reset); an empty setting shows
// what the program uses instead.

#include "settings-page.hpp"

struct PathSettings : SettingsPage {
  static constexpr uint32_t RowCount = 6;

  PathSettings();
  auto create() -> void;
  // Every field shows its setting as it is now, or the grey placeholder for
  // an empty one, no handler running; the window calls it whenever it shows
  // the page.
  auto refresh() -> void;
  // A folder chosen in the system's chooser or the toolkit's, as
  // "General/NativeFileDialogs" says; empty when cancelled.
  auto selectFolder(const molv::string& start) -> molv::string;

  struct Row {
    halvex::Label name;
    halvex::LineEdit field;
    halvex::Button assign;
    halvex::Button reset;
  };
  halvex::TableLayout pathTable;
  Row rows[RowCount];

private:
  auto setting(uint32_t row) -> molv::string&;
};

#pragma once

// The cheats that the cheat database lists for the loaded game, each with a
// check box; "Add Cheats" copies the ticked ones into the cheat editor,
// disabled.

#include <halvex/core/halvex.hpp>

struct Tools;

struct CheatDatabase : halvex::Window {
  explicit CheatDatabase(Tools& tools);

  auto create() -> void;
  // Shows the game's entries, or says that there are none.
  auto findCheats() -> void;
  auto addChecked() -> void;

  halvex::VerticalLayout layout{this};
  halvex::ListView entryList;
  halvex::HorizontalLayout controlLayout;
  halvex::Button selectAllButton;
  halvex::Button unselectAllButton;
  halvex::Widget controlSpacer;
  halvex::Button addCheatsButton;

private:
  auto check(bool checked) -> void;
  Tools& tools;
};

#pragma once

// The cheat editor panel: the loaded game's cheats with a check box each,
// the master switch, and the buttons that add, edit and remove cheats and
// look the game up in the cheat database. The list is kept sorted; every
// change hands the enabled codes to the core.

#include <cstdint>

#include <halvex/core/halvex.hpp>

#include <frontend/tools/cheat-file.hpp>
#include <frontend/tools/cheat-list.hpp>

struct Tools;

struct CheatEditor : halvex::VerticalLayout {
  explicit CheatEditor(Tools& tools);

  auto create() -> void;
  // The opened game's cheat file; writing it back before the game closes.
  // A file that could not be read is kept as it is (with a message).
  auto loadCheats() -> void;
  auto saveCheats() -> void;
  auto refresh() -> void;
  auto synchronizeCodes() -> void;
  auto addCheat(const Cheat& cheat) -> void;
  // Puts cheat in the place of original, which the cheat window was opened
  // with at that row; when it is gone meanwhile, adds cheat instead.
  auto editCheat(const Cheat& original, uint32_t row, const Cheat& cheat) -> void;
  auto removeCheats() -> void;
  auto toggleMasterEnable() -> void;
  // The "Toggle Cheat Codes" hotkey: a click on the master switch.
  auto toggleCheats() -> void;
  auto cheats() const -> const molv::vector<Cheat>& { return list.cheats(); }

  halvex::TableView cheatTable;
  halvex::HorizontalLayout buttonRow;
  halvex::Button findButton;
  halvex::Widget buttonSpacer;
  halvex::CheckLabel enableCheatsBox;
  halvex::Button addButton;
  halvex::Button editButton;
  halvex::Button removeButton;

private:
  auto updateButtons() -> void;
  auto select(const Cheat& cheat) -> void;
  CheatList list;
  CheatFile file;
  uint64_t lastToggleTime = 0;
  Tools& tools;
};

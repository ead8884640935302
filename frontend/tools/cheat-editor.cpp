/*
 * Shows the loaded game's cheats in a table and keeps table, list and emulator in step. Changes go
 * to the list first; refresh then rebuilds the table from it and synchronizeCodes hands the
 * resulting codes to the emulator. A row's offset serves as the index into the list, so both must
 * keep the same order. loadCheats and saveCheats move the list between memory and the game's cheat
 * file.
 */
#include <frontend/tools/tools.hpp>

#include <ctime>

#include <frontend/settings/settings.hpp>
#include <molv/host.hpp>
#include <shellkit/message-box.hpp>

using halvex::scaleX;
using halvex::scaleY;
using molv::string;

CheatEditor::CheatEditor(Tools& tools) : tools(tools) {
  append(cheatTable, {-1, -1}, scaleY(5));
  append(buttonRow, {-1, 0}, scaleY(5));
  buttonRow.append(findButton, {scaleX(120), 0}, scaleY(5));
  buttonRow.append(buttonSpacer, {-1, 0}, scaleY(5));
  buttonRow.append(enableCheatsBox, {0, 0}, scaleY(5));
  buttonRow.append(addButton, {scaleX(80), 0}, scaleY(5));
  buttonRow.append(editButton, {scaleX(80), 0}, scaleY(5));
  buttonRow.append(removeButton, {scaleX(80), 0}, scaleY(5));
}

// Sets up texts and handlers, and ends with a refresh so that the columns and button states are
// there before any game is loaded.
auto CheatEditor::create() -> void {
  data()->setCollapsible(true);
  setVisible(false);
  cheatTable->setMultiSelect(true);
  cheatTable->setHeaderVisible(true);
  cheatTable->setSortable(true);
  cheatTable->onActivate([this](halvex::TableViewCell) {
    // The second click of a double click on a check box is no edit.
    if(uint64_t(std::time(nullptr)) - lastToggleTime <= 1) return;
    // Goes through the button, so a double click and the Edit button share one handler and its row
    // check.
    editButton->doActivate();
  });
  cheatTable->onChange([this] { updateButtons(); });
  cheatTable->onToggle([this](halvex::TableViewCell cell) {
    // The time counts whole seconds, and onActivate ignores an activation in the same second or
    // the next one, so the pause lasts between one and just under two seconds.
    lastToggleTime = uint64_t(std::time(nullptr));
    if(auto row = cell->parentTableViewItem()) list.setEnabled(uint32_t(row->offset()), cell->checked());
    // The emulator is given the new codes at once; the table needs no refresh, as the box already
    // shows its new state.
    synchronizeCodes();
  });
  cheatTable->onSort([](halvex::TableViewColumn column) {
    column->setSorting(column->sorting() == halvex::Sort::Ascending ? halvex::Sort::Descending : halvex::Sort::Ascending);
  });
  cheatTable->onSize([this] { cheatTable->resizeColumns(); });

  findButton.setText(string{tools.translate("Tools.CheatEditor.FindCheats"), "..."});
  findButton.onActivate([this] { tools.cheatDatabase.findCheats(); });
  enableCheatsBox.setText(tools.translate("Tools.CheatEditor.EnableCheats"));
  enableCheatsBox.setToolTip(tools.translate("Tools.CheatEditor.EnableCheats.tooltip"));
  enableCheatsBox.setChecked(settings.emulator.cheats.enable);
  enableCheatsBox.onToggle([this] { toggleMasterEnable(); });
  addButton.setText(tools.translate("Common.Add"));
  // Shows the window with an empty cheat and no row, while the Edit button passes the cheat
  // together with its row.
  addButton.onActivate([this] { tools.cheatWindow.show(Cheat{}); });
  editButton.setText(tools.translate("Tools.CheatEditor.Edit"));
  editButton.onActivate([this] {
    auto item = cheatTable->selected();
    // Guards the index: no row may be selected, or the offset may lie beyond the list.
    if(!item || uint32_t(item.offset()) >= cheats().size()) return;
    uint32_t row = uint32_t(item.offset());
    tools.cheatWindow.show(cheats()[row], row);
  });
  removeButton.setText(tools.translate("Common.Remove"));
  removeButton.onActivate([this] { removeCheats(); });
  // Decided once: a database added later shows the button after a restart.
  if(!molv::host::isFile(locate("Database/Cheat Codes.qel").data())) findButton.setVisible(false);
  refresh();
}

auto CheatEditor::loadCheats() -> void {
  auto path = Storage::cheatPath(tools.program.folders(), tools.program.gameLocation());
  // Loading comes before the damage test, as damaged() is asked about the file just read. The list
  // is replaced in either case, so no cheats of the previous game remain.
  list.assign(file.load(path));
  // A box, as the status line goes on to the game's own messages.
  if(file.damaged()) {
    string text = string{tools.translate("Tools.CheatEditor.cheatFileKept")}.replace("|", tools.program.shownPath(path));
    shellkit::showError(text.data(), "", tools.owner());
  }
  refresh();
  synchronizeCodes();
}

auto CheatEditor::saveCheats() -> void {
  // A damaged file stays as it was found; its message came at loading.
  if(file.damaged() || file.save(cheats())) return;
  string text = tools.translate("Tools.CheatEditor.cheatFileNotWritten");
  text.replace("|", tools.program.shownPath(file.path()));
  shellkit::showError(text.data(), "", tools.owner());
}

// Rebuilds the whole table, columns included, from the list. The selection is lost with the old
// rows, so callers that want one set it afterwards, as select does.
auto CheatEditor::refresh() -> void {
  cheatTable->reset();
  halvex::TableViewColumn check, name;
  name->setText(tools.translate("Common.Name"));
  name->setSorting(halvex::Sort::Ascending);
  name->setExpandable(true);
  cheatTable.append(check).append(name);
  for(auto& cheat : cheats()) {
    halvex::TableViewItem item;
    halvex::TableViewCell box, text;
    box->setChecked(cheat.enable);
    text->setText(cheat.name);
    item.append(box).append(text);
    cheatTable.append(item);
  }
  cheatTable->resizeColumns();
  // No row is selected after the rebuild, so Edit and Remove have to be switched off.
  updateButtons();
}

auto CheatEditor::updateButtons() -> void {
  uint32_t selected = cheatTable->selectedItems().size();
  // Editing takes exactly one row, while removing takes one or more.
  editButton.setEnabled(selected == 1);
  removeButton.setEnabled(selected >= 1);
}

auto CheatEditor::synchronizeCodes() -> void {
  // The list gets the state of the master box along with the request for codes. Without an
  // emulator there is nobody to tell, and loadCheats calls this again for a game.
  if(tools.program.emulator) tools.program.emulator->cheats(list.codes(enableCheatsBox->checked()));
}

// Called after the list has changed: rebuilds the table, selects the cheat's row and sends the
// codes. The row is searched by equality, as the cheat's place in the list is not known here; of
// equal cheats the first is selected.
auto CheatEditor::select(const Cheat& cheat) -> void {
  refresh();
  for(uint32_t row = 0; row < cheats().size(); row++) {
    if(cheats()[row] == cheat) {
      cheatTable->item(row)->setSelected();
      break;
    }
  }
  // refresh set the buttons for an empty selection, so they are set again for the row selected
  // above.
  updateButtons();
  synchronizeCodes();
}

auto CheatEditor::addCheat(const Cheat& cheat) -> void {
  // The list must hold the cheat before select looks for its row.
  list.add(cheat);
  select(cheat);
}

auto CheatEditor::editCheat(const Cheat& original, uint32_t row, const Cheat& cheat) -> void {
  // The list gets the original along with its row to find the entry to replace. If that fails, the
  // edited cheat is added as a new one, so the player's input is not lost.
  if(!list.replace(original, row, cheat)) list.add(cheat);
  select(cheat);
}

auto CheatEditor::removeCheats() -> void {
  molv::vector<uint32_t> rows;
  // Offsets are gathered first and removed in a single call, since taking out one row at a time
  // would shift the offsets of those after it.
  for(auto& item : cheatTable->selectedItems()) rows.append(uint32_t(item.offset()));
  if(rows.empty()) return;
  if(!shellkit::confirm("Tools.CheatEditor.remove.confirm", tools.owner())) return;
  list.remove(rows);
  refresh();
  synchronizeCodes();
}

// Stores the state of the box as the setting, announces it in a message and sends the codes again.
// The enable flags of the single cheats stay as they are.
auto CheatEditor::toggleMasterEnable() -> void {
  settings.emulator.cheats.enable = enableCheatsBox->checked();
  tools.program.showMessage(tools.translate(settings.emulator.cheats.enable ? "Tools.CheatEditor.EnableCheats.enabled"
                                                                             : "Tools.CheatEditor.EnableCheats.disabled"));
  synchronizeCodes();
}

// Flips the box from outside the editor and then runs the same steps as a click on it, called
// directly here.
auto CheatEditor::toggleCheats() -> void {
  enableCheatsBox.setChecked(!enableCheatsBox->checked());
  toggleMasterEnable();
}

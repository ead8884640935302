/*
 * Keeps a list of saved states in step with the program and passes the user's choices to it.
 * loadStates rebuilds the rows for the chosen category, and updateSelection then sets the buttons
 * and the preview from the selected rows. Each row carries its full state name in the property
 * "name"; loading, saving, renaming and removing use that, not the displayed text, which may be
 * translated. Changes come back through stateEvent, which reloads the list unless the panel's lock
 * is held. Adding and renaming go through the state window, which calls createState or modifyState
 * on Accept.
 */
#include <frontend/tools/tools.hpp>

#include <shellkit/message-box.hpp>

using halvex::scaleX;
using halvex::scaleY;
using molv::string;

StateManager::StateManager(Tools& tools) : tools(tools) {
  append(layout, {-1, -1}, scaleY(5));
  append(controlLayout, {-1, 0}, scaleY(5));
  layout.append(stateList, {-1, -1}, scaleY(5));
  layout.append(previewLayout, {0, -1}, scaleY(5));
  previewLayout.append(categoryLayout, {-1, 0}, scaleY(5));
  categoryLayout.append(categoryLabel, {0, 0}, scaleY(5));
  categoryLayout.append(categoryOption, {-1, 0}, scaleY(5));
  previewLayout.append(categorySeparator, {-1, 1}, scaleY(5));
  previewLayout.append(previewLabel, {-1, 0}, scaleY(5));
  previewLayout.append(previewCanvas, {256, 224}, scaleY(5));
  previewLayout.append(previewSpacer, {-1, -1}, scaleY(5));
  previewLayout.append(controlSeparator, {-1, 1}, scaleY(5));
  controlLayout.append(loadButton, {scaleX(80), 0}, scaleY(5));
  controlLayout.append(saveButton, {scaleX(80), 0}, scaleY(5));
  controlLayout.append(controlSpacer, {-1, 0}, scaleY(5));
  controlLayout.append(addButton, {scaleX(80), 0}, scaleY(5));
  controlLayout.append(renameButton, {scaleX(80), 0}, scaleY(5));
  controlLayout.append(removeButton, {scaleX(80), 0}, scaleY(5));
}

auto StateManager::create() -> void {
  data()->setCollapsible(true);
  setVisible(false);
  layout->setAlignment(0.0f);
  stateList->setMultiSelect(true);
  stateList->setHeaderVisible(true);
  stateList->setSortable(true);
  // Activating a row goes through the Load button, so both ways share one handler.
  stateList->onActivate([this](halvex::TableViewCell) { loadButton->doActivate(); });
  stateList->onChange([this] { updateSelection(); });
  stateList->onSort([this](halvex::TableViewColumn column) { sort(column); });
  stateList->onSize([this] { stateList->resizeColumns(); });

  categoryLabel.setText(string{tools.translate("Tools.StateManager.Category"), ":"});
  struct Category {
    const char* key;
    const char* type;
  };
  for(auto& category : {Category{"Tools.StateManager.Category.ManagedStates", "Managed/"},
                        Category{"Tools.StateManager.Category.QuickStates", "Quick/"}}) {
    halvex::ComboButtonItem item;
    item.setText(tools.translate(category.key));
    // The property holds the untranslated prefix that selectedCategory hands to the program.
    item.setProperty("type", category.type);
    categoryOption.append(item);
  }
  categoryOption.onChange([this] { loadStates(); });
  categorySeparator->setColor({192, 192, 192, 255});
  halvex::Font bold;
  bold.setBold();
  previewLabel.setFont(bold);
  previewLabel.setText(tools.translate("Tools.StateManager.Preview"));
  controlSeparator->setColor({192, 192, 192, 255});

  loadButton.setText(tools.translate("Common.Load"));
  loadButton.onActivate([this] {
    auto name = firstSelected();
    if(name.size()) tools.program.loadState(name);
  });
  saveButton.setText(tools.translate("Common.Save"));
  saveButton.onActivate([this] {
    auto name = firstSelected();
    if(name.size()) tools.program.saveState(name);
  });
  addButton.setText(tools.translate("Common.Add"));
  // The list outlives its game: with none open no name is asked for.
  addButton.onActivate([this] {
    // A bare prefix such as "Managed/" opens the window for adding; the full name passed by Rename
    // opens it for renaming.
    if(tools.program.stateGameOpen()) tools.stateWindow.show(selectedCategory());
  });
  renameButton.setText(tools.translate("Common.Rename"));
  renameButton.onActivate([this] {
    auto name = firstSelected();
    if(name.size() && tools.program.stateGameOpen()) tools.stateWindow.show(name);
  });
  removeButton.setText(tools.translate("Common.Remove"));
  removeButton.onActivate([this] { removeStates(); });
}

auto StateManager::selectedCategory() const -> string {
  auto item = categoryOption->selected();
  return item ? item.property("type") : string{"Managed/"};
}

auto StateManager::loadStates() -> void {
  // The reset is followed by new columns as well as new rows, and it drops the selection; a caller
  // that wants to keep it has to save the name first, as stateEvent does.
  stateList->reset();
  halvex::TableViewColumn name, date;
  name->setText(tools.translate("Common.Name"));
  name->setSorting(halvex::Sort::Ascending);
  name->setExpandable(true);
  date->setText(tools.translate("Common.Date"));
  date->setForegroundColor({160, 160, 160, 255});
  stateList.append(name).append(date);
  auto prefix = selectedCategory();
  StateList::Texts texts{tools.translate("Tools.StateManager.QuickStates.Undo"),
                         tools.translate("Tools.StateManager.QuickStates.Redo"), tools.translate("Tools.SaveState.Slot")};
  for(auto& state : tools.program.availableStates(prefix)) {
    auto row = StateList::row(state.name, state.date, prefix, texts);
    halvex::TableViewItem item;
    item.setProperty("name", row.name);
    halvex::TableViewCell display, when;
    display->setText(row.display);
    when->setText(row.date);
    item.append(display).append(when);
    stateList.append(item);
  }
  stateList->resizeColumns();
  // The buttons and preview still describe the old rows until this runs.
  updateSelection();
}

auto StateManager::updateSelection() -> void {
  auto selected = stateList->selectedItems();
  auto controls = StateList::controls(selected.size(), selectedCategory());
  previewCanvas.setVisible(controls.preview);
  loadButton.setEnabled(controls.load);
  saveButton.setEnabled(controls.save);
  renameButton.setEnabled(controls.rename);
  removeButton.setEnabled(controls.remove);
  addButton.setVisible(controls.addShown);
  renameButton.setVisible(controls.renameShown);
  // Add and Rename may just have been shown or hidden, so the row of buttons is laid out again.
  controlLayout->relayout();
  previewCanvas->setColor({0, 0, 0, 255});
  // The old picture is cleared before the return below; with none or several rows selected it
  // would otherwise stay set.
  previewCanvas->setIcon({});
  if(selected.size() != 1) return;
  auto pixels = StateList::preview(tools.program.readState(selected[0].property("name")));
  molv::image picture;
  picture.allocate(StateList::PreviewWidth, StateList::PreviewHeight);
  for(uint32_t y = 0; y < StateList::PreviewHeight; y++) {
    for(uint32_t x = 0; x < StateList::PreviewWidth; x++) {
      picture.write(picture.data() + y * picture.pitch() + x * picture.stride(), pixels[y * StateList::PreviewWidth + x]);
    }
  }
  previewCanvas->setIcon(picture);
}

auto StateManager::firstSelected() const -> string {
  auto item = stateList->selected();
  return item ? item.property("name") : string{};
}

auto StateManager::selectOnly(const string& name) -> void {
  // An empty name matches no row, so selectOnly("") clears the selection; so does a name that is
  // not listed.
  for(auto& item : stateList->items()) item->setSelected(name.size() && item.property("name") == name);
  updateSelection();
}

auto StateManager::sort(halvex::TableViewColumn column) -> void {
  // Ascending turns to descending and anything else to ascending, so the first click on Name,
  // which loadStates sets ascending, sorts it descending.
  column->setSorting(column->sorting() == halvex::Sort::Ascending ? halvex::Sort::Descending : halvex::Sort::Ascending);
  stateList->sort();
}

auto StateManager::stateEvent(const string& name) -> void {
  if(locked() || halvex::Application::quitting()) return;
  // A change to "Quick/Undo" does not touch the list while "Managed/" is shown.
  if(!name.beginsWith(selectedCategory())) return;
  auto kept = firstSelected();
  loadStates();
  selectOnly(kept);
}

auto StateManager::createState(const string& name) -> void {
  selectOnly("");
  tools.program.saveState(name);
  // This finds the new row only if the list was reloaded during the save, which is stateEvent's
  // part; nothing here calls loadStates.
  selectOnly(name);
}

auto StateManager::modifyState(const string& name) -> void {
  auto from = firstSelected();
  if(!from.size() || from == name) return;
  tools.program.renameState(from, name);
  selectOnly(name);
}

auto StateManager::removeStates() -> void {
  auto selected = stateList->selectedItems();
  // Checked before the question, so no confirmation is asked when there is nothing to remove or no
  // game open.
  if(selected.empty() || !tools.program.stateGameOpen()) return;
  if(!shellkit::confirm("Tools.StateManager.remove.confirm", tools.owner())) return;
  // Held to the end of the method: stateEvent returns early meanwhile, so the list is rebuilt
  // once, by the direct call to loadStates below.
  auto hold = acquire();
  // One change of the archive for them all: one wait on another instance.
  molv::vector<string> names;
  for(auto& item : selected) names.append(item.property("name"));
  tools.program.removeStates(names);
  loadStates();
}

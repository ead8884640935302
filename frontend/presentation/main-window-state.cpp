// The quick-state slots of the Save State and Load State menus, the status
// bar's game icon and the idle view.

#include "main-window.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>

namespace MainWindowPictureData {
// The arrays are declared without a bound, so sizeof cannot be used on them here and each needs
// its size beside it. Without extern, a const at namespace scope would be local to this file.
extern const uint8_t verified[], unverified[];
extern const uint32_t verifiedSize, unverifiedSize;
}

using molv::string;

// Each item carries its state's name and bare title as properties; updateStateMenus reads them
// back to rebuild the label, so the shown text is never parsed.
auto MainWindow::createStateMenus() -> void {
  saveStateMenu.setText(menuText("Tools.SaveState"));
  loadStateMenu.setText(menuText("Tools.LoadState"));
  string slot = translated("Tools.SaveState.Slot");
  auto add = [this](halvex::Menu& menu, const string& name, const string& title, bool save) {
    halvex::MenuItem item{&menu};
    item.setProperty("name", name).setProperty("title", title).setText(title);
    item.onActivate([this, name, save] {
      if(!mayAct(true)) return;
      if(save) program->saveState(name);
      else program->loadState(name);
    });
    // Returns the handle so that a caller can go on setting the item up, as Undo and Redo do with
    // their pictures.
    return item;
  };
  for(uint32_t n = 1; n <= 25; n++) {
    // For n = 3 the name is "Quick/Slot 3". The name is the key of the stored state and stays
    // untranslated; removeAllStates builds the same names and must change with it.
    string name{"Quick/Slot ", n}, title{slot, " ", n};
    add(saveStateMenu, name, title, true);
    add(loadStateMenu, name, title, false);
  }
  halvex::MenuSeparator{&loadStateMenu};
  add(loadStateMenu, "Quick/Undo", translated("Tools.LoadState.UndoLastSave"), false).setIcon(menuPicture(17));
  add(loadStateMenu, "Quick/Redo", translated("Tools.LoadState.RedoLastUndo"), false).setIcon(menuPicture(18));
}

auto MainWindow::updateStateMenus() -> void {
  halvex::MenuBarHold hold;
  auto states = program->availableStates("Quick/");
  string empty = translated("Tools.SaveState.Slot.Empty");
  for(auto* menu : {&saveStateMenu, &loadStateMenu}) {
    for(auto& action : (*menu)->actions()) {
      auto item = dynamic_cast<halvex::mMenuItem*>(action.data());
      string name = action.property("name");
      // Passes over separators, which fail the cast, and the Remove All entry, which has no name
      // property.
      if(!item || !name.size()) continue;
      auto found = findState(states, name);
      // Starts from the stored title each time, so an old date or empty mark does not pile up in
      // the label.
      item->setText(slotLabel(action.property("title"), found ? &states[*found] : nullptr, empty));
      // Saving into an empty slot is always offered.
      if(menu == &loadStateMenu) item->setEnabled((bool)found);
    }
  }
}

auto MainWindow::updateStatusIcon(bool loaded) -> void {
  molv::image icon;
  icon.allocate(16, 24);
  // Fills 16 * 24 = 384 pixels one stride apart, from the first row to the last without a gap.
  for(uint32_t n = 0; n < 16 * 24; n++) icon.write(icon.data() + n * icon.stride(), 0xff202020);
  if(!loaded) {
    statusIcon->setIcon(icon);
    statusIcon.setToolTip("");
    return;
  }
  // Only the loaded case reads program, so the icon for no game can be drawn before program is
  // set.
  bool verified = program->verified();
  molv::image picture = verified ? molv::image{MainWindowPictureData::verified, MainWindowPictureData::verifiedSize}
                                 : molv::image{MainWindowPictureData::unverified, MainWindowPictureData::unverifiedSize};
  // Brings the picture to 32 bits with alpha in the top byte, then red, green and blue, before
  // blendStatusIcon mixes it in.
  picture.transform(false, 32, 0xff000000, 0xff0000, 0xff00, 0xff);
  blendStatusIcon(icon, picture);
  statusIcon->setIcon(icon);
  statusIcon.setToolTip(translated(verified ? "StatusIcon.verifiedRom.tooltip" : "StatusIcon.unverifiedRom.tooltip"));
}

auto MainWindow::clearViewport(bool idle) -> void {
  idleColumn.setVisible(idle && !settings.video.snow);
  // A collapsed column gives its room back only when the row is laid out again.
  mainLayout->relayout();
  // The window can be blanked before create() has given it a program.
  if(program) program->viewportBlank();
}

auto MainWindow::builtinHotkeyMenus() -> BuiltinHotkeyMenus {
  // Filled by position: the order must match what BuiltinHotkeyMenus expects.
  return {openGameItem, closeGameItem, fullScreenItem, pseudoFullScreenItem, takeScreenshotItem, resetItem,
          runModePauseItem};
}

// Here n is a picture number as menuPicture takes it, not a page's index.
auto MainWindow::settingsPagePicture(uint32_t n) -> molv::image { return menuPicture(n); }

auto MainWindow::homePicture() -> molv::image { return idleImage(); }

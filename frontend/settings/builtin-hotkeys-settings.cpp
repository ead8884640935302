/*
 * Runs the page of fixed keyboard shortcuts from one table that ties a check box to its setting,
 * its key and its menu item. Control flows two ways: a click goes from the box to the setting and
 * the menu text through toggle, and refresh brings a setting changed elsewhere back to the box by
 * the same route. The constructor only places widgets, so create has to run before either path is
 * used.
 */
#include <frontend/settings/builtin-hotkeys-settings.hpp>

#include <iterator>

#include <frontend/settings/mapping-page.hpp>
#include <frontend/settings/settings-utilities.hpp>
#include <frontend/settings/settings.hpp>

using molv::string;

namespace {

// A template keeps the item's own type, so the call reaches the addShortcut or removeShortcut
// meant for plain or for radio items.
template<typename Item> auto setShortcut(Item& item, const string& key, bool enabled) -> void {
  if(enabled) addShortcut(item, key);
  else removeShortcut(item, key);
}

// A value instead of a member pointer, because pauseEmulation is a radio item and the other menu
// members are plain ones.
enum class Menu { OpenGame, CloseGame, FullScreen, PseudoFullScreen, TakeScreenshot, Reset, PauseEmulation };

// The member pointers are applied to the page and to the settings at run time, which lets the
// table stay constant.
struct Row {
  halvex::CheckLabel BuiltinHotkeysSettings::*box;
  bool Settings::BuiltinHotkeys::*setting;
  const char* key;
  const char* label;
  Menu menu;
};

using Page = BuiltinHotkeysSettings;
using Keys = Settings::BuiltinHotkeys;

// Page order; the settings keep PrintScreen before F9.
const Row rows[] = {
  {&Page::openGameCtrlO, &Keys::openGameCtrlO, "Ctrl+O", "Menu.File.OpenGame", Menu::OpenGame},
  {&Page::closeGameCtrlW, &Keys::closeGameCtrlW, "Ctrl+W", "Menu.File.CloseGame", Menu::CloseGame},
  {&Page::closeGameCtrlF4, &Keys::closeGameCtrlF4, "Ctrl+F4", "Menu.File.CloseGame", Menu::CloseGame},
  {&Page::fullScreenF11, &Keys::fullScreenF11, "F11", "Menu.Settings.Size.FullScreenMode", Menu::FullScreen},
  {&Page::fullScreenAltEnter, &Keys::fullScreenAltEnter, "Alt+Enter", "Menu.Settings.Size.FullScreenMode", Menu::FullScreen},
  {&Page::pseudoFullScreenShiftEnter, &Keys::pseudoFullScreenShiftEnter, "Shift+Enter",
   "Menu.Settings.Size.PseudoFullScreenMode", Menu::PseudoFullScreen},
  {&Page::takeScreenshotF9, &Keys::takeScreenshotF9, "F9", "Tools.TakeScreenshot", Menu::TakeScreenshot},
  {&Page::takeScreenshotPrintScreen, &Keys::takeScreenshotPrintScreen, "PrintScreen", "Tools.TakeScreenshot",
   Menu::TakeScreenshot},
  {&Page::resetEmulationF5, &Keys::resetEmulationF5, "F5", "Hotkeys.ResetEmulation", Menu::Reset},
  {&Page::pauseEmulationPauseBreak, &Keys::pauseEmulationPauseBreak, "Pause/Break", "Tools.RunMode.PauseEmulation",
   Menu::PauseEmulation},
};

}

BuiltinHotkeysSettings::BuiltinHotkeysSettings() {
  for(auto& row : rows) append(this->*row.box, {-1, 0});
  append(checkButtonRow, {-1, 0});
  checkButtonRow.append(checkAllButton, {0, 0});
  checkButtonRow.append(uncheckAllButton, {0, 0});
  // Holds the boxes in page order for the code that sets or examines them together.
  for(auto& row : rows) checkBoxes.append(this->*row.box);
}

auto BuiltinHotkeysSettings::create(const BuiltinHotkeyMenus& items) -> void {
  // Must be in place before toggle can run, since that edits the menu items held here.
  menus = items;
  (*this)->setCollapsible(true);
  setVisible(false);
  // Each handler gets its own copy of n, the row it passes to toggle.
  for(uint32_t n = 0; n < std::size(rows); n++) {
    auto& row = rows[n];
    (this->*row.box)
      .setText(string{translatedText(row.label), " \u2014 ", row.key})
      .setChecked(settings.builtinHotkeys.*row.setting)
      .onToggle([this, n] { toggle(n); });
  }
  checkAllButton.setText(translatedText("Settings.BuiltinHotkeys.CheckAll"));
  checkAllButton.onActivate([this] { setAllBoxes(checkBoxes, true); });
  uncheckAllButton.setText(translatedText("Settings.BuiltinHotkeys.UncheckAll"));
  uncheckAllButton.onActivate([this] { setAllBoxes(checkBoxes, false); });
  updateButtons();
}

// A box that differs from its setting takes it through its own handler, so
// that the menu's shortcut text follows too.
auto BuiltinHotkeysSettings::refresh() -> void {
  for(uint32_t n = 0; n < std::size(rows); n++) {
    auto& box = this->*rows[n].box;
    bool setting = settings.builtinHotkeys.*rows[n].setting;
    // A box that already agrees is skipped, so its menu text is not edited again.
    if(box->checked() == setting) continue;
    // The box has to change before toggle runs, because toggle copies the box into the setting.
    // The other way round, a clear box would overwrite a setting of true with false.
    box.setChecked(setting);
    toggle(n);
  }
}

// Serves both clicks and refresh. The box is the source here: its state goes to the setting, then
// to the menu item, and last to the bulk buttons, which depend on what is ticked. The switch has
// no default, so a new Menu value needs a case of its own.
auto BuiltinHotkeysSettings::toggle(uint32_t n) -> void {
  auto& row = rows[n];
  bool checked = (this->*row.box)->checked();
  settings.builtinHotkeys.*row.setting = checked;
  switch(row.menu) {
  case Menu::OpenGame: setShortcut(menus.openGame, row.key, checked); break;
  case Menu::CloseGame: setShortcut(menus.closeGame, row.key, checked); break;
  case Menu::FullScreen: setShortcut(menus.fullScreen, row.key, checked); break;
  case Menu::PseudoFullScreen: setShortcut(menus.pseudoFullScreen, row.key, checked); break;
  case Menu::TakeScreenshot: setShortcut(menus.takeScreenshot, row.key, checked); break;
  case Menu::Reset: setShortcut(menus.reset, row.key, checked); break;
  case Menu::PauseEmulation: setShortcut(menus.pauseEmulation, row.key, checked); break;
  }
  updateButtons();
}

auto BuiltinHotkeysSettings::updateButtons() -> void { updateCheckButtons(checkBoxes, checkAllButton, uncheckAllButton); }

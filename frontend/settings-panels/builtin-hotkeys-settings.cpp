/*
 * Shows one check box for each fixed keyboard shortcut and keeps the box, its stored setting and
 * the key text in the main window's menu in step. One table describes the shortcuts, and the
 * layout, the handlers and the bulk buttons all work from it. The constructor places the widgets;
 * create must run next, with the menu items, to fill in texts, states and handlers. After that
 * each change of a box goes through toggle, which stores it, edits the menu text and updates the
 * two bulk buttons.
 */
#include <frontend/settings-panels/builtin-hotkeys-settings.hpp>

#include <iterator>

#include <frontend/settings-panels/mapping-page.hpp>
#include <frontend/settings/settings.hpp>
#include <frontend/settings/shortcut-text.hpp>

using molv::string;

namespace {

// Edits the text the item has now instead of building it anew, because two keys can share an item:
// Ctrl+W and Ctrl+F4 both belong to CloseGame. It is a template because the pause entry is a radio
// item and the others are plain ones.
template<typename Item> auto editShortcut(Item& item, const string& key, bool enabled) -> void {
  string text = item->text();
  item.setText(enabled ? withShortcut(text, key) : withoutShortcut(text, key));
}

// Names the item in a row by value, not by member pointer, since the items have two different
// types; toggle turns the value into the item.
enum class Menu { OpenGame, CloseGame, FullScreen, PseudoFullScreen, TakeScreenshot, Reset, PauseEmulation };

// Box and setting are pointers to members, so the table can be constant and one handler can serve
// the rows. The label is a translation key, while the key is shown and stored in menus as it
// stands.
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

auto addShortcut(halvex::MenuItem& item, const string& key) -> void { editShortcut(item, key, true); }
auto addShortcut(halvex::MenuRadioItem& item, const string& key) -> void { editShortcut(item, key, true); }
auto removeShortcut(halvex::MenuItem& item, const string& key) -> void { editShortcut(item, key, false); }
auto removeShortcut(halvex::MenuRadioItem& item, const string& key) -> void { editShortcut(item, key, false); }
auto setShortcut(halvex::MenuItem& item, const string& key, bool enabled) -> void { editShortcut(item, key, enabled); }
auto setShortcut(halvex::MenuRadioItem& item, const string& key, bool enabled) -> void {
  editShortcut(item, key, enabled);
}

BuiltinHotkeysSettings::BuiltinHotkeysSettings() {
  for(auto& row : rows) append(this->*row.box, {-1, 0});
  append(checkButtonRow, {-1, 0});
  checkButtonRow.append(checkAllButton, {0, 0});
  checkButtonRow.append(uncheckAllButton, {0, 0});
  // The bulk buttons and updateButtons work through this list, so a new table row reaches them
  // without further code.
  for(auto& row : rows) checkBoxes.append(this->*row.box);
}

auto BuiltinHotkeysSettings::create(const BuiltinHotkeyMenus& items) -> void {
  // Kept before the handlers are set, because toggle edits the items through this member.
  menus = items;
  (*this)->setCollapsible(true);
  setVisible(false);
  // The handler captures n by value, so it still names its own row after the loop ends. The
  // checked state is set before the handler is attached.
  for(uint32_t n = 0; n < std::size(rows); n++) {
    auto& row = rows[n];
    (this->*row.box)
      .setText(string{translatedText(row.label), " \u2014 ", row.key})
      .setChecked(settings.builtinHotkeys.*row.setting)
      .onToggle([this, n] { toggle(n); });
  }
  checkAllButton.setText(translatedText("Settings.BuiltinHotkeys.CheckAll")).onActivate([this] { setAll(true); });
  uncheckAllButton.setText(translatedText("Settings.BuiltinHotkeys.UncheckAll")).onActivate([this] { setAll(false); });
  updateButtons();
}

// Takes the new state from the box, so the box must already have changed. Clearing row 2, for
// example, stores false in closeGameCtrlF4 and removes only Ctrl+F4 from the CloseGame item. A new
// Menu value needs its own case here, or its menu text will not follow.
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

auto BuiltinHotkeysSettings::setAll(bool checked) -> void {
  for(auto& box : checkBoxes) {
    box.setChecked(checked);
    // Changing the box alone would leave its setting and menu text behind; running the handler
    // brings both along.
    box->doToggle();
  }
}

auto BuiltinHotkeysSettings::updateButtons() -> void {
  bool anyChecked = false, anyClear = false;
  // The conditional picks which flag to raise. With three of ten boxes ticked both buttons are
  // usable; with ten ticked only Uncheck All is.
  for(auto& box : checkBoxes) (box->checked() ? anyChecked : anyClear) = true;
  checkAllButton.setEnabled(anyClear);
  uncheckAllButton.setEnabled(anyChecked);
}

/*
 * Tests the settings page that has one check box for each built-in shortcut. The shortcuts live in
 * two places that must agree: the global settings, and the menu texts, where the keys follow the
 * label after a tab. Each test starts from the defaults and texts of SetUp, may change a setting,
 * and then calls create with the menus. After that it works the boxes and buttons by hand and
 * reads both places back.
 */
#include <gtest/gtest.h>

#include <frontend/settings/builtin-hotkeys-settings.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/localisation.hpp>

namespace {

using molv::string;

// The main-window items as they read at start-up with every shortcut on.
struct BuiltinHotkeysPage : ::testing::Test {
  BuiltinHotkeysSettings page;
  BuiltinHotkeyMenus menus;

  // The menu texts differ from the page on purpose of the checks: the translation says "Reset
  // Emulation" where the menu says "Reset", and closeGame lists Ctrl+F4 before Ctrl+W, the reverse
  // of the page order.
  void SetUp() override {
    settings = Settings{};
    shellkit::translations = {
      {"Menu.File.OpenGame", "Open Game"}, {"Menu.File.CloseGame", "Close Game"},
      {"Menu.Settings.Size.FullScreenMode", "Full-Screen Mode"},
      {"Menu.Settings.Size.PseudoFullScreenMode", "Pseudo-Full-Screen Mode"},
      {"Tools.TakeScreenshot", "Take Screenshot"}, {"Hotkeys.ResetEmulation", "Reset Emulation"},
      {"Tools.RunMode.PauseEmulation", "Pause Emulation"},
    };
    menus.openGame.setText("Open Game ...\tCtrl+O");
    menus.closeGame.setText("Close Game\tCtrl+F4, Ctrl+W");
    menus.fullScreen.setText("Full-Screen Mode\tAlt+Enter, F11");
    menus.pseudoFullScreen.setText("Pseudo-Full-Screen Mode\tShift+Enter");
    menus.takeScreenshot.setText("Take Screenshot\tF9, PrintScreen");
    menus.reset.setText("Reset\tF5");
    menus.pauseEmulation.setText("Pause Emulation\tPause/Break");
  }
  void TearDown() override { settings = Settings{}; }
  auto text(const halvex::MenuItem& item) -> string { return item->text(); }
};

// The labels come from the translation table, not the menu texts, hence "Open Game" without the
// dots and "Reset Emulation".
TEST_F(BuiltinHotkeysPage, BoxesShowTheLabelAndKeyInPageOrder) {
  page.create(menus);
  const char* texts[] = {
    "Open Game — Ctrl+O", "Close Game — Ctrl+W", "Close Game — Ctrl+F4", "Full-Screen Mode — F11",
    "Full-Screen Mode — Alt+Enter", "Pseudo-Full-Screen Mode — Shift+Enter", "Take Screenshot — F9",
    "Take Screenshot — PrintScreen", "Reset Emulation — F5", "Pause Emulation — Pause/Break",
  };
  // An assertion that stops the test, as the loop below indexes ten boxes.
  ASSERT_EQ(page.checkBoxes.size(), 10u);
  for(uint32_t n = 0; n < 10; n++) {
    EXPECT_EQ(page.checkBoxes[n]->text(), texts[n]);
    EXPECT_TRUE(page.checkBoxes[n]->checked());
  }
  EXPECT_FALSE(page.checkAllButton->enabled());
  EXPECT_TRUE(page.uncheckAllButton->enabled());
}

// The setting is changed before create, which reads it into the box. One empty box is enough to
// enable Check All.
TEST_F(BuiltinHotkeysPage, ABoxStartsFromItsSetting) {
  settings.builtinHotkeys.takeScreenshotPrintScreen = false;
  page.create(menus);
  EXPECT_TRUE(page.takeScreenshotF9->checked());
  EXPECT_FALSE(page.takeScreenshotPrintScreen->checked());
  EXPECT_TRUE(page.checkAllButton->enabled());
}

// doToggle does not flip the box; it runs the handler with the state that setChecked left. That is
// why calling it alone repeats the last choice.
TEST_F(BuiltinHotkeysPage, ToggleEditsTheSettingAndTheMenuText) {
  page.create(menus);
  page.closeGameCtrlW.setChecked(false);
  page.closeGameCtrlW->doToggle();
  EXPECT_FALSE(settings.builtinHotkeys.closeGameCtrlW);
  EXPECT_EQ(text(menus.closeGame), "Close Game\tCtrl+F4");
  EXPECT_TRUE(page.checkAllButton->enabled());
  EXPECT_TRUE(page.uncheckAllButton->enabled());
  page.closeGameCtrlF4.setChecked(false);
  page.closeGameCtrlF4->doToggle();
  // With the last key gone the tab goes too, leaving the bare label.
  EXPECT_EQ(text(menus.closeGame), "Close Game");
  // Unchecking again finds nothing to take; checking a listed key adds nothing.
  page.closeGameCtrlF4->doToggle();
  EXPECT_EQ(text(menus.closeGame), "Close Game");
  page.openGameCtrlO->doToggle();
  EXPECT_EQ(text(menus.openGame), "Open Game ...\tCtrl+O");
  page.pauseEmulationPauseBreak.setChecked(false);
  page.pauseEmulationPauseBreak->doToggle();
  EXPECT_EQ(menus.pauseEmulation->text(), "Pause Emulation");
  EXPECT_FALSE(settings.builtinHotkeys.pauseEmulationPauseBreak);
}

// The boxes run in page order and each adds its key at the end, so closeGame, which began as
// "Ctrl+F4, Ctrl+W", comes back as "Ctrl+W, Ctrl+F4".
TEST_F(BuiltinHotkeysPage, UncheckAllThenCheckAllListsKeysInPageOrder) {
  page.create(menus);
  page.uncheckAllButton->doActivate();
  // A reference, so the check after Check All reads the new values and not a copy.
  auto& keys = settings.builtinHotkeys;
  for(bool value : {keys.openGameCtrlO, keys.closeGameCtrlW, keys.closeGameCtrlF4, keys.fullScreenF11,
                    keys.fullScreenAltEnter, keys.pseudoFullScreenShiftEnter, keys.takeScreenshotPrintScreen,
                    keys.takeScreenshotF9, keys.resetEmulationF5, keys.pauseEmulationPauseBreak})
    EXPECT_FALSE(value);
  // find gives a result that tests false when there is no tab, which means no key is listed.
  for(auto* item : {&menus.openGame, &menus.closeGame, &menus.fullScreen, &menus.pseudoFullScreen,
                    &menus.takeScreenshot, &menus.reset})
    EXPECT_FALSE(text(*item).find("\t")) << text(*item).data();
  EXPECT_TRUE(page.checkAllButton->enabled());
  EXPECT_FALSE(page.uncheckAllButton->enabled());

  page.checkAllButton->doActivate();
  EXPECT_EQ(text(menus.closeGame), "Close Game\tCtrl+W, Ctrl+F4");
  EXPECT_EQ(text(menus.fullScreen), "Full-Screen Mode\tF11, Alt+Enter");
  EXPECT_EQ(text(menus.takeScreenshot), "Take Screenshot\tF9, PrintScreen");
  EXPECT_EQ(text(menus.reset), "Reset\tF5");
  EXPECT_EQ(menus.pauseEmulation->text(), "Pause Emulation\tPause/Break");
  EXPECT_TRUE(keys.takeScreenshotPrintScreen);
  EXPECT_FALSE(page.checkAllButton->enabled());
  // Check All again runs every toggle once more and lists each key once.
  page.checkAllButton->doActivate();
  EXPECT_EQ(text(menus.closeGame), "Close Game\tCtrl+W, Ctrl+F4");
}

}

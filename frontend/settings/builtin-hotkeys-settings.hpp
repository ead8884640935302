#pragma once

// The settings page that switches the ten fixed keyboard shortcuts on and
// off. Each box writes its setting, which the keyboard hook reads at every
// key press, and adds or removes the key in the matching main-window menu
// item's shortcut list.

#include <halvex/core/halvex.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

// The main-window items whose shortcut lists the page edits.
struct BuiltinHotkeyMenus {
  halvex::MenuItem openGame;
  halvex::MenuItem closeGame;
  halvex::MenuItem fullScreen;
  halvex::MenuItem pseudoFullScreen;
  halvex::MenuItem takeScreenshot;
  halvex::MenuItem reset;
  halvex::MenuRadioItem pauseEmulation;
};

struct BuiltinHotkeysSettings : halvex::VerticalLayout {
  BuiltinHotkeysSettings();
  BuiltinHotkeysSettings(const BuiltinHotkeysSettings&) = delete;
  auto operator=(const BuiltinHotkeysSettings&) -> BuiltinHotkeysSettings& = delete;

  auto create(const BuiltinHotkeyMenus& menus) -> void;
  // The same on the program's main window, where that window is built.
  auto create() -> void;
  // Check All while a box is clear, Uncheck All while one is ticked.
  auto updateButtons() -> void;
  // Each box shows its setting as it is now; the window calls it whenever
  // it shows the page.
  auto refresh() -> void;

  halvex::CheckLabel openGameCtrlO;
  halvex::CheckLabel closeGameCtrlW;
  halvex::CheckLabel closeGameCtrlF4;
  halvex::CheckLabel fullScreenF11;
  halvex::CheckLabel fullScreenAltEnter;
  halvex::CheckLabel pseudoFullScreenShiftEnter;
  halvex::CheckLabel takeScreenshotF9;
  halvex::CheckLabel takeScreenshotPrintScreen;
  halvex::CheckLabel resetEmulationF5;
  halvex::CheckLabel pauseEmulationPauseBreak;
  halvex::HorizontalLayout checkButtonRow;
  halvex::Button checkAllButton;
  halvex::Button uncheckAllButton;
  molv::vector<halvex::CheckLabel> checkBoxes;

private:
  auto toggle(uint32_t row) -> void;

  BuiltinHotkeyMenus menus;
};

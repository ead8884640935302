#pragma once

// The settings window's pages in list order, as the window's page list and
// the main window's Settings menu both show them: a new page is one row
// here, one member of the window and one case of SettingsWindow::page.

#include <cstdint>
#include <iterator>

struct SettingsPageEntry {
  const char* key;   // the page's title, a localisation key
  uint32_t picture;  // the main window's menu picture of the page
};

inline constexpr SettingsPageEntry settingsPages[] = {
  {"Common.Video", 8}, {"Common.Audio", 9}, {"Settings.Input", 5}, {"Settings.Hotkeys", 10},
  {"Settings.BuiltinHotkeys", 10}, {"Settings.Paths", 11}, {"Settings.Emulator", 12},
  {"Settings.Enhancements", 13}, {"Settings.Compatibility", 2}, {"Settings.Drivers", 14},
};

inline constexpr int settingsPageCount = int(std::size(settingsPages));

#pragma once

// The settings window's shown pages in list order, -1 for the home panel.

#include <vector>

#include <frontend/settings/settings-window.hpp>

inline auto visibleSettingsPages() -> std::vector<int> {
  std::vector<int> shown;
  if(settingsWindow.home.visible()) shown.push_back(-1);
  for(int n = 0; n < SettingsWindow::PageCount; n++) {
    if(settingsWindow.page(n)->visible()) shown.push_back(n);
  }
  return shown;
}

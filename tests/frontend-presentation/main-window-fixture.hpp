#pragma once

// The main window built by the program in this process and read back from
// the native menu bar, which Wine keeps per process: the helpers and the
// fixture of the tests that drive it.

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../halvex-windows/gui.hpp"
#include "../support/screen-picture.hpp"
#include "../support/test-files.hpp"
#include "../support/window-program.hpp"

namespace mainwindow {

using testfiles::temporaryFolder;
using testfiles::readFile;
using windowprogram::menuString;

// The position of the entry whose text starts with the prefix, -1 if none.
inline auto entry(HMENU menu, const std::wstring& prefix) -> int {
  for(int n = 0; n < GetMenuItemCount(menu); n++) {
    if(menuString(menu, n).rfind(prefix, 0) == 0) return n;
  }
  return -1;
}

inline auto submenu(HMENU menu, const std::wstring& prefix) -> HMENU {
  int position = entry(menu, prefix);
  return position < 0 ? nullptr : GetSubMenu(menu, position);
}

inline auto checked(HMENU menu, int position) -> bool { return GetMenuState(menu, position, MF_BYPOSITION) & MF_CHECKED; }
inline auto grayed(HMENU menu, int position) -> bool { return GetMenuState(menu, position, MF_BYPOSITION) & MF_GRAYED; }

// The checked entries' texts: one per radio group, and the check items.
inline auto checkedEntries(HMENU menu) -> std::vector<std::wstring> {
  std::vector<std::wstring> texts;
  for(int n = 0; n < GetMenuItemCount(menu); n++) {
    if(checked(menu, n)) texts.push_back(menuString(menu, n));
  }
  return texts;
}

inline auto windowTitle(HWND window) -> std::wstring {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

inline auto clientSize(HWND window) -> SIZE {
  RECT rect{};
  GetClientRect(window, &rect);
  return {rect.right, rect.bottom};
}

inline auto picture(HWND window, int& width, int& height) -> std::vector<uint32_t> {
  return screenPicture(window, width, height);
}

inline auto game(const char* name) -> molv::string { return molv::string{"Z:", TARQUIL_TESTDATA, "/snes/homebrew/", name}; }

// A drop of files as the shell hands it over: DragFinish frees it.
inline auto dropFiles(HWND target, const std::vector<molv::string>& paths) -> void {
  std::wstring names;
  for(auto& path : paths) {
    for(char c : std::string(path.data(), path.size())) names += wchar_t((unsigned char)c);
    names += L'\0';
  }
  names += L'\0';
  SendMessageW(target, WM_DROPFILES, (WPARAM)gui::dropMemory(names), 0);
}

// One program for the whole run, started with the run's own settings
// file, quick states away from the test data and the GDI driver; the
// configure step sets what the run tests before the windows are built.
struct MainWindowFixture : ::testing::Test {
  static inline Presentation* presentation = nullptr;
  static inline std::string settingsPath;

  template<typename F> static auto start(const std::string& name, F configure) -> void {
    settingsPath = temporaryFolder() + name + ".qel";
    presentation = windowprogram::start(settingsPath, "None", [&] {
      auto states = temporaryFolder() + name + "-states/";
      CreateDirectoryA(states.c_str(), nullptr);
      DeleteFileA((states + "Mode1Png.vkz").c_str());
      settings.path.states = states.c_str();
      settings.path.saves = states.c_str();
      configure();
    });
  }

  auto window() -> HWND { return (HWND)presentation->window->handle(); }
  auto bar() -> HMENU { return GetMenu(window()); }
  auto menu(int position) -> HMENU { return GetSubMenu(bar(), position); }
  auto viewport() -> HWND { return (HWND)presentation->window.viewport->handle(); }
  // The run loop's passes for a while.
  auto pump(int milliseconds) -> void { windowprogram::pump(milliseconds); }
  // The user picks an entry: the toolkit hears of it by position.
  auto pick(HMENU menu, const std::wstring& prefix) -> void {
    int position = entry(menu, prefix);
    ASSERT_GE(position, 0) << "no entry " << std::string(prefix.begin(), prefix.end());
    SendMessageW(window(), WM_MENUCOMMAND, position, (LPARAM)menu);
    pump(200);
  }
};

}

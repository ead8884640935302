#pragma once

// The program of this process with its main and settings windows built and
// the real input driver running, for the settings pages' cases: keys typed
// through SendInput reach the pages through the raw-input thread and the
// input manager.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "../halvex-windows/gui.hpp"

#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings-window.hpp>
#include "../support/test-files.hpp"
#include "../support/window-program.hpp"

namespace settingspages {

using testfiles::temporaryFolder;
using windowprogram::menuString;

inline auto scancode(uint16_t code, bool up) -> void {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = code;
  input.ki.dwFlags = KEYEVENTF_SCANCODE | (up ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &input, sizeof(INPUT));
}
constexpr uint16_t KeyA = 0x1e, KeyB = 0x30, KeyEscape = 0x01;

// The entry of the window's menus whose text starts with the prefix; the
// bar is read anew, since the toolkit may rebuild it after a text change.
inline auto menuEntry(HWND window, const std::wstring& prefix) -> std::wstring {
  HMENU bar = GetMenu(window);
  for(int m = 0; m < GetMenuItemCount(bar); m++) {
    HMENU menu = GetSubMenu(bar, m);
    for(int n = 0; menu && n < GetMenuItemCount(menu); n++) {
      auto text = menuString(menu, n);
      if(text.rfind(prefix, 0) == 0) return text;
      if(HMENU sub = GetSubMenu(menu, n)) {
        for(int k = 0; k < GetMenuItemCount(sub); k++) {
          auto inner = menuString(sub, k);
          if(inner.rfind(prefix, 0) == 0) return inner;
        }
      }
    }
  }
  return {};
}

inline auto widen(const molv::string& text) -> std::wstring {
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
  return wide;
}

inline auto hwndOf(const halvex::Widget& widget) -> HWND {
  return widget->peer() ? (HWND)((halvex::pWidget*)widget->peer())->handle() : nullptr;
}

// A real double click on a cell of a table view.
inline auto doubleClickCell(const halvex::TableView& table, uint32_t row, uint32_t column) -> void {
  HWND list = hwndOf(table);
  SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
  RECT rect{};
  rect.top = LONG(column);
  rect.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETSUBITEMRECT, row, (LPARAM)&rect);
  int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
  gui::click(list, x, y);
  gui::click(list, x, y);
}

// The user picks an entry of a combo box.
inline auto chooseEntry(const halvex::ComboButton& combo, int index) -> void {
  HWND control = hwndOf(combo);
  SendMessageW(control, CB_SETCURSEL, index, 0);
  SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE), (LPARAM)control);
}

inline auto clickControl(const halvex::Widget& widget) -> void {
  HWND control = hwndOf(widget);
  RECT rect{};
  GetClientRect(control, &rect);
  gui::click(control, 6, rect.bottom / 2);
}

struct SettingsPages : ::testing::Test {
  static inline Presentation* presentation = nullptr;
  static inline std::string settingsPath;

  static auto SetUpTestSuite() -> void {
    settingsPath = temporaryFolder() + "tarquil-settings-pages-test-" + std::to_string(GetCurrentProcessId()) + ".qel";
    presentation = windowprogram::start(settingsPath, "Windows", [] {});  // builds the settings window too
    presentation->inputDriverChanged();
  }

  // The run loop's passes until the condition holds or the time is up.
  template<typename F> auto pumpUntil(F condition, int milliseconds = 2000) -> bool {
    return windowprogram::pumpUntil(condition, milliseconds);
  }
  auto pump(int milliseconds) -> void { pumpUntil([] { return false; }, milliseconds); }
  auto open(int page) -> HWND {
    settingsWindow.show(page);
    HWND hwnd = gui::bring(settingsWindow.window);
    pump(100);
    return hwnd;
  }
  auto status() -> molv::string { return settingsWindow.statusBar->text(); }
  auto keyboardText(const char* name) -> molv::string {
    for(auto& device : inputManager.devices) {
      if(!device->isKeyboard()) continue;
      auto& keys = (*device)[0];
      for(uint32_t n = 0; n < keys.size(); n++)
        if(keys[n].name == name) return molv::string{"0x", molv::hex(device->id()), "/0/", n};
    }
    return {};
  }
  auto startAssignment(MappingPage& page, uint32_t row, uint32_t column) -> void {
    page.mappingTable->selectNone();
    page.mappingTable->item(row)->setSelected();
    page.mappingTable->doChange();
    page.mappingTable->doActivate(page.mappingTable->item(row)->cell(column));
  }
};

}

#include <windows.h>

#include <string>

#include <halvex/windows/control-peers.hpp>
#include <halvex/windows/icons.hpp>

namespace halvex {

namespace {

auto notifyByPosition(HMENU menu) -> HMENU {
  MENUINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = MIM_STYLE;
  info.dwStyle = MNS_NOTIFYBYPOS;
  SetMenuInfo(menu, &info);
  return menu;
}

auto grayed(bool value) -> UINT { return value ? MF_GRAYED : 0; }

struct WindowsMenus : NativeMenu {
  auto createMenuBar() -> uintptr_t override { return (uintptr_t)notifyByPosition(CreateMenu()); }
  auto createPopup() -> uintptr_t override { return (uintptr_t)notifyByPosition(CreatePopupMenu()); }
  auto destroy(uintptr_t menu) -> void override { DestroyMenu((HMENU)menu); }

  auto appendPopup(uintptr_t menu, uintptr_t popup, const molv::string& text, bool disabled) -> void override {
    AppendMenuW((HMENU)menu, MF_POPUP | grayed(disabled), popup, native::utf16(text).c_str());
  }
  auto appendSeparator(uintptr_t menu, uint32_t identifier, bool disabled) -> void override {
    AppendMenuW((HMENU)menu, MF_SEPARATOR | grayed(disabled), identifier, L"");
  }
  auto appendString(uintptr_t menu, uint32_t identifier, const molv::string& text, bool disabled) -> void override {
    // The key column starts only a character past the menu's longest label
    // (under Wine): where that label has a key, the two would read as one.
    auto wide = native::utf16(text);
    auto tab = wide.find(L'\t');
    if(tab != std::wstring::npos) wide.insert(tab, L"   ");
    AppendMenuW((HMENU)menu, MF_STRING | grayed(disabled), identifier, wide.c_str());
  }

  auto setEntry(uintptr_t menu, uint32_t position, mObject* object, uintptr_t bitmap) -> void override {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA | (bitmap ? MIIM_CHECKMARKS : 0);
    info.dwItemData = (ULONG_PTR)object;
    info.hbmpUnchecked = (HBITMAP)bitmap;
    SetMenuItemInfoW((HMENU)menu, position, TRUE, &info);
  }

  auto setCheck(uintptr_t menu, uint32_t position, bool checked, bool radio) -> void override {
    if(!radio) {
      CheckMenuItem((HMENU)menu, position, MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
      return;
    }
    // A range of the entry alone: an identifier outside it clears the mark.
    CheckMenuRadioItem((HMENU)menu, position, position, checked ? position : position + 1, MF_BYPOSITION);
  }

  auto track(uintptr_t menu, pPopupMenu& owner) -> void override {
    POINT p{};
    GetCursorPos(&p);
    TrackPopupMenu((HMENU)menu, TPM_LEFTBUTTON, p.x, p.y, 0, ((wPopupMenu&)owner).hwnd, nullptr);
  }

  // The icon over the menu colour, at the size of a check mark.
  auto createBitmap(const molv::image& icon) -> uintptr_t override {
    molv::image image = icon;
    COLORREF menu = GetSysColor(COLOR_MENU);
    auto channel = [&](const molv::image::channel& c, uint8_t value) { return molv::image::normalize(value, 8, c.depth) << c.shift; };
    image.alphaBlend(channel(image.red(), GetRValue(menu)) | channel(image.green(), GetGValue(menu)) | channel(image.blue(), GetBValue(menu)));
    image.scale(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK), true);
    return (uintptr_t)native::createBitmap(image);
  }
  auto destroyBitmap(uintptr_t bitmap) -> void override { DeleteObject((HBITMAP)bitmap); }
};

}

auto windowsNativeMenu() -> NativeMenu& {
  static WindowsMenus menus;
  return menus;
}

auto menuCommand(HMENU menu, WPARAM position) -> LRESULT {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA;
  if(!GetMenuItemInfoW(menu, position, TRUE, &info) || !info.dwItemData) return 0;
  activateMenuEntry(*(mObject*)info.dwItemData);
  return 0;
}

auto wPopupMenu::construct() -> void {
  hwnd = CreateWindowExW(0, L"halvexPopupMenu", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 0, 0,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

auto wPopupMenu::destruct() -> void {
  pPopupMenu::destruct();
  if(hwnd) DestroyWindow(hwnd), hwnd = nullptr;
}

auto CALLBACK wPopupMenu::staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
  if(message == WM_MENUCOMMAND && !Application::quitting()) return menuCommand((HMENU)lParam, wParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}

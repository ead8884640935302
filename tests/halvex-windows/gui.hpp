#pragma once

// What the tests with real windows share: pumping messages until something
// happens, keys and clicks through SendInput, and pixels from the screen.

#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>

#include <halvex/core/halvex.hpp>

#include "../support/mouse-click.hpp"

namespace gui {

// Runs the pump until the condition holds or the time passes.
template<typename F> auto pumpUntil(F condition, int milliseconds = 2000) -> bool {
  for(int waited = 0; waited < milliseconds; waited += 10) {
    halvex::Application::processEvents();
    if(condition()) return true;
    Sleep(10);
  }
  halvex::Application::processEvents();
  return condition();
}

inline auto pumpFor(int milliseconds) -> void { pumpUntil([] { return false; }, milliseconds); }

inline auto key(WORD vk, bool up) -> void {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

inline auto tap(WORD vk) -> void { key(vk, false); key(vk, true); }

// A key with Control held.
inline auto control(WORD vk) -> void {
  key(VK_CONTROL, false);
  tap(vk);
  key(VK_CONTROL, true);
}

// Types text as keys: letters, digits, '.', '/', '-' and '_' (US layout).
inline auto type(const std::string& text) -> void {
  for(char c : text) {
    bool shift = (c >= 'A' && c <= 'Z') || c == '_';
    WORD vk = c >= 'a' && c <= 'z' ? WORD(c - 'a' + 'A') : c == '.' ? VK_OEM_PERIOD : c == '/' ? VK_OEM_2
            : c == '-' || c == '_' ? VK_OEM_MINUS : WORD(c);
    if(shift) key(VK_SHIFT, false);
    tap(vk);
    if(shift) key(VK_SHIFT, true);
  }
}

inline auto bring(const halvex::Window& window) -> HWND {
  HWND hwnd = (HWND)window->handle();
  SetForegroundWindow(hwnd);
  pumpUntil([&] { return GetForegroundWindow() == hwnd; });
  return hwnd;
}

// A press and release of one mouse button at a point of a window's client area.
inline auto mouseClick(HWND hwnd, int x, int y, DWORD down, DWORD up) -> void {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  clickOnScreen(p, down, up);
}

inline auto click(HWND hwnd, int x, int y) -> void { mouseClick(hwnd, x, y, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }

// A right click, or a click with Control held.
inline auto rightClick(HWND hwnd, int x, int y) -> void {
  mouseClick(hwnd, x, y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

inline auto controlClick(HWND hwnd, int x, int y) -> void {
  key(VK_CONTROL, false);
  click(hwnd, x, y);
  key(VK_CONTROL, true);
}

inline auto doubleClick(HWND hwnd, int x, int y) -> void {
  click(hwnd, x, y);
  click(hwnd, x, y);
}

// Acts once on a visible window of this thread, found by its class ("#32770"
// for the system's message boxes) or its title, from a toolkit timer: those
// fire inside every modal loop, the toolkit's, a message box's and a menu's.
// The action may pump and open further windows.
struct Driver {
  Driver(std::function<void(HWND)> action, const wchar_t* className, const wchar_t* title = nullptr,
         std::function<bool(HWND)> ready = {})
  : action(std::move(action)), className(className ? className : L""), title(title ? title : L""), ready(std::move(ready)) {
    timer.onActivate([this] { tick(); });
    timer.setInterval(50);
    timer->setEnabled(true);
  }
  ~Driver() { timer->setEnabled(false); }
  Driver(const Driver&) = delete;
  auto operator=(const Driver&) -> Driver& = delete;
  auto done() const -> bool { return finished; }

  static auto CALLBACK find(HWND hwnd, LPARAM data) -> BOOL {
    auto& self = *(Driver*)data;
    wchar_t name[256] = {};
    if(!IsWindowVisible(hwnd)) return TRUE;
    if(!self.className.empty() && (GetClassNameW(hwnd, name, 256), self.className != name)) return TRUE;
    if(!self.title.empty() && (GetWindowTextW(hwnd, name, 256), self.title != name)) return TRUE;
    if(self.ready && !self.ready(hwnd)) return TRUE;
    self.found = hwnd;
    return FALSE;
  }
  auto tick() -> void {
    if(finished) return;
    found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find, (LPARAM)this);
    if(!found) return;
    timer->setEnabled(false);
    finished = true;
    action(found);
  }

  std::function<void(HWND)> action;
  std::wstring className;
  std::wstring title;
  std::function<bool(HWND)> ready;
  halvex::Timer timer;
  HWND found = nullptr;
  bool finished = false;
};

// The text of a window or control.
inline auto textOf(HWND hwnd) -> std::wstring {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

// The screen's pixel at a point of a window's client area.
inline auto pixel(HWND hwnd, int x, int y) -> COLORREF {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
  auto old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, 1, 1, screen, p.x, p.y, SRCCOPY);
  COLORREF value = GetPixel(memory, 0, 0);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return value;
}

// A drop of files as the shell hands it over: the names each end with a
// nul, and one more ends the list.
inline auto dropMemory(const std::wstring& names) -> HGLOBAL {
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
  auto drop = (DROPFILES*)GlobalLock(memory);
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  memcpy((char*)drop + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

}

#pragma once

// What the tests with real windows share: pumping messages until something
// happens, keys and clicks through SendInput, and pixels from the screen.

#include <windows.h>

#include <halvex/core/halvex.hpp>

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

inline auto bring(const halvex::Window& window) -> HWND {
  HWND hwnd = (HWND)window->handle();
  SetForegroundWindow(hwnd);
  pumpUntil([&] { return GetForegroundWindow() == hwnd; });
  return hwnd;
}

// A left click at a point of a window's client area.
inline auto click(HWND hwnd, int x, int y) -> void {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  SetCursorPos(p.x, p.y);
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, clicks, sizeof(INPUT));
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

}

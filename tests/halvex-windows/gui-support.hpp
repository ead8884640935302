#pragma once

// Helpers of the tests that drive real windows: the pump, injected keys and
// clicks, and the foreground.

#include <windows.h>

#include <halvex/core/halvex.hpp>

namespace guitest {

// Runs the pump until the condition holds or the time is up.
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

// Left clicks at a point in the window's client coordinates.
inline auto click(HWND hwnd, POINT point, int count = 1) -> void {
  ClientToScreen(hwnd, &point);
  SetCursorPos(point.x, point.y);
  for(int n = 0; n < count; n++) {
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
  }
}

inline auto bring(const halvex::Window& window) -> HWND {
  HWND hwnd = (HWND)window->handle();
  SetForegroundWindow(hwnd);
  pumpUntil([&] { return GetForegroundWindow() == hwnd; });
  return hwnd;
}

}

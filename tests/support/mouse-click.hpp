#pragma once

// One mouse button pressed and released through SendInput at a point of the
// screen, as a user's click arrives: what the tests with real windows click
// with.

#include <windows.h>

inline auto clickOnScreen(POINT point, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) -> void {
  SetCursorPos(point.x, point.y);
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = down;
  clicks[1].mi.dwFlags = up;
  SendInput(2, clicks, sizeof(INPUT));
}

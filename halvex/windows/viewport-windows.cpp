#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

// The video driver draws here: the background is never erased, and a
// repaint Windows asks for blanks the picture to black.
auto wViewport::windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  switch(message) {
  case WM_ERASEBKGND:
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH black = CreateSolidBrush(0);
    FillRect(dc, &rc, black);
    DeleteObject(black);
    EndPaint(hwnd, &ps);
    return 1;
  }
  }
  if(auto result = surfaceProc(*this, message, wParam)) return result;
  return wControl::windowProc(h, message, wParam, lParam);
}

}

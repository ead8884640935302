#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

// The video driver draws here: the background is never erased, and a
// repaint Windows asks for goes to the program, which presents the picture
// again. The area is validated first: a present that left it invalid would
// bring WM_PAINT back for ever.
auto wViewport::windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  switch(message) {
  case WM_ERASEBKGND:
    return 0;
  case WM_PAINT: {
    auto& viewport = (mViewport&)reference;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if(!viewport.paintable()) FillRect(dc, &ps.rcPaint, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EndPaint(hwnd, &ps);
    viewport.doPaint();
    return 0;
  }
  }
  if(auto result = surfaceProc(*this, message, wParam)) return result;
  return wControl::windowProc(h, message, wParam, lParam);
}

}

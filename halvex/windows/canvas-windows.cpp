/*
 * Draws a canvas from a stored picture and answers the messages canvases and viewports share.
 * Construction, a new geometry and update() render the picture again and request a repaint, while
 * paint() just places, premultiplies and blends it. In windowProc() painting comes first, then
 * surfaceProc(), then wControl; an empty result hands the message to the next.
 */
#include <windows.h>
#include <uxtheme.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto surfaceProc(wNative& peer, UINT message, WPARAM wParam) -> std::optional<LRESULT> {
  auto& widget = peer.widget();
  switch(message) {
  case WM_DROPFILES: {
    auto paths = dropPaths((HDROP)wParam);
    // DragFinish frees the drop handle, so the paths must be read before it.
    DragFinish((HDROP)wParam);
    if(paths.size()) widget.doDrop(paths);
    return 0;
  }
  case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
    if(widget.focusable()) return 1;
    return {};
  case WM_GETDLGCODE:
    return DLGC_STATIC | DLGC_WANTCHARS;
  case WM_LBUTTONDOWN:
    if(widget.focusable()) SetFocus(peer.hwnd);
    // The empty result lets the click travel on after the focus is taken.
    return {};
  }
  return {};
}

auto wCanvas::construct() -> void {
  wControl::construct();
  update();
}

auto wCanvas::setGeometry(Geometry geometry) -> void {
  wControl::setGeometry(geometry);
  update();
}

auto wCanvas::update() -> void {
  auto& canvas = (mCanvas&)reference;
  // With no icon and an empty size the old picture stays, but placeCanvas() then yields a zero
  // width or height and paint() draws nothing.
  metrics::renderCanvas(picture, canvas.state.icon, canvas.state.gradient, canvas.state.color, canvas.geometry().size());
  repaint();
}

auto wCanvas::windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  if(message == WM_PAINT || message == WM_ERASEBKGND) {
    paint();
    return message == WM_PAINT ? 0 : 1;
  }
  if(auto result = surfaceProc(*this, message, wParam)) return result;
  return wControl::windowProc(h, message, wParam, lParam);
}

auto wCanvas::paint() -> void {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  auto& canvas = (mCanvas&)reference;
  auto at = metrics::placeCanvas(canvas.geometry().size(), picture.width, picture.height, canvas.alignment());
  if(at.width > 0 && at.height > 0 && !picture.pixels.empty()) {
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = at.width;
    info.bmiHeader.biHeight = -at.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if(bitmap && bits) {
      auto target = (uint32_t*)bits;
      for(int32_t y = 0; y < at.height; y++) {
        // In a picture 200 wide with sourceX 50 and sourceY 10, the first row starts at word 10 *
        // 200 + 50 = 2050.
        auto source = picture.pixels.data() + uint64_t(at.sourceY + y) * picture.width + at.sourceX;
        for(int32_t x = 0; x < at.width; x++) *target++ = metrics::premultiply(source[x]);
      }
      auto old = SelectObject(memory, bitmap);
      RECT rc;
      GetClientRect(hwnd, &rc);
      // The parent's background goes down first, to show through translucent pixels.
      DrawThemeParentBackground(hwnd, dc, &rc);
      BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      AlphaBlend(dc, at.x, at.y, at.width, at.height, memory, 0, 0, at.width, at.height, blend);
      SelectObject(memory, old);
    }
    if(bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
  }
  EndPaint(hwnd, &ps);
}

}

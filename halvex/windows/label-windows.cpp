#include <windows.h>
#include <uxtheme.h>

#include <algorithm>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wLabel::minimumSize() const -> Size {
  auto text = object().text();
  return native::fontSize(object().font(true), text.size() ? text : molv::string(" "));
}

auto wLabel::windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  switch(message) {
  case WM_PAINT: case WM_ERASEBKGND:
    paint();
    return message == WM_PAINT ? 0 : 1;
  case WM_GETDLGCODE:
    return DLGC_STATIC | DLGC_WANTCHARS;
  // The text is the label's own, which paint draws: told on asking, as a
  // static control's is, so that a screen reader or another program reads it.
  case WM_GETTEXTLENGTH:
    return LRESULT(native::utf16(object().text()).size());
  case WM_GETTEXT: {
    auto text = native::utf16(object().text());
    if(!wParam || !lParam) return 0;
    size_t length = std::min<size_t>(text.size(), wParam - 1);
    text.copy((wchar_t*)lParam, length);
    ((wchar_t*)lParam)[length] = 0;
    return LRESULT(length);
  }
  }
  return wControl::windowProc(h, message, wParam, lParam);
}

// Drawn off screen and copied in one go, so that a status text changing
// often does not flicker.
auto wLabel::paint() -> void {
  auto& label = object();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, rc.right - rc.left, rc.bottom - rc.top);
  auto oldBitmap = SelectObject(memory, bitmap);

  auto fill = [&](Color color) {
    HBRUSH brush = CreateSolidBrush(RGB(color.red(), color.green(), color.blue()));
    FillRect(memory, &rc, brush);
    DeleteObject(brush);
  };
  if(auto color = label.backgroundColor()) {
    fill(color);
  } else if(label.parentTabFrame(true)) {
    DrawThemeParentBackground(hwnd, memory, &rc);
  } else if(auto window = label.parentWindow(true)) {
    if(auto color = window->backgroundColor()) fill(color);
    else DrawThemeParentBackground(hwnd, memory, &rc);
  }

  SetBkMode(memory, TRANSPARENT);
  auto oldFont = SelectObject(memory, hfont);
  auto text = native::utf16(label.text());
  RECT measured = rc;
  DrawTextW(memory, text.c_str(), -1, &measured, DT_END_ELLIPSIS | DT_CALCRECT);
  LONG t = measured.bottom;
  RECT band = rc;
  band.top = (rc.bottom - t) >> 1;
  band.bottom = band.top + t;
  if(auto color = label.foregroundColor()) SetTextColor(memory, RGB(color.red(), color.green(), color.blue()));
  static const UINT horizontal[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  static const UINT vertical[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
  auto alignment = label.alignment();
  UINT format = horizontal[metrics::alignmentBand(alignment.horizontal())] | vertical[metrics::alignmentBand(alignment.vertical())] | DT_END_ELLIPSIS;
  DrawTextW(memory, text.c_str(), -1, &band, format);

  BitBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(hwnd, &ps);
}

}

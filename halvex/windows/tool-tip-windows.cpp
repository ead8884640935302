#include <windows.h>

#include <halvex/windows/metrics.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

pToolTip::pToolTip(const molv::string& text) : text(text) {
  // It never takes the activation: hiding the window under it would
  // otherwise leave the activation and the keyboard to the tip. Its text is
  // its window's as well, for a screen reader or another program to read.
  auto title = native::utf16(text);
  hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"halvexToolTip", title.c_str(), WS_POPUP, 0,
                         0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)this);
  timer.setInterval(10000).onActivate([this] { hide(); });
}

pToolTip::~pToolTip() {
  hide();
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  DestroyWindow(hwnd);
}

auto pToolTip::show(HWND over) -> void {
  auto& state = pApplication::state();
  if(state.toolTip && state.toolTip != this) state.toolTip->hide();
  state.toolTip = this;
  window = over;
  POINT cursor{};
  GetCursorPos(&cursor);
  if(cursor.x == tracking.x && cursor.y == tracking.y) return;
  tracking = cursor;
  auto measured = native::fontSize({}, text.size() ? text : molv::string(" "));
  size = {LONG(measured.width() + 12), LONG(measured.height() + 12)};
  // Inside the work area of the monitor under the pointer.
  auto place = metrics::toolTipPosition({float(cursor.x), float(cursor.y)}, {float(size.cx), float(size.cy)}, native::workAreaAt(cursor));
  position = {LONG(place.x()), LONG(place.y())};
  SetWindowPos(hwnd, nullptr, position.x, position.y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, TRUE);
  timer.setEnabled(true);
}

auto pToolTip::hide() -> void {
  auto& state = pApplication::state();
  if(state.toolTip == this) state.toolTip = nullptr;
  timer.setEnabled(false);
  ShowWindow(hwnd, SW_HIDE);
  GetCursorPos(&tracking);
}

auto pToolTip::hideOver(HWND window) -> void {
  if(auto tip = pApplication::state().toolTip; tip && tip->window == window) tip->hide();
}

auto pToolTip::paint() -> void {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(dc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
  InflateRect(&rc, -1, -1);
  HBRUSH fill = CreateSolidBrush(RGB(255, 255, 225));
  FillRect(dc, &rc, fill);
  DeleteObject(fill);
  InflateRect(&rc, -5, -5);
  SetBkMode(dc, TRANSPARENT);
  HFONT font = native::createFont({});
  auto old = SelectObject(dc, font);
  SetTextColor(dc, 0);
  DrawTextW(dc, native::utf16(text).c_str(), -1, &rc, 0);
  SelectObject(dc, old);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
}

auto pToolTip::windowProc(HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
  switch(message) {
  case WM_PAINT: paint(); return 0;
  case WM_ERASEBKGND: return 1;
  case WM_MOUSEMOVE: case WM_MOUSELEAVE: {
    POINT p{};
    GetCursorPos(&p);
    if(p.x != tracking.x || p.y != tracking.y) hide();
    return {};
  }
  case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MBUTTONUP:
    hide();
    return {};
  }
  return {};
}

auto CALLBACK pToolTip::staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
  auto tip = (pToolTip*)GetWindowLongPtrW(hwnd, GWLP_USERDATA);
  if(!tip) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto result = tip->windowProc(hwnd, message, wParam, lParam);
  if(result && (message == WM_PAINT || message == WM_ERASEBKGND)) return *result;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}

#include <windows.h>

#include <halvex/windows/windows-peers.hpp>

namespace halvex {

wNative::~wNative() {
  delete toolTip;
  toolTip = nullptr;
}

auto nativeWidget(HWND hwnd) -> wNative* {
  auto widget = dynamic_cast<mWidget*>(native::object(hwnd));
  if(!widget || !widget->peer()) return nullptr;
  return dynamic_cast<wNative*>(widget->peer());
}

auto wNative::parentHandle() const -> HWND {
  auto& reference = widget();
  if(auto tab = reference.parentTabFrame(true); tab && tab->peer()) return (HWND)((pWidget*)tab->peer())->handle();
  if(auto window = windowPeer(reference)) return window->hwnd;
  return nullptr;
}

auto wNative::bind() -> void {
  if(!hwnd) {
    placeholder = true;
    hwnd = CreateWindowExW(0, L"halvexWidget", L"", WS_CHILD, 0, 0, 0, 0, parentHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  native::bind(hwnd, &widget());
  controlProc = (WNDPROC)GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)staticWindowProc);
  synchronizeState();
}

auto wNative::synchronizeState() -> void {
  auto& w = widget();
  peer.setDroppable(w.droppable());
  peer.setEnabled(peer.effectiveEnabled(w.enabled()));
  peer.setFocusable(w.focusable());
  peer.setFont(w.font());
  peer.setToolTip(w.toolTip());
  peer.setVisible(peer.effectiveVisible(w.visible()));
}

auto wNative::release() -> void {
  delete toolTip;
  toolTip = nullptr;
  if(hfont) DeleteObject(hfont), hfont = nullptr;
  if(hwnd) {
    native::unbind(hwnd);
    DestroyWindow(hwnd);
  }
  hwnd = nullptr;
}

auto wNative::applyFont() -> void {
  if(hfont) DeleteObject(hfont);
  hfont = native::createFont(widget().font(true));
  SendMessageW(hwnd, WM_SETFONT, (WPARAM)hfont, 0);
}

auto wNative::place(Geometry geometry) -> void {
  auto g = peer.nativeGeometry(geometry);
  SetWindowPos(hwnd, nullptr, int(g.x()), int(g.y()), int(g.width()), int(g.height()), SWP_NOZORDER);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_ALLCHILDREN | RDW_INVALIDATE);
}

auto wNative::doMouseHover() -> void {
  if(toolTip) toolTip->show(GetAncestor(hwnd, GA_ROOT));
}

auto wNative::windowProc(HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
  auto& widget = this->widget();
  switch(message) {
  case WM_SETCURSOR: {
    auto name = widget.mouseCursor().name();
    LPCWSTR cursor = nullptr;
    if(name == MouseCursor::VerticalResize) cursor = IDC_SIZENS;
    else if(name == MouseCursor::HorizontalResize) cursor = IDC_SIZEWE;
    else if(name == MouseCursor::Hand) cursor = IDC_HAND;
    if(!cursor) return {};
    SetCursor(LoadCursorW(nullptr, cursor));
    return TRUE;
  }
  case WM_MOUSEMOVE: {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, hwnd, 1000};
    TrackMouseEvent(&track);
    POINT p{};
    GetCursorPos(&p);
    doMouseMove(p.x, p.y);
    tellToolTip(WM_MOUSEMOVE);
    return {};
  }
  case WM_MOUSEHOVER: doMouseHover(); return {};
  case WM_MOUSELEAVE: tellToolTip(WM_MOUSELEAVE); doMouseLeave(); return {};
  case WM_LBUTTONDOWN: widget.doMousePress(Mouse::Button::Left); return {};
  case WM_MBUTTONDOWN: widget.doMousePress(Mouse::Button::Middle); return {};
  case WM_RBUTTONDOWN: widget.doMousePress(Mouse::Button::Right); return {};
  case WM_LBUTTONUP: widget.doMouseRelease(Mouse::Button::Left); return {};
  case WM_MBUTTONUP: widget.doMouseRelease(Mouse::Button::Middle); return {};
  case WM_RBUTTONUP: widget.doMouseRelease(Mouse::Button::Right); return {};
  }
  return {};
}

auto CALLBACK wNative::staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
  auto peer = nativeWidget(hwnd);
  if(!peer) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto delivered = pApplication::state().delivered;
  // The pump gave this key-down to the handler already.
  bool seen = delivered && delivered->hwnd == hwnd && delivered->message == message && delivered->wParam == wParam && delivered->lParam == lParam;
  // A callback may remove the widget and with it the peer.
  auto controlProc = peer->controlProc;
  // A control destroyed with its window before its peer released it.
  if(message == WM_NCDESTROY) native::unbind(hwnd);
  if(!Application::quitting() && !seen) {
    if(auto result = peer->windowProc(hwnd, message, wParam, lParam)) return *result;
  }
  return CallWindowProcW(controlProc, hwnd, message, wParam, lParam);
}

}

#include <windows.h>

#include <halvex/windows/windows-peers.hpp>

namespace halvex {

auto nativePeer(const mObject* object) -> wNative* {
  auto widget = dynamic_cast<const mWidget*>(object);
  return widget && widget->peer() ? dynamic_cast<wNative*>(widget->peer()) : nullptr;
}

template<typename P> wWidgetOf<P>::~wWidgetOf() {
  delete toolTip;
  toolTip = nullptr;
}

template<typename P> auto wWidgetOf<P>::parentHandle() const -> HWND {
  if(auto tab = this->reference.parentTabFrame(true); tab && tab->peer()) return (HWND)((pWidget*)tab->peer())->handle();
  if(auto window = windowPeer(this->reference)) return window->hwnd;
  return nullptr;
}

template<typename P> auto wWidgetOf<P>::construct() -> void {
  if(!hwnd) {
    placeholder = true;
    hwnd = CreateWindowExW(0, L"halvexWidget", L"", WS_CHILD, 0, 0, 0, 0, parentHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)&this->self());
  controlProc = (WNDPROC)GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)widgetWindowProc);
  synchronizeState();
}

template<typename P> auto wWidgetOf<P>::synchronizeState() -> void {
  auto& widget = this->self();
  this->setDroppable(widget.droppable());
  setEnabled(this->effectiveEnabled(widget.enabled()));
  this->setFocusable(widget.focusable());
  setFont(widget.font());
  setToolTip(widget.toolTip());
  setVisible(this->effectiveVisible(widget.visible()));
}

// The font and the window handle go with the control, so that a dialog
// shown again and again leaks no GDI object and no stale handle is used.
template<typename P> auto wWidgetOf<P>::destruct() -> void {
  delete toolTip;
  toolTip = nullptr;
  if(hfont) DeleteObject(hfont), hfont = nullptr;
  if(hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  hwnd = nullptr;
}

template<typename P> auto wWidgetOf<P>::focused() const -> bool { return hwnd && GetFocus() == hwnd; }

template<typename P> auto wWidgetOf<P>::setEnabled(bool enabled) -> void { EnableWindow(hwnd, placeholder ? false : enabled); }

template<typename P> auto wWidgetOf<P>::setFocused() -> void { SetFocus(hwnd); }

template<typename P> auto wWidgetOf<P>::setFont(const Font&) -> void {
  if(hfont) DeleteObject(hfont);
  hfont = native::createFont(this->reference.font(true));
  SendMessageW(hwnd, WM_SETFONT, (WPARAM)hfont, 0);
}

template<typename P> auto wWidgetOf<P>::setVisible(bool visible) -> void { ShowWindow(hwnd, !placeholder && visible ? SW_SHOWNORMAL : SW_HIDE); }

template<typename P> auto wWidgetOf<P>::setGeometry(Geometry geometry) -> void {
  auto g = this->nativeGeometry(geometry);
  SetWindowPos(hwnd, nullptr, int(g.x()), int(g.y()), int(g.width()), int(g.height()), SWP_NOZORDER);
  InvalidateRect(hwnd, nullptr, FALSE);
  pSizable::setGeometry(geometry);
}

template<typename P> auto wWidgetOf<P>::setToolTip(const molv::string& text) -> void {
  auto old = toolTip;
  toolTip = text.size() ? new pToolTip(text) : nullptr;
  delete old;
}

template<typename P> auto wWidgetOf<P>::doMouseHover() -> void {
  if(toolTip) toolTip->show();
}

template<typename P> auto wWidgetOf<P>::windowProc(HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
  auto& widget = this->self();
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
    if(auto tip = pApplication::state().toolTip) tip->windowProc(tip->hwnd, WM_MOUSEMOVE, 0, lParam);
    return {};
  }
  case WM_MOUSEHOVER: doMouseHover(); return {};
  case WM_MOUSELEAVE: doMouseLeave(); return {};
  case WM_LBUTTONDOWN: widget.doMousePress(Mouse::Button::Left); return {};
  case WM_MBUTTONDOWN: widget.doMousePress(Mouse::Button::Middle); return {};
  case WM_RBUTTONDOWN: widget.doMousePress(Mouse::Button::Right); return {};
  case WM_LBUTTONUP: widget.doMouseRelease(Mouse::Button::Left); return {};
  case WM_MBUTTONUP: widget.doMouseRelease(Mouse::Button::Middle); return {};
  case WM_RBUTTONUP: widget.doMouseRelease(Mouse::Button::Right); return {};
  }
  return {};
}

auto CALLBACK widgetWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
  auto peer = nativePeer(native::object(hwnd));
  if(!peer) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto delivered = pApplication::state().delivered;
  // The pump gave this key-down to the handler already.
  bool seen = delivered && delivered->hwnd == hwnd && delivered->message == message && delivered->wParam == wParam && delivered->lParam == lParam;
  if(!Application::quitting() && !seen) {
    if(auto result = peer->windowProc(hwnd, message, wParam, lParam)) return *result;
  }
  return CallWindowProcW(peer->controlProc, hwnd, message, wParam, lParam);
}

// One instance per portable peer class a control peer builds on.
template struct wWidgetOf<pWidget>;
template struct wWidgetOf<pTableView>;
template struct wWidgetOf<pTabFrame>;
template struct wWidgetOf<pHexEdit>;

}

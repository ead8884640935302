#include <windows.h>
#include <dwmapi.h>
#include <shellapi.h>

#include <halvex/windows/metrics.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

auto windowPeer(const mObject& object) -> wWindow* {
  auto window = object.parentWindow(true);
  return window && window->peer() ? (wWindow*)window->peer() : nullptr;
}

namespace {
  // Shown, and not a window that never takes the activation.
  auto takesActivation(HWND window) -> bool {
    return IsWindowVisible(window) && !(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  }

  // Hiding the active window leaves the activation to the system, which
  // under Wine may keep it on the hidden window or give it to a window that
  // takes none (a video driver's cover): then the topmost window of this
  // thread that can take it gets it, as on Windows.
  auto activateAnotherThan(HWND hidden) -> void {
    HWND active = GetForegroundWindow();
    if(active && active != hidden && takesActivation(active)) return;
    for(HWND next = GetWindow(hidden, GW_HWNDFIRST); next; next = GetWindow(next, GW_HWNDNEXT)) {
      if(next != hidden && takesActivation(next) && IsWindowEnabled(next) && !IsIconic(next)
      && GetWindowThreadProcessId(next, nullptr) == GetCurrentThreadId()) {
        SetForegroundWindow(next);
        return;
      }
    }
  }
}

auto wWindow::construct() -> void {
  hwnd = CreateWindowExW(0, L"halvexWindow", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 128, 128, 256, 256,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  native::bind(hwnd, &self());
  DragAcceptFiles(hwnd, self().droppable());
  pApplication::state().windows.append(this);
  setResizable(self().resizable());
  setGeometry(self().geometry());
  setTitle(self().title());
  setBackgroundColor(self().backgroundColor());
}

auto wWindow::destruct() -> void {
  auto& windows = pApplication::state().windows;
  for(uint32_t i = 0; i < windows.size(); i++) {
    if(windows[i] == this) { windows.remove(i); break; }
  }
  if(brush) DeleteObject(brush), brush = nullptr;
  if(hwnd) {
    pToolTip::hideOver(hwnd);
    native::unbind(hwnd);
    DestroyWindow(hwnd);
  }
  hwnd = nullptr;
}

auto wWindow::focused() const -> bool { return GetForegroundWindow() == hwnd; }

auto wWindow::setEnabled(bool enabled) -> void {
  if(auto content = (mSizable*)self().state.sizable.data()) content->setEnabled(content->enabled());
  (void)enabled;
}

auto wWindow::setFocused() -> void {
  if(!self().visible()) self().setVisible(true);
  SetFocus(hwnd);
}

auto wWindow::setFont(const Font&) -> void {
  if(auto bar = self().state.statusBar.data(); bar && bar->peer()) bar->peer()->setFont(bar->font(true));
}

auto wWindow::style() const -> DWORD {
  if(self().fullScreen()) return WS_POPUP;
  if(self().resizable()) return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  return WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}

auto wWindow::bounds() const -> FrameBounds& {
  auto& settings = FrameSettings::instance();
  auto& kind = self().fullScreen() ? settings.popup : self().resizable() ? settings.resizable : settings.fixed;
  // Without composition (and under Wine) a frame has no invisible borders.
  // Known before the first window of a kind is shown and measured, the
  // first one is placed as every later one is.
  static const bool composited = [] {
    BOOL enabled = FALSE;
    return DwmIsCompositionEnabled(&enabled) == S_OK && enabled;
  }();
  if(!composited && kind != FrameBounds{}) settings.store(kind, {});
  return kind;
}

auto wWindow::statusBarHeight() const -> uint32_t {
  auto bar = (mStatusBar*)self().state.statusBar.data();
  if(!bar || !bar->visible()) return 0;
  auto text = bar->text();
  auto measured = uint32_t(native::fontSize(bar->font(true), text.size() ? text : molv::string(" ")).height());
  return std::max(pApplication::state().statusBarHeight, measured);
}

auto wWindow::frameMargin() const -> Geometry {
  RECT rc{0, 0, 640, 480};
  auto bar = self().state.menuBar.data();
  AdjustWindowRect(&rc, style(), bar && bar->visible() && menu);
  auto& b = bounds();
  int x = std::abs(rc.left) - int(b.x);
  int y = std::abs(rc.top) - int(b.y);
  int width = (rc.right - rc.left) - 640 - int(b.width);
  int height = (rc.bottom - rc.top) + int(statusBarHeight()) - 480 - int(b.height);
  return {float(x), float(y), float(width), float(height)};
}

auto wWindow::geometry() const -> Geometry {
  auto m = frameMargin();
  auto& b = bounds();
  RECT r{};
  if(IsIconic(hwnd)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(hwnd, &placement);
    r = placement.rcNormalPosition;
  } else {
    GetWindowRect(hwnd, &r);
  }
  return {r.left + m.x() + b.x, r.top + m.y() + b.y, (r.right - r.left) - m.width() - b.width, (r.bottom - r.top) - m.height() - b.height};
}

auto wWindow::setGeometry(Geometry geometry) -> void {
  // Held: the last place asked for is taken when the hold ends.
  if(placementHolds) {
    heldGeometry = geometry;
    placementPending = true;
    return;
  }
  auto lock = acquire();
  auto m = frameMargin();
  auto& b = bounds();
  // Negative positions are real places on monitors left of the primary one:
  // centring is asked for explicitly (setAlignment), never guessed from here.
  float x = geometry.x() - m.x() - b.x;
  float y = geometry.y() - m.y() - b.y;
  float width = geometry.width() + m.width() + b.width;
  float height = geometry.height() + m.height() + b.height;
  SetWindowPos(hwnd, nullptr, int(x), int(y), int(width), int(height), SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if(auto bar = self().state.statusBar.data(); bar && bar->peer()) {
    SetWindowPos(((wStatusBar*)bar->peer())->hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  if(auto content = (mSizable*)self().state.sizable.data()) content->setGeometry({0, 0, geometry.width(), geometry.height()});
}

// A place remembered from a monitor that has gone, or worked out beside
// another window near a screen's edge, would leave the window partly or
// wholly out of sight.
auto wWindow::keepOnMonitor() -> void {
  auto& window = self();
  if(window.fullScreen() || window.maximized() || window.minimized()) return;
  auto frame = window.frameGeometry();
  RECT rc{LONG(frame.x()), LONG(frame.y()), LONG(frame.x() + frame.width()), LONG(frame.y() + frame.height())};
  HMONITOR monitor = MonitorFromRect(&rc, MONITOR_DEFAULTTONULL);
  bool onMonitor = monitor != nullptr;
  if(!monitor) monitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if(!GetMonitorInfoW(monitor, &info)) return;
  auto& w = info.rcWork;
  Geometry area{float(w.left), float(w.top), float(w.right - w.left), float(w.bottom - w.top)};
  auto placed = metrics::frameInside(frame, area, onMonitor, window.resizable());
  if(placed != frame) window.setFrameGeometry(placed);
}

auto wWindow::setVisible(bool visible) -> void {
  auto lock = acquire();
  if(visible) keepOnMonitor();
  // Its tip first: a tip left up would outlive the window on the screen.
  if(!visible) pToolTip::hideOver(hwnd);
  bool wasActive = !visible && GetForegroundWindow() == hwnd;
  ShowWindow(hwnd, visible ? SW_SHOWNORMAL : SW_HIDE);
  auto g = self().geometry();
  if(auto content = (mSizable*)self().state.sizable.data()) content->setGeometry({0, 0, g.width(), g.height()});
  if(!visible) {
    if(self().modal()) self().setModal(false);
    if(wasActive) activateAnotherThan(hwnd);
    return;
  }
  RECT w{};
  GetWindowRect(hwnd, &w);
  // Without composition (and under Wine) the call fails: the visible frame
  // is then the window rectangle itself.
  RECT f = w;
  if(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &f, sizeof(f)) != S_OK) f = w;
  FrameSettings::instance().store(bounds(), FrameBounds::measure(w.left, w.top, w.right, w.bottom, f.left, f.top, f.right, f.bottom));
}

auto wWindow::setBackgroundColor(Color color) -> void {
  brushColor = RGB(color.red(), color.green(), color.blue());
  if(brush) DeleteObject(brush), brush = nullptr;
  if(color) brush = CreateSolidBrush(brushColor);
  InvalidateRect(hwnd, nullptr, TRUE);
}

auto wWindow::setDroppable(bool droppable) -> void { DragAcceptFiles(hwnd, droppable); }

auto wWindow::setFullScreen(bool fullScreen) -> void {
  auto lock = acquire();
  auto& window = self();
  if(!fullScreen) {
    restyle();
    window.setGeometry(windowedGeometry);
    return;
  }
  windowedGeometry = window.geometry();
  restyle();
  coverMonitor();
}

// The whole monitor the window is on, not its work area: the frame of
// the window's present style over all of it.
auto wWindow::coverMonitor() -> void {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if(!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return;
  auto& r = info.rcMonitor;
  Geometry monitor{float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)};
  self().setGeometry(fullScreenGeometry(monitor, frameMargin()));
}

// The frame changed (menu line, status bar): a window in full screen still
// covers its monitor, any other keeps its client area.
auto wWindow::refit() -> void {
  if(self().fullScreen()) coverMonitor();
  else setGeometry(self().geometry());
}

auto wWindow::restyle() -> void {
  auto current = GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE;
  SetWindowLongPtrW(hwnd, GWL_STYLE, current | style());
}

auto wWindow::setMaximized(bool maximized) -> void {
  if(self().minimized()) return;
  auto lock = acquire();
  ShowWindow(hwnd, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
}

auto wWindow::setMinimized(bool minimized) -> void {
  auto lock = acquire();
  ShowWindow(hwnd, minimized ? SW_MINIMIZE : self().maximized() ? SW_MAXIMIZE : SW_SHOWNOACTIVATE);
}

auto wWindow::setModal(bool modal) -> void {
  auto& state = pApplication::state();
  if(!modal) {
    pApplication::endModalLoop();
    pApplication::synchronizeModality();
    return;
  }
  pApplication::beginModalLoop();
  pApplication::synchronizeModality();
  while(!Application::quitting() && self().modal()) {
    if(Application::state().onMain) Application::doMain();
    else Sleep(20);
    pApplication::processEvents();
  }
  pApplication::synchronizeModality();
  (void)state;
}

auto wWindow::setResizable(bool) -> void {
  restyle();
  refit();
}

auto wWindow::setTitle(const molv::string& title) -> void { SetWindowTextW(hwnd, native::utf16(title).c_str()); }

// The menu line changes the frame: the client area keeps the size the
// program set, not the one the frame change leaves it for a moment.
auto wWindow::setMenu(uintptr_t handle) -> void {
  auto geometry = self().geometry();
  menu = (HMENU)handle;
  {
    auto lock = acquire();
    SetMenu(hwnd, menu);
  }
  if(self().fullScreen()) coverMonitor();
  else setGeometry(geometry);
}

auto wWindow::holdPlacement(bool held) -> void {
  if(held) {
    placementHolds++;
    return;
  }
  if(!placementHolds || --placementHolds || !placementPending) return;
  placementPending = false;
  // Style and menu are final now: a full-screen frame covers the monitor as
  // it ends up, any other window takes the last place asked for.
  if(self().fullScreen()) coverMonitor();
  else self().setGeometry(heldGeometry);
}

auto wWindow::modalityDisabled() const -> bool { return pApplication::anyModal() && !self().modal(); }

auto wWindow::windowProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  auto& window = self();
  bool quiet = locked() || Application::quitting();
  switch(message) {
  case WM_KEYDOWN:
    if(wParam != VK_ESCAPE || !window.dismissable()) return {};
    [[fallthrough]];
  case WM_CLOSE:
    if(window.state.onClose) {
      // Its handler may pump messages: keys that come meanwhile go nowhere.
      closing = true;
      window.doClose();
      closing = false;
      if(Application::quitting()) return 1;
    } else {
      window.setVisible(false);
    }
    if(window.modal() && !window.visible()) window.setModal(false);
    return 1;
  // Told even under a lock: a change missed would stand until the next.
  case WM_ACTIVATE:
    if(!Application::quitting()) window.doFocusChange(LOWORD(wParam) != WA_INACTIVE);
    return {};
  case WM_MOVE:
    if(quiet) return {};
    {
      auto g = geometry();
      window.state.geometry = {g.x(), g.y(), window.state.geometry.width(), window.state.geometry.height()};
    }
    window.doMove();
    return {};
  case WM_SIZE:
    if(quiet) return {};
    if(auto bar = window.state.statusBar.data(); bar && bar->peer()) {
      SetWindowPos(((wStatusBar*)bar->peer())->hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    {
      auto g = geometry();
      window.state.geometry = {window.state.geometry.x(), window.state.geometry.y(), g.width(), g.height()};
      if(auto content = (mSizable*)window.state.sizable.data()) content->setGeometry({0, 0, g.width(), g.height()});
    }
    window.doSize();
    return {};
  case WM_ERASEBKGND: {
    if(!brush) return {};
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect((HDC)wParam, &rc, brush);
    return 1;
  }
  case WM_DROPFILES: {
    auto paths = dropPaths((HDROP)wParam);
    DragFinish((HDROP)wParam);
    if(paths.size()) window.doDrop(paths);
    return 0;
  }
  case WM_ENTERMENULOOP: case WM_ENTERSIZEMOVE:
    pApplication::beginModalLoop();
    return 0;
  case WM_EXITMENULOOP: case WM_EXITSIZEMOVE:
    pApplication::endModalLoop();
    return 0;
  case WM_SYSCOMMAND:
    if((wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) && !Application::screenSaver()) return 0;
    // The menu loop starts in the default handling: a menu bar rebuilt
    // now is the one it tracks.
    if((wParam & 0xfff0) == SC_MOUSEMENU || (wParam & 0xfff0) == SC_KEYMENU) window.doMenu();
    return {};
  }
  (void)lParam;
  return {};
}

auto CALLBACK wWindow::staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
  if(message == WM_NCDESTROY) native::unbind(hwnd);
  if(Application::quitting()) return DefWindowProcW(hwnd, message, wParam, lParam);
  if(auto window = dynamic_cast<mWindow*>(native::object(hwnd)); window && window->peer()) {
    if(auto result = ((wWindow*)window->peer())->windowProc(hwnd, message, wParam, lParam)) return *result;
  }
  return sharedWindowProc(DefWindowProcW, hwnd, message, wParam, lParam);
}

}

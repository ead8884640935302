#pragma once

// The Windows peers of windows, status bars, timers, groups and widgets,
// the tool tip, and the backend state they share. Windows builds only.

#include <windows.h>

#include <optional>
#include <string>

#include <shellapi.h>

#include <molv/vector.hpp>

#include <halvex/core/halvex.hpp>
#include <halvex/windows/frame-settings.hpp>

namespace halvex {

struct pToolTip;

namespace native {
auto utf16(const molv::string& text) -> std::wstring;
auto utf8(const wchar_t* text) -> molv::string;
// The object bound to a native window, null for foreign windows and for
// windows whose object has gone. Every handle bound is unbound before its
// object goes or its window is destroyed.
auto object(HWND hwnd) -> mObject*;
auto bind(HWND hwnd, mObject* object) -> void;
auto unbind(HWND hwnd) -> void;
auto createFont(const Font& font) -> HFONT;
auto textSize(HFONT font, const molv::string& text) -> Size;
auto fontSize(const Font& font, const molv::string& text) -> Size;
auto workArea() -> Geometry;
// The work area of the monitor under a screen point.
auto workAreaAt(POINT point) -> Geometry;
// The work area of the monitor with most of the frame, or the nearest one.
auto workAreaOf(Geometry frame) -> Geometry;
}

// The dropped paths, "/" separated, folders ending in "/".
auto dropPaths(HDROP drop) -> molv::vector<molv::string>;

auto sharedWindowProc(WNDPROC defaultProc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;
// WM_MENUCOMMAND: the chosen entry's object runs its action.
auto menuCommand(HMENU menu, WPARAM position) -> LRESULT;

struct wWindow;

struct pApplication {
  static auto state() -> pApplication&;
  static auto anyModal() -> uint32_t;
  static auto synchronizeModality() -> void;
  static auto beginModalLoop() -> void;
  static auto endModalLoop() -> void;
  static auto processEvents() -> void;

  int32_t modalLoops = 0;
  Timer* modalTimer = nullptr;
  pToolTip* toolTip = nullptr;
  uint32_t statusBarHeight = 0;
  // Window peers in creation order.
  molv::vector<wWindow*> windows;
  // A key-down the focused widget's handler saw already from the pump.
  const MSG* delivered = nullptr;
};

struct wWindow : pWindow {
  explicit wWindow(mWindow& reference) : pWindow(reference) {}

  auto construct() -> void override;
  auto destruct() -> void override;
  auto focused() const -> bool override;
  auto setEnabled(bool enabled) -> void override;
  auto setFocused() -> void override;
  auto setFont(const Font& font) -> void override;
  auto setVisible(bool visible) -> void override;

  auto setBackgroundColor(Color color) -> void override;
  auto setDroppable(bool droppable) -> void override;
  auto setFullScreen(bool fullScreen) -> void override;
  auto setGeometry(Geometry geometry) -> void override;
  auto frameMargin() const -> Geometry override;
  auto handle() const -> uintptr_t override { return (uintptr_t)hwnd; }
  auto setMaximized(bool maximized) -> void override;
  auto setMinimized(bool minimized) -> void override;
  auto setModal(bool modal) -> void override;
  auto setResizable(bool resizable) -> void override;
  auto setTitle(const molv::string& title) -> void override;
  auto setMenu(uintptr_t menu) -> void override;
  auto holdPlacement(bool held) -> void override;

  auto geometry() const -> Geometry;
  auto style() const -> DWORD;
  // The style for the present state, the visible bit kept.
  auto restyle() -> void;
  auto coverMonitor() -> void;
  // After a frame change: over the monitor in full screen, else the same client area.
  auto refit() -> void;
  auto bounds() const -> FrameBounds&;
  auto statusBarHeight() const -> uint32_t;
  auto modalityDisabled() const -> bool;
  // Before it shows: wholly inside the work area of the monitor it is on.
  auto keepOnMonitor() -> void;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>;
  static auto CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

  HWND hwnd = nullptr;
  HBRUSH brush = nullptr;
  COLORREF brushColor = 0;
  HMENU menu = nullptr;
  // Its close handler runs.
  bool closing = false;
  // While held, the last client geometry asked for waits here.
  uint32_t placementHolds = 0;
  bool placementPending = false;
  Geometry heldGeometry;
};

// The peer of a window's child, null without one.
auto windowPeer(const mObject& object) -> wWindow*;

struct wStatusBar : pStatusBar {
  explicit wStatusBar(mStatusBar& reference) : pStatusBar(reference) {}

  auto construct() -> void override;
  auto destruct() -> void override;
  auto setFont(const Font& font) -> void override;
  auto setText(const molv::string& text) -> void override;
  auto setVisible(bool visible) -> void override;
  auto refit() -> void;

  HWND hwnd = nullptr;
  HFONT font = nullptr;
};

struct wTimer : pTimer {
  explicit wTimer(mTimer& reference) : pTimer(reference) {}

  auto construct() -> void override;
  auto destruct() -> void override;
  auto setEnabled(bool enabled) -> void override;
  static auto CALLBACK timerProc(HWND, UINT, UINT_PTR id, DWORD) -> void;

  UINT_PTR id = 0;
};

struct pToolTip {
  explicit pToolTip(const molv::string& text);
  ~pToolTip();
  pToolTip(const pToolTip&) = delete;
  auto operator=(const pToolTip&) -> pToolTip& = delete;

  // Under the pointer, for a widget of that top-level window.
  auto show(HWND over) -> void;
  auto hide() -> void;
  // The tip shown goes with its window when that hides or goes.
  static auto hideOver(HWND window) -> void;
  auto paint() -> void;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>;
  static auto CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

  HWND hwnd = nullptr;
  POINT position{0, 0};
  SIZE size{0, 0};
  POINT tracking{-1, -1};
  HWND window = nullptr;
  molv::string text;
  Timer timer;
};

// The pointer moved (WM_MOUSEMOVE) or left (WM_MOUSELEAVE) a window of ours:
// the tip shown hides unless the pointer is where the tip appeared.
inline auto tellToolTip(UINT message) -> void {
  if(auto tip = pApplication::state().toolTip) tip->windowProc(tip->hwnd, message, 0, 0);
}

// What the message procedures need of every widget peer, whatever its core
// class: the native control, the mouse and key handling, and the answers to
// the notifications a control sends its parent.
struct wNative {
  explicit wNative(pWidget& peer) : peer(peer) {}
  virtual ~wNative();
  wNative(const wNative&) = delete;
  auto operator=(const wNative&) -> wNative& = delete;

  virtual auto doMouseHover() -> void;
  virtual auto doMouseLeave() -> void { widget().doMouseLeave(); }
  virtual auto doMouseMove(int x, int y) -> void { widget().doMouseMove({float(x), float(y)}); }
  virtual auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>;
  // WM_COMMAND, WM_HSCROLL or WM_VSCROLL from the control, with the
  // notification or request code; no answer leaves it to the parent.
  virtual auto command(WORD) -> std::optional<LRESULT> { return {}; }
  virtual auto scroll(WORD) -> std::optional<LRESULT> { return {}; }
  // WM_CTLCOLOR*: the control's own colours, and its brush as the answer.
  virtual auto color(HDC) -> std::optional<LRESULT> { return {}; }
  static auto CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

  auto widget() const -> mWidget& { return peer.self(); }
  // The window controls are placed in: the enclosing tab frame's or the window's.
  auto parentHandle() const -> HWND;
  // The base step after a control class made its control (none: a placeholder).
  auto bind() -> void;
  auto synchronizeState() -> void;
  auto release() -> void;
  auto place(Geometry geometry) -> void;
  auto applyFont() -> void;
  auto repaint() -> void { InvalidateRect(hwnd, nullptr, FALSE); }

  pWidget& peer;
  bool placeholder = false;
  WNDPROC controlProc = nullptr;
  HWND hwnd = nullptr;
  HFONT hfont = nullptr;
  pToolTip* toolTip = nullptr;
};

// The peer of widget class P on a native control: construct makes the
// control (makeControl) and binds it; the rest is shared.
template<typename P> struct wControl : P, wNative {
  template<typename M> explicit wControl(M& reference) : P(reference), wNative(static_cast<pWidget&>(*this)) {}

  auto construct() -> void override { makeControl(); bind(); }
  // The font and the window handle go with the control, so that a dialog
  // shown again and again leaks no GDI object and no stale handle is used.
  auto destruct() -> void override { release(); }
  auto focused() const -> bool override { return hwnd && (GetFocus() == hwnd || IsChild(hwnd, GetFocus())); }
  auto setEnabled(bool enabled) -> void override { EnableWindow(hwnd, placeholder ? false : enabled); }
  auto setFocused() -> void override { SetFocus(hwnd); }
  auto setFont(const Font&) -> void override { applyFont(); }
  auto setVisible(bool visible) -> void override { ShowWindow(hwnd, !placeholder && visible ? SW_SHOWNORMAL : SW_HIDE); }
  auto setGeometry(Geometry geometry) -> void override { place(geometry); P::setGeometry(geometry); }
  auto setToolTip(const molv::string& text) -> void override {
    auto old = toolTip;
    toolTip = text.size() ? new pToolTip(text) : nullptr;
    delete old;
  }
  auto handle() const -> uintptr_t override { return (uintptr_t)hwnd; }
  auto repaint() -> void override { wNative::repaint(); }

  // Makes the native control into hwnd; a bare widget makes none.
  virtual auto makeControl() -> void {}
  auto create(const wchar_t* windowClass, DWORD style, DWORD extendedStyle = 0) -> void {
    hwnd = CreateWindowExW(extendedStyle, windowClass, L"", style, 0, 0, 0, 0, parentHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  }
};

// The peer of a bare widget, and the base the other widget peers share.
struct wWidget : wControl<pWidget> {
  using wControl::wControl;
};

// The widget peer behind a native window's object, null for other windows.
auto nativeWidget(HWND hwnd) -> wNative*;

}

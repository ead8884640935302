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
// The object bound to a native window, null for foreign windows.
auto object(HWND hwnd) -> mObject*;
auto createFont(const Font& font) -> HFONT;
auto textSize(HFONT font, const molv::string& text) -> Size;
auto fontSize(const Font& font, const molv::string& text) -> Size;
auto workArea() -> Geometry;
// The work area of the monitor under a screen point.
auto workAreaAt(POINT point) -> Geometry;
}

// The dropped paths, "/" separated, folders ending in "/".
auto dropPaths(HDROP drop) -> molv::vector<molv::string>;

auto sharedWindowProc(WNDPROC defaultProc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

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

  auto geometry() const -> Geometry;
  auto style() const -> DWORD;
  auto bounds() const -> FrameBounds&;
  auto statusBarHeight() const -> uint32_t;
  auto modalityDisabled() const -> bool;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>;
  static auto CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

  HWND hwnd = nullptr;
  HBRUSH brush = nullptr;
  COLORREF brushColor = 0;
  HMENU menu = nullptr;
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

  auto show() -> void;
  auto hide() -> void;
  auto paint() -> void;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>;
  static auto CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

  HWND hwnd = nullptr;
  POINT position{0, 0};
  SIZE size{0, 0};
  POINT tracking{-1, -1};
  molv::string text;
  Timer timer;
};

// The native side every widget peer has, whatever its portable peer class:
// the pump, the shared procedure and the subclass procedure reach it.
struct wNative {
  virtual ~wNative() = default;
  virtual auto doMouseHover() -> void = 0;
  virtual auto doMouseLeave() -> void = 0;
  virtual auto doMouseMove(int x, int y) -> void = 0;
  virtual auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> = 0;

  bool placeholder = false;
  WNDPROC controlProc = nullptr;
  HWND hwnd = nullptr;
  HFONT hfont = nullptr;
  pToolTip* toolTip = nullptr;
};

// The native side of a widget's peer; null without one.
auto nativePeer(const mObject* object) -> wNative*;
// The subclass procedure of every widget control.
auto CALLBACK widgetWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

// A widget peer of the portable class P with its native control: a plain
// widget, or the base of a control's peer.
template<typename P> struct wWidgetOf : P, wNative {
  template<typename M> explicit wWidgetOf(M& reference) : P(reference) {}
  ~wWidgetOf() override;

  auto construct() -> void override;
  auto destruct() -> void override;
  auto focused() const -> bool override;
  auto setEnabled(bool enabled) -> void override;
  auto setFocused() -> void override;
  auto setFont(const Font& font) -> void override;
  auto setVisible(bool visible) -> void override;
  auto setGeometry(Geometry geometry) -> void override;
  auto setToolTip(const molv::string& text) -> void override;
  auto handle() const -> uintptr_t override { return (uintptr_t)hwnd; }

  auto doMouseHover() -> void override;
  auto doMouseLeave() -> void override { this->self().doMouseLeave(); }
  auto doMouseMove(int x, int y) -> void override { this->self().doMouseMove({float(x), float(y)}); }
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;

  // The window controls are placed in: the enclosing tab frame's or the window's.
  auto parentHandle() const -> HWND;
  auto synchronizeState() -> void;
};

using wWidget = wWidgetOf<pWidget>;

}

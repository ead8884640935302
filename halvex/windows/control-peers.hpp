#pragma once

// The Windows peers of the controls: canvas and viewport, push buttons,
// check and radio controls, label and group box, sliders, scroll bars and
// the progress bar, line and text edits, the combo button, and the native
// menus with the popup menu's owner window. Windows builds only.

#include <halvex/core/radio.hpp>
#include <halvex/windows/control-metrics.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

// A 32-bit top-down DIB section of the image with premultiplied colours.
// The image is changed (callers pass a copy); the caller deletes the bitmap.
auto createBitmap(molv::image& image) -> HBITMAP;

// The menu functions behind the portable menu building.
auto windowsNativeMenu() -> NativeMenu&;

struct wPopupMenu : pPopupMenu {
  using pPopupMenu::pPopupMenu;
  auto construct() -> void override;
  auto destruct() -> void override;
  static auto CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

  // Never shown: the owner TrackPopupMenu reports the choice to.
  HWND hwnd = nullptr;
};

// What canvases and viewports answer alike: dropped files, keys swallowed
// while focusable, focus on a click, and the dialog code of a static.
auto surfaceProc(wNative& peer, UINT message, WPARAM wParam) -> std::optional<LRESULT>;

struct wCanvas : wControl<pCanvas> {
  using wControl::wControl;
  auto makeControl() -> void override { create(L"halvexWidget", WS_CHILD); }
  auto construct() -> void override;
  auto setDroppable(bool droppable) -> void override { DragAcceptFiles(hwnd, droppable); }
  auto setGeometry(Geometry geometry) -> void override;
  auto update() -> void override;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
  auto paint() -> void;

  metrics::CanvasPicture picture;
};

struct wViewport : wControl<pViewport> {
  using wControl::wControl;
  auto makeControl() -> void override { create(L"halvexWidget", WS_CHILD | WS_DISABLED); }
  auto setDroppable(bool droppable) -> void override { DragAcceptFiles(hwnd, droppable); }
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
};

}

#pragma once

// The Windows peers of the controls: canvas and viewport, push buttons,
// check and radio controls, label and group box, sliders, scroll bars and
// the progress bar, line and text edits, the combo button, and the native
// menus with the popup menu's owner window. Windows builds only.

#include <halvex/core/radio.hpp>
#include <halvex/windows/control-metrics.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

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

#pragma once

// The Windows peer of the hex edit: a read-only multi-line edit control
// showing rows of bytes, with its own scroll bar. Windows builds only.

#include <windows.h>

#include <halvex/core/halvex.hpp>
#include <halvex/windows/hex-edit-rules.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

struct wHexEdit : wControl<pHexEdit> {
  using wControl::wControl;

  auto makeControl() -> void override;
  auto construct() -> void override;
  auto destruct() -> void override;
  auto setBackgroundColor(Color color) -> void override;
  auto setScroll(uint32_t row, int32_t maximum) -> void override;
  auto update() -> void override;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
  // The read-only control asks with WM_CTLCOLORSTATIC.
  auto color(HDC hdc) -> std::optional<LRESULT> override;

  auto edit() const -> mHexEdit& { return (mHexEdit&)reference; }
  auto view() const -> hexedit::View;
  auto scrollPosition() const -> int64_t;
  // Scrolls to the row, kept inside the scroll range.
  auto scrollTo(int64_t row) -> void;
  // A key-down in the control; true when it is used up here.
  auto keyDown(uint32_t key) -> bool;

  HWND scrollBar = nullptr;
  HBRUSH backgroundBrush = nullptr;
};

}

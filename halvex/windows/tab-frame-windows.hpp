#pragma once

// The Windows peers of the tab frame and its tabs: a tab control whose
// selected tab's content alone is shown. Windows builds only.

#include <windows.h>
#include <commctrl.h>

#include <halvex/core/halvex.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

struct wTabFrame : wControl<pTabFrame> {
  using wControl::wControl;

  auto makeControl() -> void override;
  auto construct() -> void override;
  auto destruct() -> void override;
  auto setEnabled(bool enabled) -> void override;
  auto setVisible(bool visible) -> void override;
  auto setGeometry(Geometry geometry) -> void override;
  auto append(mTabFrameItem& item) -> void override;
  auto remove(uint32_t offset) -> void override;
  auto updateVisibleTab() -> void override;
  auto buildImageList() -> void override;

  auto frame() const -> mTabFrame& { return (mTabFrame&)reference; }
  // The control's TCN_SELCHANGE.
  auto onChange() -> void;
  // The tab control's procedure: everything goes to the shared one.
  static auto CALLBACK tabWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

  HIMAGELIST imageList = nullptr;
};

struct wTabFrameItem : pTabFrameItem {
  using pTabFrameItem::pTabFrameItem;

  // Items attached after their frame's control was made bring their text
  // and selection to their tab themselves.
  auto construct() -> void override;
  auto setIcon(const molv::image& icon) -> void override;
  auto setSelected() -> void override;
  auto setText(const molv::string& text) -> void override;

  auto frame() const -> wTabFrame*;
};

}

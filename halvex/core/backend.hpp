#pragma once

// The native side as the portable objects see it: one factory per peer class
// and the process-wide services (run loop, desktop, keyboard and mouse state,
// text measuring, native menus, system dialogs). A backend installs itself
// with setBackend before the first object is made; without one, a backend
// whose peers do nothing and whose desktop is empty serves.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

#include <halvex/core/value-types.hpp>

namespace halvex {

struct NativeMenu;

// Every m-class with a peer class of its own; classes not listed use the
// peer of their nearest listed base (layouts pSizable, cells pObject,
// list views pTableView, resize grips pCanvas).
#define HALVEX_PEER_CLASSES(X) \
  X(mObject, pObject) X(mSizable, pSizable) X(mGroup, pGroup) X(mTimer, pTimer) \
  X(mWindow, pWindow) X(mStatusBar, pStatusBar) X(mMenuBar, pMenuBar) X(mPopupMenu, pPopupMenu) \
  X(mAction, pAction) X(mMenu, pMenu) X(mMenuItem, pMenuItem) X(mMenuCheckItem, pMenuCheckItem) \
  X(mMenuRadioItem, pMenuRadioItem) X(mMenuSeparator, pMenuSeparator) \
  X(mWidget, pWidget) X(mButton, pButton) X(mCanvas, pCanvas) X(mCheckButton, pCheckButton) \
  X(mCheckLabel, pCheckLabel) X(mComboButton, pComboButton) X(mComboButtonItem, pComboButtonItem) \
  X(mFrame, pFrame) X(mHexEdit, pHexEdit) X(mHorizontalScrollBar, pHorizontalScrollBar) \
  X(mHorizontalSlider, pHorizontalSlider) X(mLabel, pLabel) X(mLineEdit, pLineEdit) \
  X(mProgressBar, pProgressBar) X(mRadioButton, pRadioButton) X(mRadioLabel, pRadioLabel) \
  X(mTabFrame, pTabFrame) X(mTabFrameItem, pTabFrameItem) X(mTableView, pTableView) \
  X(mTableViewColumn, pTableViewColumn) X(mTableViewItem, pTableViewItem) X(mTableViewCell, pTableViewCell) \
  X(mTextEdit, pTextEdit) X(mVerticalScrollBar, pVerticalScrollBar) X(mVerticalSlider, pVerticalSlider) \
  X(mViewport, pViewport)

#define HALVEX_DECLARE(m, p) struct m; struct p;
HALVEX_PEER_CLASSES(HALVEX_DECLARE)
#undef HALVEX_DECLARE

struct Backend {
  virtual ~Backend() = default;

  // Runs once, when the first object of the process is made.
  virtual auto initialize() -> void {}

#define HALVEX_FACTORY(m, p) virtual auto create(m& object) -> p*;
  HALVEX_PEER_CLASSES(HALVEX_FACTORY)
#undef HALVEX_FACTORY

  // The run loop returns once quit has been asked for.
  virtual auto run() -> void {}
  virtual auto processEvents() -> void {}
  virtual auto pendingEvents() -> bool { return false; }
  virtual auto quit() -> void {}
  // A modal window loop or a native menu, move or size loop runs.
  virtual auto modal() const -> bool { return false; }

  virtual auto desktopSize() const -> Size { return {}; }
  virtual auto workspace() const -> Geometry { return {}; }
  // The work area of the monitor that holds most of the frame (the nearest
  // one when it touches none); the desktop's unless the backend knows better.
  virtual auto workspaceOf(Geometry) const -> Geometry { return workspace(); }
  virtual auto monitorCount() const -> uint32_t { return 1; }
  virtual auto monitorPrimary() const -> uint32_t { return 0; }
  virtual auto monitorGeometry(uint32_t) const -> Geometry { return {}; }
  // Pixels per inch of the screen, horizontally and vertically.
  virtual auto dpi() const -> Position { return {96, 96}; }

  // A Windows virtual-key code is held.
  virtual auto keyDown(uint8_t) const -> bool { return false; }
  virtual auto mousePosition() const -> Position { return {}; }
  virtual auto mouseDown(uint32_t) const -> bool { return false; }

  virtual auto measure(const Font&, const molv::string&) const -> Size { return {}; }

  virtual auto nativeMenu() -> NativeMenu&;

  // System dialogs: the chosen path, empty when cancelled; the button pressed.
  virtual auto browseFolder(const molv::string& title, const molv::string& path, uintptr_t parent) -> molv::string;
  virtual auto browseFile(bool save, const molv::string& title, const molv::string& path, const molv::string& name, const molv::vector<molv::string>& filters, uintptr_t parent) -> molv::string;
  virtual auto message(uint32_t icon, uint32_t buttons, const molv::string& title, const molv::string& text, uintptr_t parent) -> uint32_t;
};

// The backend in use; the do-nothing one until another is installed.
auto backend() -> Backend&;
// Null restores the do-nothing backend. Existing peers keep their backend.
auto setBackend(Backend* backend) -> void;

}

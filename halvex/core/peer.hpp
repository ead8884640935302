#pragma once

// The peer base classes: the seam between the portable objects and a native
// backend. Each m-object owns at most one peer, made by the installed
// backend's factory (backend.hpp); every operation defaults to doing nothing,
// so a backend overrides only what its native side needs. The few rules that
// do not depend on the platform (effective enabling and visibility of
// widgets, group-box and tab content placement) live here as helpers.

#include <cstdint>

#include <molv/string.hpp>

#include <halvex/core/lock.hpp>
#include <halvex/core/value-types.hpp>

namespace halvex {

struct mObject;
struct mSizable;
struct mWidget;
struct mWindow;
struct mTimer;
struct mGroup;
struct mStatusBar;
struct mComboButtonItem;
struct mTabFrameItem;
struct Group;

struct pObject : Lock {
  explicit pObject(mObject& reference) : reference(reference) {}
  pObject(const pObject&) = delete;
  auto operator=(const pObject&) -> pObject& = delete;
  virtual ~pObject() = default;

  virtual auto construct() -> void {}
  virtual auto destruct() -> void {}
  virtual auto reconstruct() -> void { destruct(); construct(); }
  virtual auto focused() const -> bool { return false; }
  virtual auto remove() -> void {}
  virtual auto reset() -> void {}
  virtual auto setEnabled(bool) -> void {}
  virtual auto setFocused() -> void {}
  virtual auto setFont(const Font&) -> void {}
  virtual auto setGroup(const Group&) -> void {}
  virtual auto setVisible(bool) -> void {}

  mObject& reference;
};

struct pSizable : pObject {
  explicit pSizable(mSizable& reference);

  virtual auto minimumSize() const -> Size { return {}; }
  virtual auto setCollapsible(bool) -> void {}
  // Calls the object's onSize; a native backend moves its control first.
  virtual auto setGeometry(Geometry geometry) -> void;

  auto self() const -> mSizable&;
};

struct pGroup : pObject {
  using pObject::pObject;
};

struct pWidget : pSizable {
  explicit pWidget(mWidget& reference);

  virtual auto focusable() const -> bool { return false; }
  virtual auto setDroppable(bool) -> void {}
  virtual auto setFocusable(bool) -> void {}
  virtual auto setToolTip(const molv::string&) -> void {}
  // Repaints the control from the object's state.
  virtual auto repaint() -> void {}
  // The native window handle, 0 without one.
  virtual auto handle() const -> uintptr_t { return 0; }

  auto self() const -> mWidget&;
  // What the native control gets: false without a window above the widget,
  // else the requested flag when the widget and every ancestor have theirs set.
  auto effectiveEnabled(bool requested) const -> bool;
  auto effectiveVisible(bool requested) const -> bool;
  // Controls inside a tab frame are children of the tab control: its
  // position is taken off.
  auto nativeGeometry(Geometry geometry) const -> Geometry;

  // A plain widget (a spacer) is a placeholder never enabled or shown.
  bool abstract = false;
};

}

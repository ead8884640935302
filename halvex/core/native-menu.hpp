#pragma once

// Menus as native menus. A native menu is never edited in place, but for
// check and radio marks: any change of an entry rebuilds the whole menu bar
// above it, and a popup menu is rebuilt each time it is shown. The building
// is portable; the backend supplies the few native calls through NativeMenu.
// Every entry carries its object, so a choice is found by the entry, not by
// its position.

#include <cstdint>

#include <molv/image/image.hpp>
#include <molv/string.hpp>

#include <halvex/core/menu.hpp>

namespace halvex {

struct pPopupMenu;

// Native menu handles are opaque numbers; 0 is none. Entries are appended
// in order and addressed by position afterwards.
struct NativeMenu {
  virtual ~NativeMenu() = default;

  virtual auto createMenuBar() -> uintptr_t { return 0; }
  virtual auto createPopup() -> uintptr_t { return 0; }
  virtual auto destroy(uintptr_t) -> void {}
  virtual auto appendPopup(uintptr_t, uintptr_t, const molv::string&, bool) -> void {}
  virtual auto appendSeparator(uintptr_t, uint32_t, bool) -> void {}
  virtual auto appendString(uintptr_t, uint32_t, const molv::string&, bool) -> void {}
  // The entry's object, and its icon bitmap (0: none) shown in the mark column.
  virtual auto setEntry(uintptr_t, uint32_t, mObject*, uintptr_t) -> void {}
  virtual auto setCheck(uintptr_t, uint32_t, bool, bool) -> void {}
  // Shows the popup at the mouse and returns when it closes.
  virtual auto track(uintptr_t, pPopupMenu&) -> void {}
  virtual auto createBitmap(const molv::image&) -> uintptr_t { return 0; }
  virtual auto destroyBitmap(uintptr_t) -> void {}
};

// The user chose the entry of this object: items activate, check items
// toggle, radio items check themselves; then the menu bar above it, if any,
// hears of the choice. False for entries that do nothing.
auto activateMenuEntry(mObject& object) -> bool;

struct pMenuBar : pObject {
  explicit pMenuBar(mMenuBar& reference) : pObject((mObject&)reference) {}

  auto construct() -> void override { update(); }
  // Detaches the menu from the window and forgets it.
  auto destruct() -> void override;
  auto reconstruct() -> void override { update(); }
  auto setEnabled(bool) -> void override { update(); }
  // Shows or hides the menu as last built, without rebuilding it.
  auto setVisible(bool visible) -> void override;

  // Rebuilds the native menu bar and shows it in the window when visible.
  auto update() -> void;
  auto self() const -> mMenuBar& { return (mMenuBar&)reference; }

  uintptr_t handle = 0;

private:
  auto window() const -> mWindow*;
  auto attach(bool visible) -> void;
};

struct pPopupMenu : pObject {
  explicit pPopupMenu(mPopupMenu& reference) : pObject((mObject&)reference) {}

  auto destruct() -> void override;
  auto setVisible(bool visible) -> void override;
  auto self() const -> mPopupMenu& { return (mPopupMenu&)reference; }

  uintptr_t handle = 0;
};

struct pAction : pObject {
  explicit pAction(mAction& reference) : pObject((mObject&)reference) {}

  auto setEnabled(bool) -> void override { updateMenuBar(); }
  auto setVisible(bool) -> void override { updateMenuBar(); }

  // Rebuilds the nearest menu bar above, when it has a peer.
  auto updateMenuBar() -> void;
  // The native menu this entry sits in as last built, 0 when it has none.
  auto parentHandle() const -> uintptr_t;

  // The entry's position in its native menu as last built; valid only while placed.
  uint32_t position = 0;
  bool placed = false;
};

struct pMenu : pAction {
  explicit pMenu(mMenu& reference) : pAction((mAction&)reference) {}

  auto destruct() -> void override;
  // Rebuilds this menu's own native popup, sub-menus first.
  auto update() -> void;
  auto updateIconBitmap() -> void;
  auto self() const -> mMenu& { return (mMenu&)reference; }

  uintptr_t handle = 0;
  uintptr_t bitmap = 0;
};

struct pMenuItem : pAction {
  explicit pMenuItem(mMenuItem& reference) : pAction((mAction&)reference) {}

  auto destruct() -> void override;
  auto createBitmap() -> void;
  auto self() const -> mMenuItem& { return (mMenuItem&)reference; }

  uintptr_t bitmap = 0;
};

struct pMenuCheckItem : pAction {
  explicit pMenuCheckItem(mMenuCheckItem& reference) : pAction((mAction&)reference) {}

  // The mark in the parent menu; entries outside a menu, or hidden, get none.
  auto setChecked(bool checked) -> void;
  // The user's choice: flips the flag, writes the mark, calls onToggle.
  auto onToggle() -> void;
  auto self() const -> mMenuCheckItem& { return (mMenuCheckItem&)reference; }
};

struct pMenuRadioItem : pAction {
  explicit pMenuRadioItem(mMenuRadioItem& reference) : pAction((mAction&)reference) {}

  // Joining a group or getting the peer: the flagged member stays checked,
  // else the first member with a peer becomes the checked one.
  auto setGroup(const Group& group) -> void override;
  // Writes the marks of every placed member of the group.
  auto setChecked() -> void;
  // The user's choice: nothing when checked already, else check and activate.
  auto onActivate() -> void;
  auto self() const -> mMenuRadioItem& { return (mMenuRadioItem&)reference; }
};

struct pMenuSeparator : pAction {
  explicit pMenuSeparator(mMenuSeparator& reference) : pAction((mAction&)reference) {}
};

}

#pragma once

// A window's menu bar of menus, menus of actions (sub-menus, items, check
// items, radio items, separators), free-standing popup menus, and the
// window's status bar. The native side rebuilds a whole menu bar after any
// change to it (native-menu.hpp).

#include <molv/image/image.hpp>

#include <halvex/core/object.hpp>
#include <halvex/core/peer.hpp>

namespace halvex {

struct Action;
struct Menu;
struct MenuRadioItem;

struct mStatusBar : mObject {
  auto allocate() -> pObject* override;
  // Detaches the status bar from its window.
  auto remove() -> mStatusBar& override;

  auto text() const -> molv::string { return state.text; }
  auto setText(const molv::string& text = "") -> mStatusBar&;

  struct State {
    molv::string text;
  } state;
};

struct pStatusBar : pObject {
  explicit pStatusBar(mStatusBar& reference) : pObject((mObject&)reference) {}
  virtual auto setText(const molv::string&) -> void {}
  auto self() const -> mStatusBar& { return (mStatusBar&)reference; }
};

// While one is held, menu bars note their changes instead of rebuilding
// after each; when the last ends, each changed bar is rebuilt once.
struct MenuBarHold {
  MenuBarHold();
  ~MenuBarHold();
  MenuBarHold(const MenuBarHold&) = delete;
  auto operator=(const MenuBarHold&) -> MenuBarHold& = delete;
};

struct mMenuBar : mObject {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  auto remove() -> mMenuBar& override;
  auto reset() -> mMenuBar& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mMenuBar& override;

  // A menu in another container leaves it first.
  auto append(const Menu& menu) -> mMenuBar&;
  auto remove(const Menu& menu) -> mMenuBar&;
  // A new, unattached menu when the position is out of range.
  auto menu(uint32_t position) const -> Menu;
  auto menus() const -> molv::vector<Menu>;
  auto menuCount() const -> uint32_t { return state.menus.size(); }
  // Runs after any entry of the bar, at any depth, was chosen and ran its own action.
  auto onActivate(const molv::function<void()>& callback = {}) -> mMenuBar& { state.onActivate = callback; return *this; }
  auto doActivate() const -> void { if(state.onActivate) state.onActivate(); }

  struct State {
    molv::vector<sObject> menus;
    molv::function<void()> onActivate;
  } state;
};

struct mPopupMenu : mObject {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  auto reset() -> mPopupMenu& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mPopupMenu& override;
  // Shows the menu at the mouse; the flag is not stored.
  auto setVisible(bool visible = true) -> mPopupMenu& override;

  auto append(const Action& action) -> mPopupMenu&;
  auto remove(const Action& action) -> mPopupMenu&;
  auto action(uint32_t position) const -> Action;
  auto actions() const -> molv::vector<Action>;
  auto actionCount() const -> uint32_t { return state.actions.size(); }

  struct State {
    molv::vector<sObject> actions;
  } state;
};

struct mAction : mObject {
  auto allocate() -> pObject* override;
  // Leaves whichever container holds it.
  auto remove() -> mAction& override;
};

struct mMenu : mAction {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  auto reset() -> mMenu& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mMenu& override;

  auto append(const Action& action) -> mMenu&;
  auto remove(const Action& action) -> mMenu&;
  auto action(uint32_t position) const -> Action;
  auto actions() const -> molv::vector<Action>;
  auto actionCount() const -> uint32_t { return state.actions.size(); }

  auto icon() const -> molv::image { return state.icon; }
  auto text() const -> molv::string { return state.text; }
  auto setIcon(const molv::image& icon = {}) -> mMenu&;
  auto setText(const molv::string& text = "") -> mMenu&;

  struct State {
    molv::vector<sObject> actions;
    molv::image icon;
    molv::string text;
  } state;
};

struct mMenuItem : mAction {
  auto allocate() -> pObject* override;

  auto icon() const -> molv::image { return state.icon; }
  auto text() const -> molv::string { return state.text; }
  auto setIcon(const molv::image& icon = {}) -> mMenuItem&;
  auto setText(const molv::string& text = "") -> mMenuItem&;
  auto onActivate(const molv::function<void()>& callback = {}) -> mMenuItem& { state.onActivate = callback; return *this; }
  auto doActivate() const -> void { if(state.onActivate) state.onActivate(); }

  struct State {
    molv::image icon;
    molv::function<void()> onActivate;
    molv::string text;
  } state;
};

struct mMenuCheckItem : mAction {
  auto allocate() -> pObject* override;

  auto checked() const -> bool { return state.checked; }
  auto text() const -> molv::string { return state.text; }
  // Sets the mark in place; calls no callback.
  auto setChecked(bool checked = true) -> mMenuCheckItem&;
  auto setText(const molv::string& text = "") -> mMenuCheckItem&;
  auto onToggle(const molv::function<void()>& callback = {}) -> mMenuCheckItem& { state.onToggle = callback; return *this; }
  auto doToggle() const -> void { if(state.onToggle) state.onToggle(); }

  struct State {
    bool checked = false;
    molv::function<void()> onToggle;
    molv::string text;
  } state;
};

struct mMenuRadioItem : mAction {
  auto allocate() -> pObject* override;
  auto group() const -> Group override;
  auto setGroup(const Group& group) -> mMenuRadioItem& override;

  auto checked() const -> bool { return state.checked; }
  auto text() const -> molv::string { return state.text; }
  // Checks this item and unchecks the other menu radio items of its group.
  auto setChecked() -> mMenuRadioItem&;
  auto setText(const molv::string& text = "") -> mMenuRadioItem&;
  auto onActivate(const molv::function<void()>& callback = {}) -> mMenuRadioItem& { state.onActivate = callback; return *this; }
  auto doActivate() const -> void { if(state.onActivate) state.onActivate(); }

  struct State {
    bool checked = false;
    sObject group;
    molv::function<void()> onActivate;
    molv::string text;
  } state;
};

struct mMenuSeparator : mAction {
  auto allocate() -> pObject* override;
};

}

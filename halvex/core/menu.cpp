/*
 * Stores what the program sets in each object's state, then tells the native peer if there is one;
 * peers read that state back when they rebuild, so the order matters. Appending takes a child out
 * of its old container, links it into the new list and then asks for a rebuild of the menu bar
 * above. Popup menus skip that last step, since their native menu is made when they are shown.
 * Changing a container's parent takes its children down first and brings them up again afterwards.
 */
#include <halvex/core/menu.hpp>

#include <halvex/core/backend.hpp>
#include <halvex/core/children.hpp>
#include <halvex/core/handles.hpp>
#include <halvex/core/native-menu.hpp>
#include <halvex/core/radio.hpp>

namespace halvex {

auto mStatusBar::allocate() -> pObject* { return backend().create(*this); }

auto mStatusBar::remove() -> mStatusBar& {
  if(auto window = parentWindow()) window->remove(window->statusBar());
  return *this;
}

auto mStatusBar::setText(const molv::string& text) -> mStatusBar& {
  state.text = text;
  if(auto peer = peerAs<pStatusBar>()) peer->setText(text);
  return *this;
}

namespace {
// An entry appended elsewhere leaves its old container first.
auto leaveContainer(mObject& child) -> void {
  // remove() is virtual and ends in the old container's own remove(), so a menu bar that loses the
  // entry is refreshed too. It also makes a second append to the same container a move: with A, B,
  // C, appending A again gives B, C, A.
  if(child.parent()) child.remove();
}
}

auto mMenuBar::allocate() -> pObject* { return backend().create(*this); }

auto mMenuBar::destruct() -> void {
  children::destruct(state.menus);
  mObject::destruct();
}

auto mMenuBar::remove() -> mMenuBar& {
  if(auto window = parentWindow()) window->remove(window->menuBar());
  return *this;
}

// Takes menus off the end until none is left. With a peer each removal asks for a rebuild, so
// three menus cost three unless a MenuBarHold is alive.
auto mMenuBar::reset() -> mMenuBar& {
  while(!state.menus.empty()) remove(Menu(state.menus.last()));
  return *this;
}

// The menus are reattached only once the bar is under its new parent. The native rebuild comes
// last because it walks the menus' peers and passes over a menu that has none.
auto mMenuBar::setParent(mObject* parent, int offset) -> mMenuBar& {
  children::destructReverse(state.menus);
  mObject::setParent(parent, offset);
  children::reattach(state.menus, *this);
  if(auto peer = peerAs<pMenuBar>()) peer->update();
  return *this;
}

auto mMenuBar::append(const Menu& menu) -> mMenuBar& {
  leaveContainer(*menu.data());
  children::append(state.menus, *this, menu.shared());
  if(auto peer = peerAs<pMenuBar>()) peer->update();
  return *this;
}

auto mMenuBar::remove(const Menu& menu) -> mMenuBar& {
  if(!children::contains(state.menus, menu.data())) return *this;
  children::remove(state.menus, *menu.data());
  if(auto peer = peerAs<pMenuBar>()) peer->update();
  return *this;
}

auto mMenuBar::menu(uint32_t position) const -> Menu {
  if(position < state.menus.size()) return Menu(state.menus[position]);
  return Menu();
}

auto mMenuBar::menus() const -> molv::vector<Menu> { return children::handles<Menu>(state.menus); }

auto mPopupMenu::allocate() -> pObject* { return backend().create(*this); }

auto mPopupMenu::destruct() -> void {
  children::destruct(state.actions);
  mObject::destruct();
}

auto mPopupMenu::reset() -> mPopupMenu& {
  while(!state.actions.empty()) remove(Action(state.actions.last()));
  return *this;
}

auto mPopupMenu::setParent(mObject* parent, int offset) -> mPopupMenu& {
  children::destructReverse(state.actions);
  mObject::setParent(parent, offset);
  // The actions' parent is already this popup menu.
  for(auto& action : state.actions) action->construct();
  return *this;
}

// Showing blocks until the popup closes, because the peer ends in NativeMenu::track(). Without a
// peer nothing happens, and false does not close an open popup.
auto mPopupMenu::setVisible(bool visible) -> mPopupMenu& {
  if(auto peer = this->peer()) peer->setVisible(visible);
  return *this;
}

auto mPopupMenu::append(const Action& action) -> mPopupMenu& {
  leaveContainer(*action.data());
  children::append(state.actions, *this, action.shared());
  return *this;
}

auto mPopupMenu::remove(const Action& action) -> mPopupMenu& {
  children::remove(state.actions, *action.data());
  return *this;
}

auto mPopupMenu::action(uint32_t position) const -> Action {
  if(position < state.actions.size()) return Action(state.actions[position]);
  return Action();
}

auto mPopupMenu::actions() const -> molv::vector<Action> { return children::handles<Action>(state.actions); }

auto mAction::allocate() -> pObject* { return backend().create(*this); }

// The local handle keeps the action alive while its container drops it. An entry of a menu takes
// the first branch, a menu in the bar the second, an entry of a popup menu the third; without a
// container nothing happens.
auto mAction::remove() -> mAction& {
  // Each test on the parent of that moment.
  Action self(handle());
  if(auto menu = parentMenu()) menu->remove(self);
  if(auto menuBar = parentMenuBar()) menuBar->remove(Menu(self.shared()));
  if(auto popupMenu = parentPopupMenu()) popupMenu->remove(self);
  return *this;
}

auto mMenu::allocate() -> pObject* { return backend().create(*this); }

auto mMenu::destruct() -> void {
  children::destruct(state.actions);
  mObject::destruct();
}

auto mMenu::reset() -> mMenu& {
  while(!state.actions.empty()) remove(Action(state.actions.last()));
  return *this;
}

auto mMenu::setParent(mObject* parent, int offset) -> mMenu& {
  children::destructReverse(state.actions);
  mObject::setParent(parent, offset);
  children::reattach(state.actions, *this);
  return *this;
}

auto mMenu::append(const Action& action) -> mMenu& {
  leaveContainer(*action.data());
  children::append(state.actions, *this, action.shared());
  if(auto peer = peerAs<pMenu>()) peer->updateMenuBar();
  return *this;
}

auto mMenu::remove(const Action& action) -> mMenu& {
  if(!children::contains(state.actions, action.data())) return *this;
  children::remove(state.actions, *action.data());
  if(auto peer = peerAs<pMenu>()) peer->updateMenuBar();
  return *this;
}

auto mMenu::action(uint32_t position) const -> Action {
  if(position < state.actions.size()) return Action(state.actions[position]);
  return Action();
}

auto mMenu::actions() const -> molv::vector<Action> { return children::handles<Action>(state.actions); }

auto mMenu::setIcon(const molv::image& icon) -> mMenu& {
  state.icon = icon;
  if(auto peer = peerAs<pMenu>()) {
    // The bitmap is replaced first because the rebuild hands the peer's current bitmap to the new
    // entry. In the other order the entry would be built with the old bitmap, which is then
    // destroyed.
    peer->updateIconBitmap();
    peer->updateMenuBar();
  }
  return *this;
}

auto mMenu::setText(const molv::string& text) -> mMenu& {
  state.text = text;
  if(auto peer = peerAs<pMenu>()) peer->updateMenuBar();
  return *this;
}

auto mMenuItem::allocate() -> pObject* { return backend().create(*this); }

auto mMenuItem::setIcon(const molv::image& icon) -> mMenuItem& {
  state.icon = icon;
  if(auto peer = peerAs<pMenuItem>()) {
    peer->createBitmap();
    peer->updateMenuBar();
  }
  return *this;
}

auto mMenuItem::setText(const molv::string& text) -> mMenuItem& {
  state.text = text;
  if(auto peer = peerAs<pMenuItem>()) peer->updateMenuBar();
  return *this;
}

auto mMenuCheckItem::allocate() -> pObject* { return backend().create(*this); }

// Writes only the mark, with no rebuild. If the entry is not placed in a native menu, the flag
// waits in the state and buildEntries() writes the mark when the entry is next built.
auto mMenuCheckItem::setChecked(bool checked) -> mMenuCheckItem& {
  state.checked = checked;
  if(auto peer = peerAs<pMenuCheckItem>()) peer->setChecked(checked);
  return *this;
}

auto mMenuCheckItem::setText(const molv::string& text) -> mMenuCheckItem& {
  state.text = text;
  if(auto peer = peerAs<pMenuCheckItem>()) peer->updateMenuBar();
  return *this;
}

auto mMenuRadioItem::allocate() -> pObject* { return backend().create(*this); }

auto mMenuRadioItem::group() const -> Group { return Group(state.group); }

auto mMenuRadioItem::setGroup(const Group& group) -> mMenuRadioItem& {
  // The state changes before the peer is told, since the peer finds the members through
  // state.group and not through its argument.
  setRadioGroup(*this, state.group, group);
  if(auto peer = peerAs<pMenuRadioItem>()) peer->setGroup(group);
  return *this;
}

auto mMenuRadioItem::setChecked() -> mMenuRadioItem& {
  // The flags are settled first; the peer then copies the flag of each placed member to its native
  // mark, so the old choice is cleared along with the new one being set.
  checkRadio(*this);
  if(auto peer = peerAs<pMenuRadioItem>()) peer->setChecked();
  return *this;
}

auto mMenuRadioItem::setText(const molv::string& text) -> mMenuRadioItem& {
  state.text = text;
  if(auto peer = peerAs<pMenuRadioItem>()) peer->updateMenuBar();
  return *this;
}

auto mMenuSeparator::allocate() -> pObject* { return backend().create(*this); }

}

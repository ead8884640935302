/*
 * Turns the tree of menu objects into native menus and leads a user's choice back to the object
 * chosen. A rebuild starts at a menu bar or a popup menu and goes down through pMenu::update() and
 * buildEntries(), which call each other for sub-menus. On the way it records in each peer whether
 * and where its entry was placed; later check and radio marks rely on that record. Rebuilds of
 * menu bars are put off while a MenuBarHold is alive.
 */
#include <halvex/core/native-menu.hpp>

#include <halvex/core/backend.hpp>
#include <halvex/core/handles.hpp>
#include <halvex/core/radio.hpp>

namespace halvex {

namespace {

auto native() -> NativeMenu& { return backend().nativeMenu(); }

// Counts the MenuBarHold objects alive, so holds can nest; the bars changed meanwhile are kept as
// weak references and may go away before the last hold ends.
uint32_t holds = 0;
molv::vector<wObject> heldBars;

// Appends the visible actions that have peers. Hidden entries get no
// position, so nothing addresses them until they are shown again.
auto buildEntries(uintptr_t menu, const molv::vector<sObject>& actions) -> void {
  // Cleared for the whole list first, so an entry hidden since the last build does not keep its
  // old position.
  for(auto& action : actions) {
    if(auto peer = (pAction*)action->peer()) peer->placed = false;
  }
  uint32_t position = 0;
  for(auto& action : actions) {
    auto peer = (pAction*)action->peer();
    if(!peer || !action->visible()) continue;
    bool grayed = !action->enabled();
    uintptr_t bitmap = 0;
    // Counts appended entries only: with A shown, B hidden and C shown, A gets 0 and C gets 1.
    // Both fields must be set before the marks below, which find their entry through
    // parentHandle() and position.
    peer->position = position;
    peer->placed = true;
    if(auto menuPeer = dynamic_cast<pMenu*>(peer)) {
      menuPeer->update();
      native().appendPopup(menu, menuPeer->handle, menuPeer->self().text(), grayed);
      bitmap = menuPeer->bitmap;
    } else if(dynamic_cast<pMenuSeparator*>(peer)) {
      native().appendSeparator(menu, position, grayed);
    } else if(auto item = dynamic_cast<pMenuItem*>(peer)) {
      native().appendString(menu, position, item->self().text(), grayed);
      bitmap = item->bitmap;
    } else if(auto check = dynamic_cast<pMenuCheckItem*>(peer)) {
      native().appendString(menu, position, check->self().text(), grayed);
      if(check->self().checked()) check->setChecked(true);
    } else if(auto radio = dynamic_cast<pMenuRadioItem*>(peer)) {
      native().appendString(menu, position, radio->self().text(), grayed);
      // This writes marks for the whole group; members further down this menu are not placed yet
      // and are passed over.
      if(radio->self().checked()) radio->self().setChecked();
    }
    native().setEntry(menu, position, action.data(), bitmap);
    position++;
  }
}

}

namespace {

auto runEntry(mObject& object) -> bool {
  if(auto item = dynamic_cast<mMenuItem*>(&object)) {
    item->doActivate();
    return true;
  }
  if(auto check = dynamic_cast<mMenuCheckItem*>(&object)) {
    if(auto peer = (pMenuCheckItem*)check->peer()) peer->onToggle();
    return true;
  }
  if(auto radio = dynamic_cast<mMenuRadioItem*>(&object)) {
    if(auto peer = (pMenuRadioItem*)radio->peer()) peer->onActivate();
    return true;
  }
  return false;
}

}

auto activateMenuEntry(mObject& object) -> bool {
  // Held first: the action may rebuild the menu that holds its entry.
  sObject bar;
  if(auto found = object.parentMenuBar(true)) bar = found->handle();
  // Menus and separators stop here. A radio item that is already checked still counts as run, so
  // the bar hears of the choice although the item's own callback is not called.
  if(!runEntry(object)) return false;
  if(bar) ((mMenuBar*)bar.data())->doActivate();
  return true;
}

auto pMenuBar::window() const -> mWindow* { return reference.parentWindow(true); }

auto pMenuBar::destruct() -> void {
  if(handle) native().destroy(handle);
  handle = 0;
  if(auto window = this->window()) {
    if(auto peer = (pWindow*)window->peer()) peer->setMenu(0);
  }
}

auto pMenuBar::attach(bool visible) -> void {
  auto window = this->window();
  if(!window || !window->peer()) return;
  auto peer = (pWindow*)window->peer();
  peer->setMenu(visible ? handle : 0);
  // The menu changes the frame; the client area keeps the size the program set.
  peer->setGeometry(window->geometry());
}

auto pMenuBar::setVisible(bool visible) -> void { attach(visible); }

MenuBarHold::MenuBarHold() { holds++; }

MenuBarHold::~MenuBarHold() {
  if(--holds) return;
  // The list is emptied before the rebuilds, so a hold begun during one of them collects its bars
  // in a fresh list.
  auto bars = std::move(heldBars);
  heldBars = {};
  for(auto& bar : bars) {
    auto object = bar.acquire();
    if(auto peer = object ? (pMenuBar*)object->peer() : nullptr) peer->update();
  }
}

auto pMenuBar::update() -> void {
  // Under a hold the old native menu stays in use and the bar is noted once, so five changes end
  // in one rebuild.
  if(holds) {
    for(auto& bar : heldBars) {
      if(bar.acquire().data() == &reference) return;
    }
    heldBars.append(wObject(reference.handle()));
    return;
  }
  if(handle) native().destroy(handle);
  handle = native().createMenuBar();
  uint32_t index = 0;
  for(auto& menu : self().state.menus) {
    auto peer = (pMenu*)menu->peer();
    if(peer) peer->placed = false;
    if(!peer || !menu->visible()) continue;
    peer->update();
    native().appendPopup(handle, peer->handle, peer->self().text(), !menu->enabled());
    native().setEntry(handle, index, menu.data(), 0);
    peer->position = index++;
    peer->placed = true;
  }
  attach(reference.visible(true));
}

auto pPopupMenu::destruct() -> void {
  if(handle) native().destroy(handle);
  handle = 0;
}

auto pPopupMenu::setVisible(bool visible) -> void {
  if(!visible) return;
  if(handle) native().destroy(handle);
  handle = native().createPopup();
  buildEntries(handle, self().state.actions);
  native().track(handle, *this);
}

auto pAction::updateMenuBar() -> void {
  if(auto menuBar = reference.parentMenuBar(true)) {
    if(auto peer = (pMenuBar*)menuBar->peer()) peer->update();
  }
}

auto pAction::parentHandle() const -> uintptr_t {
  // An entry that is not placed may carry a position from an earlier build, which could now belong
  // to another entry. A menu directly in a menu bar also gets 0, as only menus and popup menus are
  // looked up.
  if(!placed) return 0;
  if(auto menu = reference.parentMenu()) {
    if(auto peer = (pMenu*)menu->peer()) return peer->handle;
  }
  // Entries of a popup menu have their marks while it shows.
  if(auto popup = reference.parentPopupMenu()) {
    if(auto peer = (pPopupMenu*)popup->peer()) return peer->handle;
  }
  return 0;
}

auto pMenu::destruct() -> void {
  if(bitmap) native().destroyBitmap(bitmap);
  bitmap = 0;
  if(handle) native().destroy(handle);
  handle = 0;
}

auto pMenu::update() -> void {
  if(handle) native().destroy(handle);
  // The new handle is stored before the entries are built, because their marks look it up through
  // parentHandle().
  handle = native().createPopup();
  buildEntries(handle, self().state.actions);
}

auto pMenu::updateIconBitmap() -> void {
  if(bitmap) native().destroyBitmap(bitmap);
  auto& icon = self().state.icon;
  bitmap = icon && icon.width() && icon.height() ? native().createBitmap(icon) : 0;
}

auto pMenuItem::destruct() -> void {
  if(bitmap) native().destroyBitmap(bitmap);
  bitmap = 0;
}

auto pMenuItem::createBitmap() -> void {
  if(bitmap) native().destroyBitmap(bitmap);
  // An empty image, or one with a zero side such as 16 by 0, gives no bitmap. The caller must
  // rebuild the bar afterwards for the entry to take the new one.
  auto& icon = self().state.icon;
  bitmap = icon && icon.width() && icon.height() ? native().createBitmap(icon) : 0;
}

auto pMenuCheckItem::setChecked(bool checked) -> void {
  if(auto menu = parentHandle()) native().setCheck(menu, position, checked, false);
}

auto pMenuCheckItem::onToggle() -> void {
  auto& item = self();
  // Flag and mark change before the callback runs, so the callback reads the new value from
  // checked().
  item.state.checked = !item.state.checked;
  setChecked(item.state.checked);
  item.doToggle();
}

auto pMenuRadioItem::setGroup(const Group&) -> void {
  settleRadio<mMenuRadioItem>(self().state.group);
  setChecked();
}

auto pMenuRadioItem::setChecked() -> void {
  // A group may hold radio items that are not menu entries, hence the cast. Each member is looked
  // up in its own native menu, so a group can span several menus.
  radioMembers(self().state.group, [](mObject& member) {
    auto item = dynamic_cast<mMenuRadioItem*>(&member);
    if(!item || !item->peer()) return;
    auto peer = (pMenuRadioItem*)item->peer();
    if(auto menu = peer->parentHandle()) native().setCheck(menu, peer->position, item->checked(), true);
  });
}

auto pMenuRadioItem::onActivate() -> void {
  auto& item = self();
  if(item.checked()) return;
  // Calls the item's setChecked(), not the peer's: it settles the flags and then comes back to the
  // peer for the marks.
  item.setChecked();
  item.doActivate();
}

}

/*
 * Checks how menu objects become native menus and how a chosen entry gets back to its object's
 * callbacks. Each test starts with a menu bar attached to a window, adds entries, then reads the
 * fake backend's native menus through their handles, or its log through backend.take(). A change
 * such as a new text rebuilds the bar and its popups under new handles, so a handle has to be read
 * again afterwards. Choices go in through activateMenuEntry, which takes the entry's object and
 * answers whether it was a choice at all.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {

struct HalvexMenus : fake::Test {
  // The window's menu bar and the native popup of each of its menus.
  auto bar() -> uintptr_t { return ((pMenuBar*)menuBar->peer())->handle; }
  // Needs a menu that has a peer; the entries of a bar that is in no window have none.
  auto popup(const Menu& menu) -> uintptr_t { return ((pMenu*)menu->peer())->handle; }
  auto texts(uintptr_t menu) -> Lines { return backend.menus.texts(menu); }

  // Must stay declared before menuBar, whose initialiser attaches it to this window: members are
  // constructed in declaration order.
  Window window;
  MenuBar menuBar{&window};
};

}

TEST_F(HalvexMenus, BarShowsVisibleMenusWithTheirEntries) {
  auto file = Menu(&menuBar).setText("File");
  auto hidden = Menu(&menuBar).setText("Hidden");
  auto help = Menu(&menuBar).setText("Help");
  // The handle is a temporary; the menu it was appended to keeps the entry alive.
  MenuItem(&file).setText("Open");
  // The braces matter: with parentheses this statement would declare a reference named file
  // instead of making a separator.
  MenuSeparator{&file};
  auto recent = Menu(&file).setText("Recent");
  MenuItem(&recent).setText("game.sfc");
  hidden.setVisible(false);

  // Hidden stays a child of the bar but gets no native entry, so Help, the third child, is native
  // entry 1.
  EXPECT_EQ(texts(bar()), (Lines{"File", "Help"}));
  EXPECT_EQ(texts(popup(file)), (Lines{"Open", "-", "Recent"}));
  EXPECT_EQ(texts(popup(recent)), (Lines{"game.sfc"}));
  // Every entry carries its object.
  EXPECT_EQ(backend.menus.menus[bar()].entries[1].object, help.data());
  EXPECT_EQ(backend.menus.menus[popup(file)].entries[2].submenu, popup(recent));
}

TEST_F(HalvexMenus, HiddenEntriesShiftPositionsAndGetNone) {
  auto menu = Menu(&menuBar).setText("Menu");
  auto one = MenuItem(&menu).setText("one");
  auto two = MenuCheckItem(&menu).setText("two");
  auto three = MenuCheckItem(&menu).setText("three");
  two.setVisible(false);
  EXPECT_EQ(texts(popup(menu)), (Lines{"one", "three"}));
  // The position counts placed entries only: three is the menu's third child but the popup's
  // second entry.
  EXPECT_EQ(((pAction*)three->peer())->position, 1u);
  EXPECT_FALSE(((pAction*)two->peer())->placed);

  // The hidden item's mark must not land on its visible neighbour.
  two.setChecked(true);
  EXPECT_EQ(texts(popup(menu)), (Lines{"one", "three"}));
  three.setChecked(true);
  EXPECT_EQ(texts(popup(menu)), (Lines{"one", "three(x)"}));
  // A chosen entry is found by its object, not its position.
  EXPECT_TRUE(activateMenuEntry(*backend.menus.menus[popup(menu)].entries[1].object));
  // It was checked just above, so choosing it toggled the mark off.
  EXPECT_FALSE(three->checked());
}

TEST_F(HalvexMenus, GrayedOnlyByTheirOwnEnabledFlags) {
  auto menu = Menu(&menuBar).setText("Menu");
  auto sub = Menu(&menu).setText("Sub");
  MenuItem(&sub).setText("inner");
  // This grays the entry Sub in its parent's popup; inner keeps its own flag and is not grayed
  // with it.
  sub.setEnabled(false);
  EXPECT_EQ(texts(popup(menu)), (Lines{"Sub(g)"}));
  EXPECT_EQ(texts(popup(sub)), (Lines{"inner"}));
  menuBar.setEnabled(false);
  EXPECT_EQ(texts(bar()), (Lines{"Menu"}));
}

TEST_F(HalvexMenus, ChangesRebuildTheBarAndDropTheOldMenus) {
  auto menu = Menu(&menuBar).setText("Menu");
  auto item = MenuItem(&menu).setText("before");
  // Both handles are copied before the change, because the peers hold only the current ones.
  auto oldBar = bar();
  auto oldPopup = popup(menu);
  item.setText("after");
  EXPECT_NE(bar(), oldBar);
  EXPECT_TRUE(backend.menus.menus[oldBar].destroyed);
  EXPECT_TRUE(backend.menus.menus[oldPopup].destroyed);
  EXPECT_EQ(texts(popup(menu)), (Lines{"after"}));
  // The new bar and its one popup; a count above 2 would mean a rebuild had left old menus behind.
  EXPECT_EQ(backend.menus.live(), 2u);
}

TEST_F(HalvexMenus, DestroyingTheBarDetachesAndForgetsItsMenu) {
  Menu(&menuBar).setText("Menu");
  auto peer = (pMenuBar*)menuBar->peer();
  auto handle = peer->handle;
  backend.take();
  peer->destruct();
  EXPECT_TRUE(backend.menus.menus[handle].destroyed);
  EXPECT_EQ(peer->handle, 0u);
  // The window is given menu 0 as part of the destruction, so it does not keep a handle to a
  // destroyed menu.
  EXPECT_EQ(backend.take(), (Lines{"destruct ?", "menu ? 0"}));
  // A second destruction frees nothing twice.
  peer->destruct();
  peer->update();
}

TEST_F(HalvexMenus, HiddenBarOrWindowShowsNoMenu) {
  Menu(&menuBar).setText("Menu");
  window.setVisible(true);
  backend.take();
  menuBar.setVisible(false);
  auto lines = backend.take();
  // Stops the test here if the log is too short, since lines[1] is read next.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "menu ? 0");
  menuBar.setVisible(true);
  lines = backend.take();
  // bar() is read after the bar is shown again, so the window must have been given the handle the
  // peer holds now.
  EXPECT_EQ(lines[1], "menu ? " + std::to_string(bar()));
}

TEST_F(HalvexMenus, ChoosingEntriesRunsTheirCallbacks) {
  auto menu = Menu(&menuBar).setText("Menu");
  int activated = 0, toggled = 0, picked = 0;
  auto item = MenuItem(&menu).onActivate([&] { activated++; });
  auto check = MenuCheckItem(&menu).onToggle([&] { toggled++; });
  auto a = MenuRadioItem(&menu).onActivate([&] { picked++; });
  auto b = MenuRadioItem(&menu).onActivate([&] { picked++; });
  auto group = Group();
  group->append(Object(a.shared())).append(Object(b.shared()));
  a.setChecked();

  activateMenuEntry(*item.data());
  activateMenuEntry(*check.data());
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(toggled, 1);
  EXPECT_TRUE(check->checked());
  activateMenuEntry(*a.data());
  // a was already checked, so choosing it runs no callback; choosing b then moves the mark and
  // counts one.
  EXPECT_EQ(picked, 0);
  activateMenuEntry(*b.data());
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(b->checked());
  EXPECT_FALSE(a->checked());
  // No entry has a text, so only the marks show: the plain item, the toggled check item, a without
  // and b with its mark.
  EXPECT_EQ(texts(popup(menu)), (Lines{"", "(x)", "", "(x)"}));
  EXPECT_FALSE(activateMenuEntry(*menu.data()));

  // The do-operations only call.
  check->doToggle();
  EXPECT_TRUE(check->checked());
}

// The bar hears of a choice after the entry's own action, from any depth,
// even when that action took the entry out of its menu; a menu itself,
// which is no choice, and an entry outside the bar tell it nothing.
TEST_F(HalvexMenus, TheBarHearsOfEveryChoiceAfterItsAction) {
  Lines heard;
  menuBar->onActivate([&] { heard.push_back("bar"); });
  auto menu = Menu(&menuBar).setText("Menu");
  auto sub = Menu(&menu).setText("Sub");
  auto item = MenuItem(&menu).onActivate([&] { heard.push_back("item"); });
  auto check = MenuCheckItem(&sub).onToggle([&] { heard.push_back("check"); });
  auto radio = MenuRadioItem(&sub).onActivate([&] { heard.push_back("radio"); });
  auto rebuilt = MenuItem(&sub);
  rebuilt.onActivate([&] {
    heard.push_back("rebuild");
    // From here the entry has no parent left to lead to the bar, so the bar has to be found before
    // the action runs.
    sub.reset();
  });
  // rebuilt comes last because its action empties sub, which also holds check and radio; chosen
  // after it, they would no longer be in the bar. The list's type is spelled out because the
  // data() pointers differ in type.
  for(mObject* entry : std::initializer_list<mObject*>{item.data(), check.data(), radio.data(), rebuilt.data()}) {
    EXPECT_TRUE(activateMenuEntry(*entry));
  }
  EXPECT_EQ(heard, (Lines{"item", "bar", "check", "bar", "radio", "bar", "rebuild", "bar"}));

  heard.clear();
  EXPECT_FALSE(activateMenuEntry(*menu.data()));
  auto popupMenu = PopupMenu();
  auto outside = MenuItem(&popupMenu).onActivate([&] { heard.push_back("outside"); });
  // Still a choice, so the answer is true, though there is no bar above it to tell.
  EXPECT_TRUE(activateMenuEntry(*outside.data()));
  EXPECT_EQ(heard, Lines{"outside"});
}

TEST_F(HalvexMenus, CheckMarksFollowTheStoredFlagAtEveryBuild) {
  auto detached = MenuBar();
  auto menu = Menu(&detached).setText("Menu");
  auto check = MenuCheckItem(&menu).setText("check");
  check.setChecked(true);
  EXPECT_FALSE(check->peer());
  // Attaching makes the peers and builds the popup. setChecked had no peer to tell, so the mark
  // can come only from the stored flag.
  window.append(detached);
  auto handle = ((pMenu*)menu->peer())->handle;
  EXPECT_EQ(texts(handle), (Lines{"check(x)"}));
}

TEST_F(HalvexMenus, ChildListsRenumberAndResetLastFirst) {
  auto menu = Menu(&menuBar);
  // These handles keep the items alive after the reset, so their parent and offset can still be
  // checked.
  molv::vector<MenuItem> items;
  for(auto name : {"a", "b", "c"}) items.append(fake::named(MenuItem(&menu), name));
  backend.take();
  menu.reset();
  auto lines = backend.take();
  Lines destructs;
  for(auto& line : lines) {
    if(line.rfind("destruct", 0) == 0) destructs.push_back(line);
  }
  EXPECT_EQ(destructs, (Lines{"destruct c", "destruct b", "destruct a"}));
  for(auto& item : items) {
    EXPECT_FALSE(item->parent());
    EXPECT_EQ(item->offset(), -1);
  }
  EXPECT_TRUE(texts(popup(menu)).empty());

  auto second = Menu(&menuBar).setText("second");
  auto third = Menu(&menuBar).setText("third");
  // Removing the first menu moves the others down one, from offsets 1 and 2 to 0 and 1.
  menuBar->remove(menu);
  EXPECT_EQ(second->offset(), 0);
  EXPECT_EQ(third->offset(), 1);
  EXPECT_EQ(texts(bar()), (Lines{"second", "third"}));
  // An index past the end answers an empty handle, not an error.
  auto missing = menuBar->menu(5);
  EXPECT_FALSE(missing);
  EXPECT_EQ(menuBar->menuCount(), 2u);
}

TEST_F(HalvexMenus, AppendingTakesAnEntryOutOfItsOldContainer) {
  auto first = Menu(&menuBar).setText("first");
  auto second = Menu(&menuBar).setText("second");
  auto item = MenuItem(&first).setText("item");
  second.append(item);
  EXPECT_EQ(first->actionCount(), 0u);
  EXPECT_EQ(second->actionCount(), 1u);
  EXPECT_EQ(item->parent(), second.data());
  // The offset counts within the new menu, which was empty before.
  EXPECT_EQ(item->offset(), 0);
  EXPECT_TRUE(texts(popup(first)).empty());
  EXPECT_EQ(texts(popup(second)), (Lines{"item"}));
}

TEST_F(HalvexMenus, RadioGroupsOfMenuItems) {
  auto menu = Menu(&menuBar);
  auto a = MenuRadioItem(&menu).setText("a");
  auto b = MenuRadioItem(&menu).setText("b");
  auto alone = MenuRadioItem(&menu).setText("alone");
  auto group = Group();
  b.setChecked();
  // Joining a group: the group's checked member stays; a alone in it got
  // the mark when it joined, so b, checked in its old group, loses it.
  group->append(Object(a.shared())).append(Object(b.shared()));
  EXPECT_TRUE(a->checked());
  EXPECT_FALSE(b->checked());
  // alone was not appended to the group, so checking it leaves a's mark in place.
  alone.setChecked();
  EXPECT_TRUE(a->checked());
  EXPECT_TRUE(alone->checked());

  auto unattached = MenuRadioItem();
  auto button = RadioButton();
  group->append(Object(unattached.shared())).append(Object(button.shared()));
  auto items = group.menuRadioItems();
  // The group has four members by now, but the list leaves out the item that is in no menu and the
  // radio button, which is no menu item.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0] == a);
  EXPECT_TRUE(items[1] == b);
}

TEST_F(HalvexMenus, AttachingAGroupKeepsItsCheckedMember) {
  auto detached = MenuBar();
  auto menu = Menu(&detached);
  auto group = Group();
  molv::vector<MenuRadioItem> items;
  for(auto name : {"a", "b", "c"}) {
    items.append(MenuRadioItem(&menu).setText(name));
    group->append(Object(items.last().shared()));
  }
  items[1].setChecked();
  // This gives every member its peer. a, the first in the group, must not take the mark here,
  // since b is already flagged.
  window.append(detached);
  EXPECT_FALSE(items[0]->checked());
  EXPECT_TRUE(items[1]->checked());
  EXPECT_FALSE(items[2]->checked());
  EXPECT_EQ(texts(popup(menu)), (Lines{"a", "b(x)", "c"}));

  // With none flagged the first member with a peer is checked, and only one.
  auto other = Group();
  auto d = MenuRadioItem(&menu).setText("d");
  auto e = MenuRadioItem(&menu).setText("e");
  // Clears the flags in the state itself, past the setters, so that neither item brings a mark
  // into the group.
  d->state.checked = e->state.checked = false;
  other->append(Object(d.shared())).append(Object(e.shared()));
  EXPECT_TRUE(d->checked());
  EXPECT_FALSE(e->checked());
}

TEST_F(HalvexMenus, PopupEntriesShowTheirMarks) {
  auto popupMenu = PopupMenu();
  auto check = MenuCheckItem();
  popupMenu.append(check);
  check.setChecked(true);
  popupMenu.setVisible(true);
  EXPECT_EQ(texts(((pPopupMenu*)popupMenu->peer())->handle), (Lines{"(x)"}));
  // Toggles the mark off, and the popup's entry follows without being shown again.
  activateMenuEntry(*check.data());
  EXPECT_EQ(texts(((pPopupMenu*)popupMenu->peer())->handle), (Lines{""}));
}

TEST_F(HalvexMenus, PopupMenusAreBuiltEachTimeTheyShow) {
  auto popupMenu = fake::named(PopupMenu(), "popup");
  MenuItem(&popupMenu).setText("one");
  auto two = MenuItem(&popupMenu).setText("two");
  backend.take();
  popupMenu.setVisible(true);
  two.setVisible(false);
  // Showing a menu that was never hidden still builds it anew. The number in a track line is the
  // count of entries shown: 2 before two was hidden, 1 after.
  popupMenu.setVisible(true);
  Lines tracks;
  for(auto& line : backend.take()) {
    if(line.rfind("track", 0) == 0) tracks.push_back(line);
  }
  EXPECT_EQ(tracks, (Lines{"track popup 2", "track popup 1"}));
}

TEST_F(HalvexMenus, AHeldBarIsRebuiltOnceWhenTheLastHoldEnds) {
  auto menu = Menu(&menuBar).setText("Menu");
  auto oldBar = bar();
  {
    // A hold lasts as long as its scope, and holds nest: only the end of the outermost one lets
    // the bar be rebuilt.
    MenuBarHold outer;
    {
      MenuBarHold inner;
      for(auto name : {"one", "two", "three"}) MenuItem(&menu).setText(name);
    }
    // The inner hold ended, the outer still holds: the old entries stay.
    EXPECT_EQ(bar(), oldBar);
    // Empty because the popup was last built before the three items were added.
    EXPECT_EQ(texts(popup(menu)), Lines{});
  }
  EXPECT_NE(bar(), oldBar);
  EXPECT_EQ(texts(popup(menu)), (Lines{"one", "two", "three"}));
  // The bar and popup from before the holds are gone; only the rebuilt pair is left.
  EXPECT_EQ(backend.menus.live(), 2u);
}

/*
 * Checks how a combo button keeps its entries' offsets, parents and selection, first as portable
 * objects alone, then inside a window on the recording backend. The fixture's items share state
 * with the entries in the combo, so a change made through either is seen by both. Once a window
 * holds the combo, peers exist and backend.take() returns their calls in order.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {
struct HalvexComboButton : fake::Test {
  HalvexComboButton() {
    for(auto text : {"A", "B", "C"}) {
      auto item = fake::named(ComboButtonItem(), text).setText(text);
      items.append(item);
      combo.append(item);
    }
  }
  auto selectedText() -> molv::string { return combo->selected()->text(); }

  ComboButton combo = fake::named(ComboButton(), "combo");
  molv::vector<ComboButtonItem> items;
};
}

TEST_F(HalvexComboButton, TheFirstEntryIsSelected) {
  EXPECT_EQ(selectedText(), "A");
  EXPECT_EQ(combo->itemCount(), 3u);
  // One past the end: shared() holds but the handle itself is false, so callers must test the
  // handle.
  auto outside = combo->item(3);
  EXPECT_TRUE(outside.shared());
  EXPECT_FALSE(outside);
  EXPECT_EQ(combo->itemCount(), 3u);
  items[2].setSelected();
  EXPECT_EQ(selectedText(), "C");
  EXPECT_FALSE(items[0]->selected());
}

TEST_F(HalvexComboButton, RemovingRenumbersAndDetaches) {
  combo->remove(items[1]);
  EXPECT_EQ(items[0]->offset(), 0);
  EXPECT_EQ(items[2]->offset(), 1);
  EXPECT_EQ(items[1]->offset(), -1);
  EXPECT_FALSE(items[1]->parent());
  // Removing a foreign entry changes nothing.
  combo->remove(items[1]);
  combo->remove(ComboButtonItem());
  EXPECT_EQ(combo->itemCount(), 2u);
}

// The selection falls to the first entry left: without B it is A, without A it is C, and without C
// there is none.
TEST_F(HalvexComboButton, RemovingTheSelectedEntrySelectsTheNewFirst) {
  items[1].setSelected();
  combo->remove(items[1]);
  EXPECT_EQ(selectedText(), "A");
  combo->remove(items[0]);
  EXPECT_EQ(selectedText(), "C");
  EXPECT_TRUE(items[2]->selected());
  combo->remove(items[2]);
  EXPECT_FALSE(combo->selected());
}

TEST_F(HalvexComboButton, NativeListFollowsTheModel) {
  Window window;
  window.append(combo);
  auto lines = backend.take();
  // Only the last three lines matter here; the window and the combo itself are constructed before
  // them.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), (Lines{"construct A", "construct B", "construct C"}));
  auto d = fake::named(ComboButtonItem(), "D").setText("D");
  combo.append(d);
  EXPECT_EQ(backend.take(), (Lines{"construct D", "append combo D"}));
  items[1].setSelected();
  EXPECT_EQ(backend.take(), (Lines{"select B"}));
  combo->reset();
  // Last to first, each entry leaving the native list before its own peer goes.
  EXPECT_EQ(backend.take(), (Lines{"remove combo D", "destruct D", "remove combo C", "destruct C", "remove combo B", "destruct B", "remove combo A", "destruct A"}));
}

TEST_F(HalvexComboButton, ReleasingTheComboButtonDetachesItsEntries) {
  // Drops the fixture's handle to the combo, while items keeps the entries alive to be looked at.
  combo = ComboButton(sObject());
  for(auto& item : items) {
    EXPECT_FALSE(item->parent());
    EXPECT_EQ(item->offset(), -1);
  }
  // Icons are kept but shown nowhere.
  items[0]->setIcon(molv::image());
}

TEST_F(HalvexComboButton, AUserChoiceSelectsAndReports) {
  Window window;
  window.append(combo);
  int changes = 0;
  combo.onChange([&] { changes++; });
  backend.take();
  auto peer = (pComboButton*)combo->peer();
  // An index of -1 means no choice and must not report a change.
  peer->onChange(-1);
  EXPECT_EQ(changes, 0);
  peer->onChange(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(selectedText(), "C");
  EXPECT_FALSE(items[0]->selected());
  EXPECT_EQ(backend.take(), (Lines{"select C"}));
}

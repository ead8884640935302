/*
 * Checks how a tab frame keeps its selection, numbering, content and fonts as tabs are added,
 * chosen and removed. The fixture fills one frame with three tabs before each test and keeps its
 * own handles to them, so a removed tab can still be inspected. The frame starts without a window,
 * and tests that need peers append it to one first.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {
struct HalvexTabFrame : fake::Test {
  // The members below are initialised before this body runs, so the frame exists when the tabs are
  // appended.
  HalvexTabFrame() {
    for(auto name : {"first", "second", "third"}) {
      auto item = fake::named(TabFrameItem(), name);
      item.setText(name);
      items.append(item);
      frame.append(item);
    }
  }
  TabFrame frame = fake::named(TabFrame(), "frame");
  molv::vector<TabFrameItem> items;
};
}

TEST_F(HalvexTabFrame, OnlyTheFirstTabStartsSelected) {
  EXPECT_TRUE(items[0]->selected());
  EXPECT_FALSE(items[1]->selected());
  EXPECT_TRUE(frame->selected() == items[0]);
  int changes = 0;
  frame->onChange([&] { changes++; });
  items[2]->setSelected();
  // Selecting from the program does not call the callback. Only the peer's event does, as the last
  // test shows.
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(items[0]->selected());
  EXPECT_TRUE(frame->selected() == items[2]);
  // Clears the flag directly to reach a state with no tab selected.
  items[2]->state.selected = false;
  auto none = frame->selected();
  // With nothing selected the result is a real but detached item, so it can be used without a null
  // check. An index past the end gives a handle with no object instead.
  EXPECT_TRUE(none.shared());
  EXPECT_FALSE(none->parent());
  EXPECT_FALSE(frame->item(3).shared());
}

TEST_F(HalvexTabFrame, RemovingTheMiddleTabRenumbersAndKeepsItsContent) {
  auto content = Label();
  items[1].append(content);
  frame->remove(items[1]);
  EXPECT_EQ(items[0]->offset(), 0);
  EXPECT_EQ(items[2]->offset(), 1);
  EXPECT_EQ(items[1]->offset(), -1);
  EXPECT_FALSE(items[1]->parent());
  EXPECT_TRUE(items[1]->sizable() == content);
  // Removing the selected tab selects no other.
  frame->remove(items[0]);
  EXPECT_FALSE(items[2]->selected());
}

TEST_F(HalvexTabFrame, ResetRemovesTheLastTabFirst) {
  Window window;
  window.append(frame);
  backend.take();
  frame->reset();
  Lines destructs;
  for(auto& line : backend.take()) {
    if(line.rfind("destruct", 0) == 0) destructs.push_back(line);
  }
  EXPECT_EQ(destructs, (Lines{"destruct third", "destruct second", "destruct first"}));
}

TEST_F(HalvexTabFrame, ASecondContentReplacesTheFirst) {
  auto one = Label(), two = Label();
  items[0].append(one);
  items[0].append(two);
  // A tab holds one content, so the second append detaches the first.
  EXPECT_FALSE(one->parent());
  EXPECT_EQ(two->parent(), items[0].data());
  items[0]->reset();
  EXPECT_FALSE(two->parent());
  EXPECT_FALSE(items[0]->sizable().shared());
}

TEST_F(HalvexTabFrame, FontsReachTabsAndContentWithoutTheirOwn) {
  auto own = Label(), plain = Label();
  own.setFont(Font(Font::Serif, 10));
  items[0].append(own);
  items[1].append(plain);
  frame.setFont(Font(Font::Mono, 8));
  EXPECT_EQ(plain.font(true), Font(Font::Mono, 8));
  EXPECT_EQ(own.font(true), Font(Font::Serif, 10));
  int seen = 0;
  frame->onItem([&](TabFrameItem item) { seen = item->offset(); });
  frame->doItem(items[2]);
  EXPECT_EQ(seen, 2);
}

TEST_F(HalvexTabFrame, AUserChoiceSelectsOneTabAndReports) {
  Window window;
  window.append(frame);
  int changes = 0;
  frame->onChange([&] { changes++; });
  ((pTabFrame*)frame->peer())->onChange(1);
  // The peer reports index 1, the second tab, as if the user had clicked it.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(frame->selected() == items[1]);
  EXPECT_FALSE(items[0]->selected());
}

/*
 * Checks the screen scale factors and how a layout's cells react to their setters, to a new child
 * and to the child's visibility. The fixture tests read effects from the fake backend's log, which
 * backend.take() empties, so they call it once to drop the set-up lines before the step they
 * measure. Cells are reached by casting entries of cellList to the cell type of that layout.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {
struct HalvexLayout : fake::Test {};
}

TEST(HalvexScale, DpiGivesTheFactorToTheNearestHalf) {
  struct Case {
    float dpi;
    float spacing;
  };
  // The values fit dpi / 96 rounded to the nearest half, ties going up: 108 gives 1.125, so 1.0
  // and a gap of 5; 120 gives 1.25, so 1.5 and 7.5.
  const Case cases[] = {
    {72, 5.0}, {96, 5.0}, {108, 5.0}, {120, 7.5}, {132, 7.5}, {144, 7.5},
    {168, 10.0}, {192, 10.0}, {216, 12.5}, {240, 12.5}, {288, 15.0},
  };
  for(auto& c : cases) EXPECT_EQ(float(5.0 * dpiFactor(c.dpi)), c.spacing) << c.dpi;
  EXPECT_EQ(float(3 * dpiFactor(120)), 4.5f);
}

TEST(HalvexScale, ApplicationScaleMultipliesAndDivides) {
  EXPECT_EQ(Application::scale(3), 3);
  EXPECT_EQ(Application::unscale(3), 3);
  Application::setScale(2.0);
  EXPECT_EQ(Application::scale(3), 6);
  EXPECT_EQ(Application::unscale(3), 1.5);
  // The scale belongs to the application, not to one test, so the 2.0 must not outlive this one.
  Application::setScale();
}

TEST_F(HalvexLayout, DefaultSpacingFollowsTheScreen) {
  // The factors are taken once per process, at first use.
  EXPECT_EQ(HorizontalLayout()->spacing(), scaleX(5));
  EXPECT_EQ(VerticalLayout()->spacing(), scaleY(5));
  auto layout = VerticalLayout();
  layout.append(Label(), {});
  auto cell = (mVerticalLayoutCell*)layout->cellList[0].data();
  EXPECT_EQ(cell->spacing(), scaleY(5));
}

TEST_F(HalvexLayout, SettersLayTheParentOutAgain) {
  Window window;
  auto layout = fake::named(VerticalLayout(), "layout");
  auto label = Label();
  layout.append(label, {10, 10});
  window.append(layout);
  layout.setGeometry({0, 0, 50, 60});
  backend.take();
  auto cell = (mVerticalLayoutCell*)layout->cellList[0].data();
  cell->setSpacing(2).setSize({4, 4}).setAlignment(0.5f);
  // Keeps only lines that name the layout and empties the log, so the later count of 2 covers just
  // setPadding and setAlignment.
  auto ofLayout = [&] {
    Lines lines;
    for(auto& line : backend.take()) if(line.find(" layout ") != std::string::npos) lines.push_back(line);
    return lines;
  };
  EXPECT_EQ(ofLayout(), (Lines{"geometry layout 0,0,50,60", "geometry layout 0,0,50,60", "geometry layout 0,0,50,60"}));
  layout->setPadding({1, 1, 1, 1});
  layout->setAlignment();
  EXPECT_FALSE(layout->alignment());
  EXPECT_EQ(ofLayout().size(), 2u);

  // A detached cell only stores.
  auto detached = make<mVerticalLayoutCell>();
  ((mVerticalLayoutCell*)detached.data())->setSpacing(3);
  EXPECT_EQ(((mVerticalLayoutCell*)detached.data())->spacing(), 3);
  EXPECT_TRUE(backend.take().empty());
}

TEST_F(HalvexLayout, CollapsibleCellsHoldHiddenCollapsibleChildren) {
  auto layout = HorizontalLayout();
  auto label = Label();
  layout.append(label, {});
  auto cell = (mHorizontalLayoutCell*)layout->cellList[0].data();
  EXPECT_FALSE(cell->collapsible());
  label->setCollapsible();
  label.setVisible(false);
  // Both conditions are needed: the flag stays set to the end, yet showing the child again is
  // enough to make the cell count.
  EXPECT_TRUE(cell->collapsible());
  label.setVisible(true);
  EXPECT_FALSE(cell->collapsible());
}

TEST_F(HalvexLayout, NewCellChildGetsItsParentAndPeer) {
  Window window;
  auto layout = VerticalLayout();
  auto old = fake::named(Label(), "old"), fresh = fake::named(Label(), "fresh");
  layout.append(old, {});
  window.append(layout);
  backend.take();
  auto cell = (mVerticalLayoutCell*)layout->cellList[0].data();
  cell->setSizable(fresh);
  auto lines = backend.take();
  // The old child's peer goes before the new child's is made.
  EXPECT_EQ(lines[0], "destruct old");
  EXPECT_EQ(lines[1], "construct fresh");
  EXPECT_FALSE(old->parent());
  EXPECT_EQ(fresh->parent(), cell);
  cell->setSizable(Sizable(sObject()));
  EXPECT_FALSE(fresh->parent());
  // Without a child the cell answers a new, empty sizable.
  EXPECT_FALSE(cell->child);
  EXPECT_NE(cell->sizable().data(), fresh.data());
}

TEST_F(HalvexLayout, TableLayoutMakesItsColumnAndRowRecords) {
  auto table = TableLayout();
  table->setSize({3, 2});
  EXPECT_EQ(table->columnCount(), 3u);
  EXPECT_EQ(table->rowCount(), 2u);
  EXPECT_EQ(((mTableLayoutColumn*)table->columns()[0].data())->spacing(), scaleX(5));
  table->setSize({1, 1});
  EXPECT_EQ(table->columnCount(), 1u);
  auto label = Label();
  table.append(label, {});
  // The label's direct parent is its cell; this lookup passes over the cell to the table.
  EXPECT_EQ(label->parentSizable(true), table.data());
}

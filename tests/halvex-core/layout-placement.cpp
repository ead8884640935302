#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {

// A child with a fixed minimum that counts the geometries it is given.
struct Stub : mSizable {
  auto minimumSize() const -> Size override { return minimum; }
  auto setGeometry(Geometry geometry) -> Stub& override {
    placed++;
    mSizable::setGeometry(geometry);
    return *this;
  }
  Size minimum;
  uint32_t placed = 0;
};

struct Child {
  explicit Child(Size minimum = {}) : handle(make<Stub>()) { stub().minimum = minimum; }
  auto stub() const -> Stub& { return *(Stub*)handle.data(); }
  auto sizable() const -> Sizable { return Sizable(handle); }
  auto geometry() const -> Geometry { return stub().geometry(); }
  sObject handle;
};

// The layouts' spacing defaults depend on the screen; these tests give every gap.
struct HalvexLayoutPlacement : fake::Test {};

TEST_F(HalvexLayoutPlacement, RowSharesWhatFixedCellsLeaveAmongFillCells) {
  Child a, b, c;
  HorizontalLayout row;
  row->append(a.sizable(), {100, 0}, 5).append(b.sizable(), {-1, 0}, 5).append(c.sizable(), {-1, 0}, 5);
  row->setGeometry({0, 0, 300, 30});
  EXPECT_EQ(a.geometry(), Geometry(0, 0, 100, 0));
  EXPECT_EQ(b.geometry(), Geometry(105, 0, 95, 0));
  EXPECT_EQ(c.geometry(), Geometry(205, 0, 95, 0));

  // A collapsible hidden child gives up its width and gap and keeps its old geometry.
  b.stub().setCollapsible(true);
  b.stub().setVisible(false);
  row->setGeometry({0, 0, 300, 30});
  EXPECT_EQ(c.geometry(), Geometry(105, 0, 195, 0));
  EXPECT_EQ(b.geometry(), Geometry(105, 0, 95, 0));
  // Hidden but not collapsible: laid out as if visible.
  b.stub().setCollapsible(false);
  row->setGeometry({0, 0, 300, 30});
  EXPECT_EQ(b.geometry(), Geometry(105, 0, 95, 0));
  EXPECT_EQ(c.geometry(), Geometry(205, 0, 95, 0));

  // Fixed parts wider than the box: the share goes negative, unclamped.
  Child d, e;
  HorizontalLayout tight;
  tight->append(d.sizable(), {400, 0}, 0).append(e.sizable(), {-1, 0}, 0);
  tight->setGeometry({0, 0, 300, 10});
  EXPECT_EQ(e.geometry(), Geometry(400, 0, -100, 0));
}

TEST_F(HalvexLayoutPlacement, RowAlignsAcrossWithinTheTallestBand) {
  struct Case {
    float first, second;          // cell heights
    molv::maybe<float> alignment;  // of the first cell
    float y, height;               // the first child's placement
  };
  const Case cases[] = {
    {20, 30, {}, 15, 20},     // centred by default in the 30-pixel band: 10 + 5
    {20, 30, 0.0f, 10, 20},
    {20, 30, 1.0f, 20, 20},
    {20, -1, {}, 25, 20},     // a -1 cell makes the band the content height, 50
  };
  for(auto& c : cases) {
    Child a, b;
    HorizontalLayout row;
    row->append(a.sizable(), {10, c.first}, 0).append(b.sizable(), {10, c.second}, 0);
    if(c.alignment) row->cell(0)->setAlignment(c.alignment);
    row->setGeometry({0, 10, 100, 50});
    EXPECT_EQ(a.geometry().y(), c.y) << c.first << " " << c.second;
    EXPECT_EQ(a.geometry().height(), c.height);
    if(c.second == -1) {
      EXPECT_EQ(b.geometry(), Geometry(10, 10, 10, 50));
    }
  }
  // A minimum of -1 across takes the whole band.
  Child tall({10, 40}), stretchy({10, -1});
  HorizontalLayout row;
  row->append(tall.sizable(), {0, 0}, 0).append(stretchy.sizable(), {0, 0}, 0);
  row->setGeometry({0, 0, 100, 100});
  EXPECT_EQ(stretchy.geometry(), Geometry(10, 0, 10, 40));
}

TEST_F(HalvexLayoutPlacement, ColumnIsTheTransposeWithLeftAlignment) {
  Child a, b;
  VerticalLayout column;
  column->append(a.sizable(), {40, 10}, 5).append(b.sizable(), {100, -1}, 5);
  column->setPadding({1, 2, 3, 4});
  column->setGeometry({0, 0, 200, 100});
  EXPECT_EQ(a.geometry(), Geometry(1, 2, 40, 10));
  // 100 - 2 - 4 - 10 - 5 = 79 left for the fill cell.
  EXPECT_EQ(b.geometry(), Geometry(1, 17, 100, 79));
  column->cell(0)->setAlignment(1.0f);
  EXPECT_EQ(a.geometry().x(), 61);
}

TEST_F(HalvexLayoutPlacement, MinimumSizeSkipsTheLastGapAndAddsPadding) {
  Child fill({80, 12}), fixed({30, 20});
  HorizontalLayout row;
  row->append(fill.sizable(), {-1, 0}, 5).append(fixed.sizable(), {50, 0}, 7);
  EXPECT_EQ(row->minimumSize(), Size(135, 20));
  row->setPadding({1, 2, 3, 4});
  EXPECT_EQ(row->minimumSize(), Size(139, 26));
  VerticalLayout column;
  column->append(fill.sizable(), {0, -1}, 5).append(fixed.sizable(), {0, 50}, 7);
  EXPECT_EQ(column->minimumSize(), Size(80, 67));
  // An empty layout reports its padding, and placing it still tells onSize.
  VerticalLayout empty;
  empty->setPadding({2, 3, 4, 5});
  EXPECT_EQ(empty->minimumSize(), Size(6, 8));
  Window window;
  window.append(empty);
  uint32_t sized = 0;
  empty->onSize([&] { sized++; });
  empty->setGeometry({0, 0, 10, 10});
  EXPECT_EQ(sized, 1u);
  // Nested layouts measure through their children.
  VerticalLayout outer;
  outer->append(row, {0, 0}, 0);
  EXPECT_EQ(outer->minimumSize(), Size(139, 26));
}

TEST_F(HalvexLayoutPlacement, CellsAreLookedUpRemovedAndRenumbered) {
  Child a, b, c;
  HorizontalLayout row;
  row->append(a.sizable(), {1, 1}, 0).append(b.sizable(), {2, 2}, 0).append(c.sizable(), {3, 3}, 0);
  row->append(a.sizable(), {9, 9}, 0);
  EXPECT_EQ(row->cellCount(), 3u);
  // The child stays in its cell, with its size.
  EXPECT_EQ(a.stub().parent(), row->cell(0).data());
  EXPECT_EQ(row->cell(0)->size(), Size(1, 1));
  auto missing = row->cell(5);
  EXPECT_FALSE(missing->parent());
  EXPECT_EQ(missing->size(), Size());
  EXPECT_EQ(missing->spacing(), scaleX(5));
  EXPECT_EQ(row->cell(b.sizable())->size(), Size(2, 2));
  EXPECT_FALSE(row->cell(Child().sizable())->parent());

  row->remove(row->cell(0));
  ASSERT_EQ(row->cellCount(), 2u);
  EXPECT_EQ(row->cell(0)->offset(), 0);
  EXPECT_EQ(row->cell(1)->offset(), 1);
  EXPECT_EQ(row->cell(1).sizable().data(), c.handle.data());
  // The removed cell is gone with its last handle; its child has no parent.
  EXPECT_FALSE(a.stub().parent());

  // A cell of another layout, and a child no cell holds, change nothing.
  HorizontalLayout other;
  other->append(a.sizable(), {1, 1}, 0);
  row->remove(other->cell(0));
  row->remove(a.sizable());
  EXPECT_EQ(row->cellCount(), 2u);
  EXPECT_EQ(other->cellCount(), 1u);
  row->reset();
  EXPECT_EQ(row->cellCount(), 0u);
  EXPECT_FALSE(b.stub().parent());
}

TEST_F(HalvexLayoutPlacement, EnabledAndVisibleReachEveryChildKeepingItsOwnFlag) {
  Window window;
  auto row = fake::named(HorizontalLayout(), "row");
  auto on = fake::named(Button(), "on"), off = fake::named(Button(), "off");
  off.setEnabled(false);
  row.append(on, {}).append(off, {});
  window.append(row);
  backend.take();
  row.setEnabled(false);
  auto lines = backend.take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "enabled on 0"), lines.end());
  row.setEnabled(true);
  lines = backend.take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "enabled on 1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "enabled off 0"), lines.end());
  EXPECT_TRUE(on->enabled());
  EXPECT_FALSE(off->enabled());
}

struct TableFixture : HalvexLayoutPlacement {
  // The worked example: a fixed 100 x 20 child and a fill child whose minimum is 50 x 16.
  TableFixture() : a({30, 10}), b({50, 16}) {
    table->setSize({2, 1});
    table->append(a.sizable(), {100, 20}).append(b.sizable(), {-1, 0});
    table->column(0)->setSpacing(5);
    table->column(1)->setSpacing(5);
    table->row(0)->setSpacing(5);
  }
  Child a, b;
  TableLayout table;
};

TEST_F(TableFixture, PlacesTheWorkedExample) {
  table->setGeometry({0, 0, 300, 40});
  EXPECT_EQ(a.geometry(), Geometry(0, 0, 100, 20));
  EXPECT_EQ(b.geometry(), Geometry(105, 2, 195, 16));
  EXPECT_EQ(table->minimumSize(), Size(155, 20));
  table->setPadding({4, 4, 4, 4});
  EXPECT_EQ(table->minimumSize(), Size(163, 28));
  EXPECT_EQ(b.geometry(), Geometry(109, 6, 187, 16));
}

TEST_F(TableFixture, AppendDoesNotPlaceAndHiddenChildrenKeepTheirSlots) {
  table->setSize({2, 2});
  Child c;
  uint32_t before = c.stub().placed;
  table->append(c.sizable(), {10, 10});
  EXPECT_EQ(c.stub().placed, before);
  EXPECT_EQ(table->cellCount(), 3u);
  table->append(c.sizable(), {20, 20});
  EXPECT_EQ(table->cellCount(), 3u);
  EXPECT_EQ(c.stub().parent(), table->cell(2).data());

  a.stub().setCollapsible(true);
  a.stub().setVisible(false);
  table->setGeometry({0, 0, 300, 100});
  EXPECT_EQ(c.stub().placed, before + 1);
  EXPECT_EQ(a.geometry().width(), 100);
  // c sits in column 0, row 1: below the 20-pixel row and its 5-pixel gap.
  EXPECT_EQ(c.geometry(), Geometry(0, 20 + scaleY(5), 10, 10));
}

TEST_F(HalvexLayoutPlacement, TableGridMapping) {
  Child a, b, c, d, e;
  TableLayout table;
  table->setSize({2, 2});
  for(auto child : {&a, &b, &c, &d, &e}) table->append(child->sizable(), {10, 10});
  table->setGeometry({0, 0, 100, 100});
  struct Case { Child* child; float x, y; };
  // Columns and rows are 10 wide plus the default gaps.
  float dx = 10 + scaleX(5), dy = 10 + scaleY(5);
  const Case cases[] = {{&a, 0, 0}, {&b, dx, 0}, {&c, 0, dy}, {&d, dx, dy}};
  for(auto& k : cases) EXPECT_EQ(k.child->geometry().position(), Position(k.x, k.y));
  // Index 4 is outside the 2 x 2 grid: neither measured nor placed.
  EXPECT_EQ(e.stub().placed, 0u);
  EXPECT_EQ(table->cell(1, 1).sizable().data(), d.handle.data());

  // Removing b moves c and d one slot back.
  table->remove(b.sizable());
  EXPECT_EQ(c.geometry().position(), Position(dx, 0));
  EXPECT_EQ(d.geometry().position(), Position(0, dy));
  EXPECT_EQ(table->cell(c.sizable())->offset(), 1);

  // Truncated dimensions; no columns leaves every cell outside the grid.
  table->setSize({2.9f, 1.5f});
  EXPECT_EQ(table->columnCount(), 2u);
  EXPECT_EQ(table->rowCount(), 1u);
  table->setSize({0, 3});
  EXPECT_EQ(table->columnCount(), 0u);
  table->setPadding({1, 2, 3, 4});
  // Rows without columns measure 0 but keep their gaps.
  EXPECT_EQ(table->minimumSize(), Size(4, 6 + 2 * scaleY(5)));
}

TEST_F(HalvexLayoutPlacement, TableColumnsFillCutAndAlign) {
  // Column 0: widths 50 and 80 (80 wide; the 50 sits left, centred down).
  // Column 1: 200 above a -1 below, so it is a fill column and the 200 is cut to the share.
  Child a, b, c, d;
  TableLayout table;
  table->setSize({2, 2});
  table->append(a.sizable(), {50, 10}).append(b.sizable(), {200, 10}).append(c.sizable(), {80, 20}).append(d.sizable(), {-1, 20});
  for(uint32_t n : {0u, 1u}) table->column(n)->setSpacing(0), table->row(n)->setSpacing(0);
  table->setGeometry({0, 0, 200, 40});
  EXPECT_EQ(a.geometry(), Geometry(0, 0, 50, 10));
  EXPECT_EQ(b.geometry(), Geometry(80, 0, 120, 10));
  EXPECT_EQ(d.geometry(), Geometry(80, 10, 120, 20));

  // A half-set alignment counts as unset; the column's then applies.
  table->column(0)->setAlignment({1.0, 1.0});
  table->cell(0)->setAlignment({0.5, -1});
  EXPECT_EQ(a.geometry().position(), Position(30, 0));
  table->cell(0)->setAlignment({0.5, 0.5});
  EXPECT_EQ(a.geometry().position(), Position(15, 0));

  // A cell that holds no child is skipped, not given to an empty sizable.
  table->cell(1)->setSizable(Sizable(sObject()));
  table->setGeometry({0, 0, 200, 40});
  EXPECT_EQ(b.geometry(), Geometry(80, 0, 120, 10));
}

TEST_F(HalvexLayoutPlacement, TableEnableAndVisibility) {
  Window window;
  auto table = fake::named(TableLayout(), "table");
  auto on = fake::named(Button(), "on"), off = fake::named(Button(), "off");
  off.setEnabled(false);
  table->setSize({2, 1});
  table.append(on, {}).append(off, {});
  window.append(table);
  EXPECT_EQ(table->column(0)->parent(), table.data());
  backend.take();
  table.setEnabled(false);
  auto lines = backend.take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "enabled on 0"), lines.end());
  table.setEnabled(true);
  lines = backend.take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "enabled on 1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "enabled off 0"), lines.end());
  // Visibility lays the table out again; enabling does not.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "geometry table 0,0,0,0"), 0);
  table.setVisible(false);
  lines = backend.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "geometry table 0,0,0,0"), 1);
}

TEST_F(HalvexLayoutPlacement, FixedLayoutMeasuresEveryChildAndPlacesNone) {
  Child a({100, 20}), b({40, 60});
  FixedLayout fixed;
  fixed->append(a.sizable(), {500, 500, 1, 1}).append(b.sizable(), {0, 0, 9, 9});
  b.stub().setCollapsible(true);
  b.stub().setVisible(false);
  EXPECT_EQ(fixed->minimumSize(), Size(100, 60));
  fixed->setGeometry({1, 2, 3, 4});
  EXPECT_EQ(a.stub().placed, 0u);
  EXPECT_EQ(fixed->geometry(), Geometry(1, 2, 3, 4));
  fixed->append(a.sizable(), {});
  EXPECT_EQ(fixed->cellCount(), 2u);
  EXPECT_EQ(a.stub().parent(), fixed->cell(0).data());
  auto missing = fixed->cell(7);
  EXPECT_EQ(missing.geometry(), Geometry());
  EXPECT_FALSE(missing->child);
  EXPECT_EQ(fixed->cell(b.sizable()).geometry(), Geometry(0, 0, 9, 9));
  EXPECT_EQ(FixedLayout()->minimumSize(), Size());
}

TEST_F(HalvexLayoutPlacement, ResetDetachesTheLastCellFirst) {
  Window window;
  auto fixed = FixedLayout();
  auto a = fake::named(Button(), "a"), b = fake::named(Button(), "b"), c = fake::named(Button(), "c");
  fixed.append(a, {}).append(b, {}).append(c, {});
  window.append(fixed);
  backend.take();
  fixed->reset();
  Lines destructs;
  for(auto& line : backend.take()) if(line.rfind("destruct ", 0) == 0 && line != "destruct ?") destructs.push_back(line);
  EXPECT_EQ(destructs, (Lines{"destruct c", "destruct b", "destruct a"}));
}

struct HalvexResizeGrip : fake::Test {};

TEST_F(HalvexResizeGrip, ReportsEachNewOffsetFromThePressOnce) {
  HorizontalResizeGrip grip;
  auto icon = grip->icon();
  EXPECT_EQ(icon.width(), 5u);
  EXPECT_EQ(icon.height(), 15u);
  auto pixels = (const uint32_t*)icon.data();
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[1], 0xff9f9f9fu);
  EXPECT_EQ(grip->mouseCursor().name(), MouseCursor::HorizontalResize);
  EXPECT_EQ(grip->timer().interval(), 10u);

  uint32_t activations = 0;
  std::vector<int> reports;
  grip->onActivate([&] { activations++; });
  grip->onResize([&](int offset) { reports.push_back(offset); });

  // Only the left button starts a drag.
  grip->doMousePress(Mouse::Button::Right);
  grip->doMousePress(Mouse::Button::Middle);
  EXPECT_FALSE(grip->dragging());

  backend.pointer = {500, 300};
  backend.leftButton = true;
  grip->doMousePress(Mouse::Button::Left);
  EXPECT_TRUE(grip->dragging());
  backend.pointer = {480, 310};
  grip->timer().doActivate();
  grip->timer().doActivate();
  // A second press during the drag moves nothing.
  backend.pointer = {600, 310};
  grip->doMousePress(Mouse::Button::Left);
  backend.pointer = {480, 310};
  grip->timer().doActivate();
  backend.pointer = {500, 0};
  grip->timer().doActivate();
  EXPECT_EQ(reports, (std::vector<int>{-20, 0}));
  EXPECT_EQ(activations, 1u);

  // Release ends the drag on the next tick, with no report.
  backend.leftButton = false;
  backend.pointer = {520, 0};
  grip->timer().doActivate();
  EXPECT_FALSE(grip->dragging());
  EXPECT_EQ(reports.size(), 2u);

  // The next drag measures from its own press.
  backend.leftButton = true;
  grip->doMousePress(Mouse::Button::Left);
  backend.pointer = {530, 0};
  grip->timer().doActivate();
  EXPECT_EQ(reports.back(), 10);
  EXPECT_EQ(activations, 2u);
}

TEST_F(HalvexResizeGrip, VerticalGripReportsOnlyVerticalMovement) {
  VerticalResizeGrip grip;
  auto icon = grip->icon();
  EXPECT_EQ(icon.width(), 15u);
  EXPECT_EQ(icon.height(), 5u);
  auto pixels = (const uint32_t*)icon.data();
  EXPECT_EQ(pixels[15], 0xff9f9f9fu);
  EXPECT_EQ(pixels[1], 0u);
  EXPECT_EQ(grip->mouseCursor().name(), MouseCursor::VerticalResize);
  std::vector<int> reports;
  grip->onResize([&](int offset) { reports.push_back(offset); });
  backend.leftButton = true;
  backend.pointer = {100, 100};
  grip->doMousePress(Mouse::Button::Left);
  backend.pointer = {300, 100};
  grip->timer().doActivate();
  backend.pointer = {300, 92.5};
  grip->timer().doActivate();
  EXPECT_EQ(reports, (std::vector<int>{-7}));
}

}

/*
 * Covers the table model and the list view built on it: sorting, selection, inherited looks,
 * renumbering and events coming from the native side. Tests build rows through the fixture's
 * rowOf() and read them back in their current order through order(). Many need no window, since
 * the model works without peers. Those that check log lines or native events append the table to a
 * window first, as peers exist only then.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {

struct HalvexTableView : fake::Test {
  // A row whose cells hold the texts.
  auto rowOf(std::initializer_list<const char*> texts) -> TableViewItem {
    TableViewItem item;
    for(auto text : texts) {
      TableViewCell cell;
      cell->setText(text);
      item.append(cell);
    }
    table.append(item);
    return item;
  }
  // Reads the rows as they stand now. A row too short for the column gives an empty text.
  auto order() -> Lines {
    Lines result;
    for(auto& item : table->items()) {
      auto cell = item->cell(sortColumn);
      result.push_back(std::string(cell->text().data(), cell->text().size()));
    }
    return result;
  }

  TableView table;
  // Used only by order(), not by the sort itself. A test sorting another column must set it to the
  // same index, or it reads the wrong texts.
  uint32_t sortColumn = 0;
};

}

TEST_F(HalvexTableView, TextOrderFoldsLettersAndPutsPrefixesFirst) {
  struct Case {
    const char* lhs;
    const char* rhs;
    bool precedes;
  };
  // "Abc" and "aBC" are false both ways round: texts equal after folding precede each other in
  // neither direction, as a sort's comparison requires. "a1" comes before "aa" because the digit's
  // code is below the letter's.
  const Case cases[] = {
    {"abc", "ABD", true},
    {"ab", "abc", true},
    {"abc", "ab", false},
    {"a1", "aa", true},
    {"Abc", "aBC", false},
    {"aBC", "Abc", false},
    {"", "a", true},
    {"B", "a", false},
  };
  for(auto& c : cases) EXPECT_EQ(mTableView::precedes(c.lhs, c.rhs), c.precedes) << c.lhs << " " << c.rhs;
}

TEST_F(HalvexTableView, SortOrdersRowsByTheIndicatedColumn) {
  for(int n = 0; n < 2; n++) table.append(TableViewColumn());
  rowOf({"x", "apple"});
  rowOf({"y", "Banana"});
  rowOf({"z", "cherry"});
  rowOf({"w", "aa"});
  rowOf({"v"});  // lacks the column: an empty text
  // Row 2 is "cherry", which ascending order moves to index 4. The selection has to travel with
  // the row and not stay at the index.
  auto selected = table->item(2);
  selected->setSelected();
  sortColumn = 1;

  table->column(1)->setSorting(Sort::Ascending);
  // The column's indicator chooses both key and direction, and sort() reads it from there.
  table->sort();
  EXPECT_EQ(order(), (Lines{"", "aa", "apple", "Banana", "cherry"}));
  EXPECT_TRUE(selected->selected());
  // Offsets are rewritten to the new positions. Stale ones would make later lookups and removals
  // hit other rows.
  for(uint32_t n = 0; n < table->itemCount(); n++) EXPECT_EQ(table->item(n)->offset(), int(n));

  table->column(1)->setSorting(Sort::Descending);
  table->sort();
  EXPECT_EQ(order(), (Lines{"cherry", "Banana", "apple", "aa", ""}));

  // Without an indicator the order stays.
  table->column(1)->setSorting(Sort::None);
  table->sort();
  EXPECT_EQ(order(), (Lines{"cherry", "Banana", "apple", "aa", ""}));
}

TEST_F(HalvexTableView, SortKeepsEqualTextsInTheirOrder) {
  table.append(TableViewColumn());
  auto first = rowOf({"Same"});
  auto second = rowOf({"same"});
  auto third = rowOf({"SAME"});
  // Descending is the harder direction for equal texts: reversing an ascending result would give
  // third, second, first.
  table->column(0)->setSorting(Sort::Descending);
  table->sort();
  EXPECT_TRUE(table->item(0) == first);
  EXPECT_TRUE(table->item(1) == second);
  EXPECT_TRUE(table->item(2) == third);
}

TEST_F(HalvexTableView, ColumnSettersClampAndShowOneSortIndicator) {
  Window window;
  for(auto name : {"c0", "c1", "c2"}) {
    auto column = fake::named(TableViewColumn(), name);
    column->setText(name);
    table.append(column);
  }
  window.append(table);
  auto c0 = table->column(0), c2 = table->column(2);
  c0->setSorting(Sort::Ascending);
  backend.take();
  c2->setSorting(Sort::Ascending);
  // One call logs four lines: the headers of the three columns are written without a mark, which
  // clears c0's, and then c2 gets its own.
  EXPECT_EQ(backend.take(), (Lines{"header c0 c0", "header c1 c1", "header c2 c2", "header c2 c2 ^"}));
  EXPECT_EQ(c0->sorting(), Sort::None);

  struct Width {
    float given, stored;
  };
  // Negative widths become 0 and fractions are cut off, so 12.7 is stored as 12, not rounded to
  // 13.
  for(auto w : {Width{-5, 0}, Width{12.7, 12}, Width{0, 0}, Width{300, 300}}) {
    c0->setWidth(w.given);
    EXPECT_EQ(c0->width(), w.stored) << w.given;
  }
  struct Clamp {
    float given, stored;
  };
  // Both alignment setters limit the value to the range 0 to 1.
  for(auto a : {Clamp{0.5, 0.5}, Clamp{2, 1}, Clamp{-1, 0}}) {
    c0->setHorizontalAlignment(a.given);
    EXPECT_EQ(c0->horizontalAlignment(), a.stored);
    c0->setVerticalAlignment(a.given);
    EXPECT_EQ(c0->verticalAlignment(), a.stored);
  }
  c2->setVisible(false);
  EXPECT_FALSE(c2->shown());
  // The column's setVisible is a flag of its own, read by shown(). The handle's visible() reads a
  // different one and stays true.
  EXPECT_TRUE(c2.visible());
  // c0 is active without a call here having made it so. One column is active at a time, and
  // setActive moves the role.
  EXPECT_TRUE(c0->active());
  c2->setActive();
  EXPECT_FALSE(c0->active());
  EXPECT_TRUE(c2->active());
}

TEST_F(HalvexTableView, SelectionRules) {
  auto a = rowOf({"a"}), b = rowOf({"b"}), c = rowOf({"c"});
  EXPECT_FALSE(table->multiSelect());
  EXPECT_FALSE(table->headerVisible());
  EXPECT_FALSE(table->sortable());
  // Does nothing while multiple selection is off, as it would break the limit of one row.
  table->selectAll();
  EXPECT_TRUE(table->selectedItems().empty());
  a->setSelected();
  c->setSelected();
  EXPECT_FALSE(a->selected());
  EXPECT_TRUE(table->selected() == c);
  table->setMultiSelect();
  // Now adds to the selection: c was still selected from before, so the count is 2.
  a->setSelected();
  EXPECT_EQ(table->selectedItems().size(), 2u);
  table->selectAll();
  EXPECT_EQ(table->selectedItems().size(), 3u);
  table->selectNone();
  EXPECT_FALSE(table->selected());
  auto missing = table->item(3);
  // The largest unsigned value, 4294967295. The bounds check must compare the index as it is,
  // without adding to it, or it would wrap to 0.
  auto alsoMissing = table->item(uint32_t(-1));
  EXPECT_FALSE(missing);
  EXPECT_FALSE(alsoMissing);
  // Two handles to missing rows are not equal, so absence has to be tested by truth value, not by
  // comparison.
  EXPECT_FALSE(missing == alsoMissing);
}

TEST_F(HalvexTableView, CellsAskForRepaintsAndCheckedNeedsCheckable) {
  Window window;
  table.append(fake::named(TableViewColumn(), "column"));
  auto item = fake::named(TableViewItem(), "row");
  auto cell = fake::named(TableViewCell(), "cell");
  item.append(cell);
  table.append(item);
  window.append(table);
  backend.take();
  cell->setText("x").setAlignment({0.5, 0.5}).setChecked(false);
  // Three chained setters leave two repaint lines, so not every call asks for one.
  EXPECT_EQ(backend.take(), (Lines{"repaint cell", "repaint cell"}));
  // setChecked made the cell checkable even though it was given false.
  EXPECT_TRUE(cell->checkable());
  EXPECT_FALSE(cell->checked());
  // Set directly, so that checked() has to turn false through setCheckable(false) alone.
  cell->state.checked = true;
  cell->setCheckable(false);
  EXPECT_FALSE(cell->checked());
  item->setSelected();
  EXPECT_EQ(backend.take(), (Lines{"repaint cell", "row row 1"}));
}

TEST_F(HalvexTableView, CellsInheritTheirLook) {
  table.append(TableViewColumn()).append(TableViewColumn());
  auto item = rowOf({"a", "b"});
  auto cell = item->cell(0);
  auto second = item->cell(1);

  // A vertical value of -1 makes the whole pair invalid, so the cell takes both values from its
  // row. Passing false returns the stored pair unmixed.
  cell->setAlignment({0.5, -1});
  item->setAlignment({1, 1});
  EXPECT_EQ(cell->effectiveAlignment(), Alignment(1, 1));
  EXPECT_EQ(cell->effectiveAlignment(false), Alignment(0.5, -1));

  // Neither cell nor row has a colour, so the search goes on to the column. The second cell
  // belongs to column 1 and gets nothing from it.
  table->column(0)->setBackgroundColor(Color(9, 9, 9));
  EXPECT_EQ(cell->effectiveBackgroundColor(), Color(9, 9, 9));
  EXPECT_FALSE(cell->effectiveBackgroundColor(false));
  EXPECT_FALSE(second->effectiveBackgroundColor());

  // Only alpha set counts as a colour.
  table->setForegroundColor(Color(0, 0, 0, 1));
  EXPECT_EQ(second->effectiveForegroundColor(), Color(0, 0, 0, 1));

  // A cell beyond the columns skips the column step.
  TableViewCell extra;
  // The row had two cells for two columns. These become cells 2 and 3, so neither has a matching
  // column.
  item.append(extra);
  item.append(TableViewCell());
  auto beyond = item->cell(3);
  table->setAlignment({0, 0});
  EXPECT_EQ(beyond->effectiveAlignment(), Alignment(1, 1));
  // An unset alignment on the row opens the way to the table's, which it hid until now.
  item->setAlignment({});
  EXPECT_EQ(beyond->effectiveAlignment(), Alignment(0, 0));

  Application::setFont(Font(Font::Sans, 9));
  EXPECT_EQ(cell->effectiveFont(), Font(Font::Sans, 9));
  table->column(0)->setFont(Font(Font::Mono, 7));
  EXPECT_EQ(cell->effectiveFont(), Font(Font::Mono, 7));
  EXPECT_FALSE(cell->effectiveFont(false));
  // A cell outside any row gets no font at all, not even the application's, which is still set
  // here.
  EXPECT_FALSE(TableViewCell()->effectiveFont());
  Application::setFont();
}

TEST_F(HalvexTableView, ColumnsAndRowsRenumberOnRemoval) {
  for(int n = 0; n < 3; n++) table.append(TableViewColumn());
  auto middle = table->column(1);
  table->remove(middle);
  EXPECT_EQ(table->column(0)->offset(), 0);
  EXPECT_EQ(table->column(1)->offset(), 1);
  EXPECT_EQ(middle->offset(), -1);
  auto a = rowOf({"a"}), b = rowOf({"b"});
  a.remove();
  EXPECT_EQ(b->offset(), 0);
  table->reset();
  EXPECT_EQ(table->columnCount(), 0u);
  EXPECT_EQ(table->itemCount(), 0u);
}

TEST_F(HalvexTableView, ListViewsKeepOneColumnAndForwardTheirCallbacks) {
  ListView list;
  EXPECT_EQ(list->columnCount(), 1u);
  EXPECT_TRUE(list->column(0)->expandable());
  // Reset clears the columns and must put the single one back, expandable as before, since the
  // items' texts live in it.
  list->reset();
  EXPECT_EQ(list->columnCount(), 1u);
  EXPECT_TRUE(list->column(0)->expandable());

  ListViewItem item;
  // The item's text is held by its one cell, so that cell has to exist from the start and after a
  // reset.
  EXPECT_EQ(item->cellCount(), 1u);
  item.setText("entry");
  EXPECT_EQ(item->text(), "entry");
  item->reset();
  EXPECT_EQ(item->cellCount(), 1u);
  EXPECT_EQ(item->text(), "");
  item->setChecked(false);
  EXPECT_TRUE(item->checkable());
  EXPECT_FALSE(item->checked());
  list.append(item);

  int activations = 0, changes = 0;
  // Starts without an object, so that any item delivered by the callback can be told from none.
  ListViewItem toggled(sObject{});
  list->onActivate([&] { activations++; }).onChange([&] { changes++; }).onToggle([&](ListViewItem i) { toggled = i; });
  // The qualified calls enter through the table's methods with a cell. The list then has to find
  // the cell's row and hand that to its own callback.
  list->mTableView::doActivate(item->cell(0));
  list->mTableView::doChange();
  list->mTableView::doToggle(item->cell(0));
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(toggled == item);
  // A cell outside any row calls nothing.
  toggled = ListViewItem(sObject{});
  list->mTableView::doToggle(TableViewCell());
  EXPECT_FALSE(toggled.shared());
  EXPECT_TRUE(list->item(0) == item);
  EXPECT_FALSE(list->item(1));
}

TEST_F(HalvexTableView, NativeEventsUpdateTheRowsAndCells) {
  Window window;
  table.append(fake::named(TableViewColumn(), "column"));
  auto a = rowOf({"a"}), b = rowOf({"b"});
  window.append(table);
  auto peer = (pTableView*)table->peer();
  int toggles = 0, sorts = 0;
  table->onToggle([&](TableViewCell) { toggles++; }).onSort([&](TableViewColumn) { sorts++; });

  // The function tells for each row index whether it is selected. The result says whether there is
  // a change to report, so asking again with the same answer gives false.
  EXPECT_TRUE(peer->onSelection([](uint32_t row) { return row == 1; }));
  EXPECT_TRUE(b->selected());
  EXPECT_FALSE(peer->onSelection([](uint32_t row) { return row == 1; }));
  {
    // While the lock is held the rows are still updated, but onSelection returns false, so the
    // program's own changes are not reported as the user's.
    auto lock = peer->acquire();
    EXPECT_FALSE(peer->onSelection([](uint32_t) { return false; }));
  }
  EXPECT_FALSE(b->selected());

  auto cell = a->cell(0);
  peer->onToggle(*cell.data());
  EXPECT_EQ(toggles, 0);  // not checkable
  cell->setCheckable();
  // A double click toggles twice.
  peer->onToggle(*cell.data());
  peer->onToggle(*cell.data());
  // Each toggle flips the check and reports, so two of them leave the cell unchecked.
  EXPECT_EQ(toggles, 2);
  EXPECT_FALSE(cell->checked());

  peer->onSort(table->column(0).data());
  EXPECT_EQ(sorts, 0);
  table->setSortable();
  // Ignored because there is no column. The call before setSortable() was ignored too, which
  // leaves one counted event.
  peer->onSort(nullptr);
  peer->onSort(table->column(0).data());
  EXPECT_EQ(sorts, 1);
}

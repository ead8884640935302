// The table view, the tab frame, the hex edit and the system dialogs of the
// Windows backend on real windows, driven by real messages and injected input.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <string>
#include <vector>

#include <halvex/windows/backend.hpp>
#include <halvex/windows/icons.hpp>
#include <halvex/windows/dialogs-windows.hpp>
#include <halvex/windows/hex-edit-windows.hpp>
#include <halvex/windows/tab-frame-windows.hpp>
#include <halvex/windows/table-view-windows.hpp>

#include "gui.hpp"

using namespace halvex;
using namespace gui;

namespace {

// The backend is set once, before the first test of the suite runs, because the tests make their
// windows straight away.
struct WindowsViews : ::testing::Test {
  static void SetUpTestSuite() { setBackend(&windowsBackend()); }
};

// Null when the table has no peer or the peer is of another type, so callers assert on it before
// use.
auto peerOf(const TableView& table) -> wTableView* { return dynamic_cast<wTableView*>(table->peer()); }
// Asks the peer for its native handle on each call; a widget outside a window has no peer and
// gives null.
auto control(const Widget& widget) -> HWND { return widget->peer() ? (HWND)((pWidget*)widget->peer())->handle() : nullptr; }

// Reads the width from the native control, so a test sees what is shown and not what the model
// holds.
auto columnWidth(const TableView& table, int column) -> int {
  return (int)SendMessageW(control(table), LVM_GETCOLUMNWIDTH, column, 0);
}

// Expected widths use the backend's own text measure, so they hold for whichever font the system
// supplies.
auto textWidth(const Font& font, const char* text) -> int { return int(native::fontSize(font, text).width()); }

auto icon16() -> molv::image { return native::solidImage(16, 0xff00ff00); }

// A width of 0 leaves the column to be measured from its header and cells; any other width passed
// here is fixed.
auto column(bool expandable, float width = 0) -> TableViewColumn {
  TableViewColumn column;
  column->setExpandable(expandable).setWidth(width);
  return column;
}

// The row may have fewer cells than the table has columns; the painting test relies on that.
auto row(std::initializer_list<const char*> texts) -> TableViewItem {
  TableViewItem item;
  for(auto text : texts) {
    TableViewCell cell;
    cell->setText(text);
    item.append(cell);
  }
  return item;
}

// A shown window holding one table view at (0, 0).
struct TableWindow {
  Window window;
  TableView table;
  // The default width of 304 leaves 300 for columns once the table's own 4 are taken off, which
  // the width tests count on. The window is 40 larger each way, so the table fits inside it.
  explicit TableWindow(float width = 304, float height = 200) {
    window->append(table);
    window->setGeometry({100, 100, width + 40, height + 40});
    window->setVisible(true);
    table->setGeometry({0, 0, width, height});
  }
  auto hwnd() const -> HWND { return control(table); }
  // The message takes its arguments in the rectangle it fills: the column goes in as top and the
  // wanted part as left, and both are then overwritten. The result is in the list's client
  // coordinates, as the click and pixel helpers expect.
  auto cellCentre(int row, int column) const -> POINT {
    RECT rc{};
    rc.top = column;
    rc.left = LVIR_LABEL;
    SendMessageW(hwnd(), LVM_GETSUBITEMRECT, row, (LPARAM)&rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
};

// The colour on the screen at a point of a window.
auto screenPixel(HWND hwnd, POINT point) -> COLORREF { return pixel(hwnd, point.x, point.y); }

// Left clicks in a row at a point of a window's client area.
auto clickAt(HWND hwnd, POINT point, int count = 1) -> void {
  // Nothing pauses between the clicks, so a count of 2 falls within the double-click time.
  for(int n = 0; n < count; n++) click(hwnd, point.x, point.y);
}

}

TEST_F(WindowsViews, TableViewColumnsShareTheWidthLeft) {
  TableWindow w;
  // No rows: no vertical scroll bar, so 304 - 4 is available.
  w.table.append(column(true, 50));
  // Appending to a table in a shown window sizes its columns without a call to resizeColumns().
  EXPECT_EQ(columnWidth(w.table, 0), 300);

  w.table->reset();
  w.table.append(column(true, 100));
  w.table.append(column(true, 195));
  w.table.append(column(false, 0));
  // With the third column at 1, 300 - 100 - 195 - 1 = 4 pixels are left, 2 for each expandable
  // column.
  w.table->resizeColumns();
  EXPECT_EQ(columnWidth(w.table, 0), 102);
  EXPECT_EQ(columnWidth(w.table, 1), 197);
  // A column of a table without rows measures 1 with the header hidden ...
  EXPECT_EQ(columnWidth(w.table, 2), 1);
  // ... and 12 with it shown.
  w.table->setHeaderVisible(true);
  w.table->resizeColumns();
  EXPECT_EQ(columnWidth(w.table, 2), 12);

  // A fixed width holds whatever the content; wider content leaves nothing over.
  w.table->reset();
  w.table.append(column(false, 80));
  w.table.append(column(true, 250));
  w.table.append(row({"a very long text that is wider than eighty pixels", "b"}));
  // The fixed 80 and the 250 make 330, more than the 300 there is, so the expandable column gains
  // nothing.
  w.table->resizeColumns();
  EXPECT_EQ(columnWidth(w.table, 0), 80);
  EXPECT_EQ(columnWidth(w.table, 1), 250);
}

TEST_F(WindowsViews, TableViewMeasuresHeadersAndCells) {
  TableWindow w;
  auto font = w.table->font(true);
  auto header = column(false);
  header->setText("Name").setIcon(icon16());
  w.table->setHeaderVisible(true);
  w.table.append(header);
  // Sorting adds a mark to the text the native header shows, but the width is still worked out
  // from the text as set plus 12. The two checks below hold these apart: "Name" is measured, "Name
  // ^" is shown.
  header->setSorting(Sort::Ascending);
  w.table->resizeColumns();
  // The icon's 40, the text as set, 12 for the indicator.
  EXPECT_EQ(columnWidth(w.table, 0), 40 + textWidth(font, "Name") + 12);
  wchar_t shown[32] = {};
  LVCOLUMNW entry{};
  // The control copies the text into the caller's buffer, so the mask, the pointer and the room in
  // characters must all be set before the message is sent.
  entry.mask = LVCF_TEXT;
  entry.pszText = shown;
  entry.cchTextMax = 32;
  SendMessageW(w.hwnd(), LVM_GETCOLUMNW, 0, (LPARAM)&entry);
  EXPECT_STREQ(shown, L"Name ^");

  // With the header hidden its 40 and 12 no longer count, and the cell alone decides: 6, then 18
  // each for the check box and the icon, then the text.
  w.table->setHeaderVisible(false);
  TableViewItem item;
  TableViewCell cell;
  cell->setText("Checked").setIcon(icon16()).setChecked(true);
  item.append(cell);
  w.table.append(item);
  w.table->resizeColumns();
  EXPECT_EQ(columnWidth(w.table, 0), 6 + 18 + 18 + textWidth(font, "Checked"));
}

// Calls the peer's draw handler directly with made-up stages. The answers form a chain: the first
// asks for a notice per row, the second for notices per cell and after the row, and the third
// stops the control from drawing the cell. The row is then handled after its own paint stage.
TEST_F(WindowsViews, TableViewAnswersEachDrawStage) {
  TableWindow w;
  w.table.append(column(true));
  w.table.append(row({"x"}));
  auto peer = peerOf(w.table);
  ASSERT_NE(peer, nullptr);
  struct Case { DWORD stage; LRESULT answer; } cases[] = {
    {CDDS_PREPAINT, CDRF_NOTIFYITEMDRAW},
    {CDDS_ITEMPREPAINT, CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT},
    {CDDS_ITEMPREPAINT | CDDS_SUBITEM, CDRF_SKIPDEFAULT},
    {CDDS_POSTPAINT, CDRF_DODEFAULT},
  };
  for(auto& c : cases) {
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.dwDrawStage = c.stage;
    EXPECT_EQ(peer->onCustomDraw(&draw), c.answer) << c.stage;
  }
  // The stage after a row's paint is given a real device context, while the stages above get by
  // with a null one. The zeroed structure means row 0, which the model holds.
  HDC dc = GetDC(w.hwnd());
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
  draw.nmcd.hdc = dc;
  EXPECT_EQ(peer->onCustomDraw(&draw), CDRF_SKIPDEFAULT);
  // A row the model does not hold is the control's.
  draw.nmcd.dwItemSpec = 5;
  EXPECT_EQ(peer->onCustomDraw(&draw), CDRF_DODEFAULT);
  ReleaseDC(w.hwnd(), dc);
}

TEST_F(WindowsViews, TableViewPaintsRowsFromTheModel) {
  TableWindow w;
  w.table->setBordered(true).setBackgroundColor({0, 0, 255});
  w.table.append(column(false, 100));
  w.table.append(column(false, 100));
  auto plain = row({"plain"});  // one cell short: the second column shows the table's colour
  auto coloured = row({"red", "red"});
  coloured->cell(0)->setBackgroundColor({255, 0, 0});
  coloured->cell(1)->setBackgroundColor({255, 0, 0});
  auto chosen = row({"chosen", "chosen"});
  chosen->cell(0)->setBackgroundColor({255, 0, 0});
  // Icons: opaque on a plain row, half transparent on a selected one.
  auto red = native::solidImage(16, 0xffff0000);
  // This replaces the colour set a few lines up: cell (1, 1) is now black given by alpha alone,
  // with a red icon on top.
  coloured->cell(1)->setIcon(red).setBackgroundColor({0, 0, 0, 255});
  chosen->cell(1)->setIcon(red);
  w.table.append(plain);
  w.table.append(coloured);
  w.table.append(chosen);
  chosen->setSelected();
  // Pixels are read from the screen, so the window must be in front or another window's colours
  // would be read. The pump runs the posted work first, and the redraw then paints before it
  // returns.
  bring(w.window);
  pumpFor(200);
  RedrawWindow(w.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  pumpFor(100);

  auto at = [&](int r, int c, int dx, int dy) {
    auto p = w.cellCentre(r, c);
    return screenPixel(w.hwnd(), {p.x + dx, p.y + dy});
  };
  // Asks for the whole of row 1; only its bottom is used, for the grid line further down.
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  SendMessageW(w.hwnd(), LVM_GETSUBITEMRECT, 1, (LPARAM)&bounds);
  int right = 30;  // right of the text, inside the cell
  EXPECT_EQ(at(0, 1, right, 0), RGB(0, 0, 255)) << "a missing cell shows the table's background";
  EXPECT_EQ(at(1, 0, right, 0), RGB(255, 0, 0));
  EXPECT_EQ(at(2, 0, right, 0), GetSysColor(COLOR_HIGHLIGHT)) << "selection wins over the cell's colour";
  // Reads a point 6 in from the cell's left edge, which lies within the 16 pixel icon and before
  // the text.
  auto iconPixel = [&](int r) {
    RECT label{};
    label.top = 1;
    label.left = LVIR_LABEL;
    SendMessageW(w.hwnd(), LVM_GETSUBITEMRECT, r, (LPARAM)&label);
    return screenPixel(w.hwnd(), {label.left + 2 + 4, (label.top + label.bottom) / 2});
  };
  EXPECT_EQ(iconPixel(1), RGB(255, 0, 0));
  // At half strength, red over the highlight is the average of the two. A highlight of (0, 120,
  // 215) gives about (127, 60, 107), and a difference of 3 per channel is allowed for rounding.
  auto highlight = GetSysColor(COLOR_HIGHLIGHT), half = iconPixel(2);
  auto within = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
  EXPECT_TRUE(within(GetRValue(half), (255 + GetRValue(highlight)) / 2) && within(GetGValue(half), GetGValue(highlight) / 2)
              && within(GetBValue(half), GetBValue(highlight) / 2)) << std::hex << half << " over " << highlight;
  // A background with only alpha set is black.
  RECT second{};
  second.top = 1;
  second.left = LVIR_LABEL;
  SendMessageW(w.hwnd(), LVM_GETSUBITEMRECT, 1, (LPARAM)&second);
  EXPECT_EQ(screenPixel(w.hwnd(), {second.right - 10, (second.top + second.bottom) / 2}), RGB(0, 0, 0));
  // The grid: a line along each row's bottom and each cell's right edge.
  auto p = w.cellCentre(1, 0);
  EXPECT_EQ(screenPixel(w.hwnd(), {p.x, bounds.bottom - 1}), RGB(0xc0, 0xc0, 0xc0));
  RECT label{};
  label.top = 0;
  label.left = LVIR_LABEL;
  SendMessageW(w.hwnd(), LVM_GETSUBITEMRECT, 1, (LPARAM)&label);
  EXPECT_EQ(screenPixel(w.hwnd(), {label.right - 1, p.y - 3}), RGB(0xc0, 0xc0, 0xc0));
}

// Finds where the text landed without knowing the font: each row is scanned for the first and last
// pixel column that differs from the background. The table sets no colour and no grid, so whatever
// differs is text.
TEST_F(WindowsViews, TableViewAlignsTextByTheThresholds) {
  TableWindow w;
  w.table.append(column(false, 240));
  struct Case { Alignment alignment; const char* where; } cases[] = {
    {{0.7f, 0.2f}, "right"}, {{0.333f, 0.5f}, "centre"}, {{}, "left"},
  };
  for(auto& c : cases) {
    auto item = row({"WWW"});
    item->cell(0)->setAlignment(c.alignment);
    w.table.append(item);
  }
  bring(w.window);
  RedrawWindow(w.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  pumpFor(100);
  for(int r = 0; r < 3; r++) {
    RECT rc{};
    rc.left = LVIR_BOUNDS;
    SendMessageW(w.hwnd(), LVM_GETSUBITEMRECT, r, (LPARAM)&rc);
    int first = -1, last = -1;
    COLORREF background = GetSysColor(COLOR_WINDOW);
    for(int x = 0; x < 240; x++) {
      for(int y = rc.top + 1; y < rc.bottom - 1; y++) {
        if(screenPixel(w.hwnd(), {x, y}) == background) continue;
        if(first < 0) first = x;
        last = x;
        // One differing pixel settles this column; the break leaves only the inner loop, and the
        // scan goes on with the next x.
        break;
      }
    }
    // A row with nothing drawn leaves first at -1, which would pass the check for "left", so the
    // test ends here instead.
    ASSERT_GE(first, 0) << cases[r].where;
    std::string where = cases[r].where;
    if(where == "left") { EXPECT_LT(first, 12); }
    if(where == "right") { EXPECT_GT(last, 240 - 12); }
    if(where == "centre") { EXPECT_NEAR((first + last) / 2, 120, 8); }
  }
}

TEST_F(WindowsViews, TableViewClicksToggleOnceAndReturnActivates) {
  TableWindow w;
  w.table.append(column(false, 120));
  w.table.append(column(true));
  auto first = row({"one", "a"});
  auto second = row({"two", "b"});
  // Only this cell has a check box; clicks and Return on the second row can therefore not toggle
  // anything.
  first->cell(0)->setCheckable();
  w.table.append(first);
  w.table.append(second);
  int toggles = 0, changes = 0;
  std::vector<std::string> activated;
  w.table->onToggle([&](TableViewCell) { toggles++; });
  w.table->onChange([&] { changes++; });
  // The callback may get an empty cell, which is recorded by a name of its own so that text() is
  // not called on it.
  w.table->onActivate([&](TableViewCell cell) { activated.push_back(cell ? cell->text().data() : "(none)"); });
  bring(w.window);

  // Toggle number one. The pair of clicks after the pause must add exactly one more, which takes
  // the box back to unchecked.
  clickAt(w.hwnd(), w.cellCentre(0, 0));
  ASSERT_TRUE(pumpUntil([&] { return toggles == 1; }));
  EXPECT_TRUE(first->cell(0)->checked());
  Sleep(600);  // past the double-click time: the next two clicks are a pair
  clickAt(w.hwnd(), w.cellCentre(0, 0), 2);
  pumpFor(300);
  EXPECT_EQ(toggles, 2) << "a double click toggles once";
  EXPECT_FALSE(first->cell(0)->checked());
  EXPECT_TRUE(first->selected());
  EXPECT_GE(changes, 1);
  // The double click activated the row under the mouse.
  ASSERT_FALSE(activated.empty());
  EXPECT_EQ(activated.back(), "one");

  activated.clear();
  second->setSelected();
  // Injected keys go to the control with the focus, so the list needs it before Return is pressed.
  SetFocus(w.hwnd());
  tap(VK_RETURN);
  ASSERT_TRUE(pumpUntil([&] { return !activated.empty(); }));
  // The wait above ends at the first activation; this further pump gives a second one the time to
  // show up.
  pumpFor(100);
  ASSERT_EQ(activated.size(), 1u) << "Return activates the selected row once";
  EXPECT_EQ(activated[0], "two");

  // Without a selection Return does nothing.
  w.table->selectNone();
  activated.clear();
  tap(VK_RETURN);
  // There is no event to wait for when nothing should happen, so the test pumps for a fixed time
  // before it looks.
  pumpFor(200);
  EXPECT_TRUE(activated.empty());
}

TEST_F(WindowsViews, TableViewHeaderClicksSortAndRightClicksAskForAMenu) {
  TableWindow w;
  w.table->setHeaderVisible(true).setSortable(true);
  auto name = column(false, 120);
  name->setText("Name");
  w.table.append(name);
  w.table.append(row({"b"}));
  w.table.append(row({"a"}));
  std::vector<std::string> sorted;
  int menus = 0;
  w.table->onSort([&](TableViewColumn column) { sorted.push_back(column->text().data()); });
  w.table->onContext([&] { menus++; });
  bring(w.window);
  // The header is a window of its own inside the list. Its entry's rectangle is in the header's
  // coordinates, so the click must name the header and not the list.
  HWND header = (HWND)SendMessageW(w.hwnd(), LVM_GETHEADER, 0, 0);
  RECT entry{};
  SendMessageW(header, HDM_GETITEMRECT, 0, (LPARAM)&entry);
  click(header, (entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
  ASSERT_TRUE(pumpUntil([&] { return !sorted.empty(); }));
  EXPECT_EQ(sorted, std::vector<std::string>{"Name"});

  POINT p = w.cellCentre(1, 0);
  rightClick(w.hwnd(), p.x, p.y);
  ASSERT_TRUE(pumpUntil([&] { return menus > 0; }));
  // Gives a second menu request for the same right click time to arrive before the count is
  // checked.
  pumpFor(100);
  EXPECT_EQ(menus, 1);
}

TEST_F(WindowsViews, TableViewDeferredWorkIsPerTableAndSurvivesRemoval) {
  Window window;
  FixedLayout layout;
  TableView left, right, gone;
  for(auto table : {&left, &right, &gone}) {
    table->append(column(true));
    table->append(row({"x"}));
  }
  layout.append(left, {0, 0, 100, 100});
  layout.append(right, {110, 0, 100, 100});
  layout.append(gone, {220, 0, 100, 100});
  window->append(layout);
  window->setGeometry({100, 100, 340, 120});
  window->setVisible(true);
  int leftChanges = 0, rightChanges = 0, goneChanges = 0;
  left->onChange([&] { leftChanges++; });
  right->onChange([&] { rightChanges++; });
  gone->onChange([&] { goneChanges++; });
  // Runs what the set-up has posted before the selections below post their own work.
  pumpFor(50);

  // Natively selected, as a click would: each table posts its own change.
  auto select = [](const TableView& table) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(control(table), LVM_SETITEMSTATE, 0, (LPARAM)&item);
  };
  select(left);
  select(right);
  select(gone);
  EXPECT_TRUE(left->item(0)->selected());
  // The third one leaves its window while its change waits.
  layout->remove(gone);
  EXPECT_EQ(gone->peer(), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return leftChanges && rightChanges; }));
  pumpFor(100);
  EXPECT_EQ(leftChanges, 1);
  EXPECT_EQ(rightChanges, 1);
  EXPECT_EQ(goneChanges, 0);

  // Many cell changes in a burst: the table repaints, nothing runs for a removed one.
  for(int n = 0; n < 50; n++) left->item(0)->cell(0)->setText(std::to_string(n).c_str());
  // The flag stands for all fifty changes: it is set while a repaint waits and cleared once the
  // pump has run it.
  EXPECT_TRUE(peerOf(left)->pending[uint32_t(wTableView::Deferred::Repaint)]);
  pumpFor(50);
  EXPECT_FALSE(peerOf(left)->pending[uint32_t(wTableView::Deferred::Repaint)]);
}

namespace {

// The control copies the text into the buffer given here, up to 64 characters with the ending nul.
auto tabText(HWND tabs, int index) -> std::wstring {
  wchar_t text[64] = {};
  TCITEMW tab{};
  tab.mask = TCIF_TEXT;
  tab.pszText = text;
  tab.cchTextMax = 64;
  SendMessageW(tabs, TCM_GETITEMW, index, (LPARAM)&tab);
  return text;
}

// The index is -1 for a tab that has no image.
auto tabImage(HWND tabs, int index) -> int {
  TCITEMW tab{};
  tab.mask = TCIF_IMAGE;
  SendMessageW(tabs, TCM_GETITEMW, index, (LPARAM)&tab);
  return tab.iImage;
}

// A control's rectangle in its parent's client coordinates.
auto placed(HWND hwnd) -> RECT {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  // A rectangle is passed as its two corner points, hence the 2; the null window stands for the
  // screen.
  MapWindowPoints(nullptr, GetParent(hwnd), (POINT*)&rc, 2);
  return rc;
}

}

// The first tab is there when the window opens, the second is added to the living control. Size,
// visibility and selection are then followed through a real click and through a call from code,
// which differ in that only the click reports a change.
TEST_F(WindowsViews, TabFrameShowsOnlyTheSelectedTabsContent) {
  Window window;
  TabFrame tabs;
  TabFrameItem first, second;
  TableView a, b;
  first.setText("First");
  first.append(a);
  tabs.append(first);
  window->append(tabs);
  window->setGeometry({100, 100, 340, 240});
  window->setVisible(true);
  // The local variable hides the helper of the same name, which is why the calls below are written
  // ::control.
  HWND control = ::control(tabs);
  ASSERT_NE(control, nullptr);

  second.setText("Second");
  second.append(b);
  tabs.append(second);
  tabs->setGeometry({0, 0, 300, 200});
  // Content is placed 1 from the left and 21 from the top, leaving 3 at the right and 2 at the
  // bottom: 300 - 4 = 296 and 200 - 23 = 177. The hidden tab's content gets the same geometry as
  // the shown one.
  EXPECT_EQ(a->geometry(), Geometry(1, 21, 296, 177));
  EXPECT_EQ(b->geometry(), Geometry(1, 21, 296, 177));
  // Children of the tab control, placed in its coordinates.
  EXPECT_EQ(GetParent(::control(a)), control);
  RECT rc = placed(::control(a));
  EXPECT_EQ(rc.left, 1);
  EXPECT_EQ(rc.top, 21);
  EXPECT_EQ(rc.right - rc.left, 296);
  EXPECT_EQ(rc.bottom - rc.top, 177);

  EXPECT_EQ(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(tabText(control, 1), L"Second");
  EXPECT_EQ(SendMessageW(control, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(::control(a)));
  EXPECT_FALSE(IsWindowVisible(::control(b)));

  int changes = 0;
  tabs->onChange([&] { changes++; });
  bring(window);
  RECT tab{};
  SendMessageW(control, TCM_GETITEMRECT, 1, (LPARAM)&tab);
  click(control, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  ASSERT_TRUE(pumpUntil([&] { return changes > 0; }));
  // The pump goes on after the first change so that a second report of the same click would be
  // counted.
  pumpFor(100);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(second->selected());
  EXPECT_FALSE(first->selected());
  EXPECT_FALSE(IsWindowVisible(::control(a)));
  EXPECT_TRUE(IsWindowVisible(::control(b)));

  // From code: the tab and the content switch, no onChange.
  first->setSelected();
  EXPECT_EQ(SendMessageW(control, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(::control(a)));
  EXPECT_FALSE(IsWindowVisible(::control(b)));
  pumpFor(50);
  EXPECT_EQ(changes, 1);

  // Image indexes follow item indexes; a tab without an icon shows none.
  TabFrameItem third;
  // The third tab gets image 2 although the two before it have no icons, so an image index can be
  // read straight from the item's position.
  third->setIcon(icon16());
  tabs.append(third);
  EXPECT_EQ(tabImage(control, 0), -1);
  EXPECT_EQ(tabImage(control, 2), 2);
}

// Here the texts, contents and selection are all set before the tab frame has a window. No native
// control exists yet, so they must be applied from the model when it is made.
TEST_F(WindowsViews, TabFrameAttachedLaterGetsItsTextsAndSelection) {
  TabFrame tabs;
  TabFrameItem first, second;
  TableView a, b;
  first.setText("One");
  first.append(a);
  second.setText("Two");
  second.append(b);
  tabs.append(first);
  tabs.append(second);
  second->setSelected();
  Window window;
  window->append(tabs);
  window->setGeometry({100, 100, 340, 240});
  window->setVisible(true);
  tabs->setGeometry({0, 0, 300, 200});
  HWND control = ::control(tabs);
  EXPECT_EQ(tabText(control, 0), L"One");
  EXPECT_EQ(tabText(control, 1), L"Two");
  EXPECT_EQ(SendMessageW(control, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(::control(a)));
  EXPECT_TRUE(IsWindowVisible(::control(b)));
  // The icon side follows the control's font.
  auto side = [&] {
    int cx = 0, cy = 0;
    ImageList_GetIconSize((HIMAGELIST)SendMessageW(control, TCM_GETIMAGELIST, 0, 0), &cx, &cy);
    return cy;
  };
  int small = side();
  tabs->setFont(Font().setSize(20));
  first->setIcon(icon16());
  EXPECT_GT(side(), small);
}

namespace {

// Holds a hex edit over its own memory. The callbacks capture this object's address, so it must
// stay where it was built and is neither copied nor moved by the tests.
struct HexWindow {
  Window window;
  HexEdit hex;
  uint8_t memory[0x1000];
  HexWindow(uint32_t length) {
    // Each byte holds the low half of its offset, so the expected digits can be told from the
    // address: offset 0x10 shows as 10.
    for(uint32_t n = 0; n < sizeof(memory); n++) memory[n] = uint8_t(n);
    memory[0] = 0;
    hex->setColumns(16).setRows(16).setLength(length);
    hex->onRead([this](uint32_t offset) -> uint8_t { return memory[offset]; });
    // The write goes to the memory first and the update follows, so that the view reads the new
    // byte.
    hex->onWrite([this](uint32_t offset, uint8_t data) { memory[offset] = data; hex->update(); });
    window->append(hex);
    window->setGeometry({100, 100, 640, 320});
    window->setVisible(true);
    hex->setGeometry({0, 0, 600, 300});
    // The keys are injected, so the window must be in front and the edit control focused before a
    // test types.
    bring(window);
    SetFocus(edit());
    pumpFor(50);
  }
  auto peer() const -> wHexEdit* { return dynamic_cast<wHexEdit*>(hex->peer()); }
  auto edit() const -> HWND { return control(hex); }
  // The low word is the start of the selection, which is the caret while nothing is selected. It
  // holds up to 65535, well above the 1230 characters of 16 full rows.
  auto caret() const -> uint32_t { return LOWORD(SendMessageW(edit(), EM_GETSEL, 0, 0)); }
  auto setCaret(uint32_t at) const -> void { SendMessageW(edit(), EM_SETSEL, at, at); }
  auto text() const -> std::wstring {
    // One character more than the text, because the call also writes an ending nul; the resize
    // then cuts it off.
    std::wstring buffer(GetWindowTextLengthW(edit()) + 1, L'\0');
    GetWindowTextW(edit(), buffer.data(), buffer.size());
    buffer.resize(buffer.size() - 1);
    return buffer;
  }
};

}

TEST_F(WindowsViews, HexEditShowsRowsAndOvertypesDigits) {
  HexWindow w(0x100);
  auto text = w.text();
  // Rows are 77 characters with their line end, so row n starts at 77 x n; the positions below are
  // counted from there.
  EXPECT_EQ(text.find(L'\r'), 75u);
  EXPECT_EQ(text.substr(77, 12), L"00000010  10");
  EXPECT_EQ(text.size(), 16u * 77 - 2);
  EXPECT_EQ(w.caret(), 10u) << "the caret starts on the first hex digit";
  // 16 rows of 16 fill the view: nothing to scroll.
  EXPECT_FALSE(IsWindowEnabled(w.peer()->scrollBar));
  tap(VK_NEXT);
  pumpFor(50);
  EXPECT_EQ(w.hex->address(), 0u);

  // A letter's key code is its capital's character code. Each key is waited for by its effect on
  // the memory: 0x00 becomes 0xa0, then 0xa5.
  tap('A');
  ASSERT_TRUE(pumpUntil([&] { return w.memory[0] == 0xa0; }));
  tap('5');
  ASSERT_TRUE(pumpUntil([&] { return w.memory[0] == 0xa5; }));
  EXPECT_EQ(w.caret(), 13u) << "on the next byte's high digit";
  EXPECT_EQ(w.text().substr(10, 2), L"a5");

  // Ctrl+C copies; it types no nibble.
  key(VK_CONTROL, false);
  tap('C');
  key(VK_CONTROL, true);
  pumpFor(100);
  EXPECT_EQ(w.memory[1], 1);
  EXPECT_EQ(w.caret(), 13u);

  // The last byte of a row: the caret stops after the low digit.
  w.setCaret(10 + 15 * 3);
  tap('F');
  tap('F');
  ASSERT_TRUE(pumpUntil([&] { return w.memory[15] == 0xff; }));
  EXPECT_EQ(w.caret(), 10u + 15 * 3 + 2);

  // Home and End stay on the caret's row.
  w.setCaret(77 * 2 + 30);
  tap(VK_END);
  pumpFor(50);
  EXPECT_EQ(w.caret(), 77u * 2 + 10 + 3 * 16 - 1);
  tap(VK_HOME);
  pumpFor(50);
  EXPECT_EQ(w.caret(), 77u * 2 + 10);

  // End follows the columns.
  w.hex->setColumns(8);
  // Position 3 is in the offset column, and End still leads to the end of the digits, now 10 + 24
  // - 1 = 33.
  w.setCaret(3);
  tap(VK_END);
  pumpFor(50);
  EXPECT_EQ(w.caret(), 10u + 3 * 8 - 1);
}

TEST_F(WindowsViews, HexEditScrollsByRowsWithinTheRange) {
  HexWindow w(0x1000);
  int low = 0, high = 0;
  GetScrollRange(w.peer()->scrollBar, SB_CTL, &low, &high);
  // 0x1000 bytes make 256 rows of 16, and 16 of them are in view, so the topmost row can be 240 at
  // most.
  EXPECT_EQ(high, 240);
  EXPECT_TRUE(IsWindowEnabled(w.peer()->scrollBar));
  // The wheel's turn sits in the high word as a signed 16 bit number, hence the cast. One notch of
  // -120 moves a row down; two notches up from there stop at address 0.
  SendMessageW(w.edit(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  EXPECT_EQ(w.hex->address(), 0x10u);
  SendMessageW(w.edit(), WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
  EXPECT_EQ(w.hex->address(), 0u);
  for(int n = 0; n < 20; n++) tap(VK_NEXT);
  pumpFor(200);
  // Row 240 is address 240 x 16 = 0xf00, and further presses leave it there.
  EXPECT_EQ(w.hex->address(), 0xf00u) << "scrolling stops at the last screenful";
  EXPECT_EQ(w.text().substr(0, 8), L"00000f00");
  EXPECT_EQ(GetScrollPos(w.peer()->scrollBar, SB_CTL), 240);

  // The scroll bar's own requests: a row, a page of an eighth of the range, the top.
  HWND bar = w.peer()->scrollBar;
  // Sent the way a scroll bar reports to its owner, with the request in the low word and the bar's
  // handle as the last argument.
  SendMessageW(w.edit(), WM_VSCROLL, SB_TOP, (LPARAM)bar);
  EXPECT_EQ(w.hex->address(), 0u);
  SendMessageW(w.edit(), WM_VSCROLL, SB_LINEDOWN, (LPARAM)bar);
  EXPECT_EQ(w.hex->address(), 0x10u);
  SendMessageW(w.edit(), WM_VSCROLL, SB_PAGEDOWN, (LPARAM)bar);
  // From row 1 a page moves 240 / 8 = 30 rows, to row 31 and address 0x1f0.
  EXPECT_EQ(w.hex->address(), (1 + 240 / 8) * 0x10u);
  SendMessageW(w.edit(), WM_VSCROLL, SB_BOTTOM, (LPARAM)bar);
  EXPECT_EQ(w.hex->address(), 0xf00u);

  // The background brush and colours come from the shared procedure.
  w.hex->setBackgroundColor({0, 0, 255});
  RedrawWindow(w.edit(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  pumpFor(100);
  RECT client{};
  GetClientRect(w.edit(), &client);
  POINT blank{10, client.bottom - 4};
  MapWindowPoints(w.edit(), (HWND)w.window->handle(), &blank, 1);
  EXPECT_EQ(screenPixel((HWND)w.window->handle(), blank), RGB(0, 0, 255));

  // A new shape realigns the address and the range; 0 columns are refused.
  w.hex->setAddress(0xf00);
  w.hex->setColumns(24);
  EXPECT_EQ(w.hex->address() % 24, 0u);
  GetScrollRange(w.peer()->scrollBar, SB_CTL, &low, &high);
  // Rows are rounded up: (4096 + 23) / 24 = 171, less the 16 in view leaves 155.
  EXPECT_EQ(high, int((0x1000 + 23) / 24 - 16));
  w.hex->setColumns(0);
  EXPECT_EQ(w.hex->columns(), 24u);
  // 200 rows hold all 171, so there is nothing left to scroll.
  w.hex->setRows(200);
  EXPECT_FALSE(IsWindowEnabled(w.peer()->scrollBar));
  EXPECT_EQ(w.hex->address(), w.hex->address() / 24 * 24);
}

namespace {

// What the seam saw of the last file dialog.
struct Seen {
  DWORD flags = 0;
  DWORD size = 0;
  std::wstring filter;
  std::wstring folder;
  std::wstring name;  // the file name the dialog was handed to offer
  bool save = false;
} seen;

// Takes the place of the system's file dialog: it notes the request and answers with a fixed path.
// The functions that call it capture nothing, so what it saw is kept in the shared variable above.
auto record(OPENFILENAMEW* request, bool save) -> BOOL {
  seen.flags = request->Flags;
  seen.size = request->nMaxFile;
  seen.save = save;
  // The filter holds several strings and ends with two nuls in a row. The loop stops at the first
  // of these, and the + 1 keeps it, so the copy includes the last string's own nul.
  const wchar_t* end = request->lpstrFilter;
  while(end[0] || end[1]) end++;
  seen.filter.assign(request->lpstrFilter, end - request->lpstrFilter + 1);
  seen.folder = request->lpstrInitialDir;
  // The same buffer brings the offered name in and carries the answer out, so it must be read
  // before the path is copied over it.
  seen.name = request->lpstrFile;
  wcscpy(request->lpstrFile, L"C:\\Games\\save.srm");
  return TRUE;
}

}

TEST_F(WindowsViews, FileDialogsPassTheirFlagsAndFilters) {
  auto& calls = native::dialogCalls();
  // Put back at the end, because the next test opens the real dialogs through these same calls.
  auto saved = calls;
  calls.save = [](OPENFILENAMEW* request) -> BOOL { return record(request, true); };
  calls.open = [](OPENFILENAMEW* request) -> BOOL { return record(request, false); };
  BrowserWindow browser;
  molv::vector<molv::string> filters;
  filters.append("Text|*.txt:*.log");
  filters.append("no bar");
  browser.setFilters(filters).setPath("C:/Games/").setTitle("Save").setName("game.srm");
  EXPECT_EQ(std::string(browser.save().data()), "C:/Games/save.srm");
  EXPECT_TRUE(seen.save);
  EXPECT_EQ(seen.name, L"game.srm");
  for(DWORD flag : {OFN_OVERWRITEPROMPT, OFN_PATHMUSTEXIST, OFN_NOREADONLYRETURN, OFN_EXPLORER, OFN_HIDEREADONLY}) {
    EXPECT_TRUE(seen.flags & flag) << std::hex << flag;
  }
  EXPECT_FALSE(seen.flags & OFN_FILEMUSTEXIST) << "unusable for Save As";
  EXPECT_GE(seen.size, 32768u) << "a long path is not taken for a cancel";
  EXPECT_EQ(seen.filter, std::wstring(L"Text (*.txt;*.log)\0*.txt;*.log\0", 31)) << "ended by a second NUL";
  EXPECT_EQ(seen.folder, L"C:\\Games\\");

  // The browser is used again and keeps its settings, so the name must be emptied or "game.srm"
  // would be offered once more.
  browser.setName("");
  browser.open();
  EXPECT_FALSE(seen.save);
  EXPECT_EQ(seen.name, L"") << "no name offered";
  EXPECT_TRUE(seen.flags & OFN_FILEMUSTEXIST);
  EXPECT_FALSE(seen.flags & OFN_OVERWRITEPROMPT);

  // A dialog that returns FALSE was cancelled, and the caller gets an empty path.
  calls.save = [](OPENFILENAMEW*) -> BOOL { return FALSE; };
  EXPECT_EQ(browser.save().size(), 0u) << "cancelled";
  calls = saved;
}

// Each dialog blocks its caller until it is answered, so the driver that answers must exist before
// the dialog opens. A driver acts once, so those already finished leave the later dialogs alone,
// although all of them look for the same window class.
TEST_F(WindowsViews, NativeDialogsAnswerTheDriver) {
  // A message box: the driver reads its caption and answers Yes.
  std::wstring caption;
  Driver yes([&](HWND dialog) {
    wchar_t text[64] = {};
    GetWindowTextW(dialog, text, 64);
    caption = text;
    // Posted, not sent: the driver's action returns to the timer first, and the box handles the
    // button afterwards in its own loop.
    PostMessageW(dialog, WM_COMMAND, IDYES, 0);
  }, L"#32770");
  MessageWindow box("Keep going?");
  box.setTitle("Question");
  EXPECT_EQ(box.question(), MessageWindow::Response::Yes);
  EXPECT_EQ(caption, L"Question");
  Driver no([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDNO, 0); }, L"#32770");
  EXPECT_EQ(box.warning(MessageWindow::Buttons::YesNoCancel), MessageWindow::Response::No);

  // The open dialog: the name field set, then OK.
  wchar_t folder[MAX_PATH] = {};
  // The folder comes back with a backslash at its end, so the file name is added without one.
  GetTempPathW(MAX_PATH, folder);
  std::wstring path = std::wstring(folder) + L"halvex-open-dialog.txt";
  // The open dialog accepts only files that exist. No sharing is allowed on this handle, so it is
  // closed before the dialog starts.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  Driver open([&](HWND dialog) {
    // The name field is a combo box in some forms of the dialog and a plain edit in others, so
    // both are set. These are sent, so the text is in place before the posted OK is handled.
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, (LPARAM)path.c_str());
    SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, (LPARAM)path.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }, L"#32770");
  BrowserWindow browser;
  molv::vector<molv::string> filters;
  filters.append("Text|*.txt");
  auto chosen = browser.setFilters(filters).setTitle("Open").open();
  std::string result(chosen.data(), chosen.size());
  // The temporary folder differs between systems, so only the file name is looked for, along with
  // the absence of backslashes.
  EXPECT_NE(result.find("halvex-open-dialog.txt"), std::string::npos) << result;
  EXPECT_EQ(result.find('\\'), std::string::npos) << result;
  DeleteFileW(path.c_str());

  // The folder chooser: started in C:/windows/, OK gives it back in the toolkit's form.
  std::wstring folderCaption;
  Driver choose([&](HWND dialog) {
    wchar_t text[64] = {};
    GetWindowTextW(dialog, text, 64);
    folderCaption = text;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }, L"#32770");
  auto directory = BrowserWindow().setPath("C:/windows/").setTitle("Pick a folder").directory();
  EXPECT_EQ(folderCaption, L"Pick a folder");
  std::string picked(directory.data(), directory.size());
  // The system may give the folder back with capitals of its own, so the comparison is made in
  // lower case.
  for(auto& c : picked) c = char(tolower(c));
  EXPECT_EQ(picked, "c:/windows/");
}

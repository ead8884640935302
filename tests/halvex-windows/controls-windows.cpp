// The control peers of the Windows backend on real windows: the table view,
// the tab frame, the hex edit and the system dialogs, driven by real
// messages and injected input.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <halvex/windows/backend.hpp>
#include <halvex/windows/bitmap.hpp>
#include <halvex/windows/dialogs-windows.hpp>
#include <halvex/windows/hex-edit-windows.hpp>
#include <halvex/windows/tab-frame-windows.hpp>
#include <halvex/windows/table-view-windows.hpp>

#include "gui-support.hpp"

using namespace halvex;
using namespace guitest;

namespace {

struct WindowsControls : ::testing::Test {
  static void SetUpTestSuite() { setBackend(&windowsBackend()); }
};

auto peerOf(const TableView& table) -> wTableView* { return dynamic_cast<wTableView*>(table->peer()); }
auto control(const Widget& widget) -> HWND { return widget->peer() ? (HWND)((pWidget*)widget->peer())->handle() : nullptr; }

auto columnWidth(const TableView& table, int column) -> int {
  return (int)SendMessageW(control(table), LVM_GETCOLUMNWIDTH, column, 0);
}

auto textWidth(const Font& font, const char* text) -> int { return int(native::fontSize(font, text).width()); }

auto icon16() -> molv::image { return native::solidImage(16, 0xff00ff00); }

auto column(bool expandable, float width = 0) -> TableViewColumn {
  TableViewColumn column;
  column->setExpandable(expandable).setWidth(width);
  return column;
}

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
  explicit TableWindow(float width = 304, float height = 200) {
    window->append(table);
    window->setGeometry({100, 100, width + 40, height + 40});
    window->setVisible(true);
    table->setGeometry({0, 0, width, height});
  }
  auto hwnd() const -> HWND { return control(table); }
  auto cellCentre(int row, int column) const -> POINT {
    RECT rc{};
    rc.top = column;
    rc.left = LVIR_LABEL;
    SendMessageW(hwnd(), LVM_GETSUBITEMRECT, row, (LPARAM)&rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
};

// The colour on the screen at a point of a window.
auto screenPixel(HWND hwnd, POINT point) -> COLORREF {
  ClientToScreen(hwnd, &point);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
  auto old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, 1, 1, screen, point.x, point.y, SRCCOPY);
  COLORREF color = GetPixel(memory, 0, 0);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return color;
}

}

TEST_F(WindowsControls, TableViewColumnsShareTheWidthLeft) {
  TableWindow w;
  // No rows: no vertical scroll bar, so 304 - 4 is available.
  w.table.append(column(true, 50));
  EXPECT_EQ(columnWidth(w.table, 0), 300);

  w.table->reset();
  w.table.append(column(true, 100));
  w.table.append(column(true, 195));
  w.table.append(column(false, 0));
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
  w.table->resizeColumns();
  EXPECT_EQ(columnWidth(w.table, 0), 80);
  EXPECT_EQ(columnWidth(w.table, 1), 250);
}

TEST_F(WindowsControls, TableViewMeasuresHeadersAndCells) {
  TableWindow w;
  auto font = w.table->font(true);
  auto header = column(false);
  header->setText("Name").setIcon(icon16());
  w.table->setHeaderVisible(true);
  w.table.append(header);
  header->setSorting(Sort::Ascending);
  w.table->resizeColumns();
  // The icon's 40, the text as set, 12 for the indicator.
  EXPECT_EQ(columnWidth(w.table, 0), 40 + textWidth(font, "Name") + 12);
  wchar_t shown[32] = {};
  LVCOLUMNW entry{};
  entry.mask = LVCF_TEXT;
  entry.pszText = shown;
  entry.cchTextMax = 32;
  SendMessageW(w.hwnd(), LVM_GETCOLUMNW, 0, (LPARAM)&entry);
  EXPECT_STREQ(shown, L"Name ^");

  w.table->setHeaderVisible(false);
  TableViewItem item;
  TableViewCell cell;
  cell->setText("Checked").setIcon(icon16()).setChecked(true);
  item.append(cell);
  w.table.append(item);
  w.table->resizeColumns();
  EXPECT_EQ(columnWidth(w.table, 0), 6 + 18 + 18 + textWidth(font, "Checked"));
}

TEST_F(WindowsControls, TableViewAnswersEachDrawStage) {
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

TEST_F(WindowsControls, TableViewPaintsRowsFromTheModel) {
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
  w.table.append(plain);
  w.table.append(coloured);
  w.table.append(chosen);
  chosen->setSelected();
  bring(w.window);
  pumpFor(200);
  RedrawWindow(w.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  pumpFor(100);

  auto at = [&](int r, int c, int dx, int dy) {
    auto p = w.cellCentre(r, c);
    return screenPixel(w.hwnd(), {p.x + dx, p.y + dy});
  };
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  SendMessageW(w.hwnd(), LVM_GETSUBITEMRECT, 1, (LPARAM)&bounds);
  int right = 45;  // right of the text, inside the cell
  EXPECT_EQ(at(0, 1, right, 0), RGB(0, 0, 255)) << "a missing cell shows the table's background";
  EXPECT_EQ(at(1, 0, right, 0), RGB(255, 0, 0));
  EXPECT_EQ(at(2, 0, right, 0), GetSysColor(COLOR_HIGHLIGHT)) << "selection wins over the cell's colour";
  // The grid: a line along each row's bottom and each cell's right edge.
  auto p = w.cellCentre(1, 0);
  EXPECT_EQ(screenPixel(w.hwnd(), {p.x, bounds.bottom - 1}), RGB(0xc0, 0xc0, 0xc0));
  RECT label{};
  label.top = 0;
  label.left = LVIR_LABEL;
  SendMessageW(w.hwnd(), LVM_GETSUBITEMRECT, 1, (LPARAM)&label);
  EXPECT_EQ(screenPixel(w.hwnd(), {label.right - 1, p.y - 3}), RGB(0xc0, 0xc0, 0xc0));
}

TEST_F(WindowsControls, TableViewClicksToggleOnceAndReturnActivates) {
  TableWindow w;
  w.table.append(column(false, 120));
  w.table.append(column(true));
  auto first = row({"one", "a"});
  auto second = row({"two", "b"});
  first->cell(0)->setCheckable();
  w.table.append(first);
  w.table.append(second);
  int toggles = 0, changes = 0;
  std::vector<std::string> activated;
  w.table->onToggle([&](TableViewCell) { toggles++; });
  w.table->onChange([&] { changes++; });
  w.table->onActivate([&](TableViewCell cell) { activated.push_back(cell ? cell->text().data() : "(none)"); });
  bring(w.window);

  click(w.hwnd(), w.cellCentre(0, 0));
  ASSERT_TRUE(pumpUntil([&] { return toggles == 1; }));
  EXPECT_TRUE(first->cell(0)->checked());
  Sleep(600);  // past the double-click time: the next two clicks are a pair
  click(w.hwnd(), w.cellCentre(0, 0), 2);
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
  SetFocus(w.hwnd());
  tap(VK_RETURN);
  ASSERT_TRUE(pumpUntil([&] { return !activated.empty(); }));
  pumpFor(100);
  ASSERT_EQ(activated.size(), 1u) << "Return activates the selected row once";
  EXPECT_EQ(activated[0], "two");

  // Without a selection Return does nothing.
  w.table->selectNone();
  activated.clear();
  tap(VK_RETURN);
  pumpFor(200);
  EXPECT_TRUE(activated.empty());
}

TEST_F(WindowsControls, TableViewDeferredWorkIsPerTableAndSurvivesRemoval) {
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
  EXPECT_TRUE(peerOf(left)->pending[uint32_t(wTableView::Deferred::Repaint)]);
  pumpFor(50);
  EXPECT_FALSE(peerOf(left)->pending[uint32_t(wTableView::Deferred::Repaint)]);
}

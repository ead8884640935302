#include <halvex/windows/table-view-windows.hpp>

#include <uxtheme.h>
#include <vssym32.h>

#include <halvex/windows/icons.hpp>
#include <halvex/windows/table-view-rules.hpp>

namespace halvex {

namespace {

// The table views alive now, by ticket: a posted message names its table
// view by ticket, so one removed meanwhile is never touched.
molv::vector<wTableView*> liveTables;
uint64_t nextTicket = 1;

auto hasPixels(const molv::image& icon) -> bool { return icon.data() && icon.width() && icon.height(); }

auto colorRef(Color color) -> COLORREF { return RGB(color.red(), color.green(), color.blue()); }

auto setStyle(HWND hwnd, DWORD flag, bool set) -> void {
  auto style = GetWindowLongW(hwnd, GWL_STYLE);
  SetWindowLongW(hwnd, GWL_STYLE, set ? style | flag : style & ~flag);
}

auto subItemRect(HWND hwnd, uint32_t row, uint32_t column, int kind) -> RECT {
  RECT rc{};
  rc.top = LONG(column);
  rc.left = kind;
  SendMessageW(hwnd, LVM_GETSUBITEMRECT, row, (LPARAM)&rc);
  return rc;
}

}

auto tableViewPeer(const mObject& object) -> wTableView* {
  auto table = dynamic_cast<const mTableView*>(&object);
  if(!table) table = object.parentTableView(true);
  return table && table->peer() ? dynamic_cast<wTableView*>(table->peer()) : nullptr;
}

wTableView::wTableView(mTableView& reference) : wControl(reference), ticket(nextTicket++) {
  liveTables.append(this);
}

wTableView::~wTableView() {
  if(auto n = liveTables.find(this)) liveTables.remove(*n);
}

auto wTableView::makeControl() -> void {
  drawingHeld = false;
  create(WC_LISTVIEWW, WS_CHILD | WS_TABSTOP | LVS_SHOWSELALWAYS | LVS_REPORT, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE);
  SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

auto wTableView::construct() -> void {
  wControl::construct();
  auto& view = table();
  setBackgroundColor(view.backgroundColor());
  setMultiSelect(view.multiSelect());
  setHeaderVisible(view.headerVisible());
  setSortable(view.sortable());
  buildImageList();
  resizeColumns();
}

// The list is detached before it goes, so that neither the control nor
// this peer destroys it a second time.
auto wTableView::destruct() -> void {
  if(hwnd) SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
  if(imageList) ImageList_Destroy(imageList), imageList = nullptr;
  wControl::destruct();
}

auto wTableView::setGeometry(Geometry geometry) -> void {
  wControl::setGeometry(geometry);
  for(auto& column : table().state.columns) {
    if(((mTableViewColumn*)column.data())->expandable()) return resizeColumns();
  }
}

auto wTableView::setBackgroundColor(Color color) -> void {
  auto rgb = background(color);
  SendMessageW(hwnd, LVM_SETBKCOLOR, 0, RGB(rgb >> 16, rgb >> 8 & 0xff, rgb & 0xff));
}

auto wTableView::setHeaderVisible(bool visible) -> void { setStyle(hwnd, LVS_NOCOLUMNHEADER, !visible); }
auto wTableView::setMultiSelect(bool multiSelect) -> void { setStyle(hwnd, LVS_SINGLESEL, !multiSelect); }
auto wTableView::setSortable(bool sortable) -> void { setStyle(hwnd, LVS_NOSORTHEADER, !sortable); }

auto wTableView::buildImageList() -> void {
  SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
  if(imageList) ImageList_Destroy(imageList);
  imageList = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
  SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)imageList);
  auto add = [&](const molv::image& image) {
    auto bitmap = native::createBitmap(image);
    ImageList_Add(imageList, bitmap, nullptr);
    DeleteObject(bitmap);
  };
  // Fully transparent white keeps each column's index when it has no icon.
  auto blank = native::solidImage(16, 0x00ffffff);
  for(auto& column : table().state.columns) {
    auto icon = ((mTableViewColumn*)column.data())->icon();
    if(hasPixels(icon)) {
      icon.scale(16, 16, true);
      add(icon);
    } else {
      add(blank);
    }
  }
  add(blank);
}

auto wTableView::resizeColumns() -> void {
  auto lock = acquire();
  auto& view = table();
  molv::vector<int32_t> widths;
  molv::vector<bool> expandable;
  for(uint32_t n = 0; n < view.columnCount(); n++) {
    widths.append(columnWidth(n));
    expandable.append(view.column(n)->expandable());
  }
  int32_t available = int32_t(view.geometry().width()) - 4;
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  if(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info) && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
    available -= info.rcScrollBar.right - info.rcScrollBar.left;
  }
  auto shared = tableview::shareWidths(widths, expandable, available);
  for(uint32_t n = 0; n < view.columnCount(); n++) {
    auto column = view.column(n);
    if(auto peer = (pTableViewColumn*)column->peer()) {
      peer->width = shared[n];
      peer->update();
    }
  }
}

auto wTableView::columnWidth(uint32_t column) -> int32_t {
  auto& view = table();
  if(auto width = view.column(column)->width()) return int32_t(width);
  int32_t width = 1;
  if(view.headerVisible()) {
    width = columnHeaderWidth(column);
    if(!width) width = 1;
  }
  for(uint32_t row = 0; row < view.itemCount(); row++) {
    auto cell = cellWidth(row, column);
    if(cell > width) width = cell;
  }
  return width;
}

auto wTableView::columnHeaderWidth(uint32_t column) -> int32_t {
  auto& view = table();
  auto header = view.column(column);
  if(!header) return tableview::headerWidth(false, false, 0, false);
  auto text = header->text();
  int32_t measured = text.size() ? int32_t(native::fontSize(view.font(true), text).width()) : 0;
  return tableview::headerWidth(true, hasPixels(header->icon()), measured, header->sorting() != Sort::None);
}

auto wTableView::cellWidth(uint32_t row, uint32_t column) -> int32_t {
  auto item = table().item(row);
  auto cell = item ? item->cell(column) : TableViewCell();
  if(!item || !cell) return tableview::cellWidth(false, false, false, 0);
  auto text = cell->text();
  int32_t measured = text.size() ? int32_t(native::fontSize(cellFont(row, column), text).width()) : 0;
  return tableview::cellWidth(true, cell->checkable(), hasPixels(cell->icon()), measured);
}

// Unlike drawing, measuring skips the column's font.
auto wTableView::cellFont(uint32_t row, uint32_t column) -> Font {
  auto item = table().item(row);
  auto cell = item ? item->cell(column) : TableViewCell();
  if(cell && cell->font()) return cell->font();
  if(item && item->font()) return item->font();
  return table().font(true);
}

auto wTableView::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  auto& view = table();
  switch(message) {
  case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
    if(!view.enabled(true)) return 0;
    // Return activates the selected row, at the active column; the control
    // sees no Return, so it reports no second activation.
    if(message == WM_KEYDOWN && wParam == VK_RETURN) {
      if(auto row = view.selected()) {
        if(!locked() && !Application::quitting()) {
          activateCell = row->cell(uint32_t(view.state.activeColumn));
          post(Deferred::Activate);
        }
        return 1;
      }
    }
    break;
  case WM_MOUSEHOVER:
    return 0;
  }
  return wNative::windowProc(window, message, wParam, lParam);
}

auto wTableView::onActivate(NMHDR* header) -> void {
  if(!SendMessageW(hwnd, LVM_GETSELECTEDCOUNT, 0, 0) || locked() || Application::quitting()) return;
  activateCell = TableViewCell();
  LVHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  ScreenToClient(header->hwndFrom, &hit.pt);
  SendMessageW(hwnd, LVM_SUBITEMHITTEST, 0, (LPARAM)&hit);
  auto& view = table();
  if((hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)) && hit.iItem >= 0 && uint32_t(hit.iItem) < view.itemCount()
  && hit.iSubItem >= 0 && uint32_t(hit.iSubItem) < view.columnCount()) {
    activateCell = view.item(hit.iItem)->cell(hit.iSubItem);
  }
  post(Deferred::Activate);
}

auto wTableView::onChange() -> void {
  // While the toolkit writes rows itself the native selection is the rows'
  // own: copying it back would pass over every row for each row written.
  if(locked()) return;
  bool report = onSelection([&](uint32_t row) {
    return (SendMessageW(hwnd, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  });
  if(report) post(Deferred::Change);
}

auto wTableView::onSort(NMLISTVIEW* view) -> void {
  auto column = table().column(uint32_t(view->iSubItem));
  pTableView::onSort(column ? column.data() : nullptr);
}

// A double click arrives as a click and then a double click: only the
// click toggles, so the box changes once.
auto wTableView::hitTestCell(NMITEMACTIVATE* activate) -> void {
  LVHITTESTINFO hit{};
  hit.pt = activate->ptAction;
  SendMessageW(hwnd, LVM_SUBITEMHITTEST, 0, (LPARAM)&hit);
  auto row = table().item(uint32_t(hit.iItem));
  auto cell = row ? row->cell(uint32_t(hit.iSubItem)) : TableViewCell();
  if(cell) onToggle(*cell.data());
}

auto wTableView::onCustomDraw(NMLVCUSTOMDRAW* draw) -> LRESULT {
  switch(draw->nmcd.dwDrawStage) {
  case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
  case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
  case CDDS_ITEMPREPAINT | CDDS_SUBITEM: return CDRF_SKIPDEFAULT;
  case CDDS_ITEMPOSTPAINT:
    // Native rows exist only for model rows; anything else is the control's.
    if(draw->nmcd.dwItemSpec >= table().itemCount()) return CDRF_DODEFAULT;
    paintRow(draw->nmcd.hdc, uint32_t(draw->nmcd.dwItemSpec));
    return CDRF_SKIPDEFAULT;
  }
  return CDRF_DODEFAULT;
}

auto wTableView::paintRow(HDC hdc, uint32_t row) -> void {
  auto& view = table();
  auto item = view.item(row);
  HDC memory = CreateCompatibleDC(hdc);
  bool selected = item->selected();
  for(uint32_t column = 0; column < view.columnCount(); column++) {
    RECT bounds = subItemRect(hwnd, row, column, LVIR_BOUNDS);
    RECT label = subItemRect(hwnd, row, column, LVIR_LABEL);
    // Column 0's bounds span the row: its cell ends at its label's edge.
    RECT rc{bounds.left, bounds.top, label.right, bounds.bottom};
    auto cell = item->cell(column);
    // A missing cell (a short row) shows the table's own background.
    auto background = !cell ? view.backgroundColor() : cell->backgroundColor() ? cell->backgroundColor() : cell->effectiveBackgroundColor(true);
    HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : background ? colorRef(background) : GetSysColor(COLOR_WINDOW));
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
    if(cell) paintCell(hdc, memory, rc, *cell.data(), selected);
    if(view.bordered()) {
      RECT bottom = subItemRect(hwnd, row, column, LVIR_BOUNDS);
      bottom.top = bottom.bottom - 1;
      FillRect(hdc, &bottom, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
      RECT right = subItemRect(hwnd, row, column, LVIR_LABEL);
      right.left = right.right - 1;
      FillRect(hdc, &right, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    }
  }
  DeleteDC(memory);
}

// From the left: a check box or 2 pixels, an icon, the text; boxes and
// icons are squares one pixel lower than the row.
auto wTableView::paintCell(HDC hdc, HDC memory, RECT rc, mTableViewCell& cell, bool selected) -> void {
  int side = rc.bottom - rc.top - 1;
  if(cell.checkable()) {
    if(HTHEME theme = OpenThemeData(hwnd, L"BUTTON")) {
      int state = cell.checked() ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
      SIZE size{};
      GetThemePartSize(theme, hdc, BP_CHECKBOX, state, nullptr, TS_TRUE, &size);
      int margin = (rc.bottom - rc.top - size.cy) / 2;
      if(margin < 0) margin = 0;
      RECT box{rc.left + margin, rc.top + margin, rc.left + margin + size.cx, rc.top + margin + size.cy};
      DrawThemeBackground(theme, hdc, BP_CHECKBOX, state, &box, nullptr);
      CloseThemeData(theme);
    } else {
      rc.left += 2;
      RECT box{rc.left, rc.top, rc.left + side, rc.top + side};
      DrawFrameControl(hdc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (cell.checked() ? DFCS_CHECKED : 0));
    }
    rc.left += side + 2;
  } else {
    rc.left += 2;
  }

  if(auto icon = cell.icon(); hasPixels(icon)) {
    if(HBITMAP bitmap = native::createBitmap(icon)) {
      auto previous = SelectObject(memory, bitmap);
      BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(selected ? 128 : 255), AC_SRC_ALPHA};
      AlphaBlend(hdc, rc.left, rc.top, side, side, memory, 0, 0, int(icon.width()), int(icon.height()), blend);
      SelectObject(memory, previous);
      DeleteObject(bitmap);
    }
    rc.left += side + 2;
  }

  auto text = cell.text();
  if(!text.size()) return;
  auto place = tableview::textPlacement(cell.effectiveAlignment(true));
  auto foreground = cell.foregroundColor() ? cell.foregroundColor() : cell.effectiveForegroundColor(true);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : foreground ? colorRef(foreground) : GetSysColor(COLOR_WINDOWTEXT));
  using tableview::Place;
  UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  format |= place.horizontal == Place::Start ? DT_LEFT : place.horizontal == Place::End ? DT_RIGHT : DT_CENTER;
  format |= place.vertical == Place::Start ? DT_TOP : place.vertical == Place::End ? DT_BOTTOM : DT_VCENTER;
  rc.right -= 2;
  HFONT font = native::createFont(cell.effectiveFont(true));
  auto previous = SelectObject(hdc, font);
  auto wide = native::utf16(text);
  DrawTextW(hdc, wide.c_str(), -1, &rc, format);
  SelectObject(hdc, previous);
  DeleteObject(font);
}

auto wTableView::post(Deferred kind) -> void {
  auto index = uint32_t(kind);
  HWND parent = parentHandle();
  if(pending[index] || !parent) return;
  pending[index] = true;
  PostMessageW(parent, WM_APP + index, 0, LPARAM(ticket));
}

auto wTableView::holdDrawing() -> void {
  if(drawingHeld || !hwnd || !parentHandle()) return;
  SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
  drawingHeld = true;
  post(Deferred::Repaint);
}

auto wTableView::dispatch(UINT message, LPARAM ticket) -> void {
  wTableView* peer = nullptr;
  for(auto live : liveTables) if(live->ticket == uint64_t(ticket)) peer = live;
  if(!peer) return;
  auto index = message - WM_APP;
  peer->pending[index] = false;
  auto& view = peer->table();
  switch(Deferred(index)) {
  case Deferred::Repaint:
    if(peer->drawingHeld) SendMessageW(peer->hwnd, WM_SETREDRAW, TRUE, 0);
    peer->drawingHeld = false;
    InvalidateRect(peer->hwnd, nullptr, TRUE);
    break;
  case Deferred::Activate: view.doActivate(TableViewCell(peer->activateCell)); break;
  case Deferred::Change: view.doChange(); break;
  }
}

auto wTableViewColumn::construct() -> void {
  auto table = tableViewPeer(reference);
  if(!table) return;
  auto lock = table->acquire();
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = int(width);
  SendMessageW(table->hwnd, LVM_INSERTCOLUMNW, reference.offset(), (LPARAM)&column);
  update();
}

auto wTableViewColumn::destruct() -> void {
  auto table = tableViewPeer(reference);
  if(!table) return;
  auto lock = table->acquire();
  SendMessageW(table->hwnd, LVM_DELETECOLUMN, reference.offset(), 0);
}

auto wTableViewColumn::update() -> void {
  auto table = tableViewPeer(reference);
  if(!table) return;
  auto lock = table->acquire();
  auto& header = (mTableViewColumn&)reference;
  auto text = native::utf16(headerText(header));
  auto place = tableview::textPlacement({header.horizontalAlignment(), 0.5});
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_IMAGE;
  column.fmt = place.horizontal == tableview::Place::Start ? LVCFMT_LEFT : place.horizontal == tableview::Place::End ? LVCFMT_RIGHT : LVCFMT_CENTER;
  if(hasPixels(header.icon())) column.fmt |= LVCFMT_IMAGE;
  column.iImage = header.offset();
  column.cx = int(width);
  column.pszText = text.data();
  SendMessageW(table->hwnd, LVM_SETCOLUMNW, header.offset(), (LPARAM)&column);
  table->buildImageList();
}

auto wTableViewItem::construct() -> void {
  auto table = tableViewPeer(reference);
  if(!table) return;
  auto lock = table->acquire();
  wchar_t empty[1] = {0};
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = reference.offset();
  item.pszText = empty;
  table->holdDrawing();
  SendMessageW(table->hwnd, LVM_INSERTITEMW, 0, (LPARAM)&item);
  update();
}

auto wTableViewItem::destruct() -> void {
  auto table = tableViewPeer(reference);
  if(!table) return;
  auto lock = table->acquire();
  table->holdDrawing();
  SendMessageW(table->hwnd, LVM_DELETEITEM, reference.offset(), 0);
}

auto wTableViewItem::setFocused() -> void {
  auto table = tableViewPeer(reference);
  if(!table) return;
  auto lock = table->acquire();
  LVITEMW item{};
  item.stateMask = LVIS_FOCUSED;
  item.state = LVIS_FOCUSED;
  SendMessageW(table->hwnd, LVM_SETITEMSTATE, reference.offset(), (LPARAM)&item);
}

auto wTableViewItem::update() -> void {
  auto table = tableViewPeer(reference);
  if(!table) return;
  auto lock = table->acquire();
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = ((mTableViewItem&)reference).selected() ? LVIS_SELECTED : 0;
  SendMessageW(table->hwnd, LVM_SETITEMSTATE, reference.offset(), (LPARAM)&item);
}

auto wTableViewCell::repaint() -> void {
  if(auto table = tableViewPeer(reference)) table->post(wTableView::Deferred::Repaint);
}

}

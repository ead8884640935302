#pragma once

// The Windows peers of the table view, its columns, rows and cells: a
// report-mode list view whose rows the peer paints itself. Windows builds only.

#include <windows.h>
#include <commctrl.h>

#include <optional>

#include <halvex/core/halvex.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

struct wTableView : wControl<pTableView> {
  // The deferred work, posted to the parent window as WM_APP + 1 .. 3.
  enum class Deferred : uint32_t { Repaint = 1, Activate = 2, Change = 3 };

  explicit wTableView(mTableView& reference);
  ~wTableView() override;

  auto makeControl() -> void override;
  auto construct() -> void override;
  auto destruct() -> void override;
  auto setGeometry(Geometry geometry) -> void override;
  auto setBackgroundColor(Color color) -> void override;
  auto setHeaderVisible(bool visible) -> void override;
  auto setMultiSelect(bool multiSelect) -> void override;
  auto setSortable(bool sortable) -> void override;
  auto resizeColumns() -> void override;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;

  auto table() const -> mTableView& { return (mTableView&)reference; }
  auto buildImageList() -> void;
  auto columnWidth(uint32_t column) -> int32_t;
  auto columnHeaderWidth(uint32_t column) -> int32_t;
  auto cellWidth(uint32_t row, uint32_t column) -> int32_t;
  auto cellFont(uint32_t row, uint32_t column) -> Font;

  auto onActivate(NMHDR* header) -> void;
  auto onChange() -> void;
  auto onSort(NMLISTVIEW* view) -> void;
  auto hitTestCell(NMITEMACTIVATE* activate) -> void;
  auto onCustomDraw(NMLVCUSTOMDRAW* draw) -> LRESULT;
  auto paintRow(HDC hdc, uint32_t row) -> void;
  auto paintCell(HDC hdc, HDC memory, RECT rc, mTableViewCell& cell, bool selected) -> void;

  // Posts the work unless this table view has one of its kind waiting.
  auto post(Deferred kind) -> void;
  // Rows written one after another draw nothing until the posted repaint:
  // the native list view would redraw itself for every row.
  auto holdDrawing() -> void;
  // A posted message arrived: the work runs when its table view still lives.
  static auto dispatch(UINT message, LPARAM ticket) -> void;

  TableViewCell activateCell;
  HIMAGELIST imageList = nullptr;
  // Names this peer in posted messages; never reused, unlike its address.
  uint64_t ticket = 0;
  bool pending[4] = {};
  bool drawingHeld = false;
};

// The table view's peer of a column, row or cell; null without one.
auto tableViewPeer(const mObject& object) -> wTableView*;

struct wTableViewColumn : pTableViewColumn {
  using pTableViewColumn::pTableViewColumn;
  auto construct() -> void override;
  auto destruct() -> void override;
  auto update() -> void override;
};

struct wTableViewItem : pTableViewItem {
  using pTableViewItem::pTableViewItem;
  auto construct() -> void override;
  auto destruct() -> void override;
  auto setFocused() -> void override;
  auto update() -> void override;
};

struct wTableViewCell : pTableViewCell {
  using pTableViewCell::pTableViewCell;
  auto repaint() -> void override;
};

}

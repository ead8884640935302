#pragma once

// The list and grid widget: a table view of columns and rows, each row
// holding one cell per column, and the one-column list view. The native
// control carries no text of its own: every cell is painted from these
// objects, so a cell change only asks for a repaint.

#include <molv/image/image.hpp>

#include <halvex/core/widget.hpp>

namespace halvex {

struct TableViewCell;
struct TableViewColumn;
struct TableViewItem;
struct ListViewItem;

enum class Sort : uint32_t { None, Ascending, Descending };

struct mTableView : mWidget {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  // Every row, then every column, the last one first.
  auto reset() -> mTableView& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mTableView& override;

  auto append(const TableViewColumn& column) -> mTableView&;
  auto append(const TableViewItem& item) -> mTableView&;
  auto remove(const TableViewColumn& column) -> mTableView&;
  auto remove(const TableViewItem& item) -> mTableView&;
  // A new, unattached object (which tests false) when out of range.
  auto column(uint32_t index) const -> TableViewColumn;
  auto item(uint32_t index) const -> TableViewItem;
  auto columns() const -> molv::vector<TableViewColumn>;
  auto items() const -> molv::vector<TableViewItem>;
  auto columnCount() const -> uint32_t { return state.columns.size(); }
  auto itemCount() const -> uint32_t { return state.items.size(); }
  auto selected() const -> TableViewItem;
  auto selectedItems() const -> molv::vector<TableViewItem>;
  // Only with multi-select.
  auto selectAll() -> mTableView&;
  auto selectNone() -> mTableView&;
  auto resizeColumns() -> mTableView&;
  // Orders the rows by the first column with a sort indicator and rebuilds them.
  auto sort() -> mTableView&;
  // Texts compared with A-Z folded to a-z; a prefix sorts first.
  static auto precedes(const molv::string& lhs, const molv::string& rhs) -> bool;

  auto alignment() const -> Alignment { return state.alignment; }
  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto bordered() const -> bool { return state.bordered; }
  auto foregroundColor() const -> Color { return state.foregroundColor; }
  auto headerVisible() const -> bool { return state.headerVisible; }
  auto multiSelect() const -> bool { return state.multiSelect; }
  auto sortable() const -> bool { return state.sortable; }
  auto setAlignment(Alignment alignment = {}) -> mTableView& { state.alignment = alignment; return *this; }
  auto setBackgroundColor(Color color = {}) -> mTableView&;
  auto setBordered(bool bordered = true) -> mTableView& { state.bordered = bordered; return *this; }
  auto setForegroundColor(Color color = {}) -> mTableView& { state.foregroundColor = color; return *this; }
  auto setHeaderVisible(bool visible = true) -> mTableView&;
  auto setMultiSelect(bool multiSelect = true) -> mTableView&;
  auto setSortable(bool sortable = true) -> mTableView&;

  auto onActivate(const molv::function<void(TableViewCell)>& callback = {}) -> mTableView& { state.onActivate = callback; return *this; }
  auto onChange(const molv::function<void()>& callback = {}) -> mTableView& { state.onChange = callback; return *this; }
  auto onContext(const molv::function<void()>& callback = {}) -> mTableView& { state.onContext = callback; return *this; }
  auto onEdit(const molv::function<void(TableViewCell)>& callback = {}) -> mTableView& { state.onEdit = callback; return *this; }
  auto onSort(const molv::function<void(TableViewColumn)>& callback = {}) -> mTableView& { state.onSort = callback; return *this; }
  auto onToggle(const molv::function<void(TableViewCell)>& callback = {}) -> mTableView& { state.onToggle = callback; return *this; }
  auto doActivate(const TableViewCell& cell) const -> void;
  auto doChange() const -> void { if(state.onChange) state.onChange(); }
  auto doContext() const -> void { if(state.onContext) state.onContext(); }
  auto doEdit(const TableViewCell& cell) const -> void;
  auto doSort(const TableViewColumn& column) const -> void;
  auto doToggle(const TableViewCell& cell) const -> void;

  struct State {
    int32_t activeColumn = 0;
    Alignment alignment;
    Color backgroundColor;
    bool multiSelect = false;
    bool bordered = false;
    molv::vector<sObject> columns;
    Color foregroundColor;
    bool headerVisible = false;
    molv::vector<sObject> items;
    molv::function<void(TableViewCell)> onActivate;
    molv::function<void()> onChange;
    molv::function<void()> onContext;
    molv::function<void(TableViewCell)> onEdit;
    molv::function<void(TableViewColumn)> onSort;
    molv::function<void(TableViewCell)> onToggle;
    bool sortable = false;
  } state;
};

// One expandable column; programs set the list view's own callbacks, which
// the table view's forward to.
struct mListView : mTableView {
  mListView();

  // Leaves one fresh expandable column.
  auto reset() -> mListView& override;

  auto item(uint32_t index) const -> ListViewItem;
  auto items() const -> molv::vector<ListViewItem>;
  auto selected() const -> ListViewItem;
  auto selectedItems() const -> molv::vector<ListViewItem>;

  auto onActivate(const molv::function<void()>& callback = {}) -> mListView& { list.onActivate = callback; return *this; }
  auto onChange(const molv::function<void()>& callback = {}) -> mListView& { list.onChange = callback; return *this; }
  auto onContext(const molv::function<void()>& callback = {}) -> mListView& { list.onContext = callback; return *this; }
  auto onToggle(const molv::function<void(ListViewItem)>& callback = {}) -> mListView& { list.onToggle = callback; return *this; }
  auto doActivate() const -> void { if(list.onActivate) list.onActivate(); }
  auto doChange() const -> void { if(list.onChange) list.onChange(); }
  auto doContext() const -> void { if(list.onContext) list.onContext(); }
  auto doToggle(const ListViewItem& item) const -> void;

  struct List {
    molv::function<void()> onActivate;
    molv::function<void()> onChange;
    molv::function<void()> onContext;
    molv::function<void(ListViewItem)> onToggle;
  } list;

private:
  auto appendColumn() -> void;
};

struct mTableViewColumn : mObject {
  auto allocate() -> pObject* override;
  auto remove() -> mTableViewColumn& override;
  // The column's own shown flag; it changes neither drawing nor sizing.
  auto setVisible(bool visible = true) -> mTableViewColumn& override;

  auto active() const -> bool;
  auto setActive() -> mTableViewColumn&;
  auto alignment() const -> Alignment { return state.alignment; }
  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto editable() const -> bool { return state.editable; }
  auto expandable() const -> bool { return state.expandable; }
  auto foregroundColor() const -> Color { return state.foregroundColor; }
  auto horizontalAlignment() const -> float { return state.horizontalAlignment; }
  auto icon() const -> molv::image { return state.icon; }
  auto resizable() const -> bool { return state.resizable; }
  auto sorting() const -> Sort { return state.sorting; }
  auto text() const -> molv::string { return state.text; }
  auto verticalAlignment() const -> float { return state.verticalAlignment; }
  auto shown() const -> bool { return state.visible; }
  auto width() const -> float { return state.width; }

  auto setAlignment(Alignment alignment = {}) -> mTableViewColumn& { state.alignment = alignment; return *this; }
  auto setBackgroundColor(Color color = {}) -> mTableViewColumn& { state.backgroundColor = color; return *this; }
  auto setEditable(bool editable = true) -> mTableViewColumn& { state.editable = editable; return *this; }
  auto setExpandable(bool expandable = true) -> mTableViewColumn& { state.expandable = expandable; return *this; }
  auto setForegroundColor(Color color = {}) -> mTableViewColumn& { state.foregroundColor = color; return *this; }
  // Clamped to 0..1.
  auto setHorizontalAlignment(float alignment = 0.0) -> mTableViewColumn&;
  auto setIcon(const molv::image& icon = {}) -> mTableViewColumn&;
  auto setResizable(bool resizable = true) -> mTableViewColumn&;
  // At most one column of a table shows a sort indicator.
  auto setSorting(Sort sorting = Sort::None) -> mTableViewColumn&;
  auto setText(const molv::string& text = "") -> mTableViewColumn&;
  auto setVerticalAlignment(float alignment = 0.5) -> mTableViewColumn&;
  // 0 for a negative width, else whole pixels; 0 sizes the column to its content.
  auto setWidth(float width = 0) -> mTableViewColumn&;

  struct State {
    bool active = false;
    Alignment alignment;
    Color backgroundColor;
    bool editable = false;
    bool expandable = false;
    Color foregroundColor;
    float horizontalAlignment = 0.0;
    molv::image icon;
    bool resizable = true;
    Sort sorting = Sort::None;
    molv::string text;
    float verticalAlignment = 0.5;
    bool visible = true;
    float width = 0;
  } state;

private:
  auto updateHeader() -> void;
};

struct mTableViewItem : mObject {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  auto remove() -> mTableViewItem& override;
  auto reset() -> mTableViewItem& override;
  auto setFocused() -> mTableViewItem& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mTableViewItem& override;

  auto append(const TableViewCell& cell) -> mTableViewItem&;
  auto remove(const TableViewCell& cell) -> mTableViewItem&;
  auto cell(uint32_t index) const -> TableViewCell;
  auto cells() const -> molv::vector<TableViewCell>;
  auto cellCount() const -> uint32_t { return state.cells.size(); }

  auto alignment() const -> Alignment { return state.alignment; }
  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto foregroundColor() const -> Color { return state.foregroundColor; }
  auto selected() const -> bool { return state.selected; }
  auto setAlignment(Alignment alignment = {}) -> mTableViewItem& { state.alignment = alignment; return *this; }
  auto setBackgroundColor(Color color = {}) -> mTableViewItem& { state.backgroundColor = color; return *this; }
  auto setForegroundColor(Color color = {}) -> mTableViewItem& { state.foregroundColor = color; return *this; }
  // Selecting in a single-selection table clears the other rows' flags first.
  auto setSelected(bool selected = true) -> mTableViewItem&;

  struct State {
    Alignment alignment;
    Color backgroundColor;
    molv::vector<sObject> cells;
    Color foregroundColor;
    bool selected = false;
  } state;
};

// A row of a list view: always at least one cell, the one it shows.
struct mListViewItem : mTableViewItem {
  mListViewItem();

  auto reset() -> mListViewItem& override;

  auto text() const -> molv::string;
  auto icon() const -> molv::image;
  auto checkable() const -> bool;
  auto checked() const -> bool;
  auto setText(const molv::string& text = "") -> mListViewItem&;
  auto setIcon(const molv::image& icon = {}) -> mListViewItem&;
  auto setCheckable(bool checkable = true) -> mListViewItem&;
  auto setChecked(bool checked = true) -> mListViewItem&;

private:
  auto first() const -> TableViewCell;
};

struct mTableViewCell : mObject {
  auto allocate() -> pObject* override;

  auto alignment() const -> Alignment { return state.alignment; }
  auto backgroundColor() const -> Color { return state.backgroundColor; }
  auto checkable() const -> bool { return state.checkable; }
  // Only a checkable cell can be checked.
  auto checked() const -> bool { return state.checkable && state.checked; }
  auto foregroundColor() const -> Color { return state.foregroundColor; }
  auto icon() const -> molv::image { return state.icon; }
  auto text() const -> molv::string { return state.text; }
  auto setAlignment(Alignment alignment = {}) -> mTableViewCell& { state.alignment = alignment; return *this; }
  auto setBackgroundColor(Color color = {}) -> mTableViewCell&;
  auto setCheckable(bool checkable = true) -> mTableViewCell&;
  // Makes the cell checkable.
  auto setChecked(bool checked = true) -> mTableViewCell&;
  auto setForegroundColor(Color color = {}) -> mTableViewCell&;
  auto setIcon(const molv::image& icon = {}) -> mTableViewCell&;
  auto setText(const molv::string& text = "") -> mTableViewCell&;

  // What applies to the cell: its own value, then (with inherit) its row's,
  // its column's and its table's.
  auto effectiveAlignment(bool inherit = true) const -> Alignment;
  auto effectiveBackgroundColor(bool inherit = true) const -> Color;
  auto effectiveForegroundColor(bool inherit = true) const -> Color;
  auto effectiveFont(bool inherit = true) const -> Font;

  struct State {
    Alignment alignment;
    Color backgroundColor;
    bool checkable = false;
    bool checked = false;
    Color foregroundColor;
    molv::image icon;
    molv::string text;
  } state;

private:
  auto repaint() -> void;
  auto column() const -> mTableViewColumn*;
};

struct pTableView : pWidget {
  explicit pTableView(mTableView& reference) : pWidget((mWidget&)reference) {}
  virtual auto setBackgroundColor(Color) -> void {}
  virtual auto setHeaderVisible(bool) -> void {}
  virtual auto setMultiSelect(bool) -> void {}
  virtual auto setSortable(bool) -> void {}
  virtual auto resizeColumns() -> void {}

  // Copies the native selection of every row into the rows; true when one
  // changed and the change is to be reported (not locked, not quitting).
  auto onSelection(const molv::function<bool(uint32_t)>& selectedNatively) -> bool;
  // A click on a checkable cell: inverted, reported unless locked or quitting, repainted.
  auto onToggle(mTableViewCell& cell) -> void;
  // A click on a column header of a sortable table.
  auto onSort(mTableViewColumn* column) -> void;

  // The control's background as 0xRRGGBB: an unset colour is white, a colour
  // with only alpha set black.
  static auto background(Color color) -> uint32_t;
};

struct pTableViewColumn : pObject {
  explicit pTableViewColumn(mTableViewColumn& reference) : pObject((mObject&)reference) {}
  // Rewrites the native header entry.
  virtual auto update() -> void {}

  // The header's text, with " ^" or " v" for a sort indicator.
  static auto headerText(const mTableViewColumn& column) -> molv::string;

  // Filled by the column-width computation.
  float width = 128;
};

struct pTableViewItem : pObject {
  explicit pTableViewItem(mTableViewItem& reference) : pObject((mObject&)reference) {}
  // Writes the row's selection to the native row.
  virtual auto update() -> void {}
};

struct pTableViewCell : pObject {
  explicit pTableViewCell(mTableViewCell& reference) : pObject((mObject&)reference) {}
  // Asks for one deferred repaint of the table.
  virtual auto repaint() -> void {}
};

}

#include <halvex/core/table-view.hpp>

#include <halvex/core/backend.hpp>
#include <halvex/core/children.hpp>
#include <halvex/core/handles.hpp>

namespace halvex {

namespace {
auto asColumn(const sObject& object) -> mTableViewColumn* { return (mTableViewColumn*)object.data(); }
auto asItem(const sObject& object) -> mTableViewItem* { return (mTableViewItem*)object.data(); }
auto asCell(const sObject& object) -> mTableViewCell* { return (mTableViewCell*)object.data(); }
}

auto mTableView::allocate() -> pObject* { return backend().create(*this); }

auto mTableView::destruct() -> void {
  children::destruct(state.items);
  children::destruct(state.columns);
  mObject::destruct();
}

auto mTableView::reset() -> mTableView& {
  while(!state.items.empty()) remove(TableViewItem(state.items.last()));
  while(!state.columns.empty()) remove(TableViewColumn(state.columns.last()));
  return *this;
}

auto mTableView::setParent(mObject* parent, int offset) -> mTableView& {
  children::destructReverse(state.items);
  children::destructReverse(state.columns);
  mObject::setParent(parent, offset);
  children::reattach(state.columns, *this);
  children::reattach(state.items, *this);
  return *this;
}

auto mTableView::append(const TableViewColumn& column) -> mTableView& {
  children::append(state.columns, *this, column.shared());
  return resizeColumns();
}

auto mTableView::append(const TableViewItem& item) -> mTableView& {
  children::append(state.items, *this, item.shared());
  return *this;
}

auto mTableView::remove(const TableViewColumn& column) -> mTableView& {
  children::remove(state.columns, *column.data());
  return *this;
}

auto mTableView::remove(const TableViewItem& item) -> mTableView& {
  children::remove(state.items, *item.data());
  return *this;
}

auto mTableView::column(uint32_t index) const -> TableViewColumn {
  if(index < state.columns.size()) return TableViewColumn(state.columns[index]);
  return TableViewColumn();
}

auto mTableView::item(uint32_t index) const -> TableViewItem {
  if(index < state.items.size()) return TableViewItem(state.items[index]);
  return TableViewItem();
}

auto mTableView::columns() const -> molv::vector<TableViewColumn> { return children::handles<TableViewColumn>(state.columns); }
auto mTableView::items() const -> molv::vector<TableViewItem> { return children::handles<TableViewItem>(state.items); }

auto mTableView::selected() const -> TableViewItem {
  for(auto& item : state.items) {
    if(asItem(item)->selected()) return TableViewItem(item);
  }
  return TableViewItem();
}

auto mTableView::selectedItems() const -> molv::vector<TableViewItem> {
  molv::vector<TableViewItem> result;
  for(auto& item : state.items) {
    if(asItem(item)->selected()) result.append(TableViewItem(item));
  }
  return result;
}

auto mTableView::selectAll() -> mTableView& {
  if(!state.multiSelect) return *this;
  for(auto& item : state.items) {
    asItem(item)->state.selected = true;
    if(auto peer = (pTableViewItem*)item->peer()) peer->update();
  }
  return *this;
}

auto mTableView::selectNone() -> mTableView& {
  for(auto& item : state.items) {
    asItem(item)->state.selected = false;
    if(auto peer = (pTableViewItem*)item->peer()) peer->update();
  }
  return *this;
}

auto mTableView::resizeColumns() -> mTableView& {
  if(auto peer = peerAs<pTableView>()) peer->resizeColumns();
  return *this;
}

auto mTableView::precedes(const molv::string& lhs, const molv::string& rhs) -> bool {
  auto fold = [](uint8_t c) -> uint8_t { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  uint32_t length = lhs.size() < rhs.size() ? lhs.size() : rhs.size();
  for(uint32_t n = 0; n < length; n++) {
    uint8_t a = fold(lhs.data()[n]), b = fold(rhs.data()[n]);
    if(a != b) return a < b;
  }
  return lhs.size() < rhs.size();
}

auto mTableView::sort() -> mTableView& {
  Sort direction = Sort::None;
  uint32_t index = 0;
  for(auto& column : state.columns) {
    if(asColumn(column)->sorting() != Sort::None) {
      direction = asColumn(column)->sorting();
      index = column->offset();
      break;
    }
  }
  auto rows = state.items;
  auto text = [index](const sObject& row) -> molv::string {
    auto& cells = asItem(row)->state.cells;
    return index < cells.size() ? asCell(cells[index])->text() : molv::string();
  };
  rows.sort([&](const sObject& a, const sObject& b) {
    if(direction == Sort::Ascending) return precedes(text(a), text(b));
    if(direction == Sort::Descending) return precedes(text(b), text(a));
    return false;
  });
  while(!state.items.empty()) remove(TableViewItem(state.items.last()));
  for(auto& row : rows) append(TableViewItem(row));
  return *this;
}

auto mTableView::setBackgroundColor(Color color) -> mTableView& {
  state.backgroundColor = color;
  if(auto peer = peerAs<pTableView>()) peer->setBackgroundColor(color);
  return *this;
}

auto mTableView::setHeaderVisible(bool visible) -> mTableView& {
  state.headerVisible = visible;
  if(auto peer = peerAs<pTableView>()) peer->setHeaderVisible(visible);
  return *this;
}

auto mTableView::setMultiSelect(bool multiSelect) -> mTableView& {
  state.multiSelect = multiSelect;
  if(auto peer = peerAs<pTableView>()) peer->setMultiSelect(multiSelect);
  return *this;
}

auto mTableView::setSortable(bool sortable) -> mTableView& {
  state.sortable = sortable;
  if(auto peer = peerAs<pTableView>()) peer->setSortable(sortable);
  return *this;
}

auto mTableView::doActivate(const TableViewCell& cell) const -> void { if(state.onActivate) state.onActivate(cell); }
auto mTableView::doEdit(const TableViewCell& cell) const -> void { if(state.onEdit) state.onEdit(cell); }
auto mTableView::doSort(const TableViewColumn& column) const -> void { if(state.onSort) state.onSort(column); }
auto mTableView::doToggle(const TableViewCell& cell) const -> void { if(state.onToggle) state.onToggle(cell); }

mListView::mListView() {
  mTableView::onActivate([this](TableViewCell) { doActivate(); });
  mTableView::onChange([this] { doChange(); });
  mTableView::onContext([this] { doContext(); });
  mTableView::onToggle([this](TableViewCell cell) {
    auto row = dynamic_cast<mTableViewItem*>(cell->parent());
    if(!row) return;
    ListViewItem item(row->handle());
    if(item.shared()) doToggle(item);
  });
  appendColumn();
}

auto mListView::appendColumn() -> void {
  TableViewColumn column;
  column->setExpandable();
  append(column);
}

auto mListView::reset() -> mListView& {
  mTableView::reset();
  appendColumn();
  return *this;
}

auto mListView::item(uint32_t index) const -> ListViewItem { return ListViewItem(mTableView::item(index).shared()); }
auto mListView::selected() const -> ListViewItem { return ListViewItem(mTableView::selected().shared()); }

auto mListView::items() const -> molv::vector<ListViewItem> {
  molv::vector<ListViewItem> result;
  for(auto& item : mTableView::items()) result.append(ListViewItem(item.shared()));
  return result;
}

auto mListView::selectedItems() const -> molv::vector<ListViewItem> {
  molv::vector<ListViewItem> result;
  for(auto& item : mTableView::selectedItems()) result.append(ListViewItem(item.shared()));
  return result;
}

auto mListView::doToggle(const ListViewItem& item) const -> void { if(list.onToggle) list.onToggle(item); }

auto mTableViewColumn::allocate() -> pObject* { return backend().create(*this); }

auto mTableViewColumn::remove() -> mTableViewColumn& {
  if(auto table = parentTableView()) table->remove(TableViewColumn(handle()));
  return *this;
}

auto mTableViewColumn::setVisible(bool visible) -> mTableViewColumn& {
  state.visible = visible;
  if(auto peer = this->peer()) peer->setVisible(visible);
  return *this;
}

auto mTableViewColumn::updateHeader() -> void {
  if(auto peer = peerAs<pTableViewColumn>()) peer->update();
}

auto mTableViewColumn::active() const -> bool {
  auto table = parentTableView();
  return table && table->state.activeColumn == offset();
}

auto mTableViewColumn::setActive() -> mTableViewColumn& {
  if(auto table = parentTableView()) table->state.activeColumn = offset();
  return *this;
}

auto mTableViewColumn::setHorizontalAlignment(float alignment) -> mTableViewColumn& {
  state.horizontalAlignment = alignment < 0 ? 0 : alignment > 1 ? 1 : alignment;
  updateHeader();
  return *this;
}

auto mTableViewColumn::setIcon(const molv::image& icon) -> mTableViewColumn& {
  state.icon = icon;
  updateHeader();
  return *this;
}

auto mTableViewColumn::setResizable(bool resizable) -> mTableViewColumn& {
  state.resizable = resizable;
  updateHeader();
  return *this;
}

auto mTableViewColumn::setSorting(Sort sorting) -> mTableViewColumn& {
  if(auto table = parentTableView()) {
    for(auto& column : table->state.columns) {
      asColumn(column)->state.sorting = Sort::None;
      asColumn(column)->updateHeader();
    }
  }
  state.sorting = sorting;
  updateHeader();
  return *this;
}

auto mTableViewColumn::setText(const molv::string& text) -> mTableViewColumn& {
  state.text = text;
  updateHeader();
  return *this;
}

auto mTableViewColumn::setVerticalAlignment(float alignment) -> mTableViewColumn& {
  state.verticalAlignment = alignment < 0 ? 0 : alignment > 1 ? 1 : alignment;
  return *this;
}

auto mTableViewColumn::setWidth(float width) -> mTableViewColumn& {
  state.width = width < 0 ? 0 : float(int64_t(width));
  updateHeader();
  return *this;
}

auto mTableViewItem::allocate() -> pObject* { return backend().create(*this); }

auto mTableViewItem::destruct() -> void {
  children::destruct(state.cells);
  mObject::destruct();
}

auto mTableViewItem::remove() -> mTableViewItem& {
  if(auto table = parentTableView()) table->remove(TableViewItem(handle()));
  return *this;
}

auto mTableViewItem::reset() -> mTableViewItem& {
  while(!state.cells.empty()) remove(TableViewCell(state.cells.last()));
  return *this;
}

auto mTableViewItem::setFocused() -> mTableViewItem& {
  if(auto peer = this->peer()) peer->setFocused();
  return *this;
}

auto mTableViewItem::setParent(mObject* parent, int offset) -> mTableViewItem& {
  // Cells go in order: they hold no native rows of their own.
  children::destruct(state.cells);
  mObject::setParent(parent, offset);
  children::reattach(state.cells, *this);
  return *this;
}

auto mTableViewItem::append(const TableViewCell& cell) -> mTableViewItem& {
  children::append(state.cells, *this, cell.shared());
  return *this;
}

auto mTableViewItem::remove(const TableViewCell& cell) -> mTableViewItem& {
  children::remove(state.cells, *cell.data());
  return *this;
}

auto mTableViewItem::cell(uint32_t index) const -> TableViewCell {
  if(index < state.cells.size()) return TableViewCell(state.cells[index]);
  return TableViewCell();
}

auto mTableViewItem::cells() const -> molv::vector<TableViewCell> { return children::handles<TableViewCell>(state.cells); }

auto mTableViewItem::setSelected(bool selected) -> mTableViewItem& {
  auto table = parentTableView();
  if(selected && table && !table->multiSelect()) {
    for(auto& item : table->state.items) asItem(item)->state.selected = false;
  }
  state.selected = selected;
  if(auto peer = peerAs<pTableViewItem>()) peer->update();
  return *this;
}

mListViewItem::mListViewItem() { append(TableViewCell()); }

auto mListViewItem::reset() -> mListViewItem& {
  mTableViewItem::reset();
  append(TableViewCell());
  return *this;
}

auto mListViewItem::first() const -> TableViewCell { return cell(0); }

auto mListViewItem::text() const -> molv::string { return first()->text(); }
auto mListViewItem::icon() const -> molv::image { return first()->icon(); }
auto mListViewItem::checkable() const -> bool { return first()->checkable(); }
auto mListViewItem::checked() const -> bool { return first()->checked(); }

auto mListViewItem::setText(const molv::string& text) -> mListViewItem& { first()->setText(text); return *this; }
auto mListViewItem::setIcon(const molv::image& icon) -> mListViewItem& { first()->setIcon(icon); return *this; }
auto mListViewItem::setCheckable(bool checkable) -> mListViewItem& { first()->setCheckable(checkable); return *this; }

auto mListViewItem::setChecked(bool checked) -> mListViewItem& {
  auto cell = first();
  cell->setCheckable();
  cell->setChecked(checked);
  return *this;
}

auto mTableViewCell::allocate() -> pObject* { return backend().create(*this); }

auto mTableViewCell::repaint() -> void {
  if(auto peer = peerAs<pTableViewCell>()) peer->repaint();
}

auto mTableViewCell::setBackgroundColor(Color color) -> mTableViewCell& { state.backgroundColor = color; repaint(); return *this; }
auto mTableViewCell::setCheckable(bool checkable) -> mTableViewCell& { state.checkable = checkable; repaint(); return *this; }

auto mTableViewCell::setChecked(bool checked) -> mTableViewCell& {
  state.checkable = true;
  state.checked = checked;
  repaint();
  return *this;
}

auto mTableViewCell::setForegroundColor(Color color) -> mTableViewCell& { state.foregroundColor = color; repaint(); return *this; }
auto mTableViewCell::setIcon(const molv::image& icon) -> mTableViewCell& { state.icon = icon; repaint(); return *this; }
auto mTableViewCell::setText(const molv::string& text) -> mTableViewCell& { state.text = text; repaint(); return *this; }

auto mTableViewCell::column() const -> mTableViewColumn* {
  auto row = parentTableViewItem(true);
  auto table = row ? row->parentTableView(true) : nullptr;
  if(!table || offset() < 0 || uint32_t(offset()) >= table->state.columns.size()) return nullptr;
  return asColumn(table->state.columns[offset()]);
}

auto mTableViewCell::effectiveAlignment(bool inherit) const -> Alignment {
  if(state.alignment || !inherit) return state.alignment;
  auto row = parentTableViewItem(true);
  if(!row) return {};
  if(row->alignment()) return row->alignment();
  auto table = row->parentTableView(true);
  if(!table) return {};
  if(auto column = this->column(); column && column->alignment()) return column->alignment();
  if(table->alignment()) return table->alignment();
  return {};
}

auto mTableViewCell::effectiveBackgroundColor(bool inherit) const -> Color {
  if(state.backgroundColor || !inherit) return state.backgroundColor;
  auto row = parentTableViewItem(true);
  if(!row) return {};
  if(row->backgroundColor()) return row->backgroundColor();
  auto table = row->parentTableView(true);
  if(!table) return {};
  if(auto column = this->column(); column && column->backgroundColor()) return column->backgroundColor();
  return table->backgroundColor();
}

auto mTableViewCell::effectiveForegroundColor(bool inherit) const -> Color {
  if(state.foregroundColor || !inherit) return state.foregroundColor;
  auto row = parentTableViewItem(true);
  if(!row) return {};
  if(row->foregroundColor()) return row->foregroundColor();
  auto table = row->parentTableView(true);
  if(!table) return {};
  if(auto column = this->column(); column && column->foregroundColor()) return column->foregroundColor();
  return table->foregroundColor();
}

auto mTableViewCell::effectiveFont(bool inherit) const -> Font {
  if(font() || !inherit) return font();
  auto row = parentTableViewItem(true);
  if(!row) return {};
  if(row->font()) return row->font();
  auto table = row->parentTableView(true);
  if(!table) return {};
  if(auto column = this->column(); column && column->font()) return column->font();
  return table->font(true);
}

auto pTableView::background(Color color) -> uint32_t {
  if(!color.red() && !color.green() && !color.blue()) return color.alpha() ? 0x000000 : 0xffffff;
  return uint32_t(color.red()) << 16 | uint32_t(color.green()) << 8 | color.blue();
}

auto pTableView::onSelection(const molv::function<bool(uint32_t)>& selectedNatively) -> bool {
  bool changed = false;
  for(auto& item : ((mTableView&)reference).state.items) {
    bool selected = selectedNatively(item->offset());
    changed |= asItem(item)->state.selected != selected;
    asItem(item)->state.selected = selected;
  }
  return changed && !locked() && !Application::quitting();
}

auto pTableView::onToggle(mTableViewCell& cell) -> void {
  if(!cell.checkable()) return;
  cell.state.checked = !cell.state.checked;
  if(!locked() && !Application::quitting()) ((mTableView&)reference).doToggle(TableViewCell(cell.handle()));
  if(auto peer = (pTableViewCell*)cell.peer()) peer->repaint();
}

auto pTableView::onSort(mTableViewColumn* column) -> void {
  auto& table = (mTableView&)reference;
  if(column && table.sortable()) table.doSort(TableViewColumn(column->handle()));
}

auto pTableViewColumn::headerText(const mTableViewColumn& column) -> molv::string {
  molv::string text = column.text();
  if(column.sorting() == Sort::Ascending) text.append(" ^");
  if(column.sorting() == Sort::Descending) text.append(" v");
  return text;
}

}

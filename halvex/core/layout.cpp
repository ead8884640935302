#include <halvex/core/layout.hpp>

#include <algorithm>

#include <halvex/core/application.hpp>
#include <halvex/core/children.hpp>
#include <halvex/core/handles.hpp>

namespace halvex {

mLayoutCell::~mLayoutCell() {
  if(child && child->parent() == this) {
    child->state.parent = nullptr;
    child->state.offset = -1;
  }
}

auto mLayoutCell::destruct() -> void {
  if(child) child->destruct();
  mObject::destruct();
}

auto mLayoutCell::setEnabled(bool enabled) -> mLayoutCell& {
  mObject::setEnabled(enabled);
  if(child) child->setEnabled(child->enabled());
  return *this;
}

auto mLayoutCell::setFont(const Font& font) -> mLayoutCell& {
  mObject::setFont(font);
  if(child) child->setFont(child->font());
  return *this;
}

auto mLayoutCell::setParent(mObject* parent, int offset) -> mLayoutCell& {
  if(child) child->destruct();
  mObject::setParent(parent, offset);
  if(child) child->setParent(this, 0);
  return *this;
}

auto mLayoutCell::setVisible(bool visible) -> mLayoutCell& {
  mObject::setVisible(visible);
  if(child) child->setVisible(child->visible());
  return *this;
}

auto mLayoutCell::sizable() const -> Sizable { return child ? Sizable(child) : Sizable(); }

auto mLayoutCell::childMinimum() const -> Size {
  return child ? static_cast<mSizable*>(child.data())->minimumSize() : Size{};
}

auto mLayoutCell::setSizable(const Sizable& sizable) -> mLayoutCell& {
  if(child.data() != sizable.data()) {
    if(child) {
      sObject old = std::move(child);
      old->setParent(nullptr, -1);
    }
    child = sizable.shared();
  }
  if(child) child->setParent(this, 0);
  return relayoutParent();
}

auto mLayoutCell::relayoutParent() -> mLayoutCell& {
  if(auto parent = layout()) parent->setGeometry(parent->geometry());
  return *this;
}

auto mLayout::destruct() -> void {
  children::destruct(cellList);
  mObject::destruct();
}

auto mLayout::reset() -> mLayout& {
  while(!cellList.empty()) {
    auto& last = *cellList.last();
    // A cell taken over by another parent only leaves the list.
    if(last.parent() != this) cellList.removeRight();
    else removeCell(last);
  }
  relayout();
  return *this;
}

auto mLayout::setEnabled(bool enabled) -> mLayout& {
  mObject::setEnabled(enabled);
  for(auto& cell : cellList) cell->setEnabled(cell->enabled());
  return *this;
}

auto mLayout::setFont(const Font& font) -> mLayout& {
  mObject::setFont(font);
  for(auto& cell : cellList) cell->setFont(cell->font());
  return *this;
}

auto mLayout::setParent(mObject* parent, int offset) -> mLayout& {
  children::destructReverse(cellList);
  mObject::setParent(parent, offset);
  children::reattach(cellList, *this);
  return *this;
}

auto mLayout::setVisible(bool visible) -> mLayout& {
  mObject::setVisible(visible);
  for(auto& cell : cellList) cell->setVisible(cell->visible());
  return *this;
}

auto mLayout::relayout() -> mLayout& {
  setGeometry(geometry());
  return *this;
}

auto mLayout::remove(const Sizable& sizable) -> mLayout& {
  for(auto& cell : cellList) {
    if(((mLayoutCell*)cell.data())->child.data() == sizable.data()) {
      removeCell(*cell);
      break;
    }
  }
  return *this;
}

auto mLayout::cellAt(uint32_t index) const -> sObject {
  return index < cellList.size() ? cellList[index] : newCell();
}

auto mLayout::cellHolding(const Sizable& sizable) const -> sObject {
  for(auto& cell : cellList) {
    if(((mLayoutCell*)cell.data())->child.data() == sizable.data()) return cell;
  }
  return newCell();
}

auto mLayout::holds(const Sizable& sizable) const -> bool {
  for(auto& cell : cellList) {
    if(((mLayoutCell*)cell.data())->child.data() == sizable.data()) return true;
  }
  return false;
}

auto mLayout::appendCell(const sObject& cell, bool place) -> void {
  // Attached first: the cell's setParent gives the child its peer.
  cell->setParent(this, int(cellList.size()));
  cellList.append(cell);
  if(place) relayout();
}

auto mLayout::removeCell(mObject& cell) -> void {
  if(cell.parent() != this || !children::contains(cellList, &cell)) return;
  children::remove(cellList, cell);
  relayout();
}

auto mFixedLayoutCell::layout() const -> mSizable* { return dynamic_cast<mFixedLayout*>(parent()); }

auto mFixedLayoutCell::setGeometry(Geometry geometry) -> mFixedLayoutCell& {
  state.geometry = geometry;
  relayoutParent();
  return *this;
}

auto mFixedLayout::append(const Sizable& sizable, Geometry geometry) -> mFixedLayout& {
  if(holds(sizable)) return *this;
  auto cell = make<mFixedLayoutCell>();
  auto fixed = (mFixedLayoutCell*)cell.data();
  fixed->setSizable(sizable);
  fixed->setGeometry(geometry);
  appendCell(cell);
  return *this;
}

auto mFixedLayout::cell(uint32_t index) const -> FixedLayoutCell { return FixedLayoutCell(cellAt(index)); }
auto mFixedLayout::cell(const Sizable& sizable) const -> FixedLayoutCell { return FixedLayoutCell(cellHolding(sizable)); }
auto mFixedLayout::cells() const -> molv::vector<FixedLayoutCell> { return children::handles<FixedLayoutCell>(cellList); }
auto mFixedLayout::remove(const FixedLayoutCell& cell) -> mFixedLayout& { removeCell(*cell.data()); return *this; }
auto mFixedLayout::newCell() const -> sObject { return make<mFixedLayoutCell>(); }

auto mFixedLayout::minimumSize() const -> Size {
  float width = 0, height = 0;
  for(auto& cell : cellList) {
    auto minimum = ((mLayoutCell*)cell.data())->childMinimum();
    width = std::max(width, minimum.width());
    height = std::max(height, minimum.height());
  }
  return {width, height};
}

auto mLinearLayoutCell::setAlignment(molv::maybe<float> alignment) -> mLinearLayoutCell& {
  state.alignment = alignment;
  relayoutParent();
  return *this;
}

auto mLinearLayoutCell::setSize(Size size) -> mLinearLayoutCell& {
  state.size = size;
  relayoutParent();
  return *this;
}

auto mLinearLayoutCell::setSpacing(float spacing) -> mLinearLayoutCell& {
  state.spacing = spacing;
  relayoutParent();
  return *this;
}

auto mLinearLayoutCell::collapsible() const -> bool {
  auto sizable = (mSizable*)child.data();
  return sizable && sizable->collapsible() && !sizable->visible();
}

auto mLinearLayout::setAlignment(molv::maybe<float> alignment) -> mLinearLayout& {
  state.alignment = alignment;
  relayout();
  return *this;
}

auto mLinearLayout::setPadding(Geometry padding) -> mLinearLayout& {
  state.padding = padding;
  relayout();
  return *this;
}

auto mLinearLayout::setSpacing(float spacing) -> mLinearLayout& {
  state.spacing = spacing;
  relayout();
  return *this;
}

namespace {
// The row's rules read along either axis: "main" is a row's x and width,
// "cross" its y and height; a column swaps them.
struct Axis {
  bool vertical;
  auto main(Size s) const -> float { return vertical ? s.height() : s.width(); }
  auto cross(Size s) const -> float { return vertical ? s.width() : s.height(); }
  auto mainStart(Geometry g) const -> float { return vertical ? g.y() : g.x(); }
  auto crossStart(Geometry g) const -> float { return vertical ? g.x() : g.y(); }
  auto mainLength(Geometry g) const -> float { return vertical ? g.height() : g.width(); }
  auto crossLength(Geometry g) const -> float { return vertical ? g.width() : g.height(); }
  // The padding's four sides: x left, y top, width right, height bottom.
  auto mainPadding(Geometry p) const -> float { return vertical ? p.y() + p.height() : p.x() + p.width(); }
  auto crossPadding(Geometry p) const -> float { return vertical ? p.x() + p.width() : p.y() + p.height(); }
  auto size(float main, float cross) const -> Size { return vertical ? Size{cross, main} : Size{main, cross}; }
  auto geometry(float main, float cross, float mainLength, float crossLength) const -> Geometry {
    return vertical ? Geometry{cross, main, crossLength, mainLength} : Geometry{main, cross, mainLength, crossLength};
  }
};
}

auto mLinearLayout::minimumSize() const -> Size {
  Axis axis{vertical};
  float sum = 0, gap = 0, widest = 0;
  for(auto& handle : cellList) {
    auto cell = (mLinearLayoutCell*)handle.data();
    if(cell->collapsible()) continue;
    auto size = cell->size();
    float main = axis.main(size), cross = axis.cross(size);
    if(main == -1 || main == 0) main = axis.main(cell->childMinimum());
    if(cross == -1 || cross == 0) cross = axis.cross(cell->childMinimum());
    sum += main + gap;
    gap = cell->spacing();
    widest = std::max(widest, cross);
  }
  auto padding = state.padding;
  return axis.size(sum + axis.mainPadding(padding), widest + axis.crossPadding(padding));
}

auto mLinearLayout::setGeometry(Geometry g) -> mLinearLayout& {
  Axis axis{vertical};
  auto padding = state.padding;
  float available = axis.mainLength(g) - axis.mainPadding(padding);
  float start = axis.mainStart(g) + axis.mainStart(padding);
  float top = axis.crossStart(g) + axis.crossStart(padding);

  molv::vector<float> lengths;
  lengths.resize(cellList.size());
  uint32_t fills = 0;
  float fixed = 0, gap = 0;
  for(uint32_t n = 0; n < cellList.size(); n++) {
    auto cell = (mLinearLayoutCell*)cellList[n].data();
    lengths[n] = 0;
    if(cell->collapsible()) continue;
    float main = axis.main(cell->size());
    if(main == -1) fills++;
    else if(main == 0) main = axis.main(cell->childMinimum());
    lengths[n] = main;
    if(main != -1) fixed += main;
    fixed += gap;
    gap = cell->spacing();
  }
  if(fills) {
    float share = (available - fixed) / fills;
    for(auto& length : lengths) if(length == -1) length = share;
  }

  // Alignment acts within the tallest cell's band unless one cell fills across.
  float band = 0;
  for(auto& handle : cellList) {
    auto cell = (mLinearLayoutCell*)handle.data();
    if(cell->collapsible()) continue;
    float cross = axis.cross(cell->size());
    if(cross == -1) { band = axis.crossLength(g) - axis.crossPadding(padding); break; }
    if(cross == 0) cross = axis.cross(cell->childMinimum());
    band = std::max(band, cross);
  }

  float position = start;
  float fallback = vertical ? 0.0f : 0.5f;
  for(uint32_t n = 0; n < cellList.size(); n++) {
    auto cell = (mLinearLayoutCell*)cellList[n].data();
    if(cell->collapsible()) continue;
    float alignment = cell->alignment() ? cell->alignment().get() : state.alignment ? state.alignment.get() : fallback;
    float cross = axis.cross(cell->size()), offset = top;
    if(cross == -1) {
      cross = band;
    } else {
      if(cross == 0) {
        cross = axis.cross(cell->childMinimum());
        if(cross == -1) cross = band;
      }
      offset = top + alignment * (band - cross);
    }
    if(cell->child) ((mSizable*)cell->child.data())->setGeometry(axis.geometry(position, offset, lengths[n], cross));
    position += lengths[n] + cell->spacing();
  }
  mSizable::setGeometry(g);
  return *this;
}

mHorizontalLayoutCell::mHorizontalLayoutCell() { state.spacing = scaleX(5); }
auto mHorizontalLayoutCell::layout() const -> mSizable* { return dynamic_cast<mHorizontalLayout*>(parent()); }

mVerticalLayoutCell::mVerticalLayoutCell() { state.spacing = scaleY(5); }
auto mVerticalLayoutCell::layout() const -> mSizable* { return dynamic_cast<mVerticalLayout*>(parent()); }

namespace {
template<typename Cell> auto linearCell(const Sizable& sizable, Size size, float spacing) -> sObject {
  auto handle = make<Cell>();
  auto cell = (Cell*)handle.data();
  cell->setSizable(sizable);
  cell->setSize(size);
  cell->setSpacing(spacing);
  return handle;
}
}

mHorizontalLayout::mHorizontalLayout() : mLinearLayout(false) { state.spacing = scaleX(5); }

auto mHorizontalLayout::append(const Sizable& sizable, Size size, float spacing) -> mHorizontalLayout& {
  if(holds(sizable)) return *this;
  appendCell(linearCell<mHorizontalLayoutCell>(sizable, size, spacing));
  return *this;
}

auto mHorizontalLayout::append(const Sizable& sizable, Size size) -> mHorizontalLayout& {
  return append(sizable, size, scaleY(5));
}

auto mHorizontalLayout::cell(uint32_t index) const -> HorizontalLayoutCell { return HorizontalLayoutCell(cellAt(index)); }
auto mHorizontalLayout::cell(const Sizable& sizable) const -> HorizontalLayoutCell { return HorizontalLayoutCell(cellHolding(sizable)); }
auto mHorizontalLayout::cells() const -> molv::vector<HorizontalLayoutCell> { return children::handles<HorizontalLayoutCell>(cellList); }
auto mHorizontalLayout::remove(const HorizontalLayoutCell& cell) -> mHorizontalLayout& { removeCell(*cell.data()); return *this; }
auto mHorizontalLayout::newCell() const -> sObject { return make<mHorizontalLayoutCell>(); }

mVerticalLayout::mVerticalLayout() : mLinearLayout(true) { state.spacing = scaleY(5); }

auto mVerticalLayout::append(const Sizable& sizable, Size size, float spacing) -> mVerticalLayout& {
  if(holds(sizable)) return *this;
  appendCell(linearCell<mVerticalLayoutCell>(sizable, size, spacing));
  return *this;
}

auto mVerticalLayout::append(const Sizable& sizable, Size size) -> mVerticalLayout& {
  return append(sizable, size, scaleY(5));
}

auto mVerticalLayout::cell(uint32_t index) const -> VerticalLayoutCell { return VerticalLayoutCell(cellAt(index)); }
auto mVerticalLayout::cell(const Sizable& sizable) const -> VerticalLayoutCell { return VerticalLayoutCell(cellHolding(sizable)); }
auto mVerticalLayout::cells() const -> molv::vector<VerticalLayoutCell> { return children::handles<VerticalLayoutCell>(cellList); }
auto mVerticalLayout::remove(const VerticalLayoutCell& cell) -> mVerticalLayout& { removeCell(*cell.data()); return *this; }
auto mVerticalLayout::newCell() const -> sObject { return make<mVerticalLayoutCell>(); }

auto mTableLayoutCell::layout() const -> mSizable* { return dynamic_cast<mTableLayout*>(parent()); }

auto mTableLayoutCell::setAlignment(Alignment alignment) -> mTableLayoutCell& {
  state.alignment = alignment;
  relayoutParent();
  return *this;
}

auto mTableLayoutCell::setSize(Size size) -> mTableLayoutCell& {
  state.size = size;
  relayoutParent();
  return *this;
}

auto mTableLayoutLine::setAlignment(Alignment alignment) -> mTableLayoutLine& {
  state.alignment = alignment;
  return relayoutParent();
}

auto mTableLayoutLine::setSpacing(float spacing) -> mTableLayoutLine& {
  state.spacing = spacing;
  return relayoutParent();
}

auto mTableLayoutLine::relayoutParent() -> mTableLayoutLine& {
  if(auto table = dynamic_cast<mTableLayout*>(parent())) table->relayout();
  return *this;
}

mTableLayoutColumn::mTableLayoutColumn() { state.spacing = scaleX(5); }
mTableLayoutRow::mTableLayoutRow() { state.spacing = scaleY(5); }

auto mTableLayout::destruct() -> void {
  children::destruct(cellList);
  children::destruct(state.columns);
  children::destruct(state.rows);
  mObject::destruct();
}

auto mTableLayout::setParent(mObject* parent, int offset) -> mTableLayout& {
  children::destructReverse(cellList);
  children::destructReverse(state.columns);
  children::destructReverse(state.rows);
  mObject::setParent(parent, offset);
  children::reattach(cellList, *this);
  children::reattach(state.columns, *this);
  children::reattach(state.rows, *this);
  return *this;
}

auto mTableLayout::setVisible(bool visible) -> mTableLayout& {
  mLayout::setVisible(visible);
  relayout();
  return *this;
}

auto mTableLayout::append(const Sizable& sizable, Size size) -> mTableLayout& {
  if(holds(sizable)) return *this;
  auto cell = make<mTableLayoutCell>();
  ((mTableLayoutCell*)cell.data())->setSizable(sizable);
  ((mTableLayoutCell*)cell.data())->setSize(size);
  appendCell(cell, false);
  return *this;
}

auto mTableLayout::cell(uint32_t index) const -> TableLayoutCell { return TableLayoutCell(cellAt(index)); }
auto mTableLayout::cell(uint32_t x, uint32_t y) const -> TableLayoutCell { return cell(x + y * uint32_t(state.columns.size())); }
auto mTableLayout::cell(const Sizable& sizable) const -> TableLayoutCell { return TableLayoutCell(cellHolding(sizable)); }
auto mTableLayout::cells() const -> molv::vector<TableLayoutCell> { return children::handles<TableLayoutCell>(cellList); }
auto mTableLayout::remove(const TableLayoutCell& cell) -> mTableLayout& { removeCell(*cell.data()); return *this; }
auto mTableLayout::newCell() const -> sObject { return make<mTableLayoutCell>(); }

auto mTableLayout::column(uint32_t index) const -> TableLayoutColumn {
  return TableLayoutColumn(index < state.columns.size() ? state.columns[index] : make<mTableLayoutColumn>());
}

auto mTableLayout::row(uint32_t index) const -> TableLayoutRow {
  return TableLayoutRow(index < state.rows.size() ? state.rows[index] : make<mTableLayoutRow>());
}

auto mTableLayout::setAlignment(Alignment alignment) -> mTableLayout& {
  state.alignment = alignment;
  relayout();
  return *this;
}

auto mTableLayout::setPadding(Geometry padding) -> mTableLayout& {
  state.padding = padding;
  relayout();
  return *this;
}

auto mTableLayout::setSize(Size size) -> mTableLayout& {
  state.size = size;
  // The old records are dropped, not detached; the new ones wait for the
  // table's next setParent to get it as their parent.
  state.columns.reset();
  state.rows.reset();
  int64_t columns = int64_t(size.width()), rows = int64_t(size.height());
  for(int64_t x = 0; x < columns; x++) state.columns.append(make<mTableLayoutColumn>());
  for(int64_t y = 0; y < rows; y++) state.rows.append(make<mTableLayoutRow>());
  relayout();
  return *this;
}

auto mTableLayout::slot(uint32_t x, uint32_t y) const -> mTableLayoutCell* {
  uint64_t index = x + uint64_t(y) * state.columns.size();
  return index < cellList.size() ? (mTableLayoutCell*)cellList[index].data() : nullptr;
}

namespace {
// Either axis of a table: widths of columns or heights of rows.
struct TableAxis {
  bool rows;
  auto of(Size s) const -> float { return rows ? s.height() : s.width(); }
  auto spacing(const sObject& line) const -> float { return ((mTableLayoutLine*)line.data())->spacing(); }
};
}

auto mTableLayout::minimumSize() const -> Size {
  auto measure = [&](bool rows) -> float {
    TableAxis axis{rows};
    auto& lines = rows ? state.rows : state.columns;
    auto& across = rows ? state.columns : state.rows;
    float total = 0;
    for(uint32_t n = 0; n < lines.size(); n++) {
      float largest = 0;
      for(uint32_t m = 0; m < across.size(); m++) {
        auto cell = rows ? slot(m, n) : slot(n, m);
        if(!cell) continue;
        float length = axis.of(cell->size());
        if(length == 0 || length == -1) length = axis.of(cell->childMinimum());
        largest = std::max(largest, length);
      }
      total += largest;
      if(n + 1 < lines.size()) total += axis.spacing(lines[n]);
    }
    return total;
  };
  auto& p = state.padding;
  return {measure(false) + p.x() + p.width(), measure(true) + p.y() + p.height()};
}

auto mTableLayout::setGeometry(Geometry g) -> mTableLayout& {
  auto& p = state.padding;
  // Column widths (or row heights); a -1 anywhere in a line makes it a fill line.
  auto lengths = [&](bool rows, float available) -> molv::vector<float> {
    TableAxis axis{rows};
    auto& lines = rows ? state.rows : state.columns;
    auto& across = rows ? state.columns : state.rows;
    molv::vector<float> result;
    uint32_t fills = 0;
    float fixed = 0;
    for(uint32_t n = 0; n < lines.size(); n++) {
      float length = 0;
      for(uint32_t m = 0; m < across.size(); m++) {
        auto cell = rows ? slot(m, n) : slot(n, m);
        float asked = cell ? axis.of(cell->size()) : 0;
        if(asked == -1) { length = -1; fills++; break; }
        if(asked == 0) asked = cell ? axis.of(cell->childMinimum()) : 0;
        length = std::max(length, asked);
      }
      result.append(length);
      if(length != -1) fixed += length;
      if(n + 1 < lines.size()) fixed += axis.spacing(lines[n]);
    }
    if(fills) {
      float share = (available - fixed) / fills;
      for(auto& length : result) if(length == -1) length = share;
    }
    return result;
  };
  auto widths = lengths(false, g.width() - p.x() - p.width());
  auto heights = lengths(true, g.height() - p.y() - p.height());

  float y = g.y() + p.y();
  for(uint32_t row = 0; row < state.rows.size(); row++) {
    float x = g.x() + p.x();
    auto rowLine = (mTableLayoutLine*)state.rows[row].data();
    for(uint32_t column = 0; column < state.columns.size(); column++) {
      auto columnLine = (mTableLayoutLine*)state.columns[column].data();
      float columnWidth = widths[column], rowHeight = heights[row];
      // Empty slots, and cells without a child, place nothing.
      if(auto cell = slot(column, row); cell && cell->child) {
        Alignment alignment{0.0, 0.5};
        for(auto& candidate : {cell->alignment(), columnLine->alignment(), rowLine->alignment(), state.alignment}) {
          if(candidate) { alignment = candidate; break; }
        }
        auto minimum = cell->childMinimum();
        auto fit = [](float asked, float minimum, float room) {
          if(asked == 0) asked = minimum;
          return asked == -1 ? room : std::min(asked, room);
        };
        float w = fit(cell->size().width(), minimum.width(), columnWidth);
        float h = fit(cell->size().height(), minimum.height(), rowHeight);
        ((mSizable*)cell->child.data())->setGeometry({x + alignment.horizontal() * (columnWidth - w), y + alignment.vertical() * (rowHeight - h), w, h});
      }
      x += columnWidth + columnLine->spacing();
    }
    y += heights[row] + rowLine->spacing();
  }
  mSizable::setGeometry(g);
  return *this;
}

}

#include <halvex/core/layout.hpp>

#include <algorithm>

#include <halvex/core/children.hpp>
#include <halvex/core/handles.hpp>

namespace halvex {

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

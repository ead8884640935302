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

}

#include <halvex/core/layout.hpp>

#include <halvex/core/application.hpp>
#include <halvex/core/children.hpp>
#include <halvex/core/handles.hpp>

namespace halvex {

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

auto mLayoutCell::sizable() const -> Sizable { return Sizable(child); }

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
  while(!cellList.empty()) removeCell(*cellList.last());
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

auto mLayout::appendCell(const sObject& cell) -> void {
  children::append(cellList, *this, cell);
  relayout();
}

auto mLayout::removeCell(mObject& cell) -> void {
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
  auto cell = make<mFixedLayoutCell>();
  auto fixed = (mFixedLayoutCell*)cell.data();
  fixed->state.geometry = geometry;
  fixed->setSizable(sizable);
  appendCell(cell);
  return *this;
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

mHorizontalLayoutCell::mHorizontalLayoutCell() { state.spacing = scaleX(5); }
auto mHorizontalLayoutCell::layout() const -> mSizable* { return dynamic_cast<mHorizontalLayout*>(parent()); }

mVerticalLayoutCell::mVerticalLayoutCell() { state.spacing = scaleY(5); }
auto mVerticalLayoutCell::layout() const -> mSizable* { return dynamic_cast<mVerticalLayout*>(parent()); }

namespace {
template<typename Cell> auto linearCell(const Sizable& sizable, Size size, float spacing) -> sObject {
  auto handle = make<Cell>();
  auto cell = (Cell*)handle.data();
  cell->state.size = size;
  cell->state.spacing = spacing;
  cell->setSizable(sizable);
  return handle;
}
}

mHorizontalLayout::mHorizontalLayout() { state.spacing = scaleX(5); }

auto mHorizontalLayout::append(const Sizable& sizable, Size size, float spacing) -> mHorizontalLayout& {
  appendCell(linearCell<mHorizontalLayoutCell>(sizable, size, spacing));
  return *this;
}

auto mHorizontalLayout::append(const Sizable& sizable, Size size) -> mHorizontalLayout& {
  return append(sizable, size, scaleY(5));
}

mVerticalLayout::mVerticalLayout() { state.spacing = scaleY(5); }

auto mVerticalLayout::append(const Sizable& sizable, Size size, float spacing) -> mVerticalLayout& {
  appendCell(linearCell<mVerticalLayoutCell>(sizable, size, spacing));
  return *this;
}

auto mVerticalLayout::append(const Sizable& sizable, Size size) -> mVerticalLayout& {
  return append(sizable, size, scaleY(5));
}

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

auto mTableLayout::append(const Sizable& sizable, Size size) -> mTableLayout& {
  auto cell = make<mTableLayoutCell>();
  ((mTableLayoutCell*)cell.data())->state.size = size;
  ((mTableLayoutCell*)cell.data())->setSizable(sizable);
  appendCell(cell);
  return *this;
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
  while(!state.columns.empty()) children::remove(state.columns, *state.columns.last());
  while(!state.rows.empty()) children::remove(state.rows, *state.rows.last());
  for(uint32_t x = 0; x < uint32_t(size.width() > 0 ? size.width() : 0); x++) children::append(state.columns, *this, make<mTableLayoutColumn>());
  for(uint32_t y = 0; y < uint32_t(size.height() > 0 ? size.height() : 0); y++) children::append(state.rows, *this, make<mTableLayoutRow>());
  relayout();
  return *this;
}

}

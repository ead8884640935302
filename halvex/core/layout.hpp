#pragma once

// Layouts: fixed, horizontal, vertical and table layouts, whose cells each
// hold one sizable with its placement. Every setter that changes placement
// stores the value and lays the layout out again through its own setGeometry
// with its current geometry. Sizes asked of a cell: -1 fills, 0 takes the
// child's minimum, anything else is pixels. Nothing is rounded or clamped
// here; the widget peers make whole pixels of the final geometries.

#include <molv/maybe.hpp>

#include <halvex/core/object.hpp>

namespace halvex {

struct Sizable;
struct FixedLayoutCell;
struct HorizontalLayoutCell;
struct VerticalLayoutCell;
struct TableLayoutCell;
struct TableLayoutColumn;
struct TableLayoutRow;

// The single-child place of every cell.
struct mLayoutCell : mObject {
  // A child that outlives its cell is left with no parent, not a dangling one.
  ~mLayoutCell() override;
  auto destruct() -> void override;
  auto setEnabled(bool enabled = true) -> mLayoutCell& override;
  auto setFont(const Font& font = {}) -> mLayoutCell& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mLayoutCell& override;
  auto setVisible(bool visible = true) -> mLayoutCell& override;

  auto sizable() const -> Sizable;
  // The old child is detached; the new one gets the cell as its parent (and
  // its peer, when the cell is in a window). An empty handle empties the place.
  auto setSizable(const Sizable& sizable) -> mLayoutCell&;
  // Lays the parent layout out again without changing anything.
  auto relayoutParent() -> mLayoutCell&;

  // The child's minimum size; 0, 0 without a child.
  auto childMinimum() const -> Size;

  sObject child;

protected:
  // The parent when it is the layout class this cell belongs to.
  virtual auto layout() const -> mSizable* = 0;
};

// The cell list shared by every layout: cells are children at their index.
struct mLayout : mSizable {
  auto destruct() -> void override;
  auto reset() -> mLayout& override;
  auto setEnabled(bool enabled = true) -> mLayout& override;
  auto setFont(const Font& font = {}) -> mLayout& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mLayout& override;
  auto setVisible(bool visible = true) -> mLayout& override;

  auto cellCount() const -> uint32_t { return cellList.size(); }
  // The layout's setGeometry with its current geometry.
  auto relayout() -> mLayout&;
  auto resize() -> mLayout& { return relayout(); }
  // Takes out the first cell that holds the sizable; none, nothing happens.
  auto remove(const Sizable& sizable) -> mLayout&;

  molv::vector<sObject> cellList;

protected:
  // A cell of this layout's kind with the class defaults, in no layout.
  virtual auto newCell() const -> sObject = 0;
  // Lookups never fail: without a match they give a new default cell.
  auto cellAt(uint32_t index) const -> sObject;
  auto cellHolding(const Sizable& sizable) const -> sObject;
  // A cell holds the sizable: appending it again changes nothing.
  auto holds(const Sizable& sizable) const -> bool;
  // The new cell at the end; then the layout is placed again, when asked.
  auto appendCell(const sObject& cell, bool place = true) -> void;
  // Nothing when the cell is not one of this layout's.
  auto removeCell(mObject& cell) -> void;
};

struct mFixedLayoutCell : mLayoutCell {
  auto geometry() const -> Geometry { return state.geometry; }
  auto setGeometry(Geometry geometry) -> mFixedLayoutCell&;

  struct State {
    Geometry geometry;
  } state;

protected:
  auto layout() const -> mSizable* override;
};

// Its placement only records the geometry and tells onSize: the children
// keep the geometries they are given.
struct mFixedLayout : mLayout {
  using mLayout::remove;
  auto append(const Sizable& sizable, Geometry geometry) -> mFixedLayout&;
  auto cell(uint32_t index) const -> FixedLayoutCell;
  auto cell(const Sizable& sizable) const -> FixedLayoutCell;
  auto cells() const -> molv::vector<FixedLayoutCell>;
  auto remove(const FixedLayoutCell& cell) -> mFixedLayout&;
  // The largest minimum width and height of the children, hidden ones included.
  auto minimumSize() const -> Size override;

protected:
  auto newCell() const -> sObject override;
};

// Horizontal and vertical cells: alignment across the axis, size, spacing after.
struct mLinearLayoutCell : mLayoutCell {
  auto alignment() const -> molv::maybe<float> { return state.alignment; }
  auto size() const -> Size { return state.size; }
  auto spacing() const -> float { return state.spacing; }
  auto setAlignment(molv::maybe<float> alignment = {}) -> mLinearLayoutCell&;
  auto setSize(Size size) -> mLinearLayoutCell&;
  auto setSpacing(float spacing) -> mLinearLayoutCell&;
  // Holds a live collapsible sizable that is hidden: such a cell takes no room.
  auto collapsible() const -> bool;

  struct State {
    molv::maybe<float> alignment;
    Size size;
    float spacing = 0;
  } state;
};

// A row, or (vertical) the same rules with x and y swapped. A cell whose
// child is collapsible and hidden takes no room and no gap.
struct mLinearLayout : mLayout {
  auto minimumSize() const -> Size override;
  auto setGeometry(Geometry geometry) -> mLinearLayout& override;

  auto alignment() const -> molv::maybe<float> { return state.alignment; }
  auto padding() const -> Geometry { return state.padding; }
  auto spacing() const -> float { return state.spacing; }
  // Unset: cells without an alignment of their own take the default placement.
  auto setAlignment(molv::maybe<float> alignment = {}) -> mLinearLayout&;
  auto setPadding(Geometry padding = {}) -> mLinearLayout&;
  auto setSpacing(float spacing) -> mLinearLayout&;

  struct State {
    molv::maybe<float> alignment;
    Geometry padding;
    float spacing = 0;
  } state;

protected:
  explicit mLinearLayout(bool vertical) : vertical(vertical) {}
  const bool vertical;
};

struct mHorizontalLayoutCell : mLinearLayoutCell {
  mHorizontalLayoutCell();
protected:
  auto layout() const -> mSizable* override;
};

struct mVerticalLayoutCell : mLinearLayoutCell {
  mVerticalLayoutCell();
protected:
  auto layout() const -> mSizable* override;
};

struct mHorizontalLayout : mLinearLayout {
  using mLayout::remove;
  mHorizontalLayout();
  // A new cell holding the sizable, with its size and the spacing after it.
  auto append(const Sizable& sizable, Size size, float spacing) -> mHorizontalLayout&;
  auto append(const Sizable& sizable, Size size) -> mHorizontalLayout&;
  auto cell(uint32_t index) const -> HorizontalLayoutCell;
  auto cell(const Sizable& sizable) const -> HorizontalLayoutCell;
  auto cells() const -> molv::vector<HorizontalLayoutCell>;
  auto remove(const HorizontalLayoutCell& cell) -> mHorizontalLayout&;

protected:
  auto newCell() const -> sObject override;
};

struct mVerticalLayout : mLinearLayout {
  using mLayout::remove;
  mVerticalLayout();
  auto append(const Sizable& sizable, Size size, float spacing) -> mVerticalLayout&;
  auto append(const Sizable& sizable, Size size) -> mVerticalLayout&;
  auto cell(uint32_t index) const -> VerticalLayoutCell;
  auto cell(const Sizable& sizable) const -> VerticalLayoutCell;
  auto cells() const -> molv::vector<VerticalLayoutCell>;
  auto remove(const VerticalLayoutCell& cell) -> mVerticalLayout&;

protected:
  auto newCell() const -> sObject override;
};

struct mTableLayoutCell : mLayoutCell {
  auto alignment() const -> Alignment { return state.alignment; }
  auto size() const -> Size { return state.size; }
  auto setAlignment(Alignment alignment = {}) -> mTableLayoutCell&;
  auto setSize(Size size) -> mTableLayoutCell&;

  struct State {
    Alignment alignment;
    Size size;
  } state;

protected:
  auto layout() const -> mSizable* override;
};

// A column or row record of a table layout.
struct mTableLayoutLine : mObject {
  auto alignment() const -> Alignment { return state.alignment; }
  auto spacing() const -> float { return state.spacing; }
  auto setAlignment(Alignment alignment = {}) -> mTableLayoutLine&;
  auto setSpacing(float spacing) -> mTableLayoutLine&;
  auto relayoutParent() -> mTableLayoutLine&;

  struct State {
    Alignment alignment;
    float spacing = 0;
  } state;
};

struct mTableLayoutColumn : mTableLayoutLine {
  mTableLayoutColumn();
};

struct mTableLayoutRow : mTableLayoutLine {
  mTableLayoutRow();
};

// A grid filled row by row: cell i stands in column i mod C, row i div C.
// Unlike the rows and columns, appending does not place the cells again and
// hidden children keep their slots. Columns and rows get the table as their
// parent only when the table itself is given one.
struct mTableLayout : mLayout {
  using mLayout::remove;
  auto destruct() -> void override;
  auto minimumSize() const -> Size override;
  auto setGeometry(Geometry geometry) -> mTableLayout& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mTableLayout& override;
  auto setVisible(bool visible = true) -> mTableLayout& override;

  auto append(const Sizable& sizable, Size size) -> mTableLayout&;
  auto cell(uint32_t index) const -> TableLayoutCell;
  auto cell(uint32_t x, uint32_t y) const -> TableLayoutCell;
  auto cell(const Sizable& sizable) const -> TableLayoutCell;
  auto cells() const -> molv::vector<TableLayoutCell>;
  auto column(uint32_t index) const -> TableLayoutColumn;
  auto row(uint32_t index) const -> TableLayoutRow;
  auto remove(const TableLayoutCell& cell) -> mTableLayout&;
  auto alignment() const -> Alignment { return state.alignment; }
  auto padding() const -> Geometry { return state.padding; }
  auto size() const -> Size { return state.size; }
  auto columnCount() const -> uint32_t { return state.columns.size(); }
  auto rowCount() const -> uint32_t { return state.rows.size(); }
  auto columns() const -> molv::vector<sObject> { return state.columns; }
  auto rows() const -> molv::vector<sObject> { return state.rows; }
  auto setAlignment(Alignment alignment = {}) -> mTableLayout&;
  auto setPadding(Geometry padding = {}) -> mTableLayout&;
  // Columns by rows; the column and row records are made anew.
  auto setSize(Size size) -> mTableLayout&;

  struct State {
    Alignment alignment;
    molv::vector<sObject> columns;
    Geometry padding;
    molv::vector<sObject> rows;
    Size size;
  } state;

protected:
  auto newCell() const -> sObject override;

private:
  // The cell in the grid slot; null for an empty slot.
  auto slot(uint32_t x, uint32_t y) const -> mTableLayoutCell*;
};

}

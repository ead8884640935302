#pragma once

// Layouts and their stored properties: fixed, horizontal, vertical and table
// layouts, whose cells each hold one sizable with its placement. Every
// setter that changes placement stores the value and lays the layout out
// again through its own setGeometry with its current geometry; how the
// space is shared out belongs to the layouts' placement.

#include <molv/maybe.hpp>

#include <halvex/core/object.hpp>

namespace halvex {

struct Sizable;

// The single-child place of every cell.
struct mLayoutCell : mObject {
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
  // Takes out the cell that holds the sizable.
  auto remove(const Sizable& sizable) -> mLayout&;

  molv::vector<sObject> cellList;

protected:
  auto appendCell(const sObject& cell) -> void;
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

struct mFixedLayout : mLayout {
  auto append(const Sizable& sizable, Geometry geometry) -> mFixedLayout&;
  auto cells() const -> molv::vector<sObject> { return cellList; }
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

struct mLinearLayout : mLayout {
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
  mHorizontalLayout();
  // A new cell holding the sizable, with its size and the spacing after it.
  auto append(const Sizable& sizable, Size size, float spacing) -> mHorizontalLayout&;
  auto append(const Sizable& sizable, Size size) -> mHorizontalLayout&;
};

struct mVerticalLayout : mLinearLayout {
  mVerticalLayout();
  auto append(const Sizable& sizable, Size size, float spacing) -> mVerticalLayout&;
  auto append(const Sizable& sizable, Size size) -> mVerticalLayout&;
  auto cells() const -> molv::vector<sObject> { return cellList; }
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

struct mTableLayout : mLayout {
  auto destruct() -> void override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mTableLayout& override;

  auto append(const Sizable& sizable, Size size) -> mTableLayout&;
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
};

}

#pragma once

// Widgets that hold a choice or a value: the combo button with its entries,
// the tab frame with its tabs, sliders, scroll bars and the progress bar.

#include <molv/image/image.hpp>

#include <halvex/core/widget.hpp>

namespace halvex {

struct ComboButtonItem;
struct Sizable;
struct TabFrameItem;

struct mComboButton : mWidget {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  auto reset() -> mComboButton& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mComboButton& override;

  // The first entry of an empty list becomes the selected one.
  auto append(const ComboButtonItem& item) -> mComboButton&;
  // Removing the selected entry selects the new first one, as the control shows it.
  auto remove(const ComboButtonItem& item) -> mComboButton&;
  // A new, unattached entry when out of range or when none is selected.
  auto item(uint32_t index) const -> ComboButtonItem;
  auto items() const -> molv::vector<ComboButtonItem>;
  auto itemCount() const -> uint32_t { return state.items.size(); }
  auto selected() const -> ComboButtonItem;
  auto onChange(const molv::function<void()>& callback = {}) -> mComboButton& { state.onChange = callback; return *this; }
  auto doChange() const -> void { if(state.onChange) state.onChange(); }

  struct State {
    molv::vector<sObject> items;
    molv::function<void()> onChange;
  } state;
};

struct mComboButtonItem : mObject {
  auto allocate() -> pObject* override;
  auto remove() -> mComboButtonItem& override;

  auto icon() const -> molv::image { return state.icon; }
  auto selected() const -> bool { return state.selected; }
  auto text() const -> molv::string { return state.text; }
  // The native box shows no icons.
  auto setIcon(const molv::image& icon = {}) -> mComboButtonItem& { state.icon = icon; return *this; }
  // Clears the other entries' flags; calls no onChange.
  auto setSelected() -> mComboButtonItem&;
  auto setText(const molv::string& text = "") -> mComboButtonItem&;

  struct State {
    molv::image icon;
    bool selected = false;
    molv::string text;
  } state;
};

enum class Navigation : uint32_t { Top, Bottom, Left, Right };

struct mTabFrame : mWidget {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  auto reset() -> mTabFrame& override;
  auto setEnabled(bool enabled = true) -> mTabFrame& override;
  auto setFont(const Font& font = {}) -> mTabFrame& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mTabFrame& override;
  auto setVisible(bool visible = true) -> mTabFrame& override;

  // The first tab of an empty frame becomes the selected one.
  auto append(const TabFrameItem& item) -> mTabFrame&;
  // Removing the selected tab selects no other.
  auto remove(const TabFrameItem& item) -> mTabFrame&;
  // An empty handle when out of range.
  auto item(uint32_t index) const -> TabFrameItem;
  auto items() const -> molv::vector<TabFrameItem>;
  auto itemCount() const -> uint32_t { return state.items.size(); }
  // A new, unattached tab when none is selected.
  auto selected() const -> TabFrameItem;
  auto navigation() const -> Navigation { return state.navigation; }
  auto setNavigation(Navigation navigation = Navigation::Top) -> mTabFrame& { state.navigation = navigation; return *this; }

  auto onChange(const molv::function<void()>& callback = {}) -> mTabFrame& { state.onChange = callback; return *this; }
  auto onItem(const molv::function<void(TabFrameItem)>& callback = {}) -> mTabFrame& { state.onItem = callback; return *this; }
  auto onItemPair(const molv::function<void(TabFrameItem, TabFrameItem)>& callback = {}) -> mTabFrame& { state.onItemPair = callback; return *this; }
  auto doChange() const -> void { if(state.onChange) state.onChange(); }
  auto doItem(const TabFrameItem& item) const -> void;
  auto doItemPair(const TabFrameItem& first, const TabFrameItem& second) const -> void;

  struct State {
    molv::vector<sObject> items;
    Navigation navigation = Navigation::Top;
    molv::function<void()> onChange;
    molv::function<void(TabFrameItem)> onItem;
    molv::function<void(TabFrameItem, TabFrameItem)> onItemPair;
  } state;
};

struct mTabFrameItem : mObject {
  auto allocate() -> pObject* override;
  auto destruct() -> void override;
  auto remove() -> mTabFrameItem& override;
  auto reset() -> mTabFrameItem& override;
  auto setEnabled(bool enabled = true) -> mTabFrameItem& override;
  auto setFont(const Font& font = {}) -> mTabFrameItem& override;
  auto setParent(mObject* parent = nullptr, int offset = -1) -> mTabFrameItem& override;
  auto setVisible(bool visible = true) -> mTabFrameItem& override;

  // A second sizable replaces the first.
  auto append(const Sizable& sizable) -> mTabFrameItem&;
  auto remove(const Sizable& sizable) -> mTabFrameItem&;
  auto sizable() const -> Sizable;

  auto closable() const -> bool { return state.closable; }
  auto icon() const -> molv::image { return state.icon; }
  auto movable() const -> bool { return state.movable; }
  auto selected() const -> bool { return state.selected; }
  auto text() const -> molv::string { return state.text; }
  auto setClosable(bool closable = true) -> mTabFrameItem& { state.closable = closable; return *this; }
  auto setIcon(const molv::image& icon = {}) -> mTabFrameItem&;
  auto setMovable(bool movable = true) -> mTabFrameItem& { state.movable = movable; return *this; }
  // Clears the other tabs' flags; calls no onChange.
  auto setSelected() -> mTabFrameItem&;
  auto setText(const molv::string& text = "") -> mTabFrameItem&;

  struct State {
    bool closable = false;
    molv::image icon;
    bool movable = false;
    bool selected = false;
    sObject sizable;
    molv::string text;
  } state;

private:
  auto frameHasPeer() const -> bool;
};

// Sliders and scroll bars: positions 0 .. length - 1.
struct mRangeWidget : mWidget {
  auto length() const -> uint32_t { return range.length; }
  auto position() const -> uint32_t { return range.position; }
  auto setLength(uint32_t length) -> mRangeWidget&;
  auto setPosition(uint32_t position) -> mRangeWidget&;
  auto onChange(const molv::function<void()>& callback = {}) -> mRangeWidget& { range.onChange = callback; return *this; }
  auto doChange() const -> void { if(range.onChange) range.onChange(); }

  struct Range {
    uint32_t length = 0;
    molv::function<void()> onChange;
    uint32_t position = 0;
  } range;
};

struct mHorizontalSlider : mRangeWidget {
  mHorizontalSlider() { range.length = 101; }
  auto allocate() -> pObject* override;
};

struct mVerticalSlider : mRangeWidget {
  mVerticalSlider() { range.length = 101; }
  auto allocate() -> pObject* override;
};

struct mHorizontalScrollBar : mRangeWidget {
  auto allocate() -> pObject* override;
};

struct mVerticalScrollBar : mRangeWidget {
  auto allocate() -> pObject* override;
};

struct mProgressBar : mWidget {
  auto allocate() -> pObject* override;

  auto position() const -> uint32_t { return state.position; }
  auto setPosition(uint32_t position) -> mProgressBar&;

  struct State {
    uint32_t position = 0;
  } state;
};

struct pComboButton : pWidget {
  explicit pComboButton(mComboButton& reference) : pWidget((mWidget&)reference) {}
  // A new entry at the end; selected natively when flagged or when none is.
  virtual auto append(mComboButtonItem&) -> void {}
  // Before the entry leaves the list; a removed selected entry leaves the first one selected.
  virtual auto remove(mComboButtonItem&) -> void {}

  // The user chose the entry at the native index (-1: none): it becomes the
  // selected one and onChange is called.
  auto onChange(int32_t index) -> void;
};

struct pComboButtonItem : pObject {
  explicit pComboButtonItem(mComboButtonItem& reference) : pObject((mObject&)reference) {}
  virtual auto setSelected() -> void {}
  virtual auto setText(const molv::string&) -> void {}
};

struct pTabFrame : pWidget {
  explicit pTabFrame(mTabFrame& reference) : pWidget((mWidget&)reference) {}
  virtual auto append(mTabFrameItem&) -> void {}
  virtual auto remove(uint32_t) -> void {}
  // Shows the selected tab's content and hides the others'.
  virtual auto updateVisibleTab() -> void {}
  virtual auto buildImageList() -> void {}

  // The user chose the tab at the index: only it is selected, its content
  // shown, then onChange is called.
  auto onChange(uint32_t index) -> void;

  // Where a tab's content goes for a tab frame placed at the geometry.
  static auto contentGeometry(Geometry geometry) -> Geometry;
};

struct pTabFrameItem : pObject {
  explicit pTabFrameItem(mTabFrameItem& reference) : pObject((mObject&)reference) {}
  virtual auto setIcon(const molv::image&) -> void {}
  virtual auto setSelected() -> void {}
  virtual auto setText(const molv::string&) -> void {}
};

struct pRange : pWidget {
  explicit pRange(mRangeWidget& reference) : pWidget((mWidget&)reference) {}
  virtual auto setLength(uint32_t) -> void {}
  virtual auto setPosition(uint32_t) -> void {}

  // The user moved the control to the native position: stored and reported
  // only when it differs from the stored one.
  auto onChange(uint32_t position) -> void;

  enum class Scroll : uint32_t { LineUp, LineDown, PageUp, PageDown, Track, Top, Bottom };
  // A scroll bar's next position for the action, before the control clamps it.
  static auto scroll(Scroll action, int64_t position, int64_t maximum, int64_t track) -> int64_t;

  // The last position (0 for an empty range) and a slider's page step.
  static auto maximum(uint32_t length) -> uint32_t { return length ? length - 1 : 0; }
  static auto pageSize(uint32_t length) -> uint32_t { return (length ? length : 1) / 8; }
};

struct pHorizontalSlider : pRange { explicit pHorizontalSlider(mHorizontalSlider& reference) : pRange(reference) {} };
struct pVerticalSlider : pRange { explicit pVerticalSlider(mVerticalSlider& reference) : pRange(reference) {} };
struct pHorizontalScrollBar : pRange { explicit pHorizontalScrollBar(mHorizontalScrollBar& reference) : pRange(reference) {} };
struct pVerticalScrollBar : pRange { explicit pVerticalScrollBar(mVerticalScrollBar& reference) : pRange(reference) {} };

struct pProgressBar : pWidget {
  explicit pProgressBar(mProgressBar& reference) : pWidget((mWidget&)reference) {}
  virtual auto setPosition(uint32_t) -> void {}
  auto minimumSize() const -> Size override { return {0, 23}; }
};

}

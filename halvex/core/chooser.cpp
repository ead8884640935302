/*
 * Implements the widgets that hold a choice or a position: combo buttons, tab frames, sliders,
 * scroll bars and progress bars. Setters store the value in the portable object first and then
 * pass it to the native peer if there is one, so the objects also work before a peer exists. User
 * input travels the other way: a peer's onChange updates the portable state and then calls
 * doChange. Selection is a flag on the items themselves, so code that selects one item has to
 * clear the flag on its siblings.
 */
#include <halvex/core/chooser.hpp>

#include <halvex/core/backend.hpp>
#include <halvex/core/children.hpp>
#include <halvex/core/handles.hpp>

namespace halvex {

auto mComboButton::allocate() -> pObject* { return backend().create(*this); }

// The items are torn down before the combo button itself, while the container they belong to is
// still intact.
auto mComboButton::destruct() -> void {
  children::destruct(state.items);
  mObject::destruct();
}

// Taking the last item each time means no remaining item has to be renumbered.
auto mComboButton::reset() -> mComboButton& {
  while(!state.items.empty()) remove(ComboButtonItem(state.items.last()));
  return *this;
}

// The items leave before the combo button moves and return after it, at the offsets they already
// had.
auto mComboButton::setParent(mObject* parent, int offset) -> mComboButton& {
  children::destructReverse(state.items);
  mObject::setParent(parent, offset);
  children::reattach(state.items, *this);
  return *this;
}

auto mComboButton::append(const ComboButtonItem& item) -> mComboButton& {
  // The first item becomes the selection, and the flag is set before the peer is handed the item.
  if(state.items.empty()) item->state.selected = true;
  children::append(state.items, *this, item.shared());
  if(auto peer = peerAs<pComboButton>()) peer->append(*item.data());
  return *this;
}

auto mComboButton::remove(const ComboButtonItem& item) -> mComboButton& {
  auto entry = item.data();
  // A null item or one from another list stops here, so the peer is not asked to remove something
  // it does not hold.
  if(!children::contains(state.items, entry)) return *this;
  // The peer is told while the entry is still attached and numbered, since detaching it sets its
  // offset to -1.
  if(auto peer = peerAs<pComboButton>()) peer->remove(*entry);
  bool selected = entry->selected();
  children::remove(state.items, *entry);
  // The control now shows its first entry.
  if(selected && !state.items.empty()) ((mComboButtonItem*)state.items.first().data())->state.selected = true;
  return *this;
}

auto mComboButton::item(uint32_t index) const -> ComboButtonItem {
  if(index < state.items.size()) return ComboButtonItem(state.items[index]);
  return ComboButtonItem();
}

auto mComboButton::items() const -> molv::vector<ComboButtonItem> { return children::handles<ComboButtonItem>(state.items); }

auto mComboButton::selected() const -> ComboButtonItem {
  for(auto& item : state.items) {
    if(((mComboButtonItem*)item.data())->selected()) return ComboButtonItem(item);
  }
  return ComboButtonItem();
}

auto mComboButtonItem::allocate() -> pObject* { return backend().create(*this); }

auto mComboButtonItem::remove() -> mComboButtonItem& {
  if(auto comboButton = parentComboButton()) comboButton->remove(ComboButtonItem(handle()));
  return *this;
}

// Clears the siblings' flags directly, without calling their peers, and notifies only the newly
// selected item's peer. An item outside a combo button still records the flag. doChange is not
// called from here; the change callback belongs to pComboButton::onChange.
auto mComboButtonItem::setSelected() -> mComboButtonItem& {
  if(auto comboButton = parentComboButton()) {
    for(auto& item : comboButton->state.items) ((mComboButtonItem*)item.data())->state.selected = false;
  }
  state.selected = true;
  if(auto peer = peerAs<pComboButtonItem>()) peer->setSelected();
  return *this;
}

auto mComboButtonItem::setText(const molv::string& text) -> mComboButtonItem& {
  state.text = text;
  if(auto peer = peerAs<pComboButtonItem>()) peer->setText(text);
  return *this;
}

auto mTabFrame::allocate() -> pObject* { return backend().create(*this); }

auto mTabFrame::destruct() -> void {
  children::destruct(state.items);
  mObject::destruct();
}

auto mTabFrame::reset() -> mTabFrame& {
  while(!state.items.empty()) remove(TabFrameItem(state.items.last()));
  return *this;
}

// Giving the items the value they already report leaves their own setting alone but runs their
// setters again under the frame's new state. The item's setter does the same for its sizable, so
// the change reaches the tab's content. Font and visibility travel the same way.
auto mTabFrame::setEnabled(bool enabled) -> mTabFrame& {
  mObject::setEnabled(enabled);
  for(auto& item : state.items) item->setEnabled(item->enabled());
  return *this;
}

auto mTabFrame::setFont(const Font& font) -> mTabFrame& {
  mObject::setFont(font);
  for(auto& item : state.items) item->setFont(item->font());
  return *this;
}

auto mTabFrame::setParent(mObject* parent, int offset) -> mTabFrame& {
  children::destructReverse(state.items);
  mObject::setParent(parent, offset);
  children::reattach(state.items, *this);
  return *this;
}

auto mTabFrame::setVisible(bool visible) -> mTabFrame& {
  mObject::setVisible(visible);
  for(auto& item : state.items) item->setVisible(item->visible());
  return *this;
}

auto mTabFrame::append(const TabFrameItem& item) -> mTabFrame& {
  if(state.items.empty()) item->state.selected = true;
  children::append(state.items, *this, item.shared());
  if(auto peer = peerAs<pTabFrame>()) peer->append(*item.data());
  return *this;
}

auto mTabFrame::remove(const TabFrameItem& item) -> mTabFrame& {
  auto entry = item.data();
  if(!children::contains(state.items, entry)) return *this;
  // Read before the item is taken out, because detaching resets it to -1. With three tabs,
  // removing the middle one renumbers the last from 2 to 1, while the peer is still told to remove
  // tab 1.
  auto offset = entry->offset();
  auto held = children::take(state.items, *entry);
  // Detached before the native tab goes, as the tab's content is torn down with it.
  held->setParent(nullptr, -1);
  if(auto peer = peerAs<pTabFrame>()) peer->remove(offset);
  return *this;
}

auto mTabFrame::item(uint32_t index) const -> TabFrameItem {
  if(index < state.items.size()) return TabFrameItem(state.items[index]);
  return TabFrameItem(sObject());
}

auto mTabFrame::items() const -> molv::vector<TabFrameItem> { return children::handles<TabFrameItem>(state.items); }

auto mTabFrame::selected() const -> TabFrameItem {
  for(auto& item : state.items) {
    if(((mTabFrameItem*)item.data())->selected()) return TabFrameItem(item);
  }
  return TabFrameItem();
}

auto mTabFrame::doItem(const TabFrameItem& item) const -> void {
  if(state.onItem) state.onItem(item);
}

auto mTabFrame::doItemPair(const TabFrameItem& first, const TabFrameItem& second) const -> void {
  if(state.onItemPair) state.onItemPair(first, second);
}

auto mTabFrameItem::allocate() -> pObject* { return backend().create(*this); }

// Both peers must exist. A true result also proves the parent frame is not null, which callers
// rely on when they use parentTabFrame()->peer() without another test.
auto mTabFrameItem::frameHasPeer() const -> bool {
  auto frame = parentTabFrame();
  return peer() && frame && frame->peer();
}

// The content goes before the tab that holds it.
auto mTabFrameItem::destruct() -> void {
  if(state.sizable) state.sizable->destruct();
  mObject::destruct();
}

auto mTabFrameItem::remove() -> mTabFrameItem& {
  if(auto frame = parentTabFrame()) frame->remove(TabFrameItem(handle()));
  return *this;
}

auto mTabFrameItem::reset() -> mTabFrameItem& {
  if(state.sizable) remove(Sizable(state.sizable));
  return *this;
}

auto mTabFrameItem::setEnabled(bool enabled) -> mTabFrameItem& {
  mObject::setEnabled(enabled);
  if(state.sizable) state.sizable->setEnabled(state.sizable->enabled());
  return *this;
}

auto mTabFrameItem::setFont(const Font& font) -> mTabFrameItem& {
  mObject::setFont(font);
  if(state.sizable) state.sizable->setFont(state.sizable->font());
  return *this;
}

// The content is torn down before the tab moves and is attached again afterwards, when the tab has
// its new parent.
auto mTabFrameItem::setParent(mObject* parent, int offset) -> mTabFrameItem& {
  if(state.sizable) state.sizable->destruct();
  mObject::setParent(parent, offset);
  if(state.sizable) state.sizable->setParent(this, state.sizable->offset());
  return *this;
}

auto mTabFrameItem::setVisible(bool visible) -> mTabFrameItem& {
  mObject::setVisible(visible);
  if(state.sizable) state.sizable->setVisible(state.sizable->visible());
  return *this;
}

// A tab holds one sizable at most, so an earlier one is detached first and the new one takes
// offset 0. The frame is then asked to refresh, as the new content may belong on the visible tab
// or on a hidden one.
auto mTabFrameItem::append(const Sizable& sizable) -> mTabFrameItem& {
  if(state.sizable) remove(Sizable(state.sizable));
  state.sizable = sizable.shared();
  sizable.data()->setParent(this, 0);
  if(frameHasPeer()) ((pTabFrame*)parentTabFrame()->peer())->updateVisibleTab();
  return *this;
}

auto mTabFrameItem::remove(const Sizable& sizable) -> mTabFrameItem& {
  if(!state.sizable || state.sizable.data() != sizable.data()) return *this;
  if(frameHasPeer()) ((pTabFrame*)parentTabFrame()->peer())->updateVisibleTab();
  // This local reference keeps the sizable alive after the tab drops its own, so it can still be
  // detached.
  auto held = state.sizable;
  state.sizable = nullptr;
  held->setParent(nullptr, -1);
  return *this;
}

auto mTabFrameItem::sizable() const -> Sizable { return Sizable(state.sizable); }

auto mTabFrameItem::setIcon(const molv::image& icon) -> mTabFrameItem& {
  state.icon = icon;
  // The icon is stored either way; the native call waits until both the tab and its frame have
  // peers.
  if(frameHasPeer()) peerAs<pTabFrameItem>()->setIcon(icon);
  return *this;
}

// Works as the combo button item does, except that the native call also needs the frame's peer.
auto mTabFrameItem::setSelected() -> mTabFrameItem& {
  if(auto frame = parentTabFrame()) {
    for(auto& item : frame->state.items) ((mTabFrameItem*)item.data())->state.selected = false;
  }
  state.selected = true;
  if(frameHasPeer()) peerAs<pTabFrameItem>()->setSelected();
  return *this;
}

auto mTabFrameItem::setText(const molv::string& text) -> mTabFrameItem& {
  state.text = text;
  if(auto peer = peerAs<pTabFrameItem>()) peer->setText(text);
  return *this;
}

auto mRangeWidget::setLength(uint32_t length) -> mRangeWidget& {
  range.length = length;
  if(auto peer = peerAs<pRange>()) peer->setLength(length);
  return *this;
}

auto mRangeWidget::setPosition(uint32_t position) -> mRangeWidget& {
  // Stored before the peer is called, so if the control reports the same position back,
  // pRange::onChange finds it unchanged and does not call doChange.
  range.position = position;
  if(auto peer = peerAs<pRange>()) peer->setPosition(position);
  return *this;
}

// The type of *this picks the factory overload, which is why these one-line bodies cannot be
// merged into a shared base method.
auto mHorizontalSlider::allocate() -> pObject* { return backend().create(*this); }
auto mVerticalSlider::allocate() -> pObject* { return backend().create(*this); }
auto mHorizontalScrollBar::allocate() -> pObject* { return backend().create(*this); }
auto mVerticalScrollBar::allocate() -> pObject* { return backend().create(*this); }

auto mProgressBar::allocate() -> pObject* { return backend().create(*this); }

auto mProgressBar::setPosition(uint32_t position) -> mProgressBar& {
  state.position = position;
  if(auto peer = peerAs<pProgressBar>()) peer->setPosition(position);
  return *this;
}

auto pComboButton::onChange(int32_t index) -> void {
  auto& combo = (mComboButton&)reference;
  // A negative index means no entry, and together with the upper bound this protects the lookup
  // below.
  if(index < 0 || uint32_t(index) >= combo.state.items.size()) return;
  for(auto& item : combo.state.items) ((mComboButtonItem*)item.data())->state.selected = false;
  ((mComboButtonItem*)combo.state.items[index].data())->setSelected();
  // Called last, so a callback that asks for selected() gets the new entry.
  combo.doChange();
}

// Sets the flag directly instead of calling the item's setSelected, so the selection is not sent
// back to the native control that just reported it. The visible content is switched before
// doChange, so the callback runs with the new tab in place.
auto pTabFrame::onChange(uint32_t index) -> void {
  auto& frame = (mTabFrame&)reference;
  if(index >= frame.state.items.size()) return;
  for(auto& item : frame.state.items) ((mTabFrameItem*)item.data())->state.selected = false;
  ((mTabFrameItem*)frame.state.items[index].data())->state.selected = true;
  updateVisibleTab();
  frame.doChange();
}

auto pRange::onChange(uint32_t position) -> void {
  auto& widget = (mRangeWidget&)reference;
  // Stops repeated reports of one position from reaching the callback, and ends the echo of a
  // position set by the program.
  if(position == widget.range.position) return;
  widget.range.position = position;
  widget.doChange();
}

// Turns a scroll action into a new position without clamping it: with a maximum of 100 a page is
// 12, so PageUp from 5 gives -7. The signed 64-bit type can hold such values, and the caller must
// bring the result into range before using it as a position.
auto pRange::scroll(Scroll action, int64_t position, int64_t maximum, int64_t track) -> int64_t {
  switch(action) {
  case Scroll::LineUp: return position - 1;
  case Scroll::LineDown: return position + 1;
  case Scroll::PageUp: return position - maximum / 8;
  case Scroll::PageDown: return position + maximum / 8;
  case Scroll::Track: return track;
  case Scroll::Top: return 0;
  case Scroll::Bottom: return maximum;
  }
  return position;
}

// Leaves 21 units at the top, 1 at the left, 3 at the right and 2 at the bottom. A 200 by 100
// frame at 0, 0 gives content at 1, 21 that is 196 by 77.
auto pTabFrame::contentGeometry(Geometry g) -> Geometry {
  return {g.x() + 1, g.y() + 21, g.width() - 4, g.height() - 23};
}

}

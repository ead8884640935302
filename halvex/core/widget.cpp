/*
 * Carries changes between the widgets and their native controls. A setter writes the object's
 * state first and then tells the peer if there is one, so a widget can be set up before it has a
 * control. Input comes the other way: the peer's onToggle or onActivate updates the object, then
 * runs its callback. The frame also passes state and moves on to its single content, and the
 * resize grip turns a press into offsets polled by a timer.
 */
#include <halvex/core/widget.hpp>

#include <halvex/core/backend.hpp>
#include <halvex/core/handles.hpp>
#include <halvex/core/radio.hpp>

namespace halvex {

// Classes with a control of their own repeat this line, because the overload of create follows the
// static type of *this; without its override a button would get a plain widget's peer.
auto mWidget::allocate() -> pObject* { return backend().create(*this); }

auto mWidget::remove() -> mWidget& {
  setParent(nullptr, -1);
  return *this;
}

auto mWidget::setDroppable(bool droppable) -> mWidget& {
  state.droppable = droppable;
  if(auto peer = peerAs<pWidget>()) peer->setDroppable(droppable);
  return *this;
}

auto mWidget::setFocusable(bool focusable) -> mWidget& {
  state.focusable = focusable;
  if(auto peer = peerAs<pWidget>()) peer->setFocusable(focusable);
  return *this;
}

auto mWidget::setToolTip(const molv::string& toolTip) -> mWidget& {
  state.toolTip = toolTip;
  if(auto peer = peerAs<pWidget>()) peer->setToolTip(toolTip);
  return *this;
}

auto mWidget::repaint() -> void {
  if(auto peer = peerAs<pWidget>()) peer->repaint();
}

auto mButton::allocate() -> pObject* { return backend().create(*this); }

auto mCheckButton::allocate() -> pObject* { return backend().create(*this); }

auto mCheckButton::setChecked(bool checked) -> mCheckButton& {
  state.checked = checked;
  if(auto peer = peerAs<pCheckButton>()) peer->setChecked(checked);
  return *this;
}

auto mRadioButton::allocate() -> pObject* { return backend().create(*this); }
auto mRadioButton::group() const -> Group { return Group(state.group); }

auto mRadioButton::setGroup(const Group& group) -> mRadioButton& {
  setRadioGroup(*this, state.group, group);
  if(auto peer = peerAs<pRadioButton>()) peer->setGroup(group);
  return *this;
}

auto mRadioButton::setChecked() -> mRadioButton& {
  // Settles the flags across the group before the peer refreshes every member's control; the other
  // way round the refresh would come too early.
  checkRadio(*this);
  if(auto peer = peerAs<pRadioButton>()) peer->setChecked();
  return *this;
}

auto mCheckLabel::allocate() -> pObject* { return backend().create(*this); }

auto mCheckLabel::setChecked(bool checked) -> mCheckLabel& {
  state.checked = checked;
  if(auto peer = peerAs<pCheckLabel>()) peer->setChecked(checked);
  return *this;
}

auto mCheckLabel::setText(const molv::string& text) -> mCheckLabel& {
  state.text = text;
  if(auto peer = peerAs<pCheckLabel>()) peer->setText(text);
  return *this;
}

auto mRadioLabel::allocate() -> pObject* { return backend().create(*this); }
auto mRadioLabel::group() const -> Group { return Group(state.group); }

auto mRadioLabel::setGroup(const Group& group) -> mRadioLabel& {
  setRadioGroup(*this, state.group, group);
  if(auto peer = peerAs<pRadioLabel>()) peer->setGroup(group);
  return *this;
}

auto mRadioLabel::setChecked() -> mRadioLabel& {
  checkRadio(*this);
  if(auto peer = peerAs<pRadioLabel>()) peer->setChecked();
  return *this;
}

auto mRadioLabel::setText(const molv::string& text) -> mRadioLabel& {
  state.text = text;
  if(auto peer = peerAs<pRadioLabel>()) peer->setText(text);
  return *this;
}

auto mLabel::allocate() -> pObject* { return backend().create(*this); }

auto mFrame::allocate() -> pObject* { return backend().create(*this); }

auto mFrame::destruct() -> void {
  if(state.sizable) state.sizable->destruct();
  mObject::destruct();
}

auto mFrame::reset() -> mFrame& {
  if(state.sizable) remove(Sizable(state.sizable));
  return *this;
}

auto mFrame::setEnabled(bool enabled) -> mFrame& {
  mObject::setEnabled(enabled);
  // Hands the content its own flag, not the frame's, so content that was disabled by itself stays
  // disabled when the frame is enabled again.
  if(state.sizable) state.sizable->setEnabled(state.sizable->enabled());
  return *this;
}

auto mFrame::setParent(mObject* parent, int offset) -> mFrame& {
  // The content is torn down before the frame moves and attached to it again afterwards, so that
  // it follows the frame to its new place in the tree.
  if(state.sizable) state.sizable->destruct();
  mObject::setParent(parent, offset);
  if(state.sizable) state.sizable->setParent(this, 0);
  return *this;
}

auto mFrame::setVisible(bool visible) -> mFrame& {
  mObject::setVisible(visible);
  if(state.sizable) state.sizable->setVisible(state.sizable->visible());
  return *this;
}

auto mFrame::append(const Sizable& sizable) -> mFrame& {
  // The frame holds one sizable, so the former one is detached first. The new handle must hold an
  // object, since it is dereferenced below.
  if(state.sizable) remove(Sizable(state.sizable));
  state.sizable = sizable.shared();
  sizable.data()->setParent(this, 0);
  return *this;
}

auto mFrame::remove(const Sizable& sizable) -> mFrame& {
  if(!state.sizable || state.sizable.data() != sizable.data()) return *this;
  // Keeps the object alive until the frame's reference is cleared, even when that was the last
  // one.
  auto held = state.sizable;
  held->setParent(nullptr, -1);
  state.sizable = nullptr;
  return *this;
}

auto mFrame::sizable() const -> Sizable { return Sizable(state.sizable); }

auto mFrame::setText(const molv::string& text) -> mFrame& {
  state.text = text;
  if(auto peer = peerAs<pFrame>()) peer->setText(text);
  return *this;
}

auto mCanvas::allocate() -> pObject* { return backend().create(*this); }

auto mCanvas::setAlignment(Alignment alignment) -> mCanvas& {
  state.alignment = alignment;
  return update();
}

auto mCanvas::setColor(Color color) -> mCanvas& {
  state.color = color;
  state.gradient.reset();
  state.icon = molv::image();
  return update();
}

auto mCanvas::setGradient(const Gradient& gradient) -> mCanvas& {
  state.color.reset();
  state.gradient = gradient;
  state.icon = molv::image();
  return update();
}

auto mCanvas::setIcon(const molv::image& icon) -> mCanvas& {
  state.color.reset();
  state.gradient.reset();
  state.icon = icon;
  return update();
}

auto mCanvas::setSize(Size size) -> mCanvas& {
  molv::image icon;
  // Fractions are cut off, so 12.9 gives 12. The sign is tested before the cast because converting
  // a float of -1 or less to unsigned is undefined.
  uint32_t width = size.width() > 0 ? uint32_t(size.width()) : 0;
  uint32_t height = size.height() > 0 ? uint32_t(size.height()) : 0;
  if(width && height) {
    icon.allocate(width, height);
    auto pixels = (uint32_t*)icon.data();
    for(uint64_t n = 0; n < uint64_t(width) * height; n++) pixels[n] = 0;
  }
  // Going through setIcon also drops the colour and gradient; a size with an empty side leaves an
  // empty image.
  return setIcon(icon);
}

auto mCanvas::update() -> mCanvas& {
  if(auto peer = peerAs<pCanvas>()) peer->update();
  return *this;
}

mResizeGrip::mResizeGrip(bool vertical) : vertical(vertical) {
  // Two grey lines on a transparent bar, 5 pixels across the axis and 15 along it.
  molv::image bar;
  bar.allocate(vertical ? 15 : 5, vertical ? 5 : 15);
  auto pixels = (uint32_t*)bar.data();
  for(uint32_t y = 0; y < bar.height(); y++) {
    for(uint32_t x = 0; x < bar.width(); x++) {
      // The distance across the bar: with vertical false it is x, so columns 1 and 3 are grey and
      // 0, 2 and 4 stay transparent.
      uint32_t across = vertical ? y : x;
      pixels[y * bar.width() + x] = across == 1 || across == 3 ? 0xff9f9f9f : 0;
    }
  }
  setIcon(bar);
  setMouseCursor(vertical ? MouseCursor::VerticalResize : MouseCursor::HorizontalResize);
  // This takes the widget's one press callback: calling onMousePress on a grip again replaces it,
  // and drags no longer start.
  onMousePress([this](Mouse::Button button) { press(button); });
  // Must come before the calls below, since timer() dereferences it.
  grip.timer = make<mTimer>();
  timer().setInterval(10);
  timer().onActivate([this] { tick(); });
}

auto mResizeGrip::press(Mouse::Button button) -> void {
  if(button != Mouse::Button::Left || dragging()) return;
  // Runs before the origin is read, so the owner can note its starting size for the offsets to
  // come.
  doActivate();
  grip.offset = 0;
  grip.origin = Mouse::position();
  // The enabled timer is also the dragging flag: further presses are ignored until tick() finds
  // the button up.
  timer().setEnabled(true);
}

auto mResizeGrip::tick() -> void {
  if(!Mouse::pressed(Mouse::Button::Left)) {
    timer().setEnabled(false);
    return;
  }
  auto pointer = Mouse::position();
  // Measured from the press, not from the last tick: origin 200 and pointer 215 give 15, and a
  // step back to 212 gives 12, not -3.
  float offset = vertical ? pointer.y() - grip.origin.y() : pointer.x() - grip.origin.x();
  if(offset == grip.offset) return;
  grip.offset = int(offset);
  doResize(grip.offset);
}

auto mViewport::allocate() -> pObject* { return backend().create(*this); }

auto mViewport::handle() const -> uintptr_t {
  if(auto peer = peerAs<pViewport>()) return peer->handle();
  return 0;
}

auto pCheckButton::onToggle() -> void {
  auto& button = (mCheckButton&)reference;
  // Flips the state directly and then uses the peer's own setChecked, so the callback comes last
  // and reads the new value.
  button.state.checked = !button.state.checked;
  setChecked(button.state.checked);
  button.doToggle();
}

auto pRadioButton::onActivate() -> void {
  auto& button = (mRadioButton&)reference;
  if(button.checked()) return;
  // Goes through the object, so the rest of the group is unchecked before the callback runs.
  button.setChecked();
  button.doActivate();
}

auto pCheckLabel::onToggle() -> void {
  auto& label = (mCheckLabel&)reference;
  label.state.checked = !label.state.checked;
  setChecked(label.state.checked);
  label.doToggle();
}

// A click on the checked label does nothing, so the callback runs only when the choice changes.
auto pRadioLabel::onActivate() -> void {
  auto& label = (mRadioLabel&)reference;
  if(label.checked()) return;
  label.setChecked();
  label.doActivate();
}

auto pRadioLabel::minimumSize() const -> Size {
  auto& label = (mRadioLabel&)reference;
  // A space still has the height of a line, which keeps an empty label from collapsing.
  auto text = label.text().size() ? label.text() : molv::string(" ");
  auto size = label.font(true).size(text);
  return {size.width() + scaleX(20), size.height() + scaleY(4)};
}

auto pCanvas::minimumSize() const -> Size {
  auto& icon = ((mCanvas&)reference).state.icon;
  if(icon && icon.width() && icon.height()) return {float(icon.width()), float(icon.height())};
  return {};
}

auto pFrame::boxGeometry(Geometry g, bool captioned) -> Geometry {
  // Either way the bottom lands 1 below the frame's. Unscaled, y 10 and height 100 give 7 and 104
  // with a caption, 4 and 107 without, both ending at 111.
  if(captioned) return {g.x(), g.y() - scaleY(3), g.width(), g.height() + scaleY(4)};
  return {g.x(), g.y() - scaleY(6), g.width(), g.height() + scaleY(7)};
}

// Insets the content by 5, except at the top of a captioned frame, where the caption's height is
// used instead. Unscaled, 200 by 100 at 0, 0 with a caption 15 high leaves 190 by 80 at 5, 15.
auto pFrame::contentGeometry(Geometry g, bool captioned, float captionHeight) -> Geometry {
  if(captioned) {
    return {g.x() + scaleX(5), g.y() + captionHeight, g.width() - scaleX(10), g.height() - (captionHeight + scaleY(5))};
  }
  return {g.x() + scaleX(5), g.y() + scaleY(5), g.width() - scaleX(10), g.height() - scaleY(10)};
}

}

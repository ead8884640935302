#include <halvex/core/peer.hpp>

#include <halvex/core/chooser.hpp>
#include <halvex/core/object.hpp>
#include <halvex/core/widget.hpp>

namespace halvex {

pSizable::pSizable(mSizable& reference) : pObject((mObject&)reference) {}

auto pSizable::self() const -> mSizable& { return (mSizable&)reference; }

auto pSizable::setGeometry(Geometry) -> void { self().doSize(); }

pWidget::pWidget(mWidget& reference) : pSizable((mSizable&)reference) {}

auto pWidget::self() const -> mWidget& { return (mWidget&)reference; }

auto pWidget::effectiveEnabled(bool requested) const -> bool {
  auto parent = reference.parent();
  if(!parent || !reference.parentWindow(true)) return false;
  return requested && reference.enabled() && parent->enabled(true);
}

auto pWidget::effectiveVisible(bool requested) const -> bool {
  auto parent = reference.parent();
  if(!parent || !reference.parentWindow(true)) return false;
  return requested && reference.visible() && parent->visible(true);
}

auto pWidget::nativeGeometry(Geometry geometry) const -> Geometry {
  if(auto tabFrame = reference.parentTabFrame(true); tabFrame && tabFrame->peer()) {
    auto origin = tabFrame->geometry();
    geometry.setPosition(geometry.x() - origin.x(), geometry.y() - origin.y());
  }
  return geometry;
}

}

#include <halvex/core/object.hpp>

#include <cstring>

#include <halvex/core/application.hpp>
#include <halvex/core/backend.hpp>
#include <halvex/core/handles.hpp>
#include <halvex/core/peer.hpp>

namespace halvex {

auto Property::operator<(const Property& other) const -> bool {
  // Over the shorter length plus one: the terminator makes a prefix sort first.
  uint32_t length = (_name.size() < other._name.size() ? _name.size() : other._name.size()) + 1;
  return std::memcmp(_name.data(), other._name.data(), length) < 0;
}

mObject::mObject() {
  auto& application = Application::state();
  if(!application.initialized) {
    // Set first: objects the start-up makes itself must not start it again.
    application.initialized = true;
    backend().initialize();
  }
}

mObject::~mObject() = default;

auto mObject::allocate() -> pObject* { return backend().create(*this); }

auto mObject::focused() const -> bool { return state.peer && state.peer->focused(); }

auto mObject::group() const -> Group { return Group(); }

auto mObject::remove() -> mObject& {
  if(state.peer) state.peer->remove();
  return *this;
}

auto mObject::reset() -> mObject& {
  if(state.peer) state.peer->reset();
  return *this;
}

auto mObject::setEnabled(bool enabled) -> mObject& {
  state.enabled = enabled;
  if(state.peer) state.peer->setEnabled(effectiveEnabled(enabled));
  return *this;
}

auto mObject::setFocused() -> mObject& {
  if(state.peer) state.peer->setFocused();
  return *this;
}

auto mObject::setFont(const Font& font) -> mObject& {
  state.font = font;
  if(state.peer) state.peer->setFont(this->font(true));
  return *this;
}

auto mObject::setGroup(const Group&) -> mObject& { return *this; }

auto mObject::setParent(mObject* parent, int offset) -> mObject& {
  destruct();
  state.parent = parent;
  state.offset = offset;
  if(!abstract()) construct();
  return *this;
}

auto mObject::setVisible(bool visible) -> mObject& {
  state.visible = visible;
  if(state.peer) state.peer->setVisible(effectiveVisible(visible));
  return *this;
}

auto mObject::construct() -> void {
  if(state.peer) return;
  state.peer = allocate();
  state.peer->construct();
}

auto mObject::destruct() -> void {
  if(!state.peer) return;
  state.peer->destruct();
  delete state.peer;
  state.peer = nullptr;
}

auto mObject::abstract() const -> bool {
  for(auto object = this; object; object = object->state.parent) {
    if(dynamic_cast<const mWindow*>(object)) return false;
    if(dynamic_cast<const mPopupMenu*>(object)) return false;
    if(dynamic_cast<const mGroup*>(object)) return false;
    if(dynamic_cast<const mTimer*>(object)) return false;
  }
  return true;
}

auto mObject::adjustOffset(int displacement) -> mObject& {
  state.offset += displacement;
  return *this;
}

auto mObject::enabled(bool recursive) const -> bool {
  if(!recursive) return state.enabled;
  for(auto object = this; object; object = object->state.parent) {
    if(!object->state.enabled) return false;
  }
  return true;
}

auto mObject::visible(bool recursive) const -> bool {
  if(!recursive) return state.visible;
  for(auto object = this; object; object = object->state.parent) {
    if(!object->state.visible) return false;
  }
  return true;
}

auto mObject::font(bool recursive) const -> Font {
  if(!recursive) return state.font;
  for(auto object = this; object; object = object->state.parent) {
    if(object->state.font) return object->state.font;
  }
  return Application::font();
}

auto mObject::effectiveEnabled(bool enabled) const -> bool {
  return state.parent ? enabled && state.parent->enabled(true) : enabled;
}

auto mObject::effectiveVisible(bool visible) const -> bool {
  return state.parent ? visible && state.parent->visible(true) : visible;
}

auto mObject::parentComboButton(bool recursive) const -> mComboButton* { return findParent<mComboButton>(recursive); }
auto mObject::parentFrame(bool recursive) const -> mFrame* { return findParent<mFrame>(recursive); }
auto mObject::parentMenu(bool recursive) const -> mMenu* { return findParent<mMenu>(recursive); }
auto mObject::parentMenuBar(bool recursive) const -> mMenuBar* { return findParent<mMenuBar>(recursive); }
auto mObject::parentPopupMenu(bool recursive) const -> mPopupMenu* { return findParent<mPopupMenu>(recursive); }
auto mObject::parentSizable(bool recursive) const -> mSizable* { return findParent<mSizable>(recursive); }
auto mObject::parentTabFrame(bool recursive) const -> mTabFrame* { return findParent<mTabFrame>(recursive); }
auto mObject::parentTabFrameItem(bool recursive) const -> mTabFrameItem* { return findParent<mTabFrameItem>(recursive); }
auto mObject::parentTableView(bool recursive) const -> mTableView* { return findParent<mTableView>(recursive); }
auto mObject::parentTableViewItem(bool recursive) const -> mTableViewItem* { return findParent<mTableViewItem>(recursive); }
auto mObject::parentWidget(bool recursive) const -> mWidget* { return findParent<mWidget>(recursive); }
auto mObject::parentWindow(bool recursive) const -> mWindow* { return findParent<mWindow>(recursive); }

auto mObject::property(const molv::string& name) const -> molv::string {
  auto found = state.properties.find(Property(name));
  if(found && found->value().is<molv::string>()) return found->value().get<molv::string>();
  return {};
}

auto mObject::setProperty(const molv::string& name, const molv::string& value) -> mObject& {
  Property probe(name);
  bool present = state.properties.find(probe);
  if(!value.size()) {
    if(present) state.properties.remove(probe);
    return *this;
  }
  // An equal property inserted again replaces the stored one.
  state.properties.insert(Property(name, molv::any(value)));
  return *this;
}

auto mObject::bind(const sObject& handle) -> void {
  state.self = handle;
  setGroup(Group(sObject()));
  if(!abstract()) construct();
}

auto mObject::unbind() -> void {
  reset();
  destruct();
  state.self.reset();
}

auto mSizable::minimumSize() const -> Size {
  if(auto peer = peerAs<pSizable>()) return peer->minimumSize();
  return {};
}

auto mSizable::setCollapsible(bool collapsible) -> mSizable& {
  state.collapsible = collapsible;
  if(auto peer = peerAs<pSizable>()) peer->setCollapsible(collapsible);
  return *this;
}

auto mSizable::setGeometry(Geometry geometry) -> mSizable& {
  state.geometry = geometry;
  if(auto peer = peerAs<pSizable>()) peer->setGeometry(geometry);
  return *this;
}

auto mSizable::allocate() -> pObject* { return backend().create(*this); }

auto mGroup::allocate() -> pObject* { return backend().create(*this); }

auto mGroup::append(const Object& object) -> mGroup& {
  auto self = handle();
  if(!self || !object.shared()) return *this;
  state.objects.append(wObject(object.shared()));
  object.data()->setGroup(Group(self));
  return *this;
}

auto mGroup::object(uint32_t index) const -> Object {
  if(index < state.objects.size()) {
    if(auto object = state.objects[index].acquire()) return Object(object);
  }
  return Object();
}

auto mGroup::objects() const -> molv::vector<Object> {
  molv::vector<Object> result;
  for(auto& member : state.objects) {
    if(auto object = member.acquire()) result.append(Object(object));
  }
  return result;
}

}

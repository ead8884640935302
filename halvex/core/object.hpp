#pragma once

// The base of every toolkit object (the m-side): the object tree of parents
// and offsets, named properties, the rule that decides when an object has a
// native peer, and the enabled, visible and font cascades.
//
// An object has a peer only while it, or an ancestor, is a window, a popup
// menu, a radio group or a timer. Every setter stores into the object first
// and then passes the value on to the peer, so a peer can be thrown away and
// rebuilt from the object at any time.

#include <cstdint>
#include <typeinfo>

#include <molv/any.hpp>
#include <molv/function.hpp>
#include <molv/set.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

#include <halvex/core/value-types.hpp>

namespace halvex {

struct mObject;
struct pObject;
struct Object;
struct Group;

using sObject = molv::shared_pointer<mObject>;
using wObject = molv::shared_pointer_weak<mObject>;

struct mComboButton;
struct mFrame;
struct mMenu;
struct mMenuBar;
struct mPopupMenu;
struct mSizable;
struct mTabFrame;
struct mTabFrameItem;
struct mTableView;
struct mTableViewItem;
struct mWidget;
struct mWindow;

// A named value attached by the application. Ordered by name, byte by byte,
// the terminating zero included, so "a" sorts before "ab".
struct Property {
  Property(const molv::string& name, const molv::any& value = {}) : _name(name), _value(value) {}

  auto operator==(const Property& other) const -> bool { return _name == other._name; }
  auto operator<(const Property& other) const -> bool;

  auto name() const -> molv::string { return _name; }
  auto value() const -> const molv::any& { return _value; }
  auto setValue(const molv::any& value) -> Property& { _value = value; return *this; }

private:
  molv::string _name;
  molv::any _value;
};

struct mObject {
  mObject();
  mObject(const mObject&) = delete;
  auto operator=(const mObject&) -> mObject& = delete;
  // Releases the self reference, the font and the properties; peers and
  // children are gone by now (the handle's deleter destructs first).
  virtual ~mObject();

  // The peer of this object's class, made by the installed backend.
  virtual auto allocate() -> pObject*;
  virtual auto focused() const -> bool;
  // A new group with no members; the radio classes return their own.
  virtual auto group() const -> Group;
  virtual auto remove() -> mObject&;
  virtual auto reset() -> mObject&;
  virtual auto setEnabled(bool enabled = true) -> mObject&;
  virtual auto setFocused() -> mObject&;
  virtual auto setFont(const Font& font = {}) -> mObject&;
  virtual auto setGroup(const Group& group) -> mObject&;
  virtual auto setParent(mObject* parent = nullptr, int offset = -1) -> mObject&;
  virtual auto setVisible(bool visible = true) -> mObject&;
  virtual auto construct() -> void;
  virtual auto destruct() -> void;

  // No window, popup menu, group or timer at or above this object.
  auto abstract() const -> bool;
  auto adjustOffset(int displacement) -> mObject&;
  auto enabled(bool recursive = false) const -> bool;
  // With recursive: the own font when set, else the nearest ancestor's, else the application's.
  auto font(bool recursive = false) const -> Font;
  auto offset() const -> int { return state.offset; }
  auto parent() const -> mObject* { return state.parent; }
  auto visible(bool recursive = false) const -> bool;
  auto peer() const -> pObject* { return state.peer; }

  // Typed lookups test the parent (recursive: the nearest ancestor), never the object itself.
  auto parentComboButton(bool recursive = false) const -> mComboButton*;
  auto parentFrame(bool recursive = false) const -> mFrame*;
  auto parentMenu(bool recursive = false) const -> mMenu*;
  auto parentMenuBar(bool recursive = false) const -> mMenuBar*;
  auto parentPopupMenu(bool recursive = false) const -> mPopupMenu*;
  auto parentSizable(bool recursive = false) const -> mSizable*;
  auto parentTabFrame(bool recursive = false) const -> mTabFrame*;
  auto parentTabFrameItem(bool recursive = false) const -> mTabFrameItem*;
  auto parentTableView(bool recursive = false) const -> mTableView*;
  auto parentTableViewItem(bool recursive = false) const -> mTableViewItem*;
  auto parentWidget(bool recursive = false) const -> mWidget*;
  auto parentWindow(bool recursive = false) const -> mWindow*;

  // The text stored under the name, empty when absent or not text.
  auto property(const molv::string& name) const -> molv::string;
  // An empty value removes the property.
  auto setProperty(const molv::string& name, const molv::string& value) -> mObject&;

  // Given the owning handle: keeps a weak reference to it, joins no group
  // (radio objects make their own) and constructs the peer unless abstract.
  auto bind(const sObject& handle) -> void;
  // The release steps before deletion: reset, destruct, drop the self reference.
  auto unbind() -> void;
  // A strong handle to this object, empty when it has none.
  auto handle() const -> sObject { return state.self.acquire(); }

  struct State {
    molv::set<Property> properties;
    Font font;
    mObject* parent = nullptr;
    int32_t offset = -1;
    bool enabled = true;
    bool visible = true;
    wObject self;
    pObject* peer = nullptr;
  } state;

protected:
  // What the peer receives: the own flag and every ancestor's.
  auto effectiveEnabled(bool enabled) const -> bool;
  auto effectiveVisible(bool visible) const -> bool;

  template<typename P> auto peerAs() const -> P* { return static_cast<P*>(state.peer); }

  template<typename T> auto findParent(bool recursive) const -> T* {
    for(auto p = state.parent; p; p = p->state.parent) {
      if(auto typed = dynamic_cast<T*>(p)) return typed;
      if(!recursive) break;
    }
    return nullptr;
  }

  friend struct pObject;
};

struct mSizable : mObject {
  virtual auto minimumSize() const -> Size;
  virtual auto setCollapsible(bool collapsible = true) -> mSizable&;
  virtual auto setGeometry(Geometry geometry) -> mSizable&;

  auto allocate() -> pObject* override;
  auto collapsible() const -> bool { return state.collapsible; }
  auto geometry() const -> Geometry { return state.geometry; }
  auto onSize(const molv::function<void()>& callback = {}) -> mSizable& { state.onSize = callback; return *this; }
  auto doSize() const -> void { if(state.onSize) state.onSize(); }

  struct State {
    bool collapsible = false;
    Geometry geometry;
    molv::function<void()> onSize;
  } state;
};

// Ties radio objects together; members are held weakly, in append order.
struct mGroup : mObject {
  auto allocate() -> pObject* override;

  // Nothing when no handle holds the group any more.
  auto append(const Object& object) -> mGroup&;
  // The member at the index when alive, else a new, invalid object.
  auto object(uint32_t index) const -> Object;
  // Every entry, live or not.
  auto objectCount() const -> uint32_t { return state.objects.size(); }
  // The members still alive, in order.
  auto objects() const -> molv::vector<Object>;

  struct State {
    molv::vector<wObject> objects;
  } state;
};

// Makes a new object of class M held by a handle whose deleter runs the
// release steps, and binds it.
template<typename M> auto make() -> sObject {
  auto object = new M;
  sObject handle(object, [](mObject* o) {
    o->unbind();
    delete o;
  });
  object->bind(handle);
  return handle;
}

}

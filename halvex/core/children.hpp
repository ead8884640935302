#pragma once

// Child lists of containers: a child's offset is its index and its parent the
// container. Removing renumbers the children behind it; re-parenting a
// container tears its children's peers down last-first and rebuilds them in
// order under the container's new peer.

#include <halvex/core/object.hpp>

namespace halvex::children {

inline auto append(molv::vector<sObject>& list, mObject& container, const sObject& child) -> void {
  list.append(child);
  child->setParent(&container, int(list.size() - 1));
}

// A child that is not in this list is left alone.
inline auto contains(const molv::vector<sObject>& list, const mObject* child) -> bool {
  return child && child->offset() >= 0 && uint64_t(child->offset()) < list.size() && list[child->offset()].data() == child;
}

// Out of the list and renumbered; the caller detaches the returned handle.
inline auto take(molv::vector<sObject>& list, mObject& child) -> sObject {
  auto offset = uint64_t(child.offset());
  sObject held = list[offset];
  list.remove(offset);
  for(auto n = offset; n < list.size(); n++) list[n]->adjustOffset(-1);
  return held;
}

inline auto remove(molv::vector<sObject>& list, mObject& child) -> void {
  if(!contains(list, &child)) return;
  take(list, child)->setParent(nullptr, -1);
}

inline auto destruct(const molv::vector<sObject>& list) -> void {
  for(auto& child : list) child->destruct();
}

inline auto destructReverse(const molv::vector<sObject>& list) -> void {
  for(auto n = list.size(); n > 0; n--) list[n - 1]->destruct();
}

inline auto reattach(const molv::vector<sObject>& list, mObject& container) -> void {
  for(auto& child : list) child->setParent(&container, child->offset());
}

template<typename Handle> auto handles(const molv::vector<sObject>& list) -> molv::vector<Handle> {
  molv::vector<Handle> result;
  for(auto& child : list) result.append(Handle(child));
  return result;
}

}

#include <halvex/core/radio.hpp>

#include <halvex/core/handles.hpp>

namespace halvex {

auto setRadioGroup(mObject& object, sObject& stored, const Group& group) -> void {
  if(group.shared()) {
    // Membership itself comes only from the group's append.
    stored = group.shared();
    return;
  }
  Group own;
  stored = own.shared();
  own->append(Object(object.handle()));
}

auto radioMembers(const sObject& group, const molv::function<void(mObject&)>& visit) -> void {
  auto members = (mGroup*)group.data();
  if(!members) return;
  for(auto& member : members->objects()) visit(*member.data());
}

}

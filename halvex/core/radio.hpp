#pragma once

// The rules shared by the three radio classes (menu radio items, radio
// buttons, radio labels): every radio object belongs to a group, and
// checking one unchecks the other members of its own class.

#include <halvex/core/object.hpp>

namespace halvex {

// Stores a live group; otherwise makes a new one with the object as its only member.
auto setRadioGroup(mObject& object, sObject& stored, const Group& group) -> void;

// Every live member of the group of class T, in member order.
auto radioMembers(const sObject& group, const molv::function<void(mObject&)>& visit) -> void;

template<typename T> auto checkRadio(T& object) -> void {
  radioMembers(object.state.group, [](mObject& member) {
    if(auto radio = dynamic_cast<T*>(&member)) radio->state.checked = false;
  });
  object.state.checked = true;
}

// Settles the members of class T when one joins the group or gets its peer:
// the model's checked member stays checked; only when none is flagged does
// the first member with a peer become the checked one. At most one keeps
// its flag. Returns the checked member, null when there is none.
template<typename T> auto settleRadio(const sObject& group) -> T* {
  T* checked = nullptr;
  radioMembers(group, [&](mObject& member) {
    if(auto radio = dynamic_cast<T*>(&member); radio && radio->state.checked && !checked) checked = radio;
  });
  if(!checked) radioMembers(group, [&](mObject& member) {
    if(auto radio = dynamic_cast<T*>(&member); radio && radio->peer() && !checked) checked = radio;
  });
  radioMembers(group, [&](mObject& member) {
    if(auto radio = dynamic_cast<T*>(&member)) radio->state.checked = radio == checked;
  });
  return checked;
}

}

#pragma once

// The value-change rule of every input part: a new value is announced
// through the front object, with the old one, before it is stored; an
// unchanged value announces nothing.

#include <kestrin/input.hpp>

namespace kestrin {

inline auto assign(Input& input, const molv::shared_pointer<molv::HID::Device>& device, uint32_t group, uint32_t index, int16_t value) -> void {
  auto& target = (*device)[group][index];
  if(target.value == value) return;
  input.doChange(device, group, index, target.value, value);
  target.value = value;
}

}

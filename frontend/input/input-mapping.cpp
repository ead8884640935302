/*
 * Turns binding texts into live host inputs and back, and reads those inputs as the value of one
 * emulated input. A slot's text is the lasting part: bind() derives the Binding from it and leaves
 * the slot unbound while its device is missing, keeping the text for a later device change.
 * assign() makes a text from a live event and then goes through bind(), so recorded and loaded
 * slots are resolved by the same code. poll() reads the values held by the device objects, first
 * through the turbo companion and then through evaluate().
 */
#include <frontend/input/input-mapping.hpp>

#include <frontend/input/device-icons.hpp>
#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/hash/crc16.hpp>
#include <molv/string/number.hpp>

using molv::string;
using Device = molv::shared_pointer<molv::HID::Device>;

namespace {

constexpr int16_t Threshold = 16384;

// The device of a live slot, or null; positions outside the device's lists
// count as unbound so that a hand-edited value never reads past them.
auto liveDevice(const InputMapping::Binding& binding) -> molv::HID::Device* {
  auto device = binding.device.data();
  if(!device) return nullptr;
  if(binding.group >= device->size()) return nullptr;
  if(binding.input >= (*device)[binding.group].size()) return nullptr;
  return device;
}

// The digital groups count when nonzero. A joypad's other groups need the half named by the
// qualifier, so a slot without Lo or Hi reads as not pressed there. The limit is exclusive: 16384
// is no press, 16385 is one.
auto pressed(const molv::HID::Device& device, const InputMapping::Binding& binding, int16_t value) -> bool {
  uint32_t group = binding.group;
  if((device.isKeyboard() && group == 0) || (device.isMouse() && group == 1) || (device.isJoypad() && group == 3)) {
    return value != 0;
  }
  if(device.isJoypad() && group <= 2) {
    if(binding.qualifier == InputMapping::Qualifier::Lo) return value < -Threshold;
    if(binding.qualifier == InputMapping::Qualifier::Hi) return value > Threshold;
  }
  return false;
}

auto bindingText(uint64_t id, uint32_t group, uint32_t input) -> string {
  return string{"0x", molv::hex(id), "/", group, "/", input};
}

}

auto joypadTag(uint64_t id) -> string {
  string digits{id};
  molv::Hash::CRC16 crc;
  crc.input(digits.data(), digits.size());
  return molv::hex(crc.value(), 4).uppercase();
}

auto InputMapping::Binding::text() const -> string {
  auto device = liveDevice(*this);
  if(!device) return {};
  auto& group = (*device)[this->group];
  if(device->isKeyboard() || device->isMouse()) return group[input].name;
  if(!device->isJoypad()) return {};
  string text{joypadTag(device->id()), " ", group.name, " ", group[input].name};
  if(qualifier == Qualifier::Lo) text.append(" Lo");
  if(qualifier == Qualifier::Hi) text.append(" Hi");
  if(qualifier == Qualifier::Rumble) text.append(" Rumble");
  return text;
}

auto InputMapping::Binding::icon() const -> molv::image {
  auto host = device.data();
  if(!host) return {};
  if(host->isKeyboard()) return deviceIcon(DeviceIcon::Keyboard);
  if(host->isMouse()) return deviceIcon(DeviceIcon::Mouse);
  if(host->isJoypad()) return deviceIcon(DeviceIcon::Joypad);
  return {};
}

auto InputMapping::evaluate(uint32_t logic) const -> int16_t {
  if(kind <= Control) {
    // Slots without a device are passed over, so an unplugged pad does not block an AND hotkey.
    // This flag keeps an AND with no device at all from reading as pressed.
    bool live = false;
    for(auto& binding : bindings) {
      auto device = liveDevice(binding);
      if(!device) continue;
      live = true;
      bool down = pressed(*device, binding, (*device)[binding.group][binding.input].value);
      if(logic == 1 && down) return 1;
      if(logic == 0 && !down) return 0;
    }
    return logic == 0 && live ? 1 : 0;
  }
  if(kind == Axis) {
    // Summed unsigned so that an overflow wraps: 32767 plus 1 comes out as -32768.
    uint16_t sum = 0;
    for(auto& binding : bindings) {
      auto device = liveDevice(binding);
      if(!device) continue;
      // Mouse motion is added unchanged. Joypad group 0 is cut to its high byte, so 32767 adds 127
      // and -32768 adds -128, and group 1 adds only its sign.
      int16_t value = (*device)[binding.group][binding.input].value;
      if(device->isMouse() && binding.group == 0) sum += uint16_t(value);
      else if(device->isJoypad() && binding.group == 0) sum += uint16_t(int16_t(value >> 8));
      else if(device->isJoypad() && binding.group == 1) sum += uint16_t(value < 0 ? -1 : value > 0 ? 1 : 0);
    }
    return int16_t(sum);
  }
  return 0;
}

auto InputMapping::poll() const -> int16_t {
  // While the companion is held it decides alone: the normal bindings are not consulted, so
  // holding both still gives a pulsing value. The companion is read with OR, whatever logic()
  // returns.
  if(hasTurbo) {
    auto& mappings = inputManager.ports[portIndex].devices[deviceIndex].mappings;
    if(turboIndex < mappings.size() && mappings[turboIndex].evaluate(1)) {
      return inputManager.turboCounter >= inputManager.turboFrequency ? 1 : 0;
    }
  }
  return evaluate(logic());
}

auto InputMapping::rumble(bool enable) const -> void {
  if(!inputManager.host) return;
  for(auto& binding : bindings) {
    if(auto device = binding.device.data()) inputManager.host->rumble(device->id(), enable);
  }
}

auto InputMapping::joined() const -> string {
  string value;
  // Empty slots before a used one keep their separator and trailing ones lose it: "A", "", "B", ""
  // gives "A;;B", which readAssignments() splits back into the same slots.
  for(auto& text : assignments) value.append(text, ";");
  while(value.endsWith(";")) value.resize(value.size() - 1);
  return value;
}

auto InputMapping::readAssignments(const string& value) -> void {
  string text = value;
  text.strip();
  auto pieces = text.split(";");
  for(uint32_t n = 0; n < Slots; n++) assignments[n] = n < pieces.size() ? pieces[n] : string{};
}

auto InputMapping::bind() -> void {
  // Cleared first, so that a slot whose device has gone drops its reference to it.
  for(auto& binding : bindings) binding = {};
  for(uint32_t n = 0; n < Slots; n++) {
    auto pieces = assignments[n].split("/");
    // An empty or incomplete text leaves the slot unbound and the text as it is.
    if(pieces.size() < 3) continue;
    uint64_t id = uint64_t(molv::toNatural(pieces[0]));
    uint32_t group = uint32_t(molv::toNatural(pieces[1]));
    uint32_t input = uint32_t(molv::toNatural(pieces[2]));
    Qualifier qualifier = Qualifier::None;
    if(pieces.size() > 3) {
      if(pieces[3] == "Lo") qualifier = Qualifier::Lo;
      if(pieces[3] == "Hi") qualifier = Qualifier::Hi;
      if(pieces[3] == "Rumble") qualifier = Qualifier::Rumble;
    }
    for(auto& device : inputManager.devices) {
      if(!device || device->id() != id) continue;
      // Positions from the file are checked here, once: out of range stays
      // unbound, with the text kept.
      if(group < device->size() && input < (*device)[group].size()) {
        bindings[n] = {device, group, input, qualifier};
      }
      break;
    }
  }
  if(auto node = settings.document[path]) node->value = joined();
}

auto InputMapping::unbind(uint32_t slot) -> void {
  if(slot >= Slots) return;
  bindings[slot] = {};
  assignments[slot].reset();
  if(auto node = settings.document[path]) node->value = joined();
}

auto InputMapping::assign(const Device& handle, uint32_t group, uint32_t input, int16_t, int16_t newValue,
                          uint32_t slot) -> bool {
  auto device = handle.data();
  if(!device || slot >= Slots) return false;
  // A null device is the signal to clear the slot. Escape below does the same, so that key cannot
  // be recorded from an event.
  if(device->isNull()) {
    unbind(slot);
    return true;
  }
  if(device->isKeyboard() && group < device->size() && input < (*device)[group].size() &&
     (*device)[group][input].name == "Escape") {
    unbind(slot);
    return true;
  }
  string text = bindingText(device->id(), group, input);
  // The same limit as in pressed(), so a stick must move past the point where the finished binding
  // would read as pressed.
  bool high = newValue > Threshold;
  bool low = newValue < -Threshold;
  bool taken = false;
  if(kind <= Control) {
    if((device->isKeyboard() && group == 0) || (device->isMouse() && group == 1) || (device->isJoypad() && group == 3)) {
      taken = newValue != 0;
    } else if(device->isJoypad() && (group == 0 || group == 1)) {
      if(low) text.append("/Lo"), taken = true;
      else if(high) text.append("/Hi"), taken = true;
    } else if(device->isJoypad() && group == 2) {
      if(high) text.append("/Hi"), taken = true;
    }
  } else if(kind == Axis) {
    // An axis stores no half, because evaluate() uses the signed value: a push either way records
    // the same text.
    taken = (device->isMouse() && group == 0) || (device->isJoypad() && (group == 0 || group == 1) && (low || high));
  } else if(kind == Rumble) {
    if(device->isJoypad() && group == 3 && newValue != 0) text.append("/Rumble"), taken = true;
  }
  // An event that does not suit the kind, such as a key's release, leaves the slot unchanged.
  if(!taken) return false;
  assignments[slot] = text;
  bind();
  return true;
}

auto InputMapping::setAssignment(const string& text, uint32_t slot) -> void {
  if(slot >= Slots) return;
  assignments[slot] = text;
  bind();
}

auto InputHotkey::logic() const -> uint32_t { return inputManager.logic; }

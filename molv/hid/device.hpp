#pragma once

// A host input device: a named list of named groups of inputs, used as the
// vector of its groups. Input drivers build and fill devices and keep their
// values current; bindings address inputs by (device id, group, input).

#include <cstdint>

#include <molv/hid/group.hpp>

namespace molv::HID {

struct Device : vector<Group> {
  explicit Device(const string& name) : name(name) {}
  virtual ~Device() = default;

  virtual auto isNull() const -> bool { return false; }
  virtual auto isKeyboard() const -> bool { return false; }
  virtual auto isMouse() const -> bool { return false; }
  virtual auto isJoypad() const -> bool { return false; }

  // Appends an empty group with this name.
  auto append(const string& groupName) -> void {
    Group group{groupName};
    vector<Group>::append(std::move(group));
  }

  // The id: path in bits 63..32, vendor in 31..16, product in 15..0.
  auto id() const -> uint64_t { return _id; }
  auto setID(uint64_t id) -> void { _id = id; }
  auto pathID() const -> uint32_t { return uint32_t(_id >> 32); }
  auto vendorID() const -> uint16_t { return uint16_t(_id >> 16); }
  auto productID() const -> uint16_t { return uint16_t(_id); }
  auto setPathID(uint32_t path) -> void { _id = (_id & 0x0000'0000'ffff'ffffull) | uint64_t(path) << 32; }
  auto setVendorID(uint16_t vendor) -> void { _id = (_id & 0xffff'ffff'0000'ffffull) | uint64_t(vendor) << 16; }
  auto setProductID(uint16_t product) -> void { _id = (_id & 0xffff'ffff'ffff'0000ull) | uint64_t(product); }

  string name;

private:
  uint64_t _id = 0;
};

}

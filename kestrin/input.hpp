#pragma once

// The input front object and the input driver interface. The bare interface
// is the "None" driver: no devices, no mouse capture, no rumble.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/hid.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>
#include <molv/unique-pointer.hpp>
#include <molv/vector.hpp>

namespace kestrin {

struct Input;

struct InputDriver {
  explicit InputDriver(Input& owner) : owner(owner) {}
  virtual ~InputDriver() = default;

  virtual auto create() -> bool { return true; }
  virtual auto driver() -> molv::string { return "None"; }
  virtual auto ready() -> bool { return true; }

  virtual auto hasContext() -> bool { return false; }
  virtual auto setContext(uintptr_t) -> bool { return true; }

  // Capture of the mouse by the context window.
  virtual auto acquired() -> bool { return false; }
  virtual auto acquire() -> bool { return false; }
  virtual auto release() -> bool { return false; }

  virtual auto poll() -> molv::vector<molv::shared_pointer<molv::HID::Device>> { return {}; }
  // The program has the keyboard again: keys let go while it had not, which
  // the driver may never have heard of, read as released from the next poll.
  virtual auto resynchronize() -> void {}
  virtual auto rumble(uint64_t deviceId, bool enable) -> bool { (void)deviceId, (void)enable; return false; }

  Input& owner;
  uintptr_t context = 0;
};

struct Input {
  using Change = molv::function<void(molv::shared_pointer<molv::HID::Device>, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue)>;

  static auto hasDrivers() -> molv::vector<molv::string> { return {"Windows", "None"}; }
  static auto preferredDriver() -> molv::string { return "Windows"; }
  static auto defaultDriver() -> molv::string { return "Windows"; }

  Input();
  virtual ~Input();
  Input(const Input&) = delete;
  auto operator=(const Input&) -> Input& = delete;

  auto create(molv::string name) -> bool;

  auto driver() -> molv::string { return _driver->driver(); }
  auto ready() -> bool { return _driver->ready(); }
  auto hasContext() -> bool { return _driver->hasContext(); }
  auto context() const -> uintptr_t { return _driver->context; }
  auto setContext(uintptr_t context) -> bool;

  auto acquired() -> bool { return _driver->acquired(); }
  auto acquire() -> bool { return _driver->acquire(); }
  auto release() -> bool { return _driver->release(); }
  auto poll() -> molv::vector<molv::shared_pointer<molv::HID::Device>> { return _driver->poll(); }
  auto resynchronize() -> void { _driver->resynchronize(); }
  auto rumble(uint64_t deviceId, bool enable) -> bool { return _driver->rumble(deviceId, enable); }

  auto onChange(const Change& callback) -> void { _change = callback; }
  // Drivers announce every value change here, before they store the new value.
  auto doChange(molv::shared_pointer<molv::HID::Device> device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) const -> void {
    if(_change) _change(device, group, input, oldValue, newValue);
  }

protected:
  // The driver for an exact name, or null when the name is not known here.
  virtual auto construct(const molv::string& name) -> InputDriver*;

private:
  molv::unique_pointer<InputDriver> _driver;
  Change _change;
};

// The program's one input front object.
extern Input input;

// The platform's drivers by name; null for a name it does not know.
auto constructInputDriver(Input& owner, const molv::string& name) -> InputDriver*;

}

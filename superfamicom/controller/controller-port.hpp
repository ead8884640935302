#pragma once

// SuperFamicom::ControllerPort: one of the console's two controller ports
// and the device it owns. Devices are built by id, and only while a game is
// loaded; every power-on and reset rebuilds them, and none of their state
// goes into save states.
//
// The S-CPU reaches the devices through data and latch ($4016/$4017 and the
// automatic joypad read), and once a frame port 2's latchPointer. Port 2
// hands the picture processor its device's draw while a light gun is
// connected, so the cursor lands on every finished frame.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/controller/controller.hpp>

namespace SuperFamicom {

struct ControllerPort {
  explicit constexpr ControllerPort(uint32_t port) : port(port) {}
  ControllerPort(const ControllerPort&) = delete;
  auto operator=(const ControllerPort&) -> ControllerPort& = delete;

  // Replaces the device by a new one for the id (DeviceID; an unknown id
  // gives the empty device). Nothing happens while no game is loaded.
  auto connect(uint32_t deviceID) -> void;
  auto power(uint32_t port) -> void;
  // Deletes the device. The ports leave this to the system's unload rather
  // than to their destructors: devices reach other components, which may
  // already be gone when the program exits.
  auto unload() -> void;
  // Device state is not part of a save state.
  auto serialize(molv::serializer& s) -> void;

  // The device's operations; a port without a device answers as the empty one.
  auto data() -> uint8_t { return device ? device->data() : 0; }
  auto latch(bool level) -> void { if(device) device->latch(level); }
  auto latchPointer() -> void { if(device) device->latchPointer(); }
  auto draw(uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height) -> void {
    if(device) device->draw(data, pitch, width, height);
  }

  uint32_t port;
  Controller* device = nullptr;
};

extern ControllerPort controllerPort1;
extern ControllerPort controllerPort2;

}

/*
 * Owns the device in each controller port and swaps it on request. A connect deletes the old
 * device, builds the new one by id and, on port 2 alone, sets or clears the picture processor's
 * cursor hook.
 */
#include <superfamicom/controller/controller-port.hpp>

#include <superfamicom/controller/gamepad.hpp>
#include <superfamicom/controller/justifier.hpp>
#include <superfamicom/controller/mouse.hpp>
#include <superfamicom/controller/super-multitap.hpp>
#include <superfamicom/controller/super-scope.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

// Constant initialisation makes both ports usable before any constructor runs at start-up.
constinit ControllerPort controllerPort1{PortID::ControllerPort1};
constinit ControllerPort controllerPort2{PortID::ControllerPort2};

namespace {
  // The caller owns the result. It is never null: None and ids without a case give the base
  // Controller.
  auto build(uint32_t id, uint32_t port) -> Controller* {
    switch(id) {
    case DeviceID::Gamepad: return new Gamepad(port);
    case DeviceID::Mouse: return new Mouse(port);
    case DeviceID::SuperMultitap: return new SuperMultitap(port);
    case DeviceID::SuperScope: return new SuperScope(port);
    case DeviceID::Justifier: return new Justifier(port, false);
    case DeviceID::Justifiers: return new Justifier(port, true);
    }
    return new Controller(port);
  }

  auto drawsCursor(uint32_t id) -> bool {
    return id == DeviceID::SuperScope || id == DeviceID::Justifier || id == DeviceID::Justifiers;
  }
}

auto ControllerPort::connect(uint32_t deviceID) -> void {
  if(!system.loaded) return;
  delete device;
  device = build(deviceID, port);
  // Port 1 must leave here, or connecting a pad to it would clear the hook that port 2's light gun
  // relies on.
  if(port != PortID::ControllerPort2) return;
  if(drawsCursor(deviceID)) {
    // The hook is bound to the port, not the device, so it never points at a deleted device.
    ppu.links.drawCursor = {&ControllerPort::draw, this};
  } else {
    ppu.links.drawCursor = {};
  }
}

auto ControllerPort::power(uint32_t port) -> void {
  this->port = port;
}

auto ControllerPort::unload() -> void {
  delete device;
  device = nullptr;
  if(port == PortID::ControllerPort2) ppu.links.drawCursor = {};
}

auto ControllerPort::serialize(molv::serializer& s) -> void {
  (void)s;
}

}

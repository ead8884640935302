#pragma once

// SuperFamicom::Expansion: the device in the console's expansion port, and
// the empty port itself. It is a Thread by type only: no expansion device
// runs a thread, so its handle, frequency and clock stay zero.
//
// SuperFamicom::ExpansionPort is wired like the controller ports: devices
// are built by id only while a game is loaded, rebuilt at every power-on
// and reset, and never saved in save states.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/controller/device-id.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct Expansion : Thread {
  Expansion() = default;
  Expansion(const Expansion&) = delete;
  auto operator=(const Expansion&) -> Expansion& = delete;
  virtual ~Expansion() = default;
};

struct ExpansionPort {
  constexpr ExpansionPort() = default;
  ExpansionPort(const ExpansionPort&) = delete;
  auto operator=(const ExpansionPort&) -> ExpansionPort& = delete;

  // DeviceID::Satellaview builds the receiver, every other id the empty
  // device. Nothing happens while no game is loaded.
  auto connect(uint32_t deviceID) -> void;
  auto power() -> void {}
  // Deletes the device. Not done at program exit: the receiver unmaps
  // itself from the bus, which may already be gone then.
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void { (void)s; }

  Expansion* device = nullptr;
};

extern ExpansionPort expansionPort;

}

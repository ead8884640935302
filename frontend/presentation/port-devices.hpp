#pragma once

// The devices of the console's three ports as the System menu offers them,
// and the choice remembered for each port in the settings document under
// "<system>/<port>" with every blank removed.

#include <emulator/interface.hpp>
#include <molv/markup.hpp>

namespace PortDevices {

// The menu of a port by name: 0 Controller Port 1, 1 Controller Port 2,
// 2 Expansion Port; -1 for a port without a menu.
auto menuIndex(const molv::string& port) -> int32_t;
auto key(const molv::string& system, const molv::string& port) -> molv::string;
// The port's devices that get a menu item ("52kv" has none).
auto items(const molv::string& port, const molv::vector<Emulator::Interface::Device>& devices)
  -> molv::vector<Emulator::Interface::Device>;
// A user's choice: remember the device's name and connect it.
auto choose(molv::Markup::Node& document, Emulator::Interface& emulator, const molv::string& key,
            uint32_t port, const Emulator::Interface::Device& device) -> void;
// Start-up: connect each port's remembered device, or remember the one the
// emulator has connected when nothing is remembered yet. A remembered name
// the port does not offer connects nothing and stays as it is.
auto restore(molv::Markup::Node& document, Emulator::Interface& emulator) -> void;

}

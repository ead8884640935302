/*
 * Ties the emulator's port devices to the settings document: a choice is stored by device name,
 * and start-up looks that name up among the offered devices to find the id to connect.
 */
#include <frontend/presentation/port-devices.hpp>

using Device = Emulator::Interface::Device;
using molv::string;

namespace PortDevices {

auto menuIndex(const string& port) -> int32_t {
  if(port == "Controller Port 1") return 0;
  if(port == "Controller Port 2") return 1;
  if(port == "Expansion Port") return 2;
  return -1;
}

// "My System" and "Controller Port 1" give "MySystem/ControllerPort1".
auto key(const string& system, const string& port) -> string {
  return string{system, "/", port}.replace(" ", "");
}

auto items(const string& port, const molv::vector<Device>& devices) -> molv::vector<Device> {
  molv::vector<Device> result;
  for(auto& device : devices) {
    // Holds for restore too, which therefore neither connects nor remembers this device on its
    // own.
    if(port == "Expansion Port" && device.name == "52kv") continue;
    result.append(device);
  }
  return result;
}

auto choose(molv::Markup::Node& document, Emulator::Interface& emulator, const string& key, uint32_t port,
            const Device& device) -> void {
  document(key)->value = device.name;
  emulator.connect(port, device.id);
}

auto restore(molv::Markup::Node& document, Emulator::Interface& emulator) -> void {
  string system = emulator.information().name;
  for(auto& port : emulator.ports()) {
    if(menuIndex(port.name) < 0) continue;
    string portKey = key(system, port.name);
    // Remembered name and connected id are both read before the loop, because choose changes the
    // node and the connection while later devices are still compared.
    string remembered = document(portKey).text();
    uint32_t connected = emulator.connected(port.id);
    for(auto& device : items(port.name, emulator.devices(port.id))) {
      if(remembered == device.name || (remembered.size() == 0 && device.id == connected)) {
        choose(document, emulator, portKey, port.id, device);
      }
    }
  }
}

}

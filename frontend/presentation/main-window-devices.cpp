// The System menu's port menus: one radio item per device the emulator
// offers for the port, the choice remembered in the settings document.

#include "main-window.hpp"

#include <frontend/presentation/port-devices.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/localisation.hpp>

using molv::string;

namespace {

// Maps a port's name to the menu that shows it. PortDevices::menuIndex must number the menus in
// this array's order and stay below 3; a negative index means the port has no menu, and both
// callers skip it on the null.
auto portMenu(MainWindow& window, const string& port) -> halvex::Menu* {
  halvex::Menu* menus[3] = {&window.controllerPort1Menu, &window.controllerPort2Menu, &window.expansionPortMenu};
  int32_t index = PortDevices::menuIndex(port);
  return index < 0 ? nullptr : menus[index];
}

}

// Empties the three menus before looking for an emulator, so without one they stay empty instead
// of offering the devices of the last.
auto MainWindow::updateDeviceMenu() -> void {
  halvex::MenuBarHold hold;
  for(auto* menu : {&controllerPort1Menu, &controllerPort2Menu, &expansionPortMenu}) (*menu)->reset();
  if(!program || !program->emulator) return;
  auto& emulator = *program->emulator;
  string system = emulator.information().name;
  for(auto& port : emulator.ports()) {
    auto menu = portMenu(*this, port.name);
    if(!menu) continue;
    string key = PortDevices::key(system, port.name);
    halvex::Group group;
    for(auto& device : PortDevices::items(port.name, emulator.devices(port.id))) {
      halvex::MenuRadioItem item{menu};
      item.setProperty("deviceID", string{device.id});
      item.setText(string{shellkit::translateDeviceName(std::string(device.name.data(), device.name.size())).c_str()});
      // Key, port id and device are captured by value, since the loop variables are gone when the
      // user clicks.
      item.onActivate([this, key, port = port.id, device] {
        // Connecting reaches into the core, which a running load holds.
        if(mayAct(false)) PortDevices::choose(settings.document, *program->emulator, key, port, device);
        // Runs even when mayAct refused: the check returns to the device that is still connected.
        updateDeviceSelections();
      });
      group->append(item);
    }
  }
  // Restoring comes before the checks, which are read from what the emulator reports as connected.
  PortDevices::restore(settings.document, emulator);
  updateDeviceSelections();
}

auto MainWindow::updateDeviceSelections() -> void {
  if(!program || !program->emulator) return;
  auto& emulator = *program->emulator;
  for(auto& port : emulator.ports()) {
    auto menu = portMenu(*this, port.name);
    if(!menu) continue;
    uint32_t connected = emulator.connected(port.id);
    for(auto& action : (*menu)->actions()) {
      auto item = dynamic_cast<halvex::mMenuRadioItem*>(action.data());
      // The deviceID stored as text at build time is turned back into a number here, so both
      // methods must use the same property name.
      if(item && molv::toNatural(action.property("deviceID")) == connected) item->setChecked();
    }
  }
}

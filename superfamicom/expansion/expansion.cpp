#include <superfamicom/expansion/expansion.hpp>

#include <superfamicom/expansion/satellaview.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

constinit ExpansionPort expansionPort;

auto ExpansionPort::connect(uint32_t deviceID) -> void {
  if(!system.loaded) return;
  // The old device leaves the bus before the new one maps itself: the two
  // share the receiver's window.
  delete device;
  device = nullptr;
  if(deviceID == DeviceID::Satellaview) {
    device = new Satellaview;
  } else {
    device = new Expansion;
  }
}

auto ExpansionPort::unload() -> void {
  delete device;
  device = nullptr;
}

}

/*
 * Passes the host's requests on to the console's global objects and adds the few rules that have
 * to hold before they are reached. A game is loaded, powered, run and unloaded through the system
 * object, and loading over a running game first saves and closes it. Port numbers are checked
 * before they index the device table, and bus reads need a loaded game. Options go to the
 * configuration object, while frame skip and run-ahead are set directly on the system.
 */
#include <superfamicom/interface/interface.hpp>

#include <ctime>

#include <molv/markup.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/controller/controller-port.hpp>
#include <superfamicom/controller/device-id.hpp>
#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>
#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/expansion/expansion.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/host-access.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

auto Interface::information() -> Information {
  return {"Nintendo", "Super Famicom", "sfc", true};
}

auto Interface::display() -> Display {
  Display display;
  display.colors = Colors;
  display.width = 256;
  display.height = 240;
  display.internalWidth = 512;
  display.internalHeight = 480;
  display.aspectCorrection = 8.0 / 7.0;
  return display;
}

auto Interface::loaded() -> bool {
  return system.loaded;
}

auto Interface::hashes() -> molv::vector<molv::string> {
  return cartridge.hashes();
}

auto Interface::manifests() -> molv::vector<molv::string> {
  return cartridge.manifests();
}

auto Interface::titles() -> molv::vector<molv::string> {
  return cartridge.titles();
}

auto Interface::title() -> molv::string {
  return cartridge.title();
}

auto Interface::load() -> bool {
  // A game still loaded is closed properly (saved, devices released) first.
  if(system.loaded) unload();
  return system.load(this);
}

auto Interface::save() -> void {
  system.save();
}

// Saving comes first, while the game is still loaded.
auto Interface::unload() -> void {
  save();
  system.unload();
}

// Port numbers index the table directly, so anything above the expansion port is turned away; the
// 0 returned then stands for no real connection.
auto Interface::connected(uint32_t port) -> uint32_t {
  if(port > PortID::ExpansionPort) return 0;
  return connectedDevices[port];
}

// The choice is recorded before the port object is told. The device number is not checked against
// the list that devices offers for the port.
auto Interface::connect(uint32_t port, uint32_t device) -> void {
  if(port > PortID::ExpansionPort) return;
  connectedDevices[port] = device;
  if(port == PortID::ControllerPort1) controllerPort1.connect(device);
  if(port == PortID::ControllerPort2) controllerPort2.connect(device);
  if(port == PortID::ExpansionPort) expansionPort.connect(device);
}

auto Interface::power() -> void {
  system.power(false);
}

auto Interface::reset() -> void {
  system.power(true);
}

auto Interface::run() -> void {
  system.run();
}

// True exactly when synchronize has a clock to set.
auto Interface::rtc() -> bool {
  return cartridge.has.EpsonRTC || cartridge.has.SharpRTC;
}

// Zero asks for the host's present time, so the epoch itself cannot be set through this call.
auto Interface::synchronize(uint64_t time) -> void {
  if(!time) time = uint64_t(std::time(nullptr));
  // The Epson clock first, then the Sharp clock, each set to |time| when the
  // cartridge has it.
  if(cartridge.has.EpsonRTC) epsonrtc.synchronize(int64_t(time));
  if(cartridge.has.SharpRTC) sharprtc.synchronize(int64_t(time));
}

auto Interface::serialize(bool synchronize) -> molv::serializer {
  return system.serialize(synchronize);
}

auto Interface::serialize(molv::serializer& into, bool synchronize) -> bool {
  return system.serialize(into, synchronize);
}

auto Interface::unserialize(molv::serializer& state, bool madeHere) -> bool {
  return system.unserialize(state, madeHere);
}

auto Interface::read(uint32_t address) -> uint8_t {
  // Without a game the bus holds nothing that can be read.
  if(!system.loaded) return 0;
  // The access object lives until the return, so the read below happens within its scope.
  HostAccess access;
  // The address is cut to the 24-bit bus: 0x100'8000 reads 00:8000.
  return cpu.readDisassembler(address & 0xff'ffff);
}

auto Interface::configuration() -> molv::string {
  return SuperFamicom::configuration.read();
}

auto Interface::configuration(const molv::string& name) -> molv::string {
  return SuperFamicom::configuration.read(name);
}

// The text is parsed once just to see whether it yields any node; if not, the configuration is
// left alone.
auto Interface::configure(const molv::string& text) -> bool {
  if(molv::qel::unserialize(text, "")->children.empty()) return false;
  return SuperFamicom::configuration.write(text);
}

// The configuration is also told whether a game is loaded, so it can treat a change during play
// differently.
auto Interface::configure(const molv::string& name, const molv::string& value) -> bool {
  return SuperFamicom::configuration.write(name, value, system.loaded);
}

auto Interface::frameSkip() -> uint32_t {
  return system.frameSkip;
}

// The counter is set along with the setting, so a count begun under the old value does not carry
// on.
auto Interface::setFrameSkip(uint32_t frames) -> void {
  system.frameSkip = frames;
  system.frameCounter = frames;
}

auto Interface::runAhead() -> bool {
  return system.runAhead;
}

auto Interface::setRunAhead(bool runAhead) -> void {
  system.runAhead = runAhead;
}

}

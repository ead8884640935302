#pragma once

// SuperFamicom::Interface: the console behind Emulator::Interface. Every
// operation forwards to one of the console's global objects (the system,
// the cartridge, the ports, the S-CPU, the cheat list, the configuration);
// the object itself holds nothing.

#include <emulator/interface.hpp>

namespace SuperFamicom {

struct Interface : Emulator::Interface {
  // The colour indexes: 15-bit colour in bits 0-14 (red 0-4, green 5-9,
  // blue 10-14) and the brightness in bits 15-18.
  static constexpr uint32_t Colors = 1 << 19;

  auto information() -> Information override;
  auto display() -> Display override;
  auto color(uint32_t index) -> uint64_t override;

  auto loaded() -> bool override;
  auto hashes() -> molv::vector<molv::string> override;
  auto manifests() -> molv::vector<molv::string> override;
  auto titles() -> molv::vector<molv::string> override;
  auto title() -> molv::string override;
  auto load() -> bool override;
  auto save() -> void override;
  auto unload() -> void override;

  auto ports() -> molv::vector<Port> override;
  auto devices(uint32_t port) -> molv::vector<Device> override;
  auto inputs(uint32_t device) -> molv::vector<Input> override;
  auto connected(uint32_t port) -> uint32_t override;
  auto connect(uint32_t port, uint32_t device) -> void override;

  auto power() -> void override;
  auto reset() -> void override;
  auto run() -> void override;

  auto rtc() -> bool override;
  auto synchronize(uint64_t time = 0) -> void override;

  auto serialize(bool synchronize = true) -> molv::serializer override;
  auto serialize(molv::serializer& into, bool synchronize) -> bool override;
  auto unserialize(molv::serializer& state, bool madeHere = false) -> bool override;

  auto read(uint32_t address) -> uint8_t override;
  auto cheats(const molv::vector<molv::string>& codes) -> void override;

  auto configuration() -> molv::string override;
  auto configuration(const molv::string& name) -> molv::string override;
  // Text that does not parse into any option is refused and changes nothing.
  auto configure(const molv::string& text) -> bool override;
  auto configure(const molv::string& name, const molv::string& value) -> bool override;

  auto frameSkip() -> uint32_t override;
  auto setFrameSkip(uint32_t frames) -> void override;
  auto runAhead() -> bool override;
  auto setRunAhead(bool runAhead) -> void override;
};

}

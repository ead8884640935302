#pragma once

// Emulator::Interface: how a front end drives an emulated system without
// knowing which one it is. It asks for identity and picture geometry, loads
// and unloads games, lists and connects the input devices, powers, resets
// and runs the machine a frame at a time, saves and restores states, reads
// memory for its tools, installs cheats and exchanges the core's options.
// The core reaches back through Emulator::Platform. Every call comes from
// the host's one thread; run returns to it at the end of each frame.

#include <cstdint>

#include <molv/any.hpp>
#include <molv/serializer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace Emulator {

struct Interface {
  struct Information {
    molv::string manufacturer;
    molv::string name;
    molv::string extension;
    bool resettable = false;
  };

  struct Display {
    uint32_t type = 0;
    molv::string name;
    uint32_t reserved = 0;
    uint32_t colors = 0;          // size of the index space of color()
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t internalWidth = 0;
    uint32_t internalHeight = 0;
    double aspectCorrection = 1.0;
  };

  struct Port {
    uint32_t id = 0;
    molv::string name;
  };

  struct Device {
    uint32_t id = 0;
    molv::string name;
  };

  // An input's index in its device's list is the input number that the
  // device passes to Platform::inputPoll.
  struct Input {
    enum Type : uint32_t { Hat = 0, Button = 1, Trigger = 2, Control = 3, Axis = 4 };
    uint32_t type = 0;
    molv::string name;
  };

  // Deleting through this type is safe, though the one implementation
  // usually lives as long as the process.
  virtual ~Interface() = default;

  virtual auto information() -> Information { return {}; }
  virtual auto display() -> Display = 0;
  // A colour index (system-defined) as three 16-bit channels: red in bits
  // 32-47, green in 16-31, blue in 0-15.
  virtual auto color(uint32_t index) -> uint64_t = 0;

  virtual auto loaded() -> bool { return false; }
  virtual auto hashes() -> molv::vector<molv::string> { return {}; }
  virtual auto manifests() -> molv::vector<molv::string> { return {}; }
  virtual auto titles() -> molv::vector<molv::string> { return {}; }
  virtual auto title() -> molv::string { return {}; }
  virtual auto load() -> bool { return false; }
  // Writes the game's battery-backed memories through the platform.
  virtual auto save() -> void {}
  // Saves first (through save, so an override is honoured), then unloads.
  virtual auto unload() -> void {}

  virtual auto ports() -> molv::vector<Port> { return {}; }
  virtual auto devices(uint32_t port) -> molv::vector<Device> { (void)port; return {}; }
  virtual auto inputs(uint32_t device) -> molv::vector<Input> { (void)device; return {}; }
  virtual auto connected(uint32_t port) -> uint32_t { (void)port; return 0; }
  virtual auto connect(uint32_t port, uint32_t device) -> void { (void)port, (void)device; }

  virtual auto power() -> void {}
  virtual auto reset() -> void {}
  // Runs the machine to the end of its next frame.
  virtual auto run() -> void = 0;

  // Real-time clocks on the cartridge, and setting them to a host time in
  // seconds since 1970 (0: now).
  virtual auto rtc() -> bool = 0;
  virtual auto synchronize(uint64_t time = 0) -> void = 0;

  // A save state of the running machine; empty when there is none to take.
  // Unsynchronized states hold raw thread memory and are meant only for the
  // process that made them (rewind, run-ahead).
  virtual auto serialize(bool synchronize = true) -> molv::serializer { (void)synchronize; return {}; }
  // The same into a kept Save-mode buffer, so that a state taken every frame
  // allocates nothing; false, with nothing written, when there is none to
  // take or the buffer is not of the state's size.
  virtual auto serialize(molv::serializer& into, bool synchronize) -> bool {
    (void)into, (void)synchronize;
    return false;
  }
  // Restores a state read from its start; false, with the machine
  // unchanged, when it is rejected. An unsynchronized state is taken only
  // with madeHere set: the caller vouches that this process made it.
  virtual auto unserialize(molv::serializer& state, bool madeHere = false) -> bool {
    (void)state, (void)madeHere;
    return false;
  }

  // A byte of the system's bus as its processor would read it, so that I/O
  // registers react; for tools and the disassembler. No emulation runs.
  virtual auto read(uint32_t address) -> uint8_t { (void)address; return 0; }
  // Installs the cheat codes (plain address=data forms, joined by "+").
  virtual auto cheats(const molv::vector<molv::string>& codes) -> void { (void)codes; }

  // The core's options as qel text keyed by "/"-separated paths.
  virtual auto configuration() -> molv::string = 0;
  virtual auto configuration(const molv::string& name) -> molv::string { (void)name; return {}; }
  virtual auto configure(const molv::string& text) -> bool = 0;
  virtual auto configure(const molv::string& name, const molv::string& value) -> bool {
    (void)name, (void)value;
    return false;
  }

  // Generic option hooks; unused by the systems here.
  virtual auto hasOption(const molv::string& name) -> bool { (void)name; return false; }
  virtual auto option(const molv::string& name) -> molv::any { (void)name; return {}; }
  virtual auto setOption(const molv::string& name, const molv::any& value) -> bool {
    (void)name, (void)value;
    return false;
  }

  virtual auto frameSkip() -> uint32_t { return 0; }
  virtual auto setFrameSkip(uint32_t frames) -> void { (void)frames; }
  // While set the machine runs without output: no picture, no sound.
  virtual auto runAhead() -> bool = 0;
  virtual auto setRunAhead(bool runAhead) -> void = 0;
};

}

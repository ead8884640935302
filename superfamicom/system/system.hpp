#pragma once

// SuperFamicom::System: the console as a whole. It loads a game into every
// component and unloads it, powers the machine on or resets it, runs it one
// frame at a time, finishes each frame (the picture to the host, the cheat
// codes into memory) and makes and restores save states. The components read
// its region, clock rates, renderer choice and output flags directly.

#include <cstdint>

#include <emulator/cheat.hpp>
#include <molv/serializer.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace Emulator { struct Interface; }

namespace SuperFamicom {

struct System {
  enum Region : uint32_t { NTSC = 0, PAL = 1 };

  // Six times the NTSC colour subcarrier.
  static constexpr double NTSCFrequency = 315.0 / 88.0 * 1'000'000.0 * 6.0;
  static constexpr double PALFrequency = 21'281'370.0;
  static constexpr double APUFrequency = 32'040.0 * 768.0;
  // The sound clock this one game was tuned against.
  static constexpr double RenderingRangerAPUFrequency = 32'000.0 * 768.0;

  // Enter steps that bringing the threads to their stopping points may take
  // before a synchronized save gives up (a few frames of instructions).
  static constexpr uint32_t DefaultSynchronizeLimit = 1 << 20;

  // Game lifecycle. A failed load leaves nothing loaded or mapped.
  auto load(Emulator::Interface* owner) -> bool;
  auto save() -> void;
  auto unload() -> void;
  // Power-on (false) or reset (true); both restart every thread.
  auto power(bool reset) -> void;
  // Emulates up to the end of the next frame and finishes it.
  auto run() -> void;
  auto frameEvent() -> void;

  // Save states (serialization.cpp). serialize gives an empty serializer
  // when there is no state to take; unserialize takes a Load-mode
  // serializer and refuses, with nothing changed, a state that does not
  // fit the running machine (its header, or for a state from outside its
  // thread rates and make-up), and an unsynchronized one unless madeHere.
  auto serialize(bool synchronize) -> molv::serializer;
  // The same into a Save-mode serializer of exactly the state's size, which
  // is rewound and written; false, with nothing written, when there is no
  // state to take or it has another size.
  auto serialize(molv::serializer& into, bool synchronize) -> bool;
  auto unserialize(molv::serializer& s, bool madeHere) -> bool;
  auto serializeInit(bool synchronize) -> uint32_t;
  auto serializeAll(molv::serializer& s, bool synchronize) -> void;
  // Every thread to a point between two whole steps; false when that took
  // more than synchronizeLimit enter steps.
  auto runToSave() -> bool;
  auto runToSaveFast() -> bool;
  auto runToSaveStrict() -> bool;

  // A power-on has measured the state sizes since the game was loaded.
  auto powered() const -> bool { return serializeSize[0] != 0; }

  uint32_t frameSkip = 0;      // frames dropped after each one shown
  uint32_t frameCounter = 0;   // position in the frame-skip cycle; 0: shown
  bool runAhead = false;       // frames run ahead are never shown
  Emulator::Interface* interface = nullptr;  // the one that loaded the game
  bool loaded = false;
  uint32_t region = NTSC;
  double cpuFrequency = NTSCFrequency;  // master clock, hertz
  double apuFrequency = APUFrequency;
  uint32_t serializeSize[2] = {};  // state bytes: [0] unsynchronized, [1] synchronized
  bool fastPPU = false;        // "Hacks/PPU/Fast", latched at every power
  uint32_t synchronizeLimit = DefaultSynchronizeLimit;

private:
  // The machine as it was while a state from outside is loaded, kept from
  // one load to the next.
  molv::serializer rollback;

  // Binds the components to each other and to this system's fields.
  auto connectComponents() -> void;
  // Every loaded thread clock within one frame of the S-CPU's time.
  auto limitClocks() -> void;
};

extern System system;

// The console's cheat codes, rewritten into memory after every frame.
extern Emulator::Cheat cheat;

// The device id remembered for each port (PortID order), kept across games:
// every power-on and reset connects these.
extern uint32_t connectedDevices[3];

}

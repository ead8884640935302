#pragma once

// SuperFamicom::CPUPeers: what the S-CPU reaches of the components that live
// elsewhere: the picture processor (its thread, its first vertical-blank
// line, its counter latch and the fast renderer's queued lines), the sound
// CPU (its thread and its four ports), the controller ports, the
// cartridge's title, the console's random generator, and the chips whose
// clocks fall only after the beam has moved. The system binds the real ones;
// the default answers as a console with nothing attached (no picture or
// sound thread, empty controller ports, an untitled game, entropy None).

#include <cstdint>

#include <molv/string.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct CPUPeers {
  enum Entropy : uint32_t { None = 0, Low = 1, High = 2 };

  virtual ~CPUPeers() = default;

  // The picture processor's counter latch (WRIO bit 7 falling) and the fast
  // renderer's queued lines, rendered at the end of every frame.
  virtual auto latchCounters() -> void {}
  virtual auto flushLines() -> void {}

  // The sound CPU's side of port n (0-3): the byte it last wrote, and the
  // byte it reads next.
  virtual auto portRead(uint32_t port) -> uint8_t { (void)port; return 0; }
  virtual auto portWrite(uint32_t port, uint8_t data) -> void { (void)port, (void)data; }

  // Controller port n (0: port 1, 1: port 2): the next two serial data bits
  // (bit 0 data line 1, bit 1 data line 2) and the latch line.
  virtual auto controllerData(uint32_t port) -> uint8_t { (void)port; return 0; }
  virtual auto controllerLatch(uint32_t port, bool line) -> void { (void)port, (void)line; }
  // Once a frame, at the first vertical-blank line: port 2's light gun.
  virtual auto latchPointer() -> void {}

  // The manifest's "game/title" of the loaded cartridge.
  virtual auto title() -> molv::string { return {}; }

  // The console generator's level and one 64-bit draw (0 with None).
  virtual auto entropy() -> Entropy { return None; }
  virtual auto random() -> uint64_t { return 0; }

  // The picture processor's and the sound CPU's threads; null: none.
  Thread* ppu = nullptr;
  Thread* smp = nullptr;
  // The picture processor's first vertical-blank line (225, or 240 with
  // overscan), kept current by whichever renderer runs.
  const uint32_t* vblankLine = &standardVblankLine;
  // The Super Game Boy interface and the RVX1, when they are in the
  // coprocessor list: their clocks fall only after the beam has moved.
  Thread* icd = nullptr;
  Thread* rvx1 = nullptr;

  static constexpr uint32_t standardVblankLine = 225;
};

}

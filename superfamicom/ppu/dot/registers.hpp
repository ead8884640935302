#pragma once

// Register state of the dot-based renderer that belongs to no drawing unit:
// the two picture chips' internal latches and the fields written through
// $2100-$2133 (the units keep their own). Field order is the state order.

#include <cstdint>
#include <cstring>

namespace SuperFamicom::Dot {

struct Latch {
  uint16_t vramReadBuffer = 0;    // prefetched word: $2139 low byte, $213A high
  uint8_t oamWriteLatch = 0;      // even low-table byte waiting for its partner
  uint8_t cgramWriteLatch = 0;    // low byte of a colour waiting for the high one
  uint8_t scrollLatch = 0;        // previous byte of any scroll register
  uint8_t hscrollLatch = 0;       // bits 0-2 of the previous horizontal scroll byte
  uint8_t mode7Latch = 0;         // previous byte of $210D, $210E, $211B-$2120
  bool countersLatched = false;   // a beam position was latched since $213F
  bool hcounterHighNext = false;  // the next $213C read gives bit 8
  bool vcounterHighNext = false;
  uint16_t oamAddressLatch = 0;   // OAM byte of CPU accesses during active display
  uint8_t cgramAddressLatch = 0;  // CGRAM entry of CPU accesses while drawing
};

struct IO {
  bool forceBlank = true;
  uint8_t brightness = 0;         // 0-15
  uint16_t oamReloadAddress = 0;  // OAM byte address, 10 bits
  uint16_t oamAddress = 0;
  bool oamPriorityRotation = false;
  bool bg3Priority = false;
  uint8_t bgMode = 0;
  uint16_t mode7HOffset = 0;
  uint16_t mode7VOffset = 0;
  bool vramIncrementHigh = true;  // step after the high byte
  uint8_t vramRemap = 0;          // 0-3
  uint8_t vramStep = 1;           // 1, 32 or 128 words
  uint16_t vramAddress = 0;       // word address
  uint8_t mode7Repeat = 0;        // 0-3
  bool mode7VFlip = false;
  bool mode7HFlip = false;
  uint16_t mode7A = 0;
  uint16_t mode7B = 0;
  uint16_t mode7C = 0;
  uint16_t mode7D = 0;
  uint16_t mode7X = 0;
  uint16_t mode7Y = 0;
  uint8_t cgramAddress = 0;
  bool cgramHighByte = false;     // the next data access is the high byte
  bool extBackground = false;
  bool pseudoHires = false;
  bool overscan = false;
  bool interlace = false;
  uint16_t hcounterLatch = 0;
  uint16_t vcounterLatch = 0;
  uint8_t mosaicSize = 1;         // 1-16
  uint8_t mosaicCountdown = 0;    // vertical mosaic line counter
};

// The console's random generator as the power-on values draw from it, by
// "Hacks/Entropy". The system binds the console's own; the default stands
// for entropy None: nothing is drawn and memories fill with zeros.
struct Entropy {
  enum Level : uint32_t { None = 0, Low = 1, High = 2 };

  virtual ~Entropy() = default;
  virtual auto level() -> Level { return None; }
  // 0 with None; otherwise 64 bits, of which callers keep what they need.
  virtual auto draw() -> uint64_t { return 0; }
  virtual auto fill(uint8_t* data, uint32_t size) -> void { memset(data, 0, size); }
};

}

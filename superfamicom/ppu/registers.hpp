#pragma once

// The register record and the chips' latches that both renderers keep
// alike: the fields written through $2100-$2133 that belong to no layer, and
// the interlocks of the two picture chips' ports. The fast renderer extends
// both with what it keeps in one record; the dot-based one uses them as they
// are and keeps the rest in its units. States store each field by name, so
// the order here is free.

#include <cstdint>

namespace SuperFamicom::Registers {

struct Latch {
  uint16_t vramReadBuffer = 0;    // prefetched word: $2139 low byte, $213A high
  uint8_t oamWriteLatch = 0;      // even low-table byte waiting for its partner
  uint8_t cgramWriteLatch = 0;    // low byte of a colour waiting for the high one
  uint16_t oamAddressLatch = 0;   // OAM byte of CPU accesses during active display
  uint8_t cgramAddressLatch = 0;  // CGRAM entry of CPU accesses while drawing
  uint8_t mode7Latch = 0;         // previous byte of $210D, $210E, $211B-$2120
  bool countersLatched = false;   // a beam position was latched since $213F
  bool hcounterHighNext = false;  // the next $213C read gives bit 8
  bool vcounterHighNext = false;
  uint8_t scrollLatch = 0;        // previous byte of any scroll register
  uint8_t hscrollLatch = 0;       // the previous horizontal scroll byte (bits 0-2 used)
};

// Power-on values are each renderer's to set; these are only the record's
// zero state.
struct IO {
  bool forceBlank = true;
  uint8_t brightness = 0;         // 0-15
  uint16_t oamReloadAddress = 0;  // OAM byte address, 10 bits
  uint16_t oamAddress = 0;
  bool oamPriorityRotation = false;
  bool bg3Priority = false;
  uint8_t bgMode = 0;
  bool vramIncrementHigh = false; // step after the high byte
  uint8_t vramRemap = 0;          // 0-3
  uint8_t vramStep = 0;           // 1, 32 or 128 words
  uint16_t vramAddress = 0;       // word address
  uint8_t cgramAddress = 0;
  bool cgramHighByte = false;     // the next data access is the high byte
  uint16_t hcounterLatch = 0;
  uint16_t vcounterLatch = 0;
  bool interlace = false;
  bool overscan = false;
  bool pseudoHires = false;
  bool extBackground = false;
  uint8_t mosaicSize = 1;         // 1-16
  uint8_t mosaicCountdown = 0;    // vertical mosaic line counter

  bool mode7HFlip = false;
  bool mode7VFlip = false;
  uint8_t mode7Repeat = 0;        // 0-3
  uint16_t mode7A = 0;
  uint16_t mode7B = 0;
  uint16_t mode7C = 0;
  uint16_t mode7D = 0;
  uint16_t mode7X = 0;
  uint16_t mode7Y = 0;
  uint16_t mode7HOffset = 0;
  uint16_t mode7VOffset = 0;
};

}

#pragma once

// The object (sprite) unit of the dot-based renderer. During a line it
// evaluates one object every 8 master clocks, in the horizontal blank after
// the line's last dot it fetches the tile rows of the objects found (8 clocks
// a row, yielding to the S-CPU between words), and during the next line it
// hands the frontmost object pixel of each dot to the window and screen. So
// what line N finds is drawn on line N + 1, and Y is used as written.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/ppu/objects.hpp>

namespace SuperFamicom::Dot {

struct Object {
  static constexpr uint32_t ItemLimit = 32;  // objects a line (range)
  static constexpr uint32_t TileLimit = 34;  // tile rows a line (time)

  struct Item {
    bool valid = false;
    uint8_t index = 0;     // 7 bits
  };

  struct Tile {
    bool valid = false;
    uint16_t x = 0;        // 9 bits: the row's left pixel
    uint8_t priority = 0;  // object priority 0-3
    uint8_t palette = 0;   // CGRAM base: 128 + 16 x palette
    bool hflip = false;
    uint32_t data = 0;     // planes 0-3 in bytes 0-3, bit 7 the leftmost pixel
  };

  struct Buffer {
    Item items[ItemLimit];
    Tile tiles[TileLimit];
  };

  struct LineState {
    uint8_t firstObject = 0;  // latched at the line's start
    uint32_t x = 0;           // output dot 0-255
    uint32_t y = 0;           // the line being evaluated
    uint32_t itemCount = 0;   // may pass the limits by one overflow count
    uint32_t tileCount = 0;
    bool active = false;      // the buffer this line fills; the other is drawn
    Buffer buffer[2];
  };

  struct Pixel {
    uint8_t priority = 0;  // 0: no object pixel (palette then stale)
    uint8_t palette = 0;
  };

  auto power() -> void;
  auto scanline() -> void;
  // The evaluations of dots begin to end - 1 of the line.
  auto scanDots(uint32_t begin, uint32_t end) -> void;
  auto scan(uint32_t index) -> void;
  auto onScanline(const OAMObject& object) const -> bool;
  auto fetch() -> void;
  auto run() -> void;
  auto prepareLine() -> void;
  auto serialize(molv::serializer& s) -> void;

  OAMObject oam[128];  // y as written
  bool mainEnable = false;
  bool subEnable = false;
  bool interlace = false;
  uint8_t baseSize = 0;          // objectSizeTable row
  uint8_t nameSelect = 0;        // gap to the second tile table
  uint16_t tiledataAddress = 0;  // VRAM word address
  uint8_t firstObject = 0;       // rotation start, 0-127
  uint8_t priority[4] = {};      // by object priority, for the current mode
  bool timeOver = false;         // sticky until the next frame
  bool rangeOver = false;
  LineState t;
  Pixel above;  // main screen
  Pixel below;  // sub screen

  // What each dot (modulo 512) shows of the rows that the previous line
  // fetched. Nothing writes those rows while they are drawn, so the line
  // start works them out once (and power and a state load again).
  struct Shown {
    bool opaque = false;
    uint8_t priority = 0;  // object priority 0-3
    uint8_t color = 0;     // CGRAM index
  };
  Shown shown[512];

private:
  auto size(const OAMObject& object) const -> ObjectSize;
  auto advance(uint32_t steps) -> void;
};

}

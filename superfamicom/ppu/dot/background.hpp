#pragma once

// One background layer of the dot-based renderer. The fetch routines read
// the tile map and bit planes of the tile column under the beam into a row
// of tile slots; the pixel routine shifts one pixel a call out of the slot
// being drawn (Mode 7 computes its pixel instead) and hands it to the
// screen through mainOutput and subOutput.
//
// Planes are kept as eight 2-bit pixels per word, the next pixel in bits
// 0-1: the plane fetch interleaves (and unless flipped, mirrors) each row
// once, so that a pixel costs two bits of each word and a shift.

#include <cstdint>

#include <molv/serializer.hpp>

namespace SuperFamicom::Dot {

struct Background {
  explicit Background(uint32_t id) : id(id) {}

  struct IO {
    uint16_t tiledataAddress = 0;  // VRAM word address of the characters
    uint16_t screenAddress = 0;    // VRAM word address of the tile map
    uint8_t screenSize = 0;        // bit 0: two screens wide, bit 1: two tall
    uint8_t tileSize = 0;          // 16-pixel tiles
    uint8_t tileMode = 0;          // TileMode in the current background mode
    uint8_t priority[2] = {};      // for map entries with bit 13 clear / set
    bool mainEnable = false;
    bool subEnable = false;
    uint16_t hoffset = 0;
    uint16_t voffset = 0;
  };

  struct Output {
    uint8_t priority = 0;      // 0: nothing to show
    uint8_t palette = 0;       // CGRAM index, or the direct colour value
    uint8_t paletteGroup = 0;  // the tile's palette number, for direct colour
    // Priority in bits 0-7, palette 8-15, palette group 16-23.
    auto word() const -> uint32_t { return priority | palette << 8 | paletteGroup << 16; }
    static auto from(uint32_t word) -> Output { return {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16)}; }
  };

  struct TileSlot {
    uint16_t address = 0;      // VRAM word of the row's planes 0 and 1
    uint16_t character = 0;    // 10 bits, after the large-tile adjustment
    uint8_t palette = 0;       // CGRAM base of the tile's colours
    uint8_t paletteGroup = 0;
    uint8_t priority = 0;
    bool hflip = false;
    bool vflip = false;
    uint16_t planes[4] = {};   // pairs 0/1, 2/3, 4/5, 6/7 as 2-bit pixels
  };

  // A line uses 33 columns, two slots each in modes 5 and 6. The slot index
  // counts modulo 128, so the row is that long: every index stays inside it
  // whatever a loaded state holds.
  static constexpr uint32_t LineSlots = 66;
  static constexpr uint32_t IndexRange = 128;

  auto power() -> void;
  auto startLine() -> void;
  // The fetches of dot |dot| of the line, of the tile column under it.
  auto fetchMapEntry(uint32_t dot) -> void;
  auto fetchOffsetEntry(uint32_t row, uint32_t dot) -> void;
  auto fetchPlanes(uint32_t pair, uint32_t half, uint32_t dot) -> void;
  // The same fetches of lores columns first to last - 1 in a mode without
  // offset-per-tile, where no pixel left to draw reads their slots.
  auto fetchMapRow(uint32_t first, uint32_t last) -> void;
  auto fetchPlaneRow(uint32_t pair, uint32_t first, uint32_t last) -> void;
  auto alignFirstTile() -> void;
  // After the mode turns hires or back inside a line, at dot |dot|: the
  // shifter moves to the beam's pixel in the new mode, where the layer
  // stands when the mode is on from the line's start. A change of mode
  // changes how the next fetches and pixels read the layer, not where it is.
  auto seatAtBeam(uint32_t dot) -> void;
  // One pixel call at hcounter |h|.
  auto run(bool sub, uint32_t h) -> void;
  // |count| lores pixel calls from hcounter |h| on, each after the dot that
  // clears the outputs: what each left in mainOutput and subOutput goes to
  // |mains| and |subs| as Output::word, every fourth (a column's four
  // layers side by side). Of a pixel that shows nothing (priority 0) only
  // the last column's word is kept whole; before it, it may be 0.
  auto runLores(uint32_t count, uint32_t h, uint32_t* mains, uint32_t* subs) -> void;
  // The pixels are drawn behind the beam (PPU::drawPixels): before a fetch
  // at dot |dot| writes |slot|, the pixels still to draw that read it are
  // drawn.
  auto drawBefore(uint32_t slot, uint32_t dot) const -> void;

  // A layer that can show nothing on a line (not on either screen, or not
  // in the mode and with no pixel left in its slots) is passed over on the
  // line's lores pixels. What those pixels would have done to the layer's
  // own state is caught up at once, before anything that run() reads
  // changes, and at the line's end: the layer is always as if it had run.
  auto idle() const -> bool;
  // |calls|: the pixel calls of the line so far; |first|: the hcounter of
  // the line's first.
  auto pass(uint32_t calls, uint32_t first) -> void;
  auto catchUp(uint32_t calls, uint32_t first) -> void;
  auto decideSkip(uint32_t calls) -> void;
  auto mode7Pixel() -> void;
  auto serialize(molv::serializer& s) -> void;

  const uint32_t id;  // layer 0-3
  IO io;
  Output mainOutput;
  Output subOutput;
  bool mosaicEnable = false;
  uint16_t mosaicCounter = 0;  // horizontal mosaic countdown
  uint16_t mosaicX = 0;        // Mode 7 position held for a mosaic block
  Output mosaicOutput;         // pixel latched at the block's start
  uint16_t offsetEntryH = 0;   // offset-per-tile entries (background 3's)
  uint16_t offsetEntryV = 0;
  TileSlot tiles[IndexRange];
  uint8_t tileIndex = 0;       // slot being drawn
  uint8_t pixelIndex = 0;      // pixel 0-7 within it
  bool skipped = false;        // passed over since pixel call skippedFrom
  uint32_t skippedFrom = 0;

private:
  // The first pixel's place in the line's first slot: the scroll's low bits.
  auto fineScroll() const -> uint8_t;
  auto runLoresPlain(uint32_t count, uint32_t h, uint32_t* mains, uint32_t* subs) -> void;
  // Up to |left| pixels of slot |slot| from pixel |index| on, for the runs.
  struct TileRow {
    uint64_t colors;   // the next in the low byte
    uint32_t fixed;    // the word bits every pixel of the tile shares
    uint32_t palette;
    uint32_t taken;
  };
  // Shifts them out of the slot's planes and moves |slot| and |index| past.
  auto takeRow(uint32_t& slot, uint32_t& index, uint32_t left) -> TileRow;
  auto shiftPixel(uint32_t mask, uint8_t& slot, uint8_t& index) -> Output;
  auto fetchSlot(uint32_t slot, uint32_t hpixel, uint32_t hscroll, uint32_t vpixel, uint32_t vscroll, bool hires, uint32_t dot) -> void;
  auto storeEntry(TileSlot& tile, uint32_t entry, uint32_t hoffset, uint32_t voffset, bool wide) -> void;
  auto loadPlanes(TileSlot& tile, uint32_t pair) -> void;
};

}

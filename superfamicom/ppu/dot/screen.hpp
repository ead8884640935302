#pragma once

// The screen unit of the dot-based renderer: per output column it picks the
// frontmost sub-screen and main-screen pixel, applies colour math, the
// brightness and the hires pairing, and writes two pixels of each of the
// line's output rows. It owns the colour memory.
//
// On hires lines the even pixel of a column is the sub-screen colour mixed
// with what the previous column's main pixel left (its colour-math partner
// and halving), so the colour-math state runs from column to column.

#include <cstdint>

#include <molv/serializer.hpp>

namespace SuperFamicom::Dot {

struct Screen {
  struct FixedColor {
    uint8_t blue = 0;   // 5 bits each
    uint8_t green = 0;
    uint8_t red = 0;
    auto color() const -> uint16_t { return uint16_t((blue & 31) << 10 | (green & 31) << 5 | (red & 31)); }
  };

  auto power() -> void;
  auto startLine() -> void;
  // The layers' outputs of the column as Background::Output::word, masked
  // by the window unit.
  auto subPixel(const uint32_t* subs) -> void;
  auto mainPixel(const uint32_t* mains) -> uint16_t;
  auto colorMath(uint16_t a, uint16_t b) const -> uint16_t;
  auto run(const uint32_t* mains, const uint32_t* subs) -> void;
  // The columns of a lores run but its last at once, as run() draws them,
  // where no column reads the one before it (no pseudo-hires) and no layer
  // is in direct colour. |mains| and |subs| by column, unmasked; |mainLayers|
  // and |subLayers|: bit n for each background that can show there;
  // |windows|: Window::columns() from the first column; |objectX|: the
  // object unit's first dot.
  auto canRunColumns(uint32_t count) const -> bool;
  auto runColumns(uint32_t count, const uint32_t (*mains)[4], const uint32_t (*subs)[4], uint32_t mainLayers,
                  uint32_t subLayers, const uint16_t* windows, uint32_t objectX) -> void;
  auto serialize(molv::serializer& s) -> void;
  // The sub-screen pixel is read by hires pairing and colour math only (and
  // direct colour leaves the colour-memory latch where it put it); without
  // them it is worked out just for the line's last column, whose values the
  // next line and a saved state see. Worked out again at every write that
  // changes one of them.
  auto updateSubRead() -> void;
  bool subRead = true;

  // The rows that this line's pixels go to (both the same when interlaced);
  // a line outside the picture writes to a row of its own that nothing shows.
  uint16_t* lineA = offscreen;
  uint16_t* lineB = offscreen;
  uint16_t cgram[256] = {};  // 15-bit colours, red in bits 0-4
  bool addSubscreen = false;
  bool directColor = false;
  bool colorSubtract = false;
  bool colorHalve = false;
  bool mathEnable[6] = {};   // backgrounds 1-4, objects, backdrop
  FixedColor fixedColor;
  uint16_t lastMainColor = 0;
  bool lastMainVisible = false;
  uint16_t subColor = 0;
  bool lastMathActive = false;
  bool subTransparent = true;
  bool lastPartnerIsSub = false;
  bool lastHalve = false;

private:
  auto blank() const -> bool;
  auto evenPixel() const -> uint16_t;
  auto layerColor(uint32_t layer, uint8_t palette, uint8_t paletteGroup) -> uint16_t;

  uint32_t column = 0;  // output column of the line, 0-255
  uint16_t offscreen[512] = {};
};

}

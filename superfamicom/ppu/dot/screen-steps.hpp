#pragma once

// The screen unit's column step, inline for the dot schedule.

#include <cstring>

#include <superfamicom/ppu-fast/color.hpp>
#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

namespace ScreenSteps {
  namespace Color = PPUfastColor;
  enum : uint32_t { Objects = 4, Backdrop = 5, NoLayer = 5 };
}

inline auto Screen::blank() const -> bool {
  return ppu.io.forceBlank || (!ppu.io.overscan && ppu.vcounter() > 224);
}

// A background pixel's colour: background 1's 8-bit value itself in the
// direct-colour modes, else its colour-memory entry, which the CPU's
// accesses while drawing then reach.
inline auto Screen::layerColor(uint32_t layer, uint8_t palette, uint8_t paletteGroup) -> uint16_t {
  uint8_t mode = ppu.io.bgMode;
  if(layer == 0 && directColor && (mode == 3 || mode == 4 || mode == 7)) return ScreenSteps::Color::direct(paletteGroup, palette);
  ppu.latch.cgramAddressLatch = palette;
  return cgram[palette];
}

namespace ScreenSteps {
  // The frontmost of the four layers' outputs (the first of equals), or
  // NoLayer; |best| its priority. Which one wins is a coin toss on a busy
  // picture: no branches.
  inline auto frontmost(const uint32_t* words, uint32_t& best) -> uint32_t {
    uint32_t layer = NoLayer;
    best = 0;
    for(uint32_t n = 0; n < 4; n++) {
      uint32_t priority = words[n] & 0xff;
      bool front = priority > best;
      best = front ? priority : best;
      layer = front ? n : layer;
    }
    return layer;
  }
}

inline auto Screen::subPixel(const uint32_t* subs) -> void {
  uint32_t best = 0, layer = ScreenSteps::frontmost(subs, best);
  if(ppu.obj.below.priority > best) layer = ScreenSteps::Objects;

  subTransparent = layer == ScreenSteps::NoLayer;
  if(layer == ScreenSteps::NoLayer) {
    ppu.latch.cgramAddressLatch = 0;
    subColor = cgram[0];
  } else if(layer == ScreenSteps::Objects) {
    ppu.latch.cgramAddressLatch = ppu.obj.below.palette;
    subColor = cgram[ppu.obj.below.palette];
  } else {
    subColor = layerColor(layer, uint8_t(subs[layer] >> 8), uint8_t(subs[layer] >> 16));
  }
}

inline auto Screen::mainPixel(const uint32_t* mains) -> uint16_t {
  if(blank()) return 0;

  uint32_t best = 0, layer = ScreenSteps::frontmost(mains, best);
  if(ppu.obj.above.priority > best) layer = ScreenSteps::Objects;

  if(layer == ScreenSteps::NoLayer) {
    ppu.latch.cgramAddressLatch = 0;
    lastMainColor = cgram[0];
    lastMathActive = mathEnable[ScreenSteps::Backdrop];
  } else if(layer == ScreenSteps::Objects) {
    uint8_t palette = ppu.obj.above.palette;
    ppu.latch.cgramAddressLatch = palette;
    lastMainColor = cgram[palette];
    lastMathActive = mathEnable[ScreenSteps::Objects] && palette >= 192;  // object palettes 4-7
  } else {
    lastMainColor = layerColor(layer, uint8_t(mains[layer] >> 8), uint8_t(mains[layer] >> 16));
    lastMathActive = mathEnable[layer];
  }

  lastMainVisible = ppu.window.mainVisible;
  uint16_t color = lastMainVisible ? lastMainColor : 0;
  if(!ppu.window.mathAllowed) {
    lastMathActive = false;
    return color;
  }
  if(!lastMathActive) return color;
  if(addSubscreen && subTransparent) {
    // No sub-screen layer: the partner is the fixed colour, never halved.
    lastPartnerIsSub = false;
    lastHalve = false;
    return colorMath(color, fixedColor.color());
  }
  lastPartnerIsSub = addSubscreen;
  lastHalve = colorHalve && lastMainVisible;
  return colorMath(color, addSubscreen ? subColor : fixedColor.color());
}

inline auto Screen::colorMath(uint16_t a, uint16_t b) const -> uint16_t {
  if(!colorSubtract) return lastHalve ? ScreenSteps::Color::addHalve(a, b) : uint16_t(ScreenSteps::Color::add(a, b) & 0x7fff);
  return lastHalve ? ScreenSteps::Color::subtractHalve(a, b) : uint16_t(ScreenSteps::Color::subtract(a, b) & 0x7fff);
}

// The even half of a hires column: this column's sub-screen colour with the
// previous main pixel's visibility, partner and halving.
inline auto Screen::evenPixel() const -> uint16_t {
  uint16_t color = lastMainVisible ? subColor : 0;
  if(!lastMathActive) return color;
  return colorMath(color, lastPartnerIsSub ? lastMainColor : fixedColor.color());
}

inline auto Screen::run(const uint32_t* mains, const uint32_t* subs) -> void {
  if(ppu.vcounter() == 0) return;
  bool hires = ppu.io.pseudoHires || ppu.hires();
  uint16_t even = 0, main = 0;
  if(!blank()) {
    if(subRead || (column & 255) == 255) subPixel(subs);
    if(hires) even = evenPixel();
    main = mainPixel(mains);
    if(!hires) even = main;
  }

  // Colours loaded from a state may carry bit 15; the table has 15 bits.
  const uint16_t* light = ppu.lightTable[ppu.io.brightness & 15];
  uint16_t first = light[even & 0x7fff], second = light[main & 0x7fff];
  uint32_t x = (column++ & 255) * 2;
  lineB[x] = first;
  lineA[x] = first;
  lineB[x + 1] = second;
  lineA[x + 1] = second;
}

inline auto Screen::canRunColumns(uint32_t count) const -> bool {
  uint8_t mode = ppu.io.bgMode;
  if(ppu.io.pseudoHires || ppu.hires() || (directColor && (mode == 3 || mode == 4 || mode == 7))) return false;
  // Column 255 leaves the sub-screen pixel for the next line: run() draws it.
  return (column & 255) + count <= 255;
}

namespace ScreenSteps {
  // The frontmost of the layers whose bit is set in |shown|; |best| its
  // priority and |palette| its colour index, unchanged when none shows. All
  // four looked at, so that the loop unrolls into a straight run.
  inline auto frontmostOf(const uint32_t* words, uint32_t shown, uint32_t& best, uint32_t& palette) -> uint32_t {
    uint32_t layer = NoLayer;
    for(uint32_t n = 0; n < 4; n++) {
      uint32_t word = words[n];
      uint32_t priority = word & 0xff & (0u - (shown >> n & 1));
      bool front = priority > best;
      best = front ? priority : best;
      layer = front ? n : layer;
      palette = front ? (word >> 8 & 0xff) : palette;
    }
    return layer;
  }
}

inline auto Screen::runColumns(uint32_t count, const uint32_t (*mains)[4], const uint32_t (*subs)[4], uint32_t mainLayers,
                               uint32_t subLayers, const uint16_t* windows, uint32_t objectX) -> void {
  const uint16_t* light = ppu.lightTable[ppu.io.brightness & 15];
  uint32_t x = (column & 255) * 2;
  column += count;
  if(blank()) {
    const uint32_t pair = uint32_t(light[0]) * 0x10001u;
    for(uint32_t k = 0; k < count; k++, x += 2) {
      memcpy(lineA + x, &pair, 4);
      memcpy(lineB + x, &pair, 4);
    }
    return;
  }

  const Object& obj = ppu.obj;
  const uint32_t objectMain = obj.mainEnable ? ~0u : 0u, objectSub = obj.subEnable ? ~0u : 0u;
  const uint16_t fixed = fixedColor.color();
  // The sub screen is read only as colour math's partner.
  const bool readSub = addSubscreen;
  bool mathSeen = false, partnerIsSub = lastPartnerIsSub, halved = lastHalve;

  for(uint32_t k = 0; k < count; k++, x += 2) {
    const uint32_t window = windows[k];
    const Object::Shown& dot = obj.shown[(objectX + k) & 511];
    const uint32_t object = dot.opaque ? obj.priority[dot.priority & 3] : 0;

    bool transparent = true;
    uint16_t sub = 0;
    if(readSub) {
      uint32_t best = 0, palette = 0;
      uint32_t layer = ScreenSteps::frontmostOf(subs[k], subLayers & ~(window / Window::HideSub), best, palette);
      uint32_t shown = (window & Window::HideSub << 4) ? 0 : object & objectSub;
      if(shown > best) layer = ScreenSteps::Objects, palette = dot.color;
      transparent = layer == ScreenSteps::NoLayer;
      sub = cgram[palette];
    }

    uint32_t best = 0, palette = 0;
    uint32_t layer = ScreenSteps::frontmostOf(mains[k], mainLayers & ~(window / Window::HideMain), best, palette);
    uint32_t shown = (window & Window::HideMain << 4) ? 0 : object & objectMain;
    if(shown > best) layer = ScreenSteps::Objects, palette = dot.color;
    const bool visible = window & Window::MainVisible;
    uint16_t color = visible ? cgram[palette] : 0;
    bool math = mathEnable[layer] && (layer != ScreenSteps::Objects || palette >= 192) && (window & Window::MathAllowed);
    if(math) {
      mathSeen = true;
      // No sub-screen layer: the partner is the fixed colour, never halved.
      partnerIsSub = readSub && !transparent;
      halved = (!readSub || !transparent) && colorHalve && visible;
      uint16_t partner = partnerIsSub ? sub : fixed;
      if(!colorSubtract) color = halved ? ScreenSteps::Color::addHalve(color, partner) : uint16_t(ScreenSteps::Color::add(color, partner) & 0x7fff);
      else color = halved ? ScreenSteps::Color::subtractHalve(color, partner) : uint16_t(ScreenSteps::Color::subtract(color, partner) & 0x7fff);
    }
    const uint32_t pair = uint32_t(light[color & 0x7fff]) * 0x10001u;
    memcpy(lineA + x, &pair, 4);
    memcpy(lineB + x, &pair, 4);
  }
  if(mathSeen) lastPartnerIsSub = partnerIsSub, lastHalve = halved;
}

}

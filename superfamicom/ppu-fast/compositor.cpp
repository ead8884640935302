// The fast PPU's line compositor: fills both screens with the backdrop, lets
// the layers draw by priority, evaluates the colour window and turns every
// column through colour math and the brightness table into output pixels.

#include <algorithm>

#include <superfamicom/ppu-fast/ppu.hpp>

#include <superfamicom/ppu-fast/color.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

namespace Color = PPUfastColor;

// Both run per pixel: kept in this file so that the loops below inline them.
inline auto PPUfast::Line::colorMath(uint16_t a, uint16_t b, bool halve) const -> uint16_t {
  if(!io.colorSubtract) return halve ? Color::addHalve(a, b) : Color::add(a, b);
  return halve ? Color::subtractHalve(a, b) : Color::subtract(a, b);
}

inline auto PPUfast::Line::composite(uint32_t x, Pixel main, Pixel sub) const -> uint16_t {
  uint16_t color = mainVisible[x] ? main.color : 0;
  if(!mathAllowed[x] || !io.mathEnable[main.source]) return color;
  // A clipped column is never halved, nor a sum with an empty sub screen.
  bool halve = mainVisible[x] && io.colorHalve;
  if(io.addSubscreen) return colorMath(color, sub.color, halve && sub.source != backdrop);
  return colorMath(color, io.fixedColor, halve);
}

auto PPUfast::Line::render(bool field) -> void {
  this->field = field;
  const uint32_t scale = mode7Scale();
  const bool hd = ppufast.hdLatch;
  const bool interlace = ppu.frameInterlace;
  const uint32_t position = y + (ppufast.overscanLatch ? 0 : 7);
  const uint32_t blockSize = scale * scale * 256;

  uint16_t* target;
  uint32_t width;
  if(hd) {
    target = ppufast.output + position * blockSize;
    width = blockSize;
  } else {
    target = ppufast.output + position * 1024 + (interlace && field ? 512 : 0);
    width = drawing.wide ? 512 : 256;
  }

  if(io.forceBlank) {
    for(uint32_t i = 0; i < width; i++) target[i] = 0;
    return;
  }

  const bool hires = io.pseudoHires || io.bgMode == 5 || io.bgMode == 6;
  const Pixel mainFill{backdrop, 0, cgram[0]};
  const Pixel subFill{backdrop, 0, hires ? cgram[0] : io.fixedColor};

  // An HD frame keeps each interlace field in its own rows of the block:
  // field 0 the first scale / 2 rows, field 1 the rest, the rows the layers
  // redraw for it (at odd scales that is not half of the entries). A
  // supersampled line is output at console resolution, so its entries are
  // refilled whole for either field: its first 256 must never hold an older
  // render's pixels.
  uint32_t begin = 0, end = 256;
  if(hd || ppufast.supersampleLatch) {
    end = blockSize;
    if(hd && interlace) {
      const uint32_t split = scale / 2 * 256 * scale;
      if(field) begin = split;
      else end = split;
    }
  }
  std::fill(mainPixels + begin, mainPixels + end, mainFill);
  std::fill(subPixels + begin, subPixels + end, subFill);

  // Layer order is the tie-break between equal priorities.
  renderBackground(io.bg1, background1);
  if(!io.extBackground) renderBackground(io.bg2, background2);
  renderBackground(io.bg3, background3);
  renderBackground(io.bg4, background4);
  if(!objectsLost) renderObject(io.obj);
  if(io.extBackground) renderBackground(io.bg2, background2);

  colorWindowMask(io.colorWindow, io.colorWindow.clipMode, mainVisible);
  colorWindowMask(io.colorWindow, io.colorWindow.preventMode, mathAllowed);

  const uint16_t* light = ppufast.lightTable[io.brightness & 15];

  if(hd) {
    // Windows and the colour window work at console resolution: every
    // sample of a column shares that column's results.
    const uint32_t pitch = 256 * scale;
    for(uint32_t row = 0; row < scale; row++) {
      uint32_t i = row * pitch;
      for(uint32_t x = 0; x < 256; x++) {
        for(uint32_t j = 0; j < scale; j++, i++) {
          target[i] = light[composite(x, mainPixels[i], subPixels[i])];
        }
      }
    }
    return;
  }

  if(width == 256) {
    for(uint32_t x = 0; x < 256; x++) {
      target[x] = light[composite(x, mainPixels[x], subPixels[x])];
    }
    return;
  }

  if(!hires) {
    for(uint32_t x = 0; x < 256; x++) {
      uint16_t color = light[composite(x, mainPixels[x], subPixels[x])];
      target[2 * x + 0] = color;
      target[2 * x + 1] = color;
    }
    return;
  }

  // Hires: the sub screen gives the even half of each column, the main
  // screen the odd half; the even half follows the main pixel before it.
  uint16_t even[256], odd[256];
  hiresHalves(even, odd);
  if(!configuration.video.blurEmulation) {
    for(uint32_t x = 0; x < 256; x++) {
      target[2 * x + 0] = light[even[x]];
      target[2 * x + 1] = light[odd[x]];
    }
    return;
  }

  // Blur: each output pixel is the mean of itself and its left neighbour, so
  // column 0 is blended with black.
  uint16_t previous = 0;
  for(uint32_t x = 0; x < 256; x++) {
    uint16_t e = light[even[x]], o = light[odd[x]];
    target[2 * x + 0] = Color::average(previous, e);
    target[2 * x + 1] = Color::average(e, o);
    previous = o;
  }
}

// The chip outputs the sub-screen half-pixel of a column with the colour
// math state the previous column's main pixel left behind: that pixel's
// visibility (the clip), whether math applied to it, its colour as the
// partner (or the fixed colour where its own partner was), its halving.
// Column 0 inherits the line start's state, so its even half is black.
auto PPUfast::Line::hiresHalves(uint16_t even[256], uint16_t odd[256]) const -> void {
  bool visible = false, math = false, partnerIsMain = false, halve = false;
  uint16_t mainColor = 0;
  for(uint32_t x = 0; x < 256; x++) {
    const Pixel main = mainPixels[x], sub = subPixels[x];
    uint16_t color = visible ? sub.color : 0;
    if(math) color = colorMath(color, partnerIsMain ? mainColor : io.fixedColor, halve);
    even[x] = color;
    odd[x] = composite(x, main, sub);

    visible = mainVisible[x];
    mainColor = main.color;
    math = mathAllowed[x] && io.mathEnable[main.source];
    if(io.addSubscreen && sub.source == backdrop) {
      partnerIsMain = false;
      halve = false;
    } else {
      partnerIsMain = io.addSubscreen;
      halve = visible && io.colorHalve;
    }
  }
}

auto PPUfast::Line::layerWindow(const WindowSettings& window, bool enabled, bool out[256]) const -> void {
  if(!enabled || (!window.window1Enable && !window.window2Enable)) {
    for(uint32_t x = 0; x < 256; x++) out[x] = false;
    return;
  }
  const uint32_t left1 = io.window1Left, right1 = io.window1Right;
  const uint32_t left2 = io.window2Left, right2 = io.window2Right;
  const bool invert1 = window.window1Invert, invert2 = window.window2Invert;

  if(window.window1Enable && !window.window2Enable) {
    for(uint32_t x = 0; x < 256; x++) out[x] = ((left1 <= x && x <= right1) != invert1);
    return;
  }
  if(window.window2Enable && !window.window1Enable) {
    for(uint32_t x = 0; x < 256; x++) out[x] = ((left2 <= x && x <= right2) != invert2);
    return;
  }
  const uint32_t logic = window.windowLogic & 3;
  for(uint32_t x = 0; x < 256; x++) {
    bool one = (left1 <= x && x <= right1) != invert1;
    bool two = (left2 <= x && x <= right2) != invert2;
    switch(logic) {
    case 0: out[x] = one || two; break;
    case 1: out[x] = one && two; break;
    case 2: out[x] = one != two; break;
    default: out[x] = one == two; break;
    }
  }
}

auto PPUfast::Line::colorWindowMask(const ColorWindow& window, uint32_t rule, bool out[256]) const -> void {
  switch(rule & 3) {
  case 0:
    for(uint32_t x = 0; x < 256; x++) out[x] = true;
    return;
  case 3:
    for(uint32_t x = 0; x < 256; x++) out[x] = false;
    return;
  }
  layerWindow(window, true, out);
  if((rule & 3) == 2) {
    for(uint32_t x = 0; x < 256; x++) out[x] = !out[x];
  }
}


}

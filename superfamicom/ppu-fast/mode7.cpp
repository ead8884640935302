// The fast PPU's Mode 7 layer: the console-resolution renderer with the
// console's own fixed-point arithmetic, and HD Mode 7, which draws scale x
// scale samples per pixel in single precision with the matrix interpolated
// per output row (perspective correction) and can average them back down.
//
// This file is built without floating-point contraction (see the library's
// CMakeLists.txt): every HD sample must come out the same with any compiler.

#include <superfamicom/ppu-fast/ppu.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <superfamicom/ppu-fast/color.hpp>
#include <superfamicom/ppu-fast/plot.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

namespace {

using Pixel = PPUfast::Pixel;
using Block = PPUfastPlot::Block;

constexpr int32_t OutsideCoordinate = INT32_MIN;

// Centre and scroll registers are 13-bit signed values.
inline auto signExtend13(uint32_t value) -> int32_t {
  return int32_t(value << 19) >> 19;
}

// A scroll difference kept to -1024..1023 by its bit 13.
inline auto wrap10(int32_t n) -> int32_t {
  return n & 0x2000 ? (n | ~0x3ff) : (n & 0x3ff);
}

// IEEE 1 / v, with the infinities of a zero spelled out.
inline auto inverse(float v) -> float {
  return v == 0.0f ? std::copysign(INFINITY, v) : 1.0f / v;
}

// Truncation toward zero; what does not fit (or is not a number) is far
// outside the plane.
inline auto toCoordinate(float v) -> int32_t {
  if(!(v >= -2147483648.0f && v < 2147483648.0f)) return OutsideCoordinate;
  return int32_t(v);
}

// Colour index at plane position (px, py), or -1 for nothing: the plane is
// 1024 x 1024 pixels of 128 x 128 tiles; outside it, repeat mode 2 shows
// nothing, mode 3 tile 0, modes 0 and 1 wrap the plane.
inline auto fetch(int32_t px, int32_t py, uint32_t repeat) -> int32_t {
  const uint16_t* vram = ppufast.vram;
  if((px | py) & ~1023) {
    if(repeat == 3) return vram[(py & 7) * 8 + (px & 7)] >> 8;
    if(repeat == 2) return -1;
  }
  uint32_t tile = vram[(py >> 3 & 127) * 128 + (px >> 3 & 127)] & 0xff;
  return vram[tile * 64 + (py & 7) * 8 + (px & 7)] >> 8;
}

// A line drawn with Mode 7 on background 1: the lines that runs are made of.
auto isMode7Line(const PPUfast::Line& line) -> bool {
  const PPUfast::Background& bg1 = line.io.bg1;
  return bg1.tileMode == TileMode::Mode7 && !line.io.forceBlank && (bg1.mainEnable || bg1.subEnable);
}

auto matrix(const PPUfast::IO& io, uint32_t n) -> int32_t {
  switch(n) {
  case 0: return int16_t(io.mode7A);
  case 1: return int16_t(io.mode7B);
  case 2: return int16_t(io.mode7C);
  default: return int16_t(io.mode7D);
  }
}

}

auto PPUfast::Line::renderMode7(const Background& layer, Source source) -> void {
  const uint32_t scale = mode7Scale();
  // A layer showing mosaic keeps the console look when the option asks for it.
  const bool mosaic = configuration.hacks.ppu.mode7.mosaic && layer.mosaicEnable && io.mosaicSize > 1;
  if(!mosaic && scale > 1) return renderMode7HD(layer, source);

  int32_t Y = int32_t(y);
  if(layer.mosaicEnable) Y += int32_t(io.mosaicCountdown) - int32_t(io.mosaicSize);
  if(io.mode7VFlip) Y = 255 - Y;

  const int32_t a = int16_t(io.mode7A), b = int16_t(io.mode7B);
  const int32_t c = int16_t(io.mode7C), d = int16_t(io.mode7D);
  const int32_t hcenter = signExtend13(io.mode7X), vcenter = signExtend13(io.mode7Y);
  const int32_t hoffset = signExtend13(io.mode7HOffset), voffset = signExtend13(io.mode7VOffset);
  const int32_t dh = wrap10(hoffset - hcenter), dv = wrap10(voffset - vcenter);

  // 8.8 fixed point, each product with its low six bits dropped.
  const int32_t originX = (a * dh & ~63) + (b * Y & ~63) + (b * dv & ~63) + hcenter * 256;
  const int32_t originY = (c * dh & ~63) + (d * Y & ~63) + (d * dv & ~63) + vcenter * 256;

  bool maskMain[256], maskSub[256];
  layerWindow(layer, layer.windowMain, maskMain);
  layerWindow(layer, layer.windowSub, maskSub);

  const bool direct = io.directColor && source == background1;
  const uint32_t mosaicSize = layer.mosaicEnable ? io.mosaicSize : 1;
  const uint32_t repeat = io.mode7Repeat & 3;
  const bool hd = ppufast.hdLatch;
  const Block block = Block::forField(scale, ppu.frameInterlace, field);

  uint32_t countdown = 1;
  uint32_t heldIndex = 0;
  Pixel held{source, 0, 0};
  for(int32_t X = 0; X < 256; X++) {
    int32_t Xs = io.mode7HFlip ? 255 - X : X;
    int32_t px = (originX + a * Xs) >> 8;
    int32_t py = (originY + c * Xs) >> 8;
    uint32_t k = uint32_t(std::max(fetch(px, py, repeat), 0));
    uint8_t priority = layer.priority[0];
    if(source == background2) {
      // EXTBG: bit 7 of the colour index is the pixel's priority.
      priority = layer.priority[k >> 7 & 1];
      k &= 0x7f;
    }
    if(--countdown == 0) {
      countdown = mosaicSize;
      heldIndex = k;
      held.priority = priority;
      held.color = direct ? PPUfastColor::direct(0, k) : cgram[k];
    }
    if(!heldIndex) continue;

    bool toMain = layer.mainEnable && !maskMain[X];
    bool toSub = layer.subEnable && !maskSub[X];
    if(!hd) {
      if(toMain) PPUfastPlot::plot(mainPixels, X, held);
      if(toSub) PPUfastPlot::plot(subPixels, X, held);
    } else {
      if(toMain) block.plot(mainPixels, X, held);
      if(toSub) block.plot(subPixels, X, held);
    }
  }
}

auto PPUfast::Line::renderMode7HD(const Background& layer, Source source) -> void {
  const uint32_t scale = mode7Scale();
  const uint32_t line = y;

  // Reference lines: those of this line's run, or the neighbours.
  uint32_t y0 = line, y1 = line;
  bool referenced = false;
  const Mode7RunTable& runs = ppufast.mode7Runs;
  if(configuration.hacks.ppu.mode7.perspective && runs.count > 0) {
    const uint32_t count = std::min<uint32_t>(runs.count, Mode7RunTable::Capacity);
    for(uint32_t n = 0; n < count; n++) {
      if(runs.firstLine[n] > line || line > runs.lastLine[n]) continue;
      if(runs.referenceLine0[n] < 240 && runs.referenceLine1[n] < 240) {
        y0 = runs.referenceLine0[n];
        y1 = runs.referenceLine1[n];
        referenced = true;
      }
      break;
    }
  }
  if(!referenced && isMode7Line(*this)) {
    if(line > 1) y0 = line - 1;
    if(line < 239) y1 = line + 1;
  }

  const IO& io0 = ppufast.lines[y0].io;
  const IO& io1 = ppufast.lines[y1].io;
  float r0[4], r1[4];
  bool equal[4];
  for(uint32_t n = 0; n < 4; n++) {
    r0[n] = inverse(float(matrix(io0, n)));
    r1[n] = inverse(float(matrix(io1, n)));
    equal[n] = r0[n] == r1[n];
  }

  const int32_t hcenter = signExtend13(io.mode7X), vcenter = signExtend13(io.mode7Y);
  const int32_t hoffset = signExtend13(io.mode7HOffset), voffset = signExtend13(io.mode7VOffset);
  const float hh = float((hoffset - hcenter) % 1024);
  const float vv = float((voffset - vcenter) % 1024);
  const float cx = float(hcenter * 256);
  const float cy = float(vcenter * 256);
  float Y0 = float(y0), Y1 = float(y1);
  if(io.mode7VFlip) {
    Y0 = float(255 - int32_t(y0));
    Y1 = float(255 - int32_t(y1));
  }

  bool maskMain[256], maskSub[256];
  layerWindow(layer, layer.windowMain, maskMain);
  layerWindow(layer, layer.windowSub, maskSub);

  // Sample columns are the same on every row: console pixel x has its first
  // sample at x - 0.5, the others 1 / scale apart.
  const uint32_t pitch = 256 * scale;
  float columnX[256 * 8];
  for(uint32_t x = 0, i = 0; x < 256; x++) {
    for(uint32_t j = 0; j < scale; j++, i++) {
      float xf = float((double(j) / double(scale) + double(x)) - 0.5);
      columnX[i] = io.mode7HFlip ? 255.0f - xf : xf;
    }
  }

  const bool direct = io.directColor && source == background1;
  const uint32_t repeat = io.mode7Repeat & 3;
  const bool extbg = source == background2;

  // Consecutive samples on one texel skip the fetch and the colour lookup.
  // Only an opaque fetch of the current row fills the cache, so a hit always
  // gives what the fetch would, far-outside coordinates included.
  struct Cache {
    bool valid = false;
    int32_t px = 0, py = 0;
    Pixel pixel{};
  } cache;

  for(uint32_t row = 0; row < scale; row++) {
    float yf = float((double(line) + double(row) / double(scale)) - 0.5);
    if(io.mode7VFlip) yf = 255.0f - yf;

    // The reciprocal of each parameter is what changes linearly down a
    // perspective view.
    float m[4];
    for(uint32_t n = 0; n < 4; n++) {
      float r;
      if(equal[n] || yf == Y0 || Y1 == Y0) r = r0[n];
      else if(yf == Y1) r = r1[n];
      else r = ((r1[n] - r0[n]) / (Y1 - Y0)) * (yf - Y0) + r0[n];
      m[n] = inverse(r);
    }
    const float A = m[0], B = m[1], C = m[2], D = m[3];
    const float yv = yf + vv;
    const float originX = (B * yv + hh * A) + cx;
    const float originY = (D * yv + hh * C) + cy;

    cache.valid = false;
    Pixel* mainRow = mainPixels + row * pitch;
    Pixel* subRow = subPixels + row * pitch;
    for(uint32_t x = 0; x < 256; x++) {
      const bool toMain = layer.mainEnable && !maskMain[x];
      const bool toSub = layer.subEnable && !maskSub[x];
      if(!toMain && !toSub) continue;
      for(uint32_t j = 0, i = x * scale; j < scale; j++, i++) {
        const float xf = columnX[i];
        const int32_t px = toCoordinate((xf * A + originX) * (1.0f / 256.0f));
        const int32_t py = toCoordinate((xf * C + originY) * (1.0f / 256.0f));
        if(!cache.valid || px != cache.px || py != cache.py) {
          int32_t k = fetch(px, py, repeat);
          if(k < 0) continue;
          uint8_t priority = layer.priority[0];
          if(extbg) {
            priority = layer.priority[k >> 7 & 1];
            k &= 0x7f;
          }
          if(k == 0) continue;
          cache.valid = true;
          cache.px = px;
          cache.py = py;
          cache.pixel = {source, priority, direct ? PPUfastColor::direct(0, k) : cgram[k]};
        }
        // Background 1 is drawn first, straight onto the backdrop.
        if(!extbg) {
          if(toMain) mainRow[i] = cache.pixel;
          if(toSub) subRow[i] = cache.pixel;
        } else {
          if(toMain) PPUfastPlot::plot(mainRow, i, cache.pixel);
          if(toSub) PPUfastPlot::plot(subRow, i, cache.pixel);
        }
      }
    }
  }

  // Supersampling averages each block back into entry x of a console-
  // resolution line. An HD frame (hdLatch) is output with its samples, so
  // there the blocks stay as they are.
  if(!ppufast.supersampleLatch || ppufast.hdLatch) return;
  const uint32_t samples = scale * scale;
  for(Pixel* buffer : {mainPixels, subPixels}) {
    for(uint32_t x = 0; x < 256; x++) {
      uint32_t red = 0, green = 0, blue = 0;
      for(uint32_t row = 0; row < scale; row++) {
        const Pixel* sample = buffer + row * pitch + x * scale;
        for(uint32_t j = 0; j < scale; j++) {
          red += sample[j].color & 31;
          green += sample[j].color >> 5 & 31;
          blue += sample[j].color >> 10 & 31;
        }
      }
      // The source and priority come from the block's first sample, so a
      // block the layer left empty keeps the backdrop's colour-math rules.
      const Pixel& first = buffer[x * scale];
      buffer[x] = {first.source, first.priority,
                   uint16_t(red / samples | (green / samples) << 5 | (blue / samples) << 10)};
    }
  }
}

auto PPUfast::prepareMode7Runs() -> void {
  mode7Runs.count = 0;
  if(configuration.hacks.ppu.mode7.perspective) buildMode7Runs();
}

auto PPUfast::buildMode7Runs() -> void {
  Mode7RunTable& runs = mode7Runs;
  const uint32_t first = std::min<uint32_t>(Line::start, 240);
  const uint32_t last = std::min<uint32_t>(Line::start + Line::count, 240);  // one past
  uint32_t n = uint32_t(std::max<int32_t>(runs.count, 0));

  // A run's reference lines lie an eighth of its length inside its ends.
  auto close = [&](uint32_t n) {
    uint32_t d = (runs.lastLine[n] - runs.firstLine[n]) / 8;
    runs.referenceLine0[n] = runs.firstLine[n] + d;
    runs.referenceLine1[n] = runs.lastLine[n] - d;
  };

  // Runs beyond the table's capacity are not recorded: their lines take
  // the neighbour rule.
  bool inRun = false;
  for(uint32_t index = first; index < last && n < Mode7RunTable::Capacity; index++) {
    bool mode7 = isMode7Line(lines[index]);
    if(mode7 == inRun) continue;
    if(mode7) {
      runs.firstLine[n] = lines[index].y;
      inRun = true;
    } else {
      runs.lastLine[n] = lines[index].y - 1;
      close(n++);
      inRun = false;
    }
  }
  if(inRun) {
    runs.lastLine[n] = last - 1;
    close(n++);
  }
  runs.count = int32_t(n);

  // Interpolating the reciprocals only suits a matrix that changes one way:
  // a run whose positive parameters turn back is discarded.
  for(uint32_t r = 0; r < n; r++) {
    if(runs.referenceLine0[r] >= 240 || runs.referenceLine1[r] >= 240) continue;
    int32_t direction[4] = {};
    bool discard = false;
    for(uint32_t index = runs.referenceLine0[r] + 1; index <= runs.referenceLine1[r] && !discard; index++) {
      for(uint32_t p = 0; p < 4; p++) {
        int32_t before = matrix(lines[index - 1].io, p);
        int32_t after = matrix(lines[index].io, p);
        if(before <= 0 || after <= 0 || before == after) continue;
        int32_t sense = after > before ? 1 : -1;
        if(!direction[p]) direction[p] = sense;
        else if(direction[p] != sense) discard = true;
      }
    }
    if(discard) {
      runs.referenceLine0[r] = Mode7RunTable::Discarded;
      runs.referenceLine1[r] = Mode7RunTable::Discarded;
    }
  }
}

}

#pragma once

// The per-dot routines of the background units, inline for the dot
// schedule (main.cpp) that calls them at every dot of a visible line.

#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

namespace BackgroundSteps {
  // Bit i of each byte to bit 7 - i.
  inline auto mirrorBytes(uint32_t w) -> uint32_t {
    w = (w >> 1 & 0x5555) | (w & 0x5555) << 1;
    w = (w >> 2 & 0x3333) | (w & 0x3333) << 2;
    return (w >> 4 & 0x0f0f) | (w & 0x0f0f) << 4;
  }

  // Bit i of a byte to bit 2i.
  inline auto spread(uint32_t b) -> uint32_t {
    b = (b | b << 4) & 0x0f0f;
    b = (b | b << 2) & 0x3333;
    return (b | b << 1) & 0x5555;
  }

  // The eight 2-bit pixels of a plane pair, pixel i to bits 8i and 8i + 1.
  inline auto spreadPairs(uint64_t w) -> uint64_t {
    w = (w | w << 24) & 0x0000'00ff'0000'00ffull;
    w = (w | w << 12) & 0x000f'000f'000f'000full;
    return (w | w << 6) & 0x0303'0303'0303'0303ull;
  }

  auto mosaicLatch(uint32_t count, uint32_t h, uint16_t size, uint16_t& counter) -> uint32_t;

  // Position of a tile in a map of one to four 32 x 32 screens.
  inline auto mapOffset(uint32_t column, uint32_t row, uint32_t screenSize) -> uint32_t {
    uint32_t offset = (row & 31) * 32 + (column & 31);
    if(column & 32 && screenSize & 1) offset += 1024;
    if(row & 32 && screenSize & 2) offset += screenSize == 3 ? 2048 : 1024;
    return offset;
  }
}

// One slot's map entry and row address, from the positions in pixels of the
// slot's column and of the line (in 512-wide pixels on hires lines).
inline auto Background::fetchSlot(uint32_t slot, uint32_t hpixel, uint32_t hscroll, uint32_t vpixel, uint32_t vscroll, bool hires, uint32_t dot) -> void {
  uint32_t hoffset = hpixel + hscroll;
  uint32_t voffset = vpixel + vscroll;

  uint32_t mode = ppu.io.bgMode;
  if(mode == 2 || mode == 4 || mode == 6) {
    // Offset-per-tile: background 3's entries of the previous column.
    uint32_t eh = ppu.bg3.offsetEntryH, ev = ppu.bg3.offsetEntryV;
    uint32_t valid = 1u << (13 + id);
    if(mode == 4) {
      if(eh & valid) {
        if(!(eh & 0x8000)) hoffset = hpixel + ((eh & ~7u) | (hscroll & 7));
        else voffset = vpixel + eh;
      }
    } else {
      if(eh & valid) hoffset = hpixel + ((eh & ~7u) | (hscroll & 7));
      if(ev & valid) voffset = vpixel + ev;
    }
  }

  uint32_t width = hires ? 512 : 256;
  hoffset &= (width << io.tileSize << (io.screenSize & 1)) - 1;
  voffset &= (width << io.tileSize << (io.screenSize >> 1 & 1)) - 1;

  uint32_t heightShift = 3 + io.tileSize;
  uint32_t widthShift = hires ? 4 : heightShift;
  uint32_t offset = BackgroundSteps::mapOffset(hoffset >> widthShift, voffset >> heightShift, io.screenSize);
  // Read after the pixels before it are drawn: held across them, it would
  // go to the stack.
  drawBefore(slot, dot);
  const uint32_t entry = ppu.vram[uint16_t(io.screenAddress + offset) & ppu.vramMask];
  storeEntry(tiles[slot & (IndexRange - 1)], entry, hoffset, voffset, widthShift == 4);
}

// |hoffset| and |voffset|: the slot's position in the map, in pixels;
// |wide|: tiles 16 pixels wide.
inline auto Background::storeEntry(TileSlot& tile, uint32_t entry, uint32_t hoffset, uint32_t voffset, bool wide) -> void {
  uint32_t character = entry & 0x3ff;
  tile.paletteGroup = entry >> 10 & 7;
  tile.priority = io.priority[entry >> 13 & 1];
  tile.hflip = entry >> 14 & 1;
  tile.vflip = entry >> 15;
  if(wide && bool(hoffset & 8) != tile.hflip) character = (character + 1) & 0x3ff;
  if(io.tileSize && bool(voffset & 8) != tile.vflip) character = (character + 16) & 0x3ff;
  tile.character = uint16_t(character);

  uint32_t format = io.tileMode < TileMode::Inactive ? uint32_t(io.tileMode) : uint32_t(TileMode::Inactive);
  uint32_t shift = 3 + format;
  uint32_t origin = (character + (io.tiledataAddress >> shift)) & (ppu.vramMask >> shift);
  tile.address = uint16_t((origin << shift) + ((tile.vflip ? voffset ^ 7 : voffset) & 7));
  uint64_t palette = (ppu.io.bgMode == 0 ? id * 32 : 0) + (uint64_t(tile.paletteGroup) << (2 << format));
  tile.palette = uint8_t(palette);
}

inline auto Background::fetchMapEntry(uint32_t dot) -> void {
  uint32_t v = ppu.vcounter();
  if(v == 0) return;
  bool hires = ppu.hires();
  uint32_t c = ppu.hcounterAt(dot) >> 5;
  uint32_t vpixel = v;
  uint32_t m = ppu.mosaicOffset();
  if(mosaicEnable) vpixel -= m;
  uint32_t hscroll = hires ? io.hoffset * 2u : io.hoffset;
  uint32_t vscroll = io.voffset;
  if(hires && ppu.io.interlace) {
    uint32_t field = ppu.field();
    vpixel = vpixel * 2 | field;
    if(mosaicEnable) vpixel -= m + field;
  }
  if(!hires) return fetchSlot(c, 8 * c, hscroll, vpixel, vscroll, false, dot);
  fetchSlot(2 * c, 16 * c, hscroll, vpixel, vscroll, true, dot);
  fetchSlot(2 * c + 1, 16 * c + 8, hscroll, vpixel, vscroll, true, dot);
}

// fetchMapEntry of each column: the line's row of the map is one for all.
inline auto Background::fetchMapRow(uint32_t first, uint32_t last) -> void {
  uint32_t vpixel = ppu.vcounter();
  if(mosaicEnable) vpixel -= ppu.mosaicOffset();
  const uint32_t shift = 3 + io.tileSize;
  const uint32_t voffset = (vpixel + io.voffset) & ((256u << io.tileSize << (io.screenSize >> 1 & 1)) - 1);
  const uint32_t hmask = (256u << io.tileSize << (io.screenSize & 1)) - 1;
  for(uint32_t c = first; c < last; c++) {
    uint32_t hoffset = (8 * c + io.hoffset) & hmask;
    uint32_t offset = BackgroundSteps::mapOffset(hoffset >> shift, voffset >> shift, io.screenSize);
    uint32_t entry = ppu.vram[uint16_t(io.screenAddress + offset) & ppu.vramMask];
    storeEntry(tiles[c & (IndexRange - 1)], entry, hoffset, voffset, shift == 4);
  }
}

inline auto Background::fetchOffsetEntry(uint32_t row, uint32_t dot) -> void {
  if(ppu.vcounter() == 0 || (row != 0 && row != 8)) return;
  bool hires = ppu.hires();
  uint32_t c = ppu.hcounterAt(dot) >> 5;
  uint32_t s = hires ? 2 * c : c;
  uint32_t h = (io.hoffset & ~7u) + 8 * s;
  uint32_t v = io.voffset + row;
  uint32_t column = h >> (hires ? 4 : 3 + io.tileSize);
  uint32_t line = v >> (3 + io.tileSize);
  uint16_t entry = ppu.vram[uint16_t(io.screenAddress + BackgroundSteps::mapOffset(column, line, io.screenSize)) & ppu.vramMask];
  (row == 0 ? offsetEntryH : offsetEntryV) = entry;
}

inline auto Background::loadPlanes(TileSlot& tile, uint32_t pair) -> void {
  uint32_t w = ppu.vram[uint16_t(tile.address + 8 * pair) & ppu.vramMask];
  if(!tile.hflip) w = BackgroundSteps::mirrorBytes(w);
  tile.planes[pair & 3] = uint16_t(BackgroundSteps::spread(w & 0xff) | BackgroundSteps::spread(w >> 8) << 1);
}

inline auto Background::fetchPlanes(uint32_t pair, uint32_t half, uint32_t dot) -> void {
  if(ppu.vcounter() == 0) return;
  uint32_t c = ppu.hcounterAt(dot) >> 5;
  uint32_t slot = (ppu.hires() ? 2 * c : c) + half;
  drawBefore(slot, dot);
  loadPlanes(tiles[slot & (IndexRange - 1)], pair);
}

inline auto Background::fetchPlaneRow(uint32_t pair, uint32_t first, uint32_t last) -> void {
  for(uint32_t c = first; c < last; c++) loadPlanes(tiles[c & (IndexRange - 1)], pair);
}

inline auto Background::drawBefore(uint32_t slot, uint32_t dot) const -> void {
  // A passed-over layer draws nothing behind the beam.
  if(skipped) return;
  uint32_t now = dot, from = ppu.pixelDot;
  if(from >= now) return;
  uint32_t calls = 0;
  if(ppu.hires()) {
    // A call on every dot from 28: the sub-screen's and the main screen's.
    if(from < 28) from = 28;
    calls = now > from ? now - from : 0;
  } else {
    uint32_t first = from < 29 ? 29 : from | 1;
    calls = first < now ? (now - first + 1) / 2 : 0;
  }
  if(calls && ((slot - tileIndex) & (IndexRange - 1)) <= (pixelIndex + calls - 1) / 8) ppu.drawPixels(now);
}

inline auto Background::alignFirstTile() -> void {
  for(uint16_t& plane : tiles[0].planes) plane = uint16_t(plane >> (2 * pixelIndex));
}

inline auto Background::idle() const -> bool {
  if(ppu.hires() || io.tileMode == TileMode::Mode7) return false;
  if(!io.mainEnable && !io.subEnable) return true;
  if(io.tileMode != TileMode::Inactive) return false;
  // Not in the mode: nothing fetches its slots, so once their pixels are
  // shifted out it has none to show.
  for(auto& tile : tiles) {
    if(tile.planes[0] | tile.planes[1] | tile.planes[2] | tile.planes[3]) return false;
  }
  return true;
}

// run(false) for |count| lores pixel calls from hcounter |h| on, as far as
// the mosaic countdown goes: the last call that latched its pixel (~0u for
// none), |counter| left as after them.
inline auto BackgroundSteps::mosaicLatch(uint32_t count, uint32_t h, uint16_t size, uint16_t& counter) -> uint32_t {
  // The line's first pixel (hcounter 56-59) starts a mosaic block.
  uint32_t start = ~0u;
  if(h <= 59) {
    uint32_t k = h >= 56 ? 0 : (56 - h + 3) / 4;
    if(h + 4 * k <= 59 && k < count) start = k;
  }
  uint32_t latched = ~0u;
  // Calls k to end - 1 counting down: the first block starts where the
  // count reaches 0, the next every size calls (65,536 at size 0).
  auto countdown = [&](uint32_t k, uint32_t end) {
    if(k >= end) return;
    uint32_t next = k + (counter ? counter : 0x10000u) - 1;
    if(next >= end) {
      counter = uint16_t(counter - (end - k));
      return;
    }
    uint32_t period = size ? size : 0x10000u;
    latched = next + (end - 1 - next) / period * period;
    counter = uint16_t(size - (end - 1 - latched));
  };
  if(start < count) {
    countdown(0, start);
    counter = size;
    latched = start;
    countdown(start + 1, count);
  } else {
    countdown(0, count);
  }
  return latched;
}

// run(false) on a lores line for pixel calls skippedFrom to calls - 1, the
// k-th at hcounter first + 4k, without outputs: the layer shows nothing.
// Worked out whole: the mosaic countdown to its last latch, the slots' planes
// shifted by what each gave, and only the latched pixel itself.
inline auto Background::pass(uint32_t calls, uint32_t first) -> void {
  if(calls <= skippedFrom) return;
  const uint32_t count = calls - skippedFrom;
  const uint32_t h = first + 4 * skippedFrom;
  uint16_t counter = mosaicCounter;
  const uint32_t latched = BackgroundSteps::mosaicLatch(count, h, ppu.io.mosaicSize, counter);
  mosaicCounter = counter;

  uint32_t remaining = count, done = 0;
  while(remaining) {
    TileSlot& tile = tiles[tileIndex & (IndexRange - 1)];
    uint32_t taken = 8 - pixelIndex;
    if(taken > remaining) taken = remaining;
    if(latched >= done && latched < done + taken) {
      uint32_t shift = 2 * (latched - done);
      uint32_t color = tile.planes[0] >> shift & 3;
      if(io.tileMode != TileMode::BPP2) {
        color |= (tile.planes[1] >> shift & 3) << 2;
        if(io.tileMode != TileMode::BPP4) color |= (tile.planes[2] >> shift & 3) << 4 | (tile.planes[3] >> shift & 3) << 6;
      }
      mosaicOutput = {tile.priority, uint8_t(color ? color + tile.palette : 0), tile.paletteGroup};
    }
    for(uint16_t& plane : tile.planes) plane = uint16_t(plane >> (2 * taken));
    pixelIndex = uint8_t((pixelIndex + taken) & 7);
    if(pixelIndex == 0) tileIndex = (tileIndex + 1) & (IndexRange - 1);
    remaining -= taken;
    done += taken;
  }
  skippedFrom = calls;
}

inline auto Background::catchUp(uint32_t calls, uint32_t first) -> void {
  if(!skipped) return;
  pass(calls, first);
  skipped = false;
}

inline auto Background::decideSkip(uint32_t calls) -> void {
  if(skipped || !idle()) return;
  skipped = true;
  skippedFrom = calls;
}

namespace BackgroundSteps {
  // The colours of a slot's pixels left to shift out, the next in the low
  // byte.
  inline auto rowColors(const Background::TileSlot& tile) -> uint64_t {
    return spreadPairs(tile.planes[0]) | spreadPairs(tile.planes[1]) << 2 | spreadPairs(tile.planes[2]) << 4 |
           spreadPairs(tile.planes[3]) << 6;
  }

  // The colour bits that a layer's format takes from the four plane pairs.
  inline auto colorMask(uint8_t tileMode) -> uint32_t {
    return tileMode == TileMode::BPP2 ? 0x03 : tileMode == TileMode::BPP4 ? 0x0f : 0xff;
  }
}

// The pixel under the slot's shifter, shifted out: the tile moves on after
// its eighth.
inline auto Background::shiftPixel(uint32_t mask, uint8_t& slot, uint8_t& index) -> Output {
  TileSlot& tile = tiles[slot & (IndexRange - 1)];
  uint32_t color = (tile.planes[0] & 3) | (tile.planes[1] & 3) << 2 | (tile.planes[2] & 3) << 4 | (tile.planes[3] & 3) << 6;
  color &= mask;
  for(uint16_t& plane : tile.planes) plane >>= 2;
  index = (index + 1) & 7;
  if(index == 0) slot = (slot + 1) & (IndexRange - 1);
  return {tile.priority, uint8_t(color ? color + tile.palette : 0), tile.paletteGroup};
}

inline auto Background::run(bool sub, uint32_t h) -> void {
  if(ppu.vcounter() == 0) return;
  bool hires = ppu.hires();
  if(sub) {
    mainOutput.priority = 0;
    subOutput.priority = 0;
    if(!hires) return;
  }
  if(io.tileMode == TileMode::Mode7) return mode7Pixel();

  Output pixel = shiftPixel(BackgroundSteps::colorMask(io.tileMode), tileIndex, pixelIndex);
  if(h >= 56 && h <= 59) {
    // The line's first pixel starts the first mosaic block.
    mosaicCounter = ppu.io.mosaicSize;
    mosaicOutput = pixel;
  } else if(!hires || sub) {
    if(--mosaicCounter == 0) {
      mosaicCounter = ppu.io.mosaicSize;
      mosaicOutput = pixel;
    } else if(mosaicEnable) {
      pixel = mosaicOutput;
    }
  } else if(mosaicEnable) {
    pixel = mosaicOutput;
  }

  if(pixel.palette == 0) return;
  if(io.mainEnable && (!hires || !sub)) mainOutput = pixel;
  if(io.subEnable && (!hires || sub)) subOutput = pixel;
}

inline auto Background::takeRow(uint32_t& slot, uint32_t& index, uint32_t left) -> TileRow {
  TileSlot& tile = tiles[slot & (IndexRange - 1)];
  TileRow row{BackgroundSteps::rowColors(tile), tile.priority | uint32_t(tile.paletteGroup) << 16, tile.palette,
              8 - index};
  if(row.taken > left) row.taken = left;
  for(uint16_t& plane : tile.planes) plane = uint16_t(uint32_t(plane) >> 2 * row.taken);
  index = (index + row.taken) & 7;
  if(index == 0) slot = (slot + 1) & (IndexRange - 1);
  return row;
}

inline auto Background::runLores(uint32_t count, uint32_t h, uint32_t* mains, uint32_t* subs) -> void {
  if(io.tileMode == TileMode::Mode7) {
    for(uint32_t k = 0; k < count; k++) {
      mainOutput.priority = subOutput.priority = 0;
      mode7Pixel();
      mains[4 * k] = mainOutput.word();
      subs[4 * k] = subOutput.word();
    }
    return;
  }
  // Nothing but the CPU changes the registers, and it does not run here.
  // The outputs are words (Output::word) and every choice a mask: with
  // random tiles whether a pixel shows is a coin toss.
  if(!mosaicEnable) return runLoresPlain(count, h, mains, subs);
  const uint32_t mask = BackgroundSteps::colorMask(io.tileMode);
  const uint32_t toMain = io.mainEnable ? ~0u : 0u, toSub = io.subEnable ? ~0u : 0u;
  const uint16_t size = ppu.io.mosaicSize;
  uint32_t main = mainOutput.word(), sub = subOutput.word(), held = mosaicOutput.word();
  uint16_t counter = mosaicCounter;
  uint32_t slot = tileIndex, index = pixelIndex;
  for(uint32_t k = 0; k < count;) {
    auto [colors, fixed, palette, taken] = takeRow(slot, index, count - k);
    for(uint32_t end = k + taken; k < end; k++, h += 4) {
      uint32_t color = uint32_t(colors) & mask;
      colors >>= 8;
      uint32_t pixel = fixed | ((color + palette) & 0xff & (0u - uint32_t(color != 0))) << 8;
      if((h >= 56 && h <= 59) || --counter == 0) {
        counter = size;
        held = pixel;
      } else {
        pixel = held;
      }
      uint32_t opaque = 0u - uint32_t((pixel & 0xff00) != 0);
      uint32_t takeMain = opaque & toMain, takeSub = opaque & toSub;
      main = (pixel & takeMain) | (main & ~0xffu & ~takeMain);
      sub = (pixel & takeSub) | (sub & ~0xffu & ~takeSub);
      mains[4 * k] = main;
      subs[4 * k] = sub;
    }
  }
  mainOutput = Output::from(main);
  subOutput = Output::from(sub);
  mosaicOutput = Output::from(held);
  mosaicCounter = counter;
  tileIndex = uint8_t(slot);
  pixelIndex = uint8_t(index);
}

// runLores without mosaic, whose countdown still runs and latches. A pixel
// that a screen does not take is written as 0 (priority 0, which nothing
// reads further) rather than as the last one with its priority cleared;
// only the run's last column, which the layer keeps, is worked out whole.
inline auto Background::runLoresPlain(uint32_t count, uint32_t h, uint32_t* mains, uint32_t* subs) -> void {
  const uint32_t mask = BackgroundSteps::colorMask(io.tileMode);
  const uint32_t toMain = io.mainEnable ? ~0u : 0u, toSub = io.subEnable ? ~0u : 0u;
  uint16_t counter = mosaicCounter;
  const uint32_t latched = BackgroundSteps::mosaicLatch(count, h, ppu.io.mosaicSize, counter);
  uint32_t held = mosaicOutput.word();
  uint32_t lastOpaque = ~0u;
  uint32_t slot = tileIndex, index = pixelIndex;
  for(uint32_t k = 0; k < count;) {
    // A tile at a time: the colours of what is left of its row decoded at
    // once.
    auto [colors, fixed, palette, taken] = takeRow(slot, index, count - k);
    for(uint32_t end = k + taken; k < end; k++) {
      uint32_t color = uint32_t(colors) & mask;
      colors >>= 8;
      uint32_t entry = (color + palette) & 0xff & (0u - uint32_t(color != 0));
      uint32_t pixel = fixed | entry << 8;
      uint32_t opaque = 0u - uint32_t(entry != 0);
      held = k == latched ? pixel : held;
      lastOpaque = entry ? k : lastOpaque;
      mains[4 * k] = pixel & opaque & toMain;
      subs[4 * k] = pixel & opaque & toSub;
    }
  }
  // The last column as the pixels one by one leave it: the last shown
  // pixel, its priority cleared by every sub-screen dot after it.
  auto last = [&](uint32_t* words, uint32_t to, uint32_t before) {
    uint32_t word = to && lastOpaque != ~0u ? words[4 * lastOpaque] : before;
    if(!to || lastOpaque != count - 1) word &= ~0xffu;
    words[4 * (count - 1)] = word;
    return Output::from(word);
  };
  mainOutput = last(mains, toMain, mainOutput.word());
  subOutput = last(subs, toSub, subOutput.word());
  mosaicOutput = Output::from(held);
  mosaicCounter = counter;
  tileIndex = uint8_t(slot);
  pixelIndex = uint8_t(index);
}

}

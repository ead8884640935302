// The fast PPU's tiled backgrounds (modes 0-6): tile maps, planar tile data,
// offset-per-tile, mosaic, hires and direct colour.

#include <superfamicom/ppu-fast/ppu.hpp>

#include <superfamicom/ppu-fast/color.hpp>
#include <superfamicom/ppu-fast/plot.hpp>
#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom {

namespace {

using Pixel = PPUfast::Pixel;
using Block = PPUfastPlot::Block;

// The tile-map entry at layer pixel (h, v). Screens are 32 x 32 entries; a
// map two screens wide puts the right screen 1024 words on, a map two tall
// its lower screens 1024 (one wide) or 2048 (two wide) words on.
auto tileMapEntry(const PPUfast::Background& layer, uint32_t bgMode, uint32_t h, uint32_t v) -> uint16_t {
  // Tiles are 8 pixels high, or 16 with tileSize 1; in modes 5 and 6 they are 16 wide either way.
  uint32_t heightShift = 3 + layer.tileSize;
  uint32_t widthShift = bgMode == 5 || bgMode == 6 ? 4 : heightShift;
  uint32_t column = h >> widthShift;
  uint32_t row = v >> heightShift;
  uint32_t offset = (row & 31) * 32 + (column & 31);
  if(column & 32 && layer.screenSize & 1) offset += 1024;
  if(row & 32 && layer.screenSize & 2) offset += layer.screenSize == 3 ? 2048 : 1024;
  return ppufast.vram[(layer.screenAddress + offset) & 0x7fff];
}

// Colour index of pixel |bit| (7 = leftmost) of a row whose plane k is byte k
// of |data|.
inline auto colorIndex(uint64_t data, uint32_t bit, uint32_t planes) -> uint32_t {
  uint64_t column = data >> bit;
  // Plane k's bit sits at bit 8k, and a shift by 7k lands it on bit k: plane 3 goes from 24 down
  // to 3.
  uint32_t index = (column & 1) | (column >> 7 & 2);
  if(planes >= 4) index |= (column >> 14 & 4) | (column >> 21 & 8);
  if(planes >= 8) {
    index |= (column >> 28 & 0x10) | (column >> 35 & 0x20)
           | (column >> 42 & 0x40) | (column >> 49 & 0x80);
  }
  return index;
}

}

// Walks the line in 8-pixel columns: each works out its scroll, then finds its map entry through
// tileMapEntry, then loads one row of tile data, whose pixels colorIndex decodes for the plot
// calls into mainPixels and subPixels. Mode 7 layers go to renderMode7 instead.
auto PPUfast::Line::renderBackground(const Background& layer, Source source) -> void {
  if(!layer.mainEnable && !layer.subEnable) return;
  if(layer.tileMode == TileMode::Mode7) return renderMode7(layer, source);
  if(layer.tileMode > TileMode::BPP8) return;

  bool maskMain[256], maskSub[256];
  layerWindow(layer, layer.windowMain, maskMain);
  layerWindow(layer, layer.windowSub, maskSub);

  const uint32_t mode = io.bgMode;
  const uint32_t tileMode = layer.tileMode;
  const bool hires = mode == 5 || mode == 6;
  const bool offsetPerTile = mode == 2 || mode == 4 || mode == 6;
  const bool directColor = io.directColor && source == background1 && (mode == 3 || mode == 4);
  const int32_t width = hires ? 512 : 256;
  const uint32_t tileHeightShift = 3 + layer.tileSize;
  const uint32_t tileWidthShift = hires ? 4 : tileHeightShift;
  const uint32_t colorShift = 3 + tileMode;
  // A tile takes 8 << tileMode words, so 0x1000 >> tileMode tiles fill the 32K-word video memory;
  // tile numbers wrap there.
  const uint32_t tileMask = 0x0fff >> tileMode;
  const uint32_t tileBase = layer.tiledataAddress >> (3 + tileMode);
  const uint32_t paletteBase = mode == 0 ? source << 5 : 0;
  // Palettes hold 4 or 16 colours at 2 or 4 planes; at 8 planes the shift of 8 pushes the palette
  // number out of the 0xff mask below.
  const uint32_t paletteShift = 2 << tileMode;
  const uint32_t planes = 2 << tileMode;
  const uint32_t hscroll = hires ? layer.hoffset << 1 : layer.hoffset;
  const uint32_t vscroll = layer.voffset;
  const uint32_t hmask = (uint32_t(width) << layer.tileSize << (layer.screenSize & 1)) - 1;
  const uint32_t vmask = (uint32_t(width) << layer.tileSize << (layer.screenSize >> 1 & 1)) - 1;
  const uint32_t mosaicSize = layer.mosaicEnable ? io.mosaicSize : 1;

  // Vertical position; unsigned arithmetic throughout, the masks bring it
  // back into the map.
  uint32_t mosaicY = layer.mosaicEnable ? io.mosaicSize - io.mosaicCountdown : 0;
  uint32_t y = this->y - mosaicY;
  if(hires && io.interlace) {
    y = ((y * 2) | field) - (layer.mosaicEnable ? mosaicY + field : 0);
  }

  const bool hd = ppufast.hdLatch;
  const Block block = Block::forField(mode7Scale(), ppu.frameInterlace, field);

  const Background& bg3 = io.bg3;
  const uint32_t valid = 0x2000 << source;

  // Starting at 1 makes the first visible pixel load a colour; held then carries across tile
  // borders, as mosaic blocks need not end on them.
  uint32_t mosaicCounter = 1;
  Pixel held{source, 0, 0};
  uint32_t heldIndex = 0;

  // Starting up to 7 pixels left of the screen keeps hoffset on a tile-column boundary: with
  // hscroll 13, x starts at -5 and hoffset at 8.
  for(int32_t x = -int32_t(hscroll & 7); x < width;) {
    uint32_t offsetX = uint32_t(x) + (hscroll & 7);
    uint32_t hoffset = uint32_t(x) + hscroll;
    uint32_t voffset = y + vscroll;

    // Offset-per-tile: background 3's map supplies each column's scroll,
    // except for the first column.
    if(offsetPerTile && offsetX >= 8) {
      // The second column reads the entry at bg3's first column, hence the 8 less.
      uint32_t lookupX = (offsetX - 8) + (bg3.hoffset & ~7u);
      if(mode == 4) {
        uint32_t entry = tileMapEntry(bg3, mode, lookupX, bg3.voffset);
        if(entry & valid) {
          // Mode 4 has one entry per column, bit 15 choosing vertical. Dropping the low three bits
          // keeps the column aligned, so fine scroll stays the layer's own; the flag bits fall to
          // hmask or vmask.
          if(!(entry & 0x8000)) hoffset = offsetX + (entry & ~7u);
          else voffset = y + entry;
        }
      } else {
        uint32_t entryH = tileMapEntry(bg3, mode, lookupX, bg3.voffset);
        uint32_t entryV = tileMapEntry(bg3, mode, lookupX, bg3.voffset + 8);
        if(entryH & valid) hoffset = offsetX + (entryH & ~7u);
        if(entryV & valid) voffset = y + entryV;
      }
    }

    hoffset &= hmask;
    voffset &= vmask;

    uint32_t entry = tileMapEntry(layer, mode, hoffset, voffset);
    const uint32_t flipY = entry & 0x8000 ? 7 : 0;
    const uint32_t flipX = entry & 0x4000 ? 7 : 0;
    const uint8_t priority = layer.priority[entry >> 13 & 1];
    const uint32_t palette = entry >> 10 & 7;
    const uint32_t paletteIndex = (paletteBase + (palette << paletteShift)) & 0xff;

    // 16-pixel tiles are four 8x8 tiles: +1 for the right half, +16 for the
    // lower half, mirrored by the flips.
    if(tileWidthShift == 4 && bool(hoffset & 8) != bool(flipX)) entry += 1;
    if(tileHeightShift == 4 && bool(voffset & 8) != bool(flipY)) entry += 16;

    // Palette, priority and flips were taken from the entry earlier, since these additions can
    // carry into bit 10; the 0x3ff mask drops that carry.
    const uint32_t tile = ((entry & 0x3ff) + tileBase) & tileMask;
    const uint32_t address = ((tile << colorShift) + ((voffset & 7) ^ flipY)) & 0x7fff;
    uint64_t data = ppufast.vram[address];
    if(planes >= 4) data |= uint64_t(ppufast.vram[(address + 8) & 0x7fff]) << 16;
    if(planes >= 8) {
      data |= uint64_t(ppufast.vram[(address + 16) & 0x7fff]) << 32;
      data |= uint64_t(ppufast.vram[(address + 24) & 0x7fff]) << 48;
    }

    for(uint32_t tileX = 0; tileX < 8; tileX++, x++) {
      // Skipped pixels leave the mosaic counter alone, so blocks count from the screen's left
      // edge, not the tile's.
      if(x < 0 || x >= width) continue;
      if(--mosaicCounter == 0) {
        mosaicCounter = mosaicSize;
        uint32_t bit = flipX ? tileX : 7 - tileX;
        heldIndex = colorIndex(data, bit, planes);
        held.priority = priority;
        held.color = directColor ? PPUfastColor::direct(palette, heldIndex)
                                 : cgram[(paletteIndex + heldIndex) & 0xff];
      }
      // Index 0 is transparent. The test uses the held index, so a mosaic block that sampled it
      // stays clear throughout.
      if(!heldIndex) continue;

      if(!hd) {
        if(!hires) {
          if(layer.mainEnable && !maskMain[x]) PPUfastPlot::plot(mainPixels, x, held);
          if(layer.subEnable && !maskSub[x]) PPUfastPlot::plot(subPixels, x, held);
        } else {
          uint32_t X = uint32_t(x) >> 1;
          // Two hires pixels share one X: x 6 goes to the sub screen and 7 to the main, both at 3.
          if(x & 1) {
            if(layer.mainEnable && !maskMain[X]) PPUfastPlot::plot(mainPixels, X, held);
          } else {
            if(layer.subEnable && !maskSub[X]) PPUfastPlot::plot(subPixels, X, held);
          }
        }
        continue;
      }

      uint32_t X = hires ? uint32_t(x) >> 1 : uint32_t(x);
      uint32_t columnBegin, columnEnd;
      block.columns(hires, x & 1, columnBegin, columnEnd);
      if(layer.mainEnable && !maskMain[X]) block.plot(mainPixels, X, held, columnBegin, columnEnd);
      if(layer.subEnable && !maskSub[X]) block.plot(subPixels, X, held, columnBegin, columnEnd);
    }
  }
}

}

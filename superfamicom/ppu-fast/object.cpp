// The fast PPU's object layer: the range scan with its 32-object limit, the
// tile-row fetch with its 34-row limit (taken from the last object in range
// backward), and the drawing of the winning object pixels.

#include <superfamicom/ppu-fast/ppu.hpp>

#include <algorithm>
#include <atomic>

#include <superfamicom/ppu-fast/plot.hpp>
#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom {

namespace {

using Block = PPUfastPlot::Block;

// Several lines of a flush may overflow at once; none may lose another's set.
// Most overflowing lines find the flag set already and leave its cache line
// shared.
auto raise(bool& flag) -> void {
  std::atomic_ref<bool> shared(flag);
  if(!shared.load(std::memory_order_relaxed)) shared.store(true, std::memory_order_relaxed);
}

}

auto PPUfast::Line::renderObject(const Object& layer) -> void {
  if(!layer.mainEnable && !layer.subEnable) return;

  bool maskMain[256], maskSub[256];
  layerWindow(layer, layer.windowMain, maskMain);
  layerWindow(layer, layer.windowSub, maskSub);

  const uint32_t itemLimit = std::min<uint32_t>(ppufast.itemLimit, 128);
  const uint32_t tileLimit = std::min<uint32_t>(ppufast.tileLimit, 128);
  for(uint32_t n = 0; n < itemLimit; n++) items[n].valid = false;
  for(uint32_t n = 0; n < tileLimit; n++) tiles[n].valid = false;

  const uint32_t line = y;
  const uint32_t interlace = layer.interlace;

  // Range: objects crossing this line, in rotation order from firstObject.
  uint32_t itemCount = 0;
  for(uint32_t i = 0; i < 128; i++) {
    uint32_t n = (layer.firstObject + i) & 127;
    const OAMObject& object = ppufast.oam[n];
    ObjectSize size = objectSizeTable[layer.baseSize & 7][object.size];
    if(interlace && !object.size && layer.baseSize >= 6) size = {16, 16};
    uint32_t w = size.width, h = size.height;

    if(object.x > 256 && object.x + w <= 512) continue;
    uint32_t span = h >> interlace;
    uint32_t top = object.y;
    bool inRange = (top <= line && line < top + span)
                || (top + span > 255 && line < ((top + span) & 255));
    if(!inRange) continue;

    if(itemCount == itemLimit) {
      itemCount++;
      break;
    }
    items[itemCount++] = {true, uint8_t(n), uint8_t(w), uint8_t(h)};
  }
  if(itemCount > itemLimit) raise(ppufast.drawnFlags.rangeOver);

  // Tile rows, from the last object in range backward.
  uint32_t tileCount = 0;
  for(uint32_t slot = itemLimit; slot-- > 0;) {
    const ObjectItem& item = items[slot];
    if(!item.valid) continue;
    const OAMObject& object = ppufast.oam[item.index];
    const uint32_t w = item.width, h = item.height;

    uint32_t row = (line - object.y) & 255;
    if(interlace) row <<= 1;
    if(!object.vflip) {
      row += interlace & field;
    } else {
      // A tall object flips each of its square halves in place.
      if(w == h) row = w - 1 - row;
      else if(row < w) row = w - 1 - row;
      else row = 3 * w - 1 - row;
      row -= interlace & field;
    }
    row &= 255;

    uint32_t base = layer.tiledataAddress;
    if(object.nameSelect) base += (layer.nameSelect + 1) * 4096;

    const uint32_t columns = w >> 3;
    for(uint32_t t = 0; t < columns; t++) {
      uint32_t x = (object.x + 8 * t) & 511;
      if(!(x < 256 || object.x == 256 || x > 504)) continue;
      if(tileCount >= tileLimit) {
        // The row budget is spent: this object loses its remaining rows
        // and counts once more towards time-over.
        tileCount++;
        break;
      }
      uint32_t column = object.hflip ? columns - 1 - t : t;
      uint32_t tileColumn = ((object.character & 15) + column) & 15;
      uint32_t tileRow = ((object.character >> 4) + (row >> 3)) & 15;
      uint32_t address = (((tileRow * 16 + tileColumn) * 16 + base) & 0x7ff0) | (row & 7);
      uint32_t data = ppufast.vram[address & 0x7fff] | uint32_t(ppufast.vram[(address + 8) & 0x7fff]) << 16;
      tiles[tileCount++] = {
        true, uint16_t(x), uint8_t(row), object.priority,
        uint8_t(128 + 16 * object.palette), object.hflip, data,
      };
    }
  }
  if(tileCount > tileLimit) raise(ppufast.drawnFlags.timeOver);

  // Later tiles overwrite earlier ones: the object nearest firstObject wins
  // wherever objects overlap, whatever their priorities.
  uint8_t colors[256] = {};
  uint8_t priorities[256] = {};
  for(uint32_t n = 0; n < tileLimit; n++) {
    const ObjectTile& tile = tiles[n];
    if(!tile.valid) continue;
    for(uint32_t p = 0; p < 8; p++) {
      uint32_t x = (tile.x + p) & 511;
      if(x >= 256) continue;
      uint32_t bit = tile.hflip ? p : 7 - p;
      uint32_t plane = tile.data >> bit;
      uint32_t color = (plane & 1) | (plane >> 7 & 2) | (plane >> 14 & 4) | (plane >> 21 & 8);
      if(!color) continue;
      colors[x] = uint8_t(tile.palette + color);
      priorities[x] = layer.priority[tile.priority & 3];
    }
  }

  const bool hd = ppufast.hdLatch;
  const Block block = Block::forField(mode7Scale(), ppu.frameInterlace, field);
  for(uint32_t x = 0; x < 256; x++) {
    if(!priorities[x]) continue;
    Pixel pixel{colors[x] >= 192 ? objectHigh : objectLow, priorities[x], cgram[colors[x]]};
    bool toMain = layer.mainEnable && !maskMain[x];
    bool toSub = layer.subEnable && !maskSub[x];
    if(!hd) {
      if(toMain) PPUfastPlot::plot(mainPixels, x, pixel);
      if(toSub) PPUfastPlot::plot(subPixels, x, pixel);
    } else {
      if(toMain) block.plot(mainPixels, x, pixel);
      if(toSub) block.plot(subPixels, x, pixel);
    }
  }
}

}

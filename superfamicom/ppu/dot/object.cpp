#include <algorithm>
#include <iterator>

#include <superfamicom/ppu/dot/object-steps.hpp>

namespace SuperFamicom::Dot {

namespace {
  // Bit i of a byte to bit 8i.
  auto spreadBits(uint64_t b) -> uint64_t {
    b = (b | b << 28) & 0x0000'000f'0000'000full;
    b = (b | b << 14) & 0x0003'0003'0003'0003ull;
    return (b | b << 7) & 0x0101'0101'0101'0101ull;
  }
}

auto Object::power() -> void {
  for(OAMObject& object : oam) object = {};
  t = {};
  Entropy& source = ppu.random();
  bool drawn = source.level() != Entropy::None;
  mainEnable = drawn && source.draw() & 1;
  subEnable = drawn && source.draw() & 1;
  interlace = drawn && source.draw() & 1;
  baseSize = drawn ? uint8_t(source.draw() & 7) : 0;
  nameSelect = drawn ? uint8_t(source.draw() & 3) : 0;
  tiledataAddress = drawn ? uint16_t(source.draw() << 13) : 0;
  firstObject = 0;
  for(uint8_t& value : priority) value = 0;
  timeOver = rangeOver = false;
  above = below = {};
  prepareLine();
}

auto Object::scanline() -> void {
  t.firstObject = firstObject;
  t.active = !t.active;
  t.y = ppu.vcounter();
  t.x = 0;
  t.itemCount = t.tileCount = 0;
  Buffer& buffer = t.buffer[t.active];
  for(Item& item : buffer.items) item.valid = false;
  for(Tile& tile : buffer.tiles) tile.valid = false;
  prepareLine();

  if(t.y == ppu.vblankLine && !ppu.io.forceBlank) {
    ppu.io.oamAddress = ppu.io.oamReloadAddress;
    firstObject = ppu.io.oamPriorityRotation ? (ppu.io.oamReloadAddress >> 2) & 0x7f : 0;
  }
}

auto Object::advance(uint32_t steps) -> void {
  while(steps--) ppu.step();
}

// The horizontal blank's tile pass over the objects found, the last found
// first. Each step may hand control to the S-CPU, which may change VRAM,
// OAM or the registers between two words of a row.
auto Object::fetch() -> void {
  for(int32_t slot = ItemLimit - 1; slot >= 0; slot--) {
    const Item& item = t.buffer[t.active].items[slot];
    if(!item.valid) continue;
    if(ppu.io.forceBlank || ppu.vcounter() + 1 >= ppu.vblankLine) {
      advance(4);
      continue;
    }
    ppu.latch.oamAddressLatch = uint16_t(0x200 + item.index / 4);
    const OAMObject& object = oam[item.index & 127];
    ObjectSize extent = size(object);
    uint32_t w = extent.width, height = extent.height;
    uint32_t field = ppu.field();

    uint32_t r = (t.y - object.y) & 255;
    if(interlace) {
      r <<= 1;
      if(!object.vflip) r += field;
    }
    if(object.vflip) {
      if(w == height) r = height - 1 - r;
      else r = r < w ? w - 1 - r : 3 * w - 1 - r;  // each square half in place
      if(interlace) r -= field;
    }
    r &= 255;

    uint16_t base = tiledataAddress;
    if(object.nameSelect) base = uint16_t(base + (nameSelect + 1) * 4096);

    for(uint32_t i = 0; i < w / 8; i++) {
      uint32_t x = (object.x + 8 * i) & 511;
      if(!(x < 256 || object.x == 256 || x > 504)) continue;
      if(t.tileCount++ >= TileLimit) break;

      Tile& tile = t.buffer[t.active].tiles[t.tileCount - 1];
      tile.valid = true;
      tile.x = uint16_t(x);
      tile.priority = object.priority & 3;
      tile.palette = uint8_t(128 + 16 * (object.palette & 7));
      tile.hflip = object.hflip;

      uint32_t column = object.hflip ? w / 8 - 1 - i : i;
      uint32_t tileColumn = ((object.character & 15) + column) & 15;
      uint32_t tileRow = ((object.character >> 4) + r / 8) & 15;
      uint16_t address = uint16_t((tileRow * 16 + tileColumn) * 16 + base);
      address = uint16_t((address & ~15) | (r & 7));

      if(!ppu.io.forceBlank) tile.data = ppu.vram[address & ppu.vramMask];
      advance(2);
      if(!ppu.io.forceBlank) tile.data |= uint32_t(ppu.vram[uint16_t(address + 8) & ppu.vramMask]) << 16;
      advance(2);
    }
  }
  timeOver |= t.tileCount > TileLimit;
  rangeOver |= t.itemCount > ItemLimit;
}

// The frontmost object pixel of each dot from the rows fetched on the
// previous line, in slot order up to the first empty slot. A later slot
// overwrites an earlier one whatever the priorities, so where objects
// overlap the one first in rotation order (stored last) is shown.
// Of a dot that shows nothing only opaque is read, so all of it is cleared.
auto Object::prepareLine() -> void {
  std::fill(std::begin(shown), std::end(shown), Shown{});
  for(const Tile& tile : t.buffer[!t.active].tiles) {
    if(!tile.valid) break;
    // The row's eight colours, pixel p in byte p: with random tiles whether
    // a pixel shows is a coin toss, so each dot keeps what was there or
    // takes the new one without a branch.
    uint64_t colors = 0;
    for(uint32_t plane = 0; plane < 4; plane++) colors |= spreadBits(tile.data >> 8 * plane & 0xff) << plane;
    if(!tile.hflip) colors = __builtin_bswap64(colors);
    const uint8_t priority = tile.priority & 3;
    for(uint32_t p = 0; p < 8; p++, colors >>= 8) {
      const uint8_t color = uint8_t(colors);
      const bool opaque = color != 0;
      Shown& dot = shown[(tile.x + p) & 511];
      dot.opaque |= opaque;
      dot.priority = opaque ? priority : dot.priority;
      dot.color = opaque ? uint8_t(tile.palette + color) : dot.color;
    }
  }
}

}

#include <superfamicom/ppu/ppu.hpp>

// The dot-based renderer's part of the picture processor's state section:
// 72,976 bytes with 64 KiB of VRAM, 138,512 with 128 KiB (the front adds
// six). Fields are stored at the width of their storage; a field narrower
// than that keeps only its own bits when it is loaded, and a flag stored
// that way only bit 0. Nothing is derived again after a load: the line state
// of every unit is in the state, so the next dot continues as it would have.

namespace SuperFamicom {

namespace {
  using molv::serializer;

  template<typename T>
  auto bits(serializer& s, T& value, uint32_t width) -> void {
    s.integer(value);
    if(s.mode() == serializer::Load) value = T(value & ((1u << width) - 1));
  }

  auto bit(serializer& s, bool& flag) -> void {
    uint8_t byte = flag;
    s.integer(byte);
    if(s.mode() == serializer::Load) flag = byte & 1;
  }

  auto output(serializer& s, Dot::Background::Output& pixel) -> void {
    s.integer(pixel.priority);
    s.integer(pixel.palette);
    bits(s, pixel.paletteGroup, 3);
  }

  auto slot(serializer& s, Dot::Background::TileSlot& tile) -> void {
    s.integer(tile.address);
    bits(s, tile.character, 10);
    s.integer(tile.palette);
    bits(s, tile.paletteGroup, 3);
    s.integer(tile.priority);
    bit(s, tile.hflip);
    bit(s, tile.vflip);
    s.array(tile.planes);
  }

  auto attributes(serializer& s, OAMObject& object) -> void {
    bits(s, object.x, 9);
    s.integer(object.y);
    s.integer(object.character);
    bit(s, object.nameSelect);
    bit(s, object.vflip);
    bit(s, object.hflip);
    bits(s, object.priority, 2);
    bits(s, object.palette, 3);
    bit(s, object.size);
  }

  auto buffer(serializer& s, Dot::Object::Buffer& buffer) -> void {
    for(auto& item : buffer.items) {
      bit(s, item.valid);
      bits(s, item.index, 7);
    }
    for(auto& tile : buffer.tiles) {
      bit(s, tile.valid);
      bits(s, tile.x, 9);
      bits(s, tile.priority, 2);
      s.integer(tile.palette);
      bit(s, tile.hflip);
      s.integer(tile.data);
    }
  }

  auto windows(serializer& s, Dot::Window::Layer& layer) -> void {
    s.boolean(layer.window1Enable);
    s.boolean(layer.window1Invert);
    s.boolean(layer.window2Enable);
    s.boolean(layer.window2Invert);
    bits(s, layer.windowLogic, 2);
    s.boolean(layer.windowMain);
    s.boolean(layer.windowSub);
  }
}

auto PPU::serializeRenderer(serializer& s) -> void {
  Thread::serialize(s);
  PPUcounter::serialize(s);
  // Whether this line has had a hires stretch is not kept: the rest of a
  // line loaded part-way fetches dot by dot, which is right either way.
  if(s.mode() == serializer::Load) hiresSeen = true;

  // The VRAM size is the console's, not the state's: a stored mask that
  // differs refuses the state and is never taken, so the VRAM that follows
  // is read at this console's length and later states still fit.
  uint16_t mask = vramMask;
  s.integer(mask);
  if(mask != vramMask) s.refuse();
  s.array(vram, uint64_t(vramMask) + 1);

  bits(s, ppu1Version, 4);
  s.integer(ppu1Bus);
  bits(s, ppu2Version, 4);
  s.integer(ppu2Bus);
  // Versions no console has.
  if(s.mode() == serializer::Load && (ppu1Version != 1 || ppu2Version < 1 || ppu2Version > 3)) s.refuse();
  s.integer(latch.vramReadBuffer);
  s.integer(latch.oamWriteLatch);
  s.integer(latch.cgramWriteLatch);
  s.integer(latch.scrollLatch);
  bits(s, latch.hscrollLatch, 3);
  s.integer(latch.mode7Latch);
  bit(s, latch.countersLatched);
  bit(s, latch.hcounterHighNext);
  bit(s, latch.vcounterHighNext);
  bits(s, latch.oamAddressLatch, 10);
  s.integer(latch.cgramAddressLatch);

  bit(s, io.forceBlank);
  bits(s, io.brightness, 4);
  bits(s, io.oamReloadAddress, 10);
  bits(s, io.oamAddress, 10);
  bit(s, io.oamPriorityRotation);
  s.integer(io.bgMode);
  bit(s, io.bg3Priority);
  s.integer(io.mode7HOffset);
  s.integer(io.mode7VOffset);
  bit(s, io.vramIncrementHigh);
  bits(s, io.vramRemap, 2);
  s.integer(io.vramStep);
  s.integer(io.vramAddress);
  bits(s, io.mode7Repeat, 2);
  bit(s, io.mode7VFlip);
  bit(s, io.mode7HFlip);
  for(uint16_t* m : {&io.mode7A, &io.mode7B, &io.mode7C, &io.mode7D, &io.mode7X, &io.mode7Y}) s.integer(*m);
  s.integer(io.cgramAddress);
  bit(s, io.cgramHighByte);
  bit(s, io.extBackground);
  bit(s, io.pseudoHires);
  bit(s, io.overscan);
  bit(s, io.interlace);
  s.integer(io.hcounterLatch);
  s.integer(io.vcounterLatch);
  bits(s, io.mosaicSize, 5);
  bits(s, io.mosaicCountdown, 5);

  // Layers passed over are brought up to date first, and a loaded state
  // starts with every layer running.
  catchUpBackgrounds();
  bg1.serialize(s);
  bg2.serialize(s);
  bg3.serialize(s);
  bg4.serialize(s);
  obj.serialize(s);
  window.serialize(s);
  screen.serialize(s);
}

}

namespace SuperFamicom::Dot {

auto Background::serialize(serializer& s) -> void {
  s.integer(io.tiledataAddress);
  s.integer(io.screenAddress);
  bits(s, io.screenSize, 2);
  bits(s, io.tileSize, 1);
  s.integer(io.tileMode);  // any value: the fetches take one above Inactive as Inactive
  s.array(io.priority);
  bit(s, io.mainEnable);
  bit(s, io.subEnable);
  s.integer(io.hoffset);
  s.integer(io.voffset);
  output(s, mainOutput);
  output(s, subOutput);
  bit(s, mosaicEnable);
  s.integer(mosaicCounter);
  s.integer(mosaicX);
  output(s, mosaicOutput);
  s.integer(offsetEntryH);
  s.integer(offsetEntryV);
  for(uint32_t n = 0; n < LineSlots; n++) slot(s, tiles[n]);
  bits(s, tileIndex, 7);
  bits(s, pixelIndex, 3);
}

auto Object::serialize(serializer& s) -> void {
  for(OAMObject& object : oam) attributes(s, object);
  bit(s, mainEnable);
  bit(s, subEnable);
  bit(s, interlace);
  bits(s, baseSize, 3);
  bits(s, nameSelect, 2);
  s.integer(tiledataAddress);
  bits(s, firstObject, 7);
  s.array(priority);
  bit(s, timeOver);
  bit(s, rangeOver);
  bits(s, t.firstObject, 7);
  s.integer(t.x);
  s.integer(t.y);
  s.integer(t.itemCount);
  s.integer(t.tileCount);
  s.boolean(t.active);
  buffer(s, t.buffer[0]);
  buffer(s, t.buffer[1]);
  s.integer(above.priority);
  s.integer(above.palette);
  s.integer(below.priority);
  s.integer(below.palette);
  if(s.mode() == serializer::Load) prepareLine();
}

auto Window::serialize(serializer& s) -> void {
  for(Layer* layer : {&bg1, &bg2, &bg3, &bg4, &obj}) windows(s, *layer);
  s.boolean(colorWindow.window1Enable);
  s.boolean(colorWindow.window1Invert);
  s.boolean(colorWindow.window2Enable);
  s.boolean(colorWindow.window2Invert);
  bits(s, colorWindow.windowLogic, 2);
  bits(s, colorWindow.clipMode, 2);
  bits(s, colorWindow.preventMode, 2);
  s.integer(window1Left);
  s.integer(window1Right);
  s.integer(window2Left);
  s.integer(window2Right);
  s.boolean(mainVisible);
  s.boolean(mathAllowed);
  s.integer(x);
  if(s.mode() == serializer::Load) updateIdle();
}

auto Screen::serialize(serializer& s) -> void {
  s.array(cgram);  // bit 15 kept as stored; the output masks it
  bit(s, addSubscreen);
  bit(s, directColor);
  bit(s, colorSubtract);
  bit(s, colorHalve);
  for(bool& enable : mathEnable) bit(s, enable);
  bits(s, fixedColor.blue, 5);
  bits(s, fixedColor.green, 5);
  bits(s, fixedColor.red, 5);
  bits(s, lastMainColor, 15);
  bit(s, lastMainVisible);
  bits(s, subColor, 15);
  bit(s, lastMathActive);
  bit(s, subTransparent);
  bit(s, lastPartnerIsSub);
  bit(s, lastHalve);
  if(s.mode() == serializer::Load) updateSubRead();
}

}

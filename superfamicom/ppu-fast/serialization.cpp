#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom {

namespace {
  auto windows(molv::serializer& s, PPUfast::WindowSettings& w) -> void {
    s.boolean(w.window1Enable);
    s.boolean(w.window1Invert);
    s.boolean(w.window2Enable);
    s.boolean(w.window2Invert);
    s.integer(w.windowLogic);
  }

  auto layerWindows(molv::serializer& s, PPUfast::LayerWindow& w) -> void {
    windows(s, w);
    s.boolean(w.windowMain);
    s.boolean(w.windowSub);
  }

  auto background(molv::serializer& s, PPUfast::Background& bg) -> void {
    layerWindows(s, bg);
    s.boolean(bg.mainEnable);
    s.boolean(bg.subEnable);
    s.boolean(bg.mosaicEnable);
    s.integer(bg.tiledataAddress);
    s.integer(bg.screenAddress);
    s.integer(bg.screenSize);
    s.boolean(bg.tileSize);
    s.integer(bg.hoffset);
    s.integer(bg.voffset);
    s.integer(bg.tileMode);
    s.array(bg.priority);
  }

  auto object(molv::serializer& s, PPUfast::Object& obj) -> void {
    layerWindows(s, obj);
    s.boolean(obj.mainEnable);
    s.boolean(obj.subEnable);
    s.boolean(obj.interlace);
    s.integer(obj.baseSize);
    s.integer(obj.nameSelect);
    s.integer(obj.tiledataAddress);
    s.integer(obj.firstObject);
    s.boolean(obj.rangeOver);
    s.boolean(obj.timeOver);
    s.array(obj.priority);
  }

  auto attributes(molv::serializer& s, OAMObject& o) -> void {
    s.integer(o.x);
    s.integer(o.y);
    s.integer(o.character);
    s.boolean(o.nameSelect);
    s.boolean(o.vflip);
    s.boolean(o.hflip);
    s.integer(o.priority);
    s.integer(o.palette);
    s.boolean(o.size);
  }

  // The renderers index tables with these; a state the program wrote holds
  // them in range already, a damaged one is brought into it.
  auto limit(PPUfast::IO& io) -> void {
    io.brightness &= 15;
    io.bgMode &= 7;
    io.vramRemap &= 3;
    io.oamReloadAddress &= 0x3fe;
    io.oamAddress &= 0x3ff;
    if(io.mosaicSize < 1) io.mosaicSize = 1;
    if(io.mosaicSize > 16) io.mosaicSize = 16;
    if(io.mosaicCountdown > 17) io.mosaicCountdown = 17;
    io.mode7Repeat &= 3;
    for(auto* bg : {&io.bg1, &io.bg2, &io.bg3, &io.bg4}) {
      bg->windowLogic &= 3;
      bg->screenSize &= 3;
      if(bg->tileMode > TileMode::Inactive) bg->tileMode = TileMode::Inactive;
    }
    io.obj.windowLogic &= 3;
    io.obj.baseSize &= 7;
    io.obj.nameSelect &= 3;
    io.obj.firstObject &= 0x7f;
    io.colorWindow.windowLogic &= 3;
    io.colorWindow.clipMode &= 3;
    io.colorWindow.preventMode &= 3;
    io.mathEnable[PPUfast::objectLow] = false;
    io.fixedColor &= 0x7fff;
  }
}

auto PPUfast::serialize(molv::serializer& s) -> void {
  // Queued lines, being drawn or not, read VRAM and the object table, which
  // a load replaces; they are not part of the state. A save draws them, so
  // that it changes no picture.
  if(s.mode() == molv::serializer::Load) Line::abandonAhead();
  else Line::draw();
  ppu.Thread::serialize(s);
  counter.serialize(s);

  s.boolean(reservedFlag);
  s.boolean(overscanLatch);
  s.boolean(hiresLatch);
  s.boolean(hdLatch);
  s.boolean(supersampleLatch);

  s.integer(latch.vramReadBuffer);
  s.integer(latch.oamWriteLatch);
  s.integer(latch.cgramWriteLatch);
  s.integer(latch.oamAddressLatch);
  s.integer(latch.cgramAddressLatch);
  s.integer(latch.mode7Latch);
  s.boolean(latch.countersLatched);
  s.boolean(latch.hcounterHighNext);
  s.boolean(latch.vcounterHighNext);
  s.integer(latch.ppu1Bus);
  s.integer(latch.scrollLatch);
  s.integer(latch.ppu2Bus);
  s.integer(latch.hscrollLatch);

  s.boolean(io.forceBlank);
  s.integer(io.brightness);
  s.integer(io.oamReloadAddress);
  s.integer(io.oamAddress);
  s.boolean(io.oamPriorityRotation);
  s.boolean(io.bg3Priority);
  s.integer(io.bgMode);
  s.boolean(io.vramIncrementHigh);
  s.integer(io.vramRemap);
  s.integer(io.vramStep);
  s.integer(io.vramAddress);
  s.integer(io.cgramAddress);
  s.boolean(io.cgramHighByte);
  s.integer(io.hcounterLatch);
  s.integer(io.vcounterLatch);
  s.boolean(io.interlace);
  s.boolean(io.overscan);
  s.boolean(io.pseudoHires);
  s.boolean(io.extBackground);
  s.integer(io.mosaicSize);
  s.integer(io.mosaicCountdown);

  s.boolean(io.mode7HFlip);
  s.boolean(io.mode7VFlip);
  // Stored at 32 bits; the limit below keeps its two.
  uint32_t repeat = io.mode7Repeat;
  s.integer(repeat);
  io.mode7Repeat = uint8_t(repeat);
  s.integer(io.mode7A);
  s.integer(io.mode7B);
  s.integer(io.mode7C);
  s.integer(io.mode7D);
  s.integer(io.mode7X);
  s.integer(io.mode7Y);
  s.integer(io.mode7HOffset);
  s.integer(io.mode7VOffset);

  s.integer(io.window1Left);
  s.integer(io.window1Right);
  s.integer(io.window2Left);
  s.integer(io.window2Right);

  background(s, io.bg1);
  background(s, io.bg2);
  background(s, io.bg3);
  background(s, io.bg4);
  object(s, io.obj);

  windows(s, io.colorWindow);
  s.integer(io.colorWindow.clipMode);
  s.integer(io.colorWindow.preventMode);
  s.array(io.mathEnable);
  s.boolean(io.directColor);
  s.boolean(io.addSubscreen);
  s.boolean(io.colorHalve);
  s.boolean(io.colorSubtract);
  s.integer(io.fixedColor);

  s.array(vram);
  s.array(cgram);
  for(auto& o : oam) attributes(s, o);

  if(s.mode() == molv::serializer::Load) {
    limit(io);
    latch.oamAddressLatch &= 0x3ff;
    for(auto& color : cgram) color &= 0x7fff;
    for(auto& o : oam) {
      o.x &= 0x1ff;
      o.priority &= 3;
      o.palette &= 7;
    }
    // A clock far behind would keep the picture thread running for ages.
    constexpr int64_t frame = 313 * 1368;
    if(ppu.clock < -frame) ppu.clock = -frame;
    if(ppu.clock > frame) ppu.clock = frame;
    // Not in the state: the force blank met on the line before the one the
    // state stops at, and the one the line began with, are taken to be the
    // one set now.
    blankDuringLine = objectsLost = lineStartBlank = io.forceBlank;
  }

  Line::start = Line::count = 0;
  Line::readers = false;
}

}

#include <superfamicom/ppu/oam.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/ppu/register-fields.hpp>
#include <superfamicom/ppu/video-mode.hpp>
#include <superfamicom/system/system.hpp>

// The register window of the dot-based renderer. The renderer runs in
// lock-step with the S-CPU, so every access first brings it up to the CPU's
// dot and then sees the beam where the CPU is. During active display the
// memories follow the console's access rules: VRAM writes are dropped, OAM
// goes to the byte the object unit is working on, and CGRAM, in the drawing
// part of a line, to the entry the screen read last.

namespace SuperFamicom {

auto PPU::activeDisplay() const -> bool {
  return !io.forceBlank && vcounter() < vblankLine;
}

auto PPU::drawingPart() const -> bool {
  uint32_t v = vcounter(), h = hcounter();
  return !io.forceBlank && v != 0 && v < vblankLine && h >= 88 && h <= 1095;
}

// $2115 bits 2-3: the low 8, 9 or 10 bits of the word address rotated left
// by three. The mask then mirrors 64 KiB into the lower half.
auto PPU::vramIndex(uint16_t a) const -> uint16_t {
  uint16_t index = a;
  switch(io.vramRemap & 3) {
  case 1: index = uint16_t((a & 0xff00) | (a << 3 & 0x00f8) | (a >> 5 & 7)); break;
  case 2: index = uint16_t((a & 0xfe00) | (a << 3 & 0x01f8) | (a >> 6 & 7)); break;
  case 3: index = uint16_t((a & 0xfc00) | (a << 3 & 0x03f8) | (a >> 7 & 7)); break;
  }
  return index & vramMask;
}

auto PPU::selectFirstObject() -> void {
  obj.firstObject = io.oamPriorityRotation ? (io.oamAddress >> 2) & 0x7f : 0;
}

auto PPU::readOAM(uint16_t address) const -> uint8_t {
  return OAMImage::read(obj.oam, address, 0);
}

auto PPU::writeOAM(uint16_t address, uint8_t data) -> void {
  OAMImage::write(obj.oam, address, data, 0);
}

auto PPU::updateVideoMode() -> void {
  vblankLine = io.overscan ? 240 : 225;
  VideoMode mode = VideoMode::select(io.bgMode, io.bg3Priority, io.extBackground);
  if(!mode.valid) return;
  Background* layers[4] = {&bg1, &bg2, &bg3, &bg4};
  for(uint32_t n = 0; n < 4; n++) mode.layer[n].apply(layers[n]->io.tileMode, layers[n]->io.priority);
  for(uint32_t n = 0; n < 4; n++) obj.priority[n] = mode.object[n];
}

namespace {
  using namespace RegisterFields;

  auto horizontalScroll(Dot::Latch& latch, uint16_t& offset, uint8_t data) -> void {
    offset = uint16_t(data << 8 | (latch.scrollLatch & 0xf8) | latch.hscrollLatch);
    latch.scrollLatch = data;
    latch.hscrollLatch = data & 7;
  }

}

auto PPU::readIO(uint32_t address, uint8_t data) -> uint8_t {
  synchronizePPU();
  const uint32_t reg = address & 0xffff;

  switch(reg) {
  case 0x2104: case 0x2105: case 0x2106: case 0x2108: case 0x2109: case 0x210a:
  case 0x2114: case 0x2115: case 0x2116: case 0x2118: case 0x2119: case 0x211a:
  case 0x2124: case 0x2125: case 0x2126: case 0x2128: case 0x2129: case 0x212a:
    return ppu1Bus;

  case 0x2134: case 0x2135: case 0x2136:
    return ppu1Bus = multiplyResult(io, reg - 0x2134);

  case 0x2137:
    if(cpuPort() & 0x80) latchCounters();
    return data;

  case 0x2138: {
    uint8_t value = readOAM(activeDisplay() ? latch.oamAddressLatch : io.oamAddress);
    io.oamAddress = (io.oamAddress + 1) & 0x3ff;
    selectFirstObject();
    return ppu1Bus = value;
  }

  case 0x2139: case 0x213a: {
    bool high = reg == 0x213a;
    uint8_t value = uint8_t(latch.vramReadBuffer >> (high ? 8 : 0));
    if(high == io.vramIncrementHigh) {
      latch.vramReadBuffer = activeDisplay() ? 0 : vram[vramIndex(io.vramAddress)];
      io.vramAddress += io.vramStep;
    }
    return ppu1Bus = value;
  }

  case 0x213b:
    return ppu2Bus = readCGRAM(io, latch, screen.cgram, drawingPart(), ppu2Bus);

  case 0x213c: case 0x213d:
    return ppu2Bus = readCounter(io, latch, reg == 0x213d, ppu2Bus);

  case 0x213e:
    return ppu1Bus = uint8_t(obj.timeOver << 7 | obj.rangeOver << 6 | (ppu1Bus & 0x10) | ppu1Version);

  case 0x213f: {
    latch.hcounterHighNext = false;
    latch.vcounterHighNext = false;
    uint8_t value = uint8_t(field() << 7 | (ppu2Bus & 0x20) | (system.region == System::PAL) << 4 | ppu2Version);
    if(cpuPort() & 0x80) {
      value |= latch.countersLatched << 6;
      latch.countersLatched = false;
    } else {
      value |= 0x40;
    }
    return ppu2Bus = value;
  }
  }

  return data;  // registers that neither picture chip drives
}

auto PPU::writeIO(uint32_t address, uint8_t data) -> void {
  synchronizePPU();
  const uint32_t reg = address & 0xffff;
  Background* layers[4] = {&bg1, &bg2, &bg3, &bg4};

  switch(reg) {
  case 0x2100:
    if(io.forceBlank && vcounter() == vblankLine) {
      io.oamAddress = io.oamReloadAddress;
      selectFirstObject();
    }
    io.forceBlank = data & 0x80;
    io.brightness = data & 0x0f;
    return;

  case 0x2101:
    obj.tiledataAddress = uint16_t((data & 7) << 13);
    obj.nameSelect = data >> 3 & 3;
    obj.baseSize = data >> 5;
    return;

  case 0x2102: case 0x2103:
    writeOAMAddress(io, reg == 0x2103, data);
    io.oamAddress = io.oamReloadAddress;
    return selectFirstObject();

  case 0x2104: {
    // Low-table bytes go in pairs: the even one waits in the latch for its
    // odd partner. During active display both land on the latched address.
    uint16_t a = io.oamAddress;
    io.oamAddress = (a + 1) & 0x3ff;
    bool active = activeDisplay();
    if(a >= 0x200) {
      writeOAM(active ? latch.oamAddressLatch : a, data);
    } else if(a & 1) {
      uint16_t pair = a & 0x3fe;
      writeOAM(active ? latch.oamAddressLatch : pair, latch.oamWriteLatch);
      writeOAM(active ? latch.oamAddressLatch : uint16_t((pair + 1) & 0x3ff), data);
    } else {
      latch.oamWriteLatch = data;
    }
    return selectFirstObject();
  }

  case 0x2105:
    catchUpBackgrounds();
    io.bgMode = data & 7;
    io.bg3Priority = data & 8;
    for(uint32_t n = 0; n < 4; n++) layers[n]->io.tileSize = data >> (4 + n) & 1;
    updateVideoMode();
    screen.updateSubRead();
    return decideBackgroundSkips();

  case 0x2106: {
    catchUpBackgrounds();
    bool* enables[4] = {&bg1.mosaicEnable, &bg2.mosaicEnable, &bg3.mosaicEnable, &bg4.mosaicEnable};
    writeMosaic(io, enables, data);
    return decideBackgroundSkips();
  }

  case 0x2107: case 0x2108: case 0x2109: case 0x210a: {
    Background& layer = *layers[reg - 0x2107];
    layer.io.screenSize = data & 3;
    layer.io.screenAddress = uint16_t((data >> 2) << 10);
    return;
  }

  case 0x210b: case 0x210c: {
    uint32_t n = (reg - 0x210b) * 2;
    layers[n + 0]->io.tiledataAddress = uint16_t((data & 0x0f) << 12);
    layers[n + 1]->io.tiledataAddress = uint16_t((data >> 4) << 12);
    return;
  }

  case 0x210d:
    writeLatched(io.mode7HOffset, latch.mode7Latch, data);
    return horizontalScroll(latch, bg1.io.hoffset, data);

  case 0x210e:
    writeLatched(io.mode7VOffset, latch.mode7Latch, data);
    return writeVerticalScroll(latch, bg1.io.voffset, data);

  case 0x210f: case 0x2111: case 0x2113:
    return horizontalScroll(latch, layers[(reg - 0x210d) / 2]->io.hoffset, data);

  case 0x2110: case 0x2112: case 0x2114:
    return writeVerticalScroll(latch, layers[(reg - 0x210e) / 2]->io.voffset, data);

  case 0x2115:
    return writeVRAMControl(io, data);

  case 0x2116: case 0x2117:
    writeVRAMAddress(io, reg == 0x2117, data);
    latch.vramReadBuffer = activeDisplay() ? 0 : vram[vramIndex(io.vramAddress)];
    return;

  case 0x2118: case 0x2119: {
    bool high = reg == 0x2119;
    if(io.forceBlank || vcounter() >= vblankLine) mergeVRAMByte(vram[vramIndex(io.vramAddress)], high, data);
    if(high == io.vramIncrementHigh) io.vramAddress += io.vramStep;
    return;
  }

  case 0x211a:
    return writeMode7Settings(io, data);

  case 0x211b: case 0x211c: case 0x211d: case 0x211e: case 0x211f: case 0x2120:
    return writeMode7Matrix(io, latch, reg - 0x211b, data);

  case 0x2121:
    io.cgramAddress = data;
    io.cgramHighByte = false;
    return;

  case 0x2122:
    return writeCGRAM(io, latch, screen.cgram, drawingPart(), data);

  case 0x2123: case 0x2124: case 0x2125: case 0x2126: case 0x2127:
  case 0x2128: case 0x2129: case 0x212a: case 0x212b:
    writeWindowRegister(window, reg, data);
    return window.updateIdle();

  case 0x212c: case 0x212d: case 0x212e: case 0x212f: {
    bool* main[5] = {&bg1.io.mainEnable, &bg2.io.mainEnable, &bg3.io.mainEnable, &bg4.io.mainEnable, &obj.mainEnable};
    bool* sub[5] = {&bg1.io.subEnable, &bg2.io.subEnable, &bg3.io.subEnable, &bg4.io.subEnable, &obj.subEnable};
    Window::Layer* windows[5] = {&window.bg1, &window.bg2, &window.bg3, &window.bg4, &window.obj};
    catchUpBackgrounds();
    writeLayerSelect(reg - 0x212c, data, main, sub, windows);
    decideBackgroundSkips();
    return window.updateIdle();
  }

  case 0x2130:
    screen.directColor = data & 1;
    screen.addSubscreen = data & 2;
    window.colorWindow.preventMode = data >> 4 & 3;
    window.colorWindow.clipMode = data >> 6;
    screen.updateSubRead();
    return window.updateIdle();

  case 0x2131:
    for(uint32_t n = 0; n < 6; n++) screen.mathEnable[n] = data >> n & 1;
    screen.colorHalve = data & 0x40;
    screen.colorSubtract = data & 0x80;
    return screen.updateSubRead();

  case 0x2132: {
    uint8_t value = data & 0x1f;
    if(data & 0x20) screen.fixedColor.red = value;
    if(data & 0x40) screen.fixedColor.green = value;
    if(data & 0x80) screen.fixedColor.blue = value;
    return;
  }

  case 0x2133:
    catchUpBackgrounds();
    io.interlace = data & 1;
    obj.interlace = data & 2;
    io.overscan = data & 4;
    io.pseudoHires = data & 8;
    io.extBackground = data & 0x40;
    updateVideoMode();
    screen.updateSubRead();
    return decideBackgroundSkips();
  }
}

}

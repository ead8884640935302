#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/oam.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/ppu/register-fields.hpp>
#include <superfamicom/ppu/video-mode.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

// The beam position that the registers see is the S-CPU's.
auto PPUfast::activeDisplay() const -> bool {
  return !io.forceBlank && ppu.cpuCounter().vcounter() < ppu.vblankLine;
}

auto PPUfast::drawingPart() const -> bool {
  const PPUcounter& beam = ppu.cpuCounter();
  uint32_t v = beam.vcounter(), h = beam.hcounter();
  return !io.forceBlank && v != 0 && v < ppu.vblankLine && h >= 88 && h <= 1095;
}

// The address translations of $2115 bits 2-3: the low 8, 9 or 10 bits of
// the word address rotated left by three.
auto PPUfast::vramIndex(uint16_t a) const -> uint16_t {
  switch(io.vramRemap & 3) {
  case 1: return (a & 0x7f00) | (a << 3 & 0x00f8) | (a >> 5 & 7);
  case 2: return (a & 0x7e00) | (a << 3 & 0x01f8) | (a >> 6 & 7);
  case 3: return (a & 0x7c00) | (a << 3 & 0x03f8) | (a >> 7 & 7);
  }
  return a & 0x7fff;
}

auto PPUfast::prefetchVRAM() -> void {
  latch.vramReadBuffer = activeDisplay() ? 0 : vram[vramIndex(io.vramAddress)];
}

auto PPUfast::selectFirstObject() -> void {
  io.obj.firstObject = io.oamPriorityRotation ? (io.oamAddress >> 2) & 0x7f : 0;
}

auto PPUfast::reloadOamAddress() -> void {
  io.oamAddress = io.oamReloadAddress;
  selectFirstObject();
}

auto PPUfast::writeVRAM(bool high, uint8_t data) -> void {
  bool open = io.forceBlank || ppu.cpuCounter().vcounter() >= ppu.vblankLine
           || configuration.hacks.ppu.noVRAMBlocking;
  if(open) {
    Line::flush();  // the queued lines still see the old contents
    RegisterFields::mergeVRAMByte(vram[vramIndex(io.vramAddress)], high, data);
  }
  if(high == io.vramIncrementHigh) io.vramAddress += io.vramStep;
}

// Y is kept as written + 1: the renderer draws an object from the line
// after its Y, as the console does.
auto PPUfast::readOAM(uint16_t address) const -> uint8_t {
  return OAMImage::read(oam, address, 1);
}

auto PPUfast::writeOAM(uint16_t address, uint8_t data) -> void {
  OAMImage::write(oam, address, data, 1);
}

// Low-table bytes go in pairs: the even byte waits in the latch until its odd
// partner arrives. During active display the console writes byte $218.
auto PPUfast::writeOAMData(uint8_t data) -> void {
  uint16_t address = io.oamAddress;
  io.oamAddress = (address + 1) & 0x3ff;
  if(address < 0x200 && !(address & 1)) {
    latch.oamWriteLatch = data;
  } else {
    Line::flush();
    bool active = activeDisplay();
    if(address >= 0x200) {
      writeOAM(active ? 0x218 : address, data);
    } else {
      uint16_t pair = address & 0x3fe;
      writeOAM(active ? 0x218 : pair, latch.oamWriteLatch);
      writeOAM(active ? 0x218 : pair + 1, data);
    }
  }
  selectFirstObject();
}

auto PPUfast::writeCGRAM(uint8_t data) -> void {
  RegisterFields::writeCGRAM(io, latch, cgram, drawingPart(), data);
}

auto PPUfast::readCGRAM() -> uint8_t {
  return RegisterFields::readCGRAM(io, latch, cgram, drawingPart(), latch.ppu2Bus);
}

auto PPUfast::writeMosaic(uint8_t data) -> void {
  bool* enables[4] = {&io.bg1.mosaicEnable, &io.bg2.mosaicEnable, &io.bg3.mosaicEnable, &io.bg4.mosaicEnable};
  RegisterFields::writeMosaic(io, enables, data);
}

auto PPUfast::readStatus() -> uint8_t {
  latch.hcounterHighNext = false;
  latch.vcounterHighNext = false;
  // The field as the CPU's beam has it: this renderer's own counter runs
  // up to a line ahead and would turn the field early.
  uint8_t data = ppu.cpuCounter().field() << 7;
  if(ppu.cpuPort() & 0x80) {
    data |= latch.countersLatched << 6;
    latch.countersLatched = false;
  } else {
    data |= 0x40;
  }
  data |= latch.ppu2Bus & 0x20;
  data |= (system.region == System::PAL) << 4;
  return data | ppu.ppu2Version;
}

namespace {
  using namespace RegisterFields;

  auto setHorizontalScroll(PPUfast::Latch& latch, uint16_t& offset, uint8_t data) -> void {
    offset = uint16_t(data << 8 | (latch.scrollLatch & ~7) | (latch.hscrollLatch & 7));
    latch.scrollLatch = latch.hscrollLatch = data;
  }

}

auto PPUfast::readIO(uint32_t address, uint8_t data) -> uint8_t {
  ppu.synchronizePPU();
  const uint32_t reg = address & 0xffff;

  switch(reg) {
  case 0x2104: case 0x2105: case 0x2106: case 0x2108: case 0x2109: case 0x210a:
  case 0x2114: case 0x2115: case 0x2116: case 0x2118: case 0x2119: case 0x211a:
  case 0x2124: case 0x2125: case 0x2126: case 0x2128: case 0x2129: case 0x212a:
    return latch.ppu1Bus;

  case 0x2134: case 0x2135: case 0x2136:
    return latch.ppu1Bus = multiplyResult(io, reg - 0x2134);

  case 0x2137:
    if(ppu.cpuPort() & 0x80) latchCounters();
    return data;

  case 0x2138: {
    uint16_t target = activeDisplay() ? latch.oamAddressLatch & 0x3ff : io.oamAddress;
    uint8_t value = readOAM(target);
    io.oamAddress = (io.oamAddress + 1) & 0x3ff;
    selectFirstObject();
    return latch.ppu1Bus = value;
  }

  case 0x2139: case 0x213a: {
    bool high = reg == 0x213a;
    uint8_t value = uint8_t(latch.vramReadBuffer >> (high ? 8 : 0));
    if(high == io.vramIncrementHigh) {
      prefetchVRAM();
      io.vramAddress += io.vramStep;
    }
    return latch.ppu1Bus = value;
  }

  case 0x213b:
    return latch.ppu2Bus = readCGRAM();

  case 0x213c: case 0x213d:
    return latch.ppu2Bus = readCounter(io, latch, reg == 0x213d, latch.ppu2Bus);

  case 0x213e:
    // Bit 4 is not driven: it keeps what PPU1 last put on the bus.
    return latch.ppu1Bus =
             uint8_t(io.obj.timeOver << 7 | io.obj.rangeOver << 6 | (latch.ppu1Bus & 0x10) | ppu.ppu1Version);

  case 0x213f:
    return latch.ppu2Bus = readStatus();
  }

  return data;  // registers that no picture chip drives
}

auto PPUfast::writeIO(uint32_t address, uint8_t data) -> void {
  ppu.synchronizePPU();
  const uint32_t reg = address & 0xffff;
  Background* backgrounds[4] = {&io.bg1, &io.bg2, &io.bg3, &io.bg4};

  switch(reg) {
  case 0x2100:
    if(io.forceBlank && ppu.cpuCounter().vcounter() == ppu.vblankLine) reloadOamAddress();
    io.forceBlank = data & 0x80;
    io.brightness = data & 0x0f;
    blankDuringLine = blankDuringLine || io.forceBlank;
    return;

  case 0x2101:
    io.obj.tiledataAddress = uint16_t((data & 3) << 13);
    io.obj.nameSelect = data >> 3 & 3;
    io.obj.baseSize = data >> 5;
    return;

  case 0x2102: case 0x2103:
    writeOAMAddress(io, reg == 0x2103, data);
    return reloadOamAddress();

  case 0x2104:
    return writeOAMData(data);

  case 0x2105:
    io.bgMode = data & 7;
    io.bg3Priority = data & 8;
    for(uint32_t n = 0; n < 4; n++) backgrounds[n]->tileSize = data >> (4 + n) & 1;
    return updateVideoMode();

  case 0x2106:
    return writeMosaic(data);

  case 0x2107: case 0x2108: case 0x2109: case 0x210a: {
    Background& layer = *backgrounds[reg - 0x2107];
    layer.screenSize = data & 3;
    layer.screenAddress = uint16_t(data << 8 & 0x7c00);
    return;
  }

  case 0x210b: case 0x210c: {
    uint32_t n = (reg - 0x210b) * 2;
    backgrounds[n + 0]->tiledataAddress = uint16_t(data << 12 & 0x7000);
    backgrounds[n + 1]->tiledataAddress = uint16_t(data << 8 & 0x7000);
    return;
  }

  case 0x210d:
    writeLatched(io.mode7HOffset, latch.mode7Latch, data);
    return setHorizontalScroll(latch, io.bg1.hoffset, data);

  case 0x210e:
    writeLatched(io.mode7VOffset, latch.mode7Latch, data);
    return writeVerticalScroll(latch, io.bg1.voffset, data);

  case 0x210f: case 0x2111: case 0x2113:
    return setHorizontalScroll(latch, backgrounds[(reg - 0x210d) / 2]->hoffset, data);

  case 0x2110: case 0x2112: case 0x2114:
    return writeVerticalScroll(latch, backgrounds[(reg - 0x210e) / 2]->voffset, data);

  case 0x2115:
    return writeVRAMControl(io, data);

  case 0x2116: case 0x2117:
    writeVRAMAddress(io, reg == 0x2117, data);
    return prefetchVRAM();

  case 0x2118: return writeVRAM(false, data);
  case 0x2119: return writeVRAM(true, data);

  case 0x211a:
    return writeMode7Settings(io, data);

  case 0x211b: case 0x211c: case 0x211d: case 0x211e: case 0x211f: case 0x2120:
    return writeMode7Matrix(io, latch, reg - 0x211b, data);

  case 0x2121:
    io.cgramAddress = data;
    io.cgramHighByte = false;
    return;

  case 0x2122:
    return writeCGRAM(data);

  case 0x2123: case 0x2124: case 0x2125: case 0x2126: case 0x2127:
  case 0x2128: case 0x2129: case 0x212a: case 0x212b:
    return writeWindowRegister(io, reg, data);

  case 0x212c: case 0x212d: case 0x212e: case 0x212f: {
    bool* main[5] = {&io.bg1.mainEnable, &io.bg2.mainEnable, &io.bg3.mainEnable, &io.bg4.mainEnable, &io.obj.mainEnable};
    bool* sub[5] = {&io.bg1.subEnable, &io.bg2.subEnable, &io.bg3.subEnable, &io.bg4.subEnable, &io.obj.subEnable};
    LayerWindow* windows[5] = {&io.bg1, &io.bg2, &io.bg3, &io.bg4, &io.obj};
    return writeLayerSelect(reg - 0x212c, data, main, sub, windows);
  }

  case 0x2130:
    io.directColor = data & 1;
    io.addSubscreen = data & 2;
    io.colorWindow.preventMode = data >> 4 & 3;
    io.colorWindow.clipMode = data >> 6;
    return;

  case 0x2131:
    for(uint32_t n = 0; n < 4; n++) io.mathEnable[n] = data >> n & 1;
    io.mathEnable[objectLow] = false;
    io.mathEnable[objectHigh] = data & 0x10;
    io.mathEnable[backdrop] = data & 0x20;
    io.colorHalve = data & 0x40;
    io.colorSubtract = data & 0x80;
    return;

  case 0x2132: {
    uint16_t value = data & 0x1f;
    if(data & 0x20) io.fixedColor = uint16_t((io.fixedColor & ~0x001f) | value);
    if(data & 0x40) io.fixedColor = uint16_t((io.fixedColor & ~0x03e0) | value << 5);
    if(data & 0x80) io.fixedColor = uint16_t((io.fixedColor & ~0x7c00) | value << 10);
    return;
  }

  case 0x2133:
    io.interlace = data & 1;
    io.obj.interlace = data & 2;
    io.overscan = data & 4;
    io.pseudoHires = data & 8;
    io.extBackground = data & 0x40;
    return updateVideoMode();
  }
}

auto PPUfast::updateVideoMode() -> void {
  ppu.vblankLine = io.overscan ? 240 : 225;
  VideoMode mode = VideoMode::select(io.bgMode, io.bg3Priority, io.extBackground);
  if(!mode.valid) return;
  Background* layers[4] = {&io.bg1, &io.bg2, &io.bg3, &io.bg4};
  for(uint32_t n = 0; n < 4; n++) mode.layer[n].apply(layers[n]->tileMode, layers[n]->priority);
  for(uint32_t n = 0; n < 4; n++) io.obj.priority[n] = mode.object[n];
}

}

#pragma once

// The register window $2100-$213F as both renderers decode it. The console's
// register semantics are one; where a renderer keeps a field, how it learns
// the beam position and what it must do around an access differ. |Chip| is a
// small value that each renderer's io.cpp defines over itself, all inline,
// and answers:
//
//   io(), latch(), bus1(), bus2()        the records and the chips' bus bytes
//   background(n), mosaicEnable(n)       background n's register fields
//   objects(), windows(), screen()       records holding the object layer's,
//                                        the windows' and the colour math's
//   cgram(), vram(), vramIndex(a)        the memories and the VRAM translation
//   vcounter(), vblankLine(), field()    the beam as the registers see it
//   activeDisplay(), drawingPart()
//   cpuPort(), latchCounters(), ppu1Version(), ppu2Version()
//   readOAM(a), reloadOamAddress(), selectFirstObject(), updateVideoMode()
//   horizontalScroll(offset, data)       $210D-$2113 odd: the latch it keeps
//   writeOAMData, writeVRAM(high, data), writeMathEnable
//                                        the writes the renderers truly differ in
//   writeFixedColor(value, channels)     $2132: channels bit 0 red, 1 green, 2 blue
//   AddressMask                          VRAM word addresses it can hold
//   LayerWindow                          the window settings of one layer

#include <cstdint>

#include <superfamicom/ppu/register-fields.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom::RegisterWindow {

template<typename Chip>
auto prefetchVRAM(Chip chip) -> void {
  auto& io = chip.io();
  chip.latch().vramReadBuffer = chip.activeDisplay() ? 0 : chip.vram()[chip.vramIndex(io.vramAddress)];
}

template<typename Chip>
auto read(Chip chip, uint32_t reg, uint8_t data) -> uint8_t {
  using namespace RegisterFields;
  auto& io = chip.io();
  auto& latch = chip.latch();
  uint8_t& bus1 = chip.bus1();
  uint8_t& bus2 = chip.bus2();

  switch(reg) {
  case 0x2104: case 0x2105: case 0x2106: case 0x2108: case 0x2109: case 0x210a:
  case 0x2114: case 0x2115: case 0x2116: case 0x2118: case 0x2119: case 0x211a:
  case 0x2124: case 0x2125: case 0x2126: case 0x2128: case 0x2129: case 0x212a:
    return bus1;

  case 0x2134: case 0x2135: case 0x2136:
    return bus1 = multiplyResult(io, reg - 0x2134);

  case 0x2137:
    if(chip.cpuPort() & 0x80) chip.latchCounters();
    return data;

  case 0x2138: {
    uint8_t value = chip.readOAM(chip.activeDisplay() ? uint16_t(latch.oamAddressLatch & 0x3ff) : io.oamAddress);
    io.oamAddress = (io.oamAddress + 1) & 0x3ff;
    chip.selectFirstObject();
    return bus1 = value;
  }

  case 0x2139: case 0x213a: {
    bool high = reg == 0x213a;
    uint8_t value = uint8_t(latch.vramReadBuffer >> (high ? 8 : 0));
    if(high == io.vramIncrementHigh) {
      prefetchVRAM(chip);
      io.vramAddress += io.vramStep;
    }
    return bus1 = value;
  }

  case 0x213b:
    return bus2 = readCGRAM(io, latch, chip.cgram(), chip.drawingPart(), bus2);

  case 0x213c: case 0x213d:
    return bus2 = readCounter(io, latch, reg == 0x213d, bus2);

  case 0x213e: {
    // Bit 4 is not driven: it keeps what PPU1 last put on the bus.
    auto& obj = chip.objects();
    return bus1 = uint8_t(obj.timeOver << 7 | obj.rangeOver << 6 | (bus1 & 0x10) | chip.ppu1Version());
  }

  case 0x213f: {
    latch.hcounterHighNext = false;
    latch.vcounterHighNext = false;
    uint8_t value = uint8_t(chip.field() << 7 | (bus2 & 0x20) | (system.region == System::PAL) << 4 | chip.ppu2Version());
    if(chip.cpuPort() & 0x80) {
      value |= latch.countersLatched << 6;
      latch.countersLatched = false;
    } else {
      value |= 0x40;
    }
    return bus2 = value;
  }
  }

  return data;  // registers that neither picture chip drives
}

template<typename Chip>
auto write(Chip chip, uint32_t reg, uint8_t data) -> void {
  using namespace RegisterFields;
  constexpr uint16_t mask = Chip::AddressMask;
  auto& io = chip.io();
  auto& latch = chip.latch();

  switch(reg) {
  case 0x2100:
    if(io.forceBlank && chip.vcounter() == chip.vblankLine()) chip.reloadOamAddress();
    io.forceBlank = data & 0x80;
    io.brightness = data & 0x0f;
    return;

  case 0x2101: {
    auto& obj = chip.objects();
    obj.tiledataAddress = uint16_t((data & 7) << 13 & mask);
    obj.nameSelect = data >> 3 & 3;
    obj.baseSize = data >> 5;
    return;
  }

  case 0x2102: case 0x2103:
    writeOAMAddress(io, reg == 0x2103, data);
    return chip.reloadOamAddress();

  case 0x2104:
    return chip.writeOAMData(data);

  case 0x2105:
    io.bgMode = data & 7;
    io.bg3Priority = data & 8;
    for(uint32_t n = 0; n < 4; n++) chip.background(n).tileSize = data >> (4 + n) & 1;
    return chip.updateVideoMode();

  case 0x2106: {
    bool* enables[4] = {&chip.mosaicEnable(0), &chip.mosaicEnable(1), &chip.mosaicEnable(2), &chip.mosaicEnable(3)};
    return writeMosaic(io, enables, data);
  }

  case 0x2107: case 0x2108: case 0x2109: case 0x210a: {
    auto& layer = chip.background(reg - 0x2107);
    layer.screenSize = data & 3;
    layer.screenAddress = uint16_t(data << 8 & 0xfc00 & mask);
    return;
  }

  case 0x210b: case 0x210c: {
    uint32_t n = (reg - 0x210b) * 2;
    chip.background(n + 0).tiledataAddress = uint16_t((data & 0x0f) << 12 & mask);
    chip.background(n + 1).tiledataAddress = uint16_t((data >> 4) << 12 & mask);
    return;
  }

  case 0x210d:
    writeLatched(io.mode7HOffset, latch.mode7Latch, data);
    return chip.horizontalScroll(chip.background(0).hoffset, data);

  case 0x210e:
    writeLatched(io.mode7VOffset, latch.mode7Latch, data);
    return writeVerticalScroll(latch, chip.background(0).voffset, data);

  case 0x210f: case 0x2111: case 0x2113:
    return chip.horizontalScroll(chip.background((reg - 0x210d) / 2).hoffset, data);

  case 0x2110: case 0x2112: case 0x2114:
    return writeVerticalScroll(latch, chip.background((reg - 0x210e) / 2).voffset, data);

  case 0x2115:
    return writeVRAMControl(io, data);

  case 0x2116: case 0x2117:
    writeVRAMAddress(io, reg == 0x2117, data);
    return prefetchVRAM(chip);

  case 0x2118: case 0x2119:
    return chip.writeVRAM(reg == 0x2119, data);

  case 0x211a:
    return writeMode7Settings(io, data);

  case 0x211b: case 0x211c: case 0x211d: case 0x211e: case 0x211f: case 0x2120:
    return writeMode7Matrix(io, latch, reg - 0x211b, data);

  case 0x2121:
    io.cgramAddress = data;
    io.cgramHighByte = false;
    return;

  case 0x2122:
    return writeCGRAM(io, latch, chip.cgram(), chip.drawingPart(), data);

  case 0x2123: case 0x2124: case 0x2125: case 0x2126: case 0x2127:
  case 0x2128: case 0x2129: case 0x212a: case 0x212b:
    return writeWindowRegister(chip.windows(), reg, data);

  case 0x212c: case 0x212d: case 0x212e: case 0x212f: {
    auto& obj = chip.objects();
    auto& w = chip.windows();
    bool* main[5] = {&chip.background(0).mainEnable, &chip.background(1).mainEnable,
                     &chip.background(2).mainEnable, &chip.background(3).mainEnable, &obj.mainEnable};
    bool* sub[5] = {&chip.background(0).subEnable, &chip.background(1).subEnable,
                    &chip.background(2).subEnable, &chip.background(3).subEnable, &obj.subEnable};
    typename Chip::LayerWindow* windows[5] = {&w.bg1, &w.bg2, &w.bg3, &w.bg4, &w.obj};
    return writeLayerSelect(reg - 0x212c, data, main, sub, windows);
  }

  case 0x2130: {
    auto& screen = chip.screen();
    screen.directColor = data & 1;
    screen.addSubscreen = data & 2;
    chip.windows().colorWindow.preventMode = data >> 4 & 3;
    chip.windows().colorWindow.clipMode = data >> 6;
    return;
  }

  case 0x2131: {
    auto& screen = chip.screen();
    chip.writeMathEnable(data);
    screen.colorHalve = data & 0x40;
    screen.colorSubtract = data & 0x80;
    return;
  }

  case 0x2132:
    return chip.writeFixedColor(data & 0x1f, data >> 5);

  case 0x2133:
    io.interlace = data & 1;
    chip.objects().interlace = data & 2;
    io.overscan = data & 4;
    io.pseudoHires = data & 8;
    io.extBackground = data & 0x40;
    return chip.updateVideoMode();
  }
}

}

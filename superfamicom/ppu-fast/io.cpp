#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/oam.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/ppu/register-window.hpp>
#include <superfamicom/ppu/vram-address.hpp>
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

auto PPUfast::vramIndex(uint16_t a) const -> uint16_t { return remapVRAMAddress(a, io.vramRemap) & 0x7fff; }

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
    Line::flushReaders();  // the queued lines still see the old contents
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
    Line::flushReaders();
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

// The fast renderer as the shared register window sees it: the beam is the
// S-CPU's, every field is in the one record that lines copy.
struct FastChip {
  PPUfast& fast;
  static constexpr uint16_t AddressMask = 0x7fff;  // always 64 KiB of VRAM
  using LayerWindow = PPUfast::LayerWindow;

  auto io() -> PPUfast::IO& { return fast.io; }
  auto latch() -> PPUfast::Latch& { return fast.latch; }
  auto bus1() -> uint8_t& { return fast.latch.ppu1Bus; }
  auto bus2() -> uint8_t& { return fast.latch.ppu2Bus; }
  auto background(uint32_t n) -> PPUfast::Background& {
    PPUfast::Background* layers[4] = {&fast.io.bg1, &fast.io.bg2, &fast.io.bg3, &fast.io.bg4};
    return *layers[n];
  }
  auto mosaicEnable(uint32_t n) -> bool& { return background(n).mosaicEnable; }
  auto objects() -> PPUfast::Object& { return fast.io.obj; }
  auto windows() -> PPUfast::IO& { return fast.io; }
  auto screen() -> PPUfast::IO& { return fast.io; }
  auto cgram() -> uint16_t (&)[256] { return fast.cgram; }
  auto vram() -> uint16_t* { return fast.vram; }
  auto vramIndex(uint16_t a) const -> uint16_t { return fast.vramIndex(a); }
  auto vcounter() const -> uint32_t { return ppu.cpuCounter().vcounter(); }
  auto vblankLine() const -> uint32_t { return ppu.vblankLine; }
  // This renderer's own counter runs up to a line ahead and would turn the
  // field early.
  auto field() const -> bool { return ppu.cpuCounter().field(); }
  auto activeDisplay() const -> bool { return fast.activeDisplay(); }
  auto drawingPart() const -> bool { return fast.drawingPart(); }
  auto cpuPort() const -> uint8_t { return ppu.cpuPort(); }
  auto latchCounters() -> void { fast.latchCounters(); }
  auto ppu1Version() const -> uint8_t { return ppu.ppu1Version; }
  auto ppu2Version() const -> uint8_t { return ppu.ppu2Version; }
  auto readOAM(uint16_t address) const -> uint8_t { return fast.readOAM(address); }
  auto selectFirstObject() -> void { fast.selectFirstObject(); }
  auto reloadOamAddress() -> void { fast.reloadOamAddress(); }
  auto updateVideoMode() -> void { fast.updateVideoMode(); }

  // The whole previous horizontal byte is kept; its bits 0-2 are used.
  auto horizontalScroll(uint16_t& offset, uint8_t data) -> void {
    auto& latch = fast.latch;
    offset = uint16_t(data << 8 | (latch.scrollLatch & ~7) | (latch.hscrollLatch & 7));
    latch.scrollLatch = latch.hscrollLatch = data;
  }

  auto writeOAMData(uint8_t data) -> void { fast.writeOAMData(data); }
  auto writeVRAM(bool high, uint8_t data) -> void { fast.writeVRAM(high, data); }

  // Objects with palettes 0-3 never take part in colour math.
  auto writeMathEnable(uint8_t data) -> void {
    auto& io = fast.io;
    for(uint32_t n = 0; n < 4; n++) io.mathEnable[n] = data >> n & 1;
    io.mathEnable[PPUfast::objectLow] = false;
    io.mathEnable[PPUfast::objectHigh] = data & 0x10;
    io.mathEnable[PPUfast::backdrop] = data & 0x20;
  }

  auto writeFixedColor(uint8_t value, uint8_t channels) -> void {
    auto& color = fast.io.fixedColor;
    if(channels & 1) color = uint16_t((color & ~0x001f) | value);
    if(channels & 2) color = uint16_t((color & ~0x03e0) | value << 5);
    if(channels & 4) color = uint16_t((color & ~0x7c00) | value << 10);
  }
};

auto PPUfast::readIO(uint32_t address, uint8_t data) -> uint8_t {
  ppu.synchronizePPU();
  return RegisterWindow::read(FastChip{*this}, address & 0xffff, data);
}

auto PPUfast::writeIO(uint32_t address, uint8_t data) -> void {
  ppu.synchronizePPU();
  const uint32_t reg = address & 0xffff;
  RegisterWindow::write(FastChip{*this}, reg, data);
  // The objects of the next line are lost to a blank anywhere in this one.
  if(reg == 0x2100) blankDuringLine = blankDuringLine || io.forceBlank;
}

auto PPUfast::updateVideoMode() -> void {
  ppu.vblankLine = io.overscan ? 240 : 225;
  applyVideoMode(io);
}

auto PPUfast::applyVideoMode(IO& io) -> void {
  VideoMode mode = VideoMode::select(io.bgMode, io.bg3Priority, io.extBackground);
  if(!mode.valid) return;
  Background* layers[4] = {&io.bg1, &io.bg2, &io.bg3, &io.bg4};
  for(uint32_t n = 0; n < 4; n++) mode.layer[n].apply(layers[n]->tileMode, layers[n]->priority);
  for(uint32_t n = 0; n < 4; n++) io.obj.priority[n] = mode.object[n];
}

}

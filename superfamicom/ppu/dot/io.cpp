#include <superfamicom/ppu/oam.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/ppu/register-window.hpp>
#include <superfamicom/ppu/vram-address.hpp>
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

// The mask mirrors 64 KiB into the lower half.
auto PPU::vramIndex(uint16_t a) const -> uint16_t { return remapVRAMAddress(a, io.vramRemap) & vramMask; }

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

// The dot-based renderer as the shared register window sees it: the beam is
// its own, the layers' fields live in its units.
struct DotChip {
  PPU& ppu;
  static constexpr uint16_t AddressMask = 0xffff;  // 128 KiB of VRAM is possible
  using LayerWindow = Dot::Window::Layer;

  auto io() -> Dot::IO& { return ppu.io; }
  auto latch() -> Dot::Latch& { return ppu.latch; }
  auto bus1() -> uint8_t& { return ppu.ppu1Bus; }
  auto bus2() -> uint8_t& { return ppu.ppu2Bus; }
  auto background(uint32_t n) -> Dot::Background::IO& { return layer(n).io; }
  auto mosaicEnable(uint32_t n) -> bool& { return layer(n).mosaicEnable; }
  auto objects() -> Dot::Object& { return ppu.obj; }
  auto windows() -> Dot::Window& { return ppu.window; }
  auto screen() -> Dot::Screen& { return ppu.screen; }
  auto cgram() -> uint16_t (&)[256] { return ppu.screen.cgram; }
  auto vram() -> uint16_t* { return ppu.vram; }
  auto vramIndex(uint16_t a) const -> uint16_t { return ppu.vramIndex(a); }
  auto vcounter() const -> uint32_t { return ppu.vcounter(); }
  auto vblankLine() const -> uint32_t { return ppu.vblankLine; }
  auto field() const -> bool { return ppu.field(); }
  auto activeDisplay() const -> bool { return ppu.activeDisplay(); }
  auto drawingPart() const -> bool { return ppu.drawingPart(); }
  auto cpuPort() const -> uint8_t { return ppu.cpuPort(); }
  auto latchCounters() -> void { ppu.latchCounters(); }
  auto ppu1Version() const -> uint8_t { return ppu.ppu1Version; }
  auto ppu2Version() const -> uint8_t { return ppu.ppu2Version; }
  auto readOAM(uint16_t address) const -> uint8_t { return ppu.readOAM(address); }
  auto selectFirstObject() -> void { ppu.selectFirstObject(); }
  auto reloadOamAddress() -> void {
    ppu.io.oamAddress = ppu.io.oamReloadAddress;
    ppu.selectFirstObject();
  }
  auto updateVideoMode() -> void { ppu.updateVideoMode(); }

  auto layer(uint32_t n) -> Dot::Background& {
    Dot::Background* layers[4] = {&ppu.bg1, &ppu.bg2, &ppu.bg3, &ppu.bg4};
    return *layers[n];
  }

  // Only bits 0-2 of the previous horizontal byte are kept.
  auto horizontalScroll(uint16_t& offset, uint8_t data) -> void {
    auto& latch = ppu.latch;
    offset = uint16_t(data << 8 | (latch.scrollLatch & 0xf8) | latch.hscrollLatch);
    latch.scrollLatch = data;
    latch.hscrollLatch = data & 7;
  }

  // Low-table bytes go in pairs: the even one waits in the latch for its odd
  // partner. During active display both land on the byte the object unit
  // works on.
  auto writeOAMData(uint8_t data) -> void {
    auto& io = ppu.io;
    auto& latch = ppu.latch;
    uint16_t a = io.oamAddress;
    io.oamAddress = (a + 1) & 0x3ff;
    bool active = ppu.activeDisplay();
    if(a >= 0x200) {
      ppu.writeOAM(active ? latch.oamAddressLatch : a, data);
    } else if(a & 1) {
      uint16_t pair = a & 0x3fe;
      ppu.writeOAM(active ? latch.oamAddressLatch : pair, latch.oamWriteLatch);
      ppu.writeOAM(active ? latch.oamAddressLatch : uint16_t((pair + 1) & 0x3ff), data);
    } else {
      latch.oamWriteLatch = data;
    }
    ppu.selectFirstObject();
  }

  // Dropped during active display, whatever the settings say.
  auto writeVRAM(bool high, uint8_t data) -> void {
    auto& io = ppu.io;
    if(io.forceBlank || ppu.vcounter() >= ppu.vblankLine) {
      RegisterFields::mergeVRAMByte(ppu.vram[ppu.vramIndex(io.vramAddress)], high, data);
    }
    if(high == io.vramIncrementHigh) io.vramAddress += io.vramStep;
  }

  // Backgrounds 1-4, the objects and the backdrop, one flag each.
  auto writeMathEnable(uint8_t data) -> void {
    for(uint32_t n = 0; n < 6; n++) ppu.screen.mathEnable[n] = data >> n & 1;
  }

  auto writeFixedColor(uint8_t value, uint8_t channels) -> void {
    auto& color = ppu.screen.fixedColor;
    if(channels & 1) color.red = value;
    if(channels & 2) color.green = value;
    if(channels & 4) color.blue = value;
  }
};

}

auto PPU::readIO(uint32_t address, uint8_t data) -> uint8_t {
  synchronizePPU();
  return RegisterWindow::read(DotChip{*this}, address & 0xffff, data);
}

// Layers that can show nothing are passed over while the line is drawn:
// a write that changes what they would do catches them up first and decides
// again after; the screen's and the windows' caches follow their registers.
auto PPU::writeIO(uint32_t address, uint8_t data) -> void {
  synchronizePPU();
  const uint32_t reg = address & 0xffff;
  switch(reg) {
  case 0x2105: case 0x2106: case 0x2133:
  case 0x212c: case 0x212d: case 0x212e: case 0x212f:
    catchUpBackgrounds();
  }

  const bool wasHires = hires();
  RegisterWindow::write(DotChip{*this}, reg, data);

  switch(reg) {
  case 0x2105:
    if(hires() != wasHires && vcounter() != 0 && vcounter() <= 240 && pixelDot < LineDots) {
      for(Background* layer : {&bg1, &bg2, &bg3, &bg4}) layer->seatAtBeam(pixelDot);
    }
    [[fallthrough]];
  case 0x2133:
    screen.updateSubRead();
    return decideBackgroundSkips();
  case 0x2106:
    return decideBackgroundSkips();
  case 0x2123: case 0x2124: case 0x2125: case 0x2126: case 0x2127:
  case 0x2128: case 0x2129: case 0x212a: case 0x212b:
    return window.updateIdle();
  case 0x212c: case 0x212d: case 0x212e: case 0x212f:
    decideBackgroundSkips();
    return window.updateIdle();
  case 0x2130:
    screen.updateSubRead();
    return window.updateIdle();
  case 0x2131:
    return screen.updateSubRead();
  }
}

}

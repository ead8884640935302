#pragma once

// SuperFamicom::PPU: the picture processor as the rest of the console sees
// it. It owns the one picture thread and the display state that both
// renderers share, and every entry point either runs the dot-based renderer
// or hands the call to the fast one (ppufast), by system.fastPPU as latched
// at the last power or reset.
//
// The picture thread's clock counts plain master clocks: the renderer adds
// what it spends, the S-CPU subtracts what it spends; negative means the
// picture processor is behind.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/serializer.hpp>
#include <superfamicom/ppu/counter.hpp>
#include <superfamicom/ppu/dot/background.hpp>
#include <superfamicom/ppu/dot/object.hpp>
#include <superfamicom/ppu/dot/registers.hpp>
#include <superfamicom/ppu/dot/screen.hpp>
#include <superfamicom/ppu/dot/window.hpp>
#include <superfamicom/ppu/objects.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct PPU : Thread, PPUcounter {
  PPU();
  ~PPU();
  PPU(const PPU&) = delete;
  auto operator=(const PPU&) -> PPU& = delete;

  auto power(bool reset) -> void;
  auto load() -> bool;
  auto refresh() -> void;
  auto serialize(molv::serializer& s) -> void;
  auto latchCounters() -> void;
  auto latchCounters(uint32_t x, uint32_t y) -> void;

  // The dot-based renderer's two-clock step: every dot ends in one.
  // The dots' work behind the beam is done before the S-CPU may run.
  auto step() -> void {
    tick(2);
    clock += 2;
    if(clock >= 0) [[unlikely]] {
      if(workDot < LineDots) catchUpDots(dotUnderBeam());
      synchronizeCPU();
      rejoinBeam();
    }
  }
  auto synchronizeCPU() -> void { Scheduler::resumeCPU(); }
  // Back from the S-CPU, the work is done up to the beam: so too after a
  // state with this thread's stack was loaded meanwhile, whose beam is in
  // it and the cursors not.
  auto rejoinBeam() -> void {
    uint32_t dot = dotUnderBeam();
    workDot = pixelDot = vcounter() <= 240 && dot < LineDots ? dot : LineDots;
  }

  // What the S-CPU does before every access to the picture registers: run
  // the picture thread until it has caught up.
  auto synchronizePPU() -> void {
    if(clock < 0) scheduler.resume(*this);
  }

  static auto threadEntry() -> void;

  // ---- The dot-based renderer, in superfamicom/ppu/dot/ (and renderer.cpp).
  auto main() -> void;  // one scanline, from hcounter 0 to past the line end
  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;
  // Power steps after the bus map: VRAM at power-on, registers, units.
  auto powerRenderer(bool reset) -> void;
  auto serializeRenderer(molv::serializer& s) -> void;
  auto latchRendererCounters() -> void;
  auto latchRendererCounters(uint32_t x, uint32_t y) -> void;

  using Background = Dot::Background;
  using Object = Dot::Object;
  using Window = Dot::Window;
  using Screen = Dot::Screen;

  // io.cpp: the memories behind the ports and the per-mode layer setup.
  auto readOAM(uint16_t address) const -> uint8_t;
  auto writeOAM(uint16_t address, uint8_t data) -> void;
  auto updateVideoMode() -> void;
  auto vramIndex(uint16_t address) const -> uint16_t;
  auto activeDisplay() const -> bool;  // display on, above the vertical blank
  auto drawingPart() const -> bool;    // lines 1 on, clocks 88-1095
  auto selectFirstObject() -> void;

  // main.cpp: the dot schedule of a visible line. Its work runs behind the
  // beam, done up to it whenever the S-CPU may run: nothing it reads
  // changes but through the S-CPU. catchUpDots(end) does the object
  // evaluations, tile fetches and first-tile alignment of the dots from
  // workDot to end - 1, then their pixels.
  static constexpr uint32_t LineDots = 540;
  auto catchUpDots(uint32_t end) -> void;
  // fetch.cpp: the tile fetches and the alignment of dots begin to end - 1.
  auto fetchTiles(uint32_t begin, uint32_t end) -> void;
  auto fetchInOrder(uint32_t begin, uint32_t end) -> void;
  template<uint32_t K> auto fetchPhase(uint32_t dot) -> void;
  auto alignBackgroundTiles() -> void;
  // The pixel work of the dots (the sub-screen step on even dots from 28,
  // the main pixel and the output column on odd dots from 29): a tile fetch
  // draws first what would read the slot it writes. drawPixels(end) does
  // the dots from pixelDot to end - 1.
  auto drawPixels(uint32_t end) -> void;
  auto drawDots(uint32_t begin, uint32_t end) -> void;
  auto drawLoresPixels(uint32_t begin, uint32_t end) -> void;
  // The dot a fetch is made in; after a step's tick, the dot after it.
  auto dotUnderBeam() const -> uint32_t { return (hcounter() - (firstPixelH - 58)) / 2; }
  auto hcounterAt(uint32_t dot) const -> uint32_t { return firstPixelH - 58 + 2 * dot; }
  auto runBackgroundsSub(uint32_t h) -> void;
  auto runBackgroundsMain(uint32_t h) -> void;
  auto outputPixel() -> void;
  // The object, window and screen steps of a column, over the layers'
  // outputs as Background::Output::word.
  auto outputColumn(uint32_t* mains, uint32_t* subs) -> void;
  auto updateMosaicCountdown() -> void;
  // Layers that can show nothing are passed over (Background::idle); every
  // write that changes what they would do catches them up first and
  // decides again after.
  auto catchUpBackgrounds() -> void;
  auto decideBackgroundSkips() -> void;

  // Modes 5 and 6: 512 pixels a line, 16-pixel-wide tiles.
  auto hires() const -> bool { return io.bgMode == 5 || io.bgMode == 6; }
  // Lines a vertically mosaicked layer lags behind the beam.
  auto mosaicOffset() const -> uint32_t { return uint32_t(io.mosaicSize) - io.mosaicCountdown; }
  // The generator the power-on values come from; entropy None when unbound.
  auto random() -> Dot::Entropy&;
  // ---- end of the dot-based renderer.

  // Links to the components around the picture processor that are built
  // on their own. The S-CPU points cpuCounter at its beam counter and
  // cpuPort at its I/O port value ($4201, bit 7 lets a $2137 read latch the
  // counters); controller port 2 sets drawCursor while a device that draws
  // (a light gun) is connected. The defaults read an idle S-CPU at line 0.
  struct Links {
    const PPUcounter* cpuCounter = nullptr;
    const uint8_t* cpuPort = nullptr;
    molv::function<void (uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height)> drawCursor;
  } links;
  auto cpuCounter() const -> const PPUcounter&;
  auto cpuPort() const -> uint8_t { return links.cpuPort ? *links.cpuPort : 0; }

  uint16_t vram[65536];
  uint16_t vramMask = 0x7fff;      // 64 KiB in use, or 0xffff for 128 KiB
  uint16_t output[480][512];       // the dot-based picture
  uint16_t lightTable[16][32768];  // by brightness

  // Display state of the console, whichever renderer runs.
  bool frameInterlace = false;     // latched when line 0 begins
  bool frameOverscan = false;
  uint32_t vblankLine = 225;       // 225, or 240 with overscan

  uint8_t ppu1Version = 1;
  uint8_t ppu1Bus = 0;
  uint8_t ppu2Version = 3;
  uint8_t ppu2Bus = 0;

  // ---- The dot-based renderer's registers and units.
  Dot::Latch latch;
  Dot::IO io;
  Background bg1{0}, bg2{1}, bg3{2}, bg4{3};
  Object obj;
  Window window;
  Screen screen;
  Dot::Entropy* entropy = nullptr;  // bound by the system
  uint32_t pixelCalls = 0;          // lores pixel calls of the line so far
  uint32_t firstPixelH = 0;         // the hcounter of the line's first
  uint32_t pixelDot = LineDots;     // the first dot whose pixel work is left
  uint32_t workDot = LineDots;      // the first dot whose other work is left
  bool hiresSeen = false;           // a hires stretch on this line so far
  // A run of lores pixels' layer outputs (Output::word), by call and layer.
  uint32_t runMain[256][4];
  uint32_t runSub[256][4];
  // ---- end of the dot-based renderer.
};

extern PPU ppu;

}

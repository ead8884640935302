#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <emulator/platform.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

PPUfast ppufast;

PPUfast::PPUfast() {
  // calloc: the untouched pages of the large HD buffer cost nothing.
  output = static_cast<uint16_t*>(calloc(OutputPixels, sizeof(uint16_t)));
  auto* tables = static_cast<uint16_t*>(malloc(16 * 32768 * sizeof(uint16_t)));
  if(!output || !tables) {
    fputs("tarquil: out of memory for the picture buffers\n", stderr);
    abort();
  }
  for(uint32_t b = 0; b < 16; b++) {
    lightTable[b] = tables + b * 32768;
    buildLightTable(lightTable[b], b);
  }
  for(uint32_t y = 0; y < 240; y++) {
    lines[y].y = y;
    lines[y].io = IO{};
    lines[y].objectsLost = false;
  }
  mode7Runs.count = -1;
}

PPUfast::~PPUfast() {
  workers.finish();
  free(output);
  free(lightTable[0]);
  output = nullptr;
  for(auto& table : lightTable) table = nullptr;
  counter.scanline = {};
}

auto PPUfast::sizeLineBuffers() -> void {
  uint32_t entries = mode7Scale() > 1 ? LineBufferSize : 256;
  if(entries == lineEntries) return;
  linePixels = std::make_unique<Pixel[]>(size_t(entries) * 2 * 240);
  lineEntries = entries;
  for(uint32_t y = 0; y < 240; y++) {
    lines[y].mainPixels = linePixels.get() + size_t(entries) * 2 * y;
    lines[y].subPixels = lines[y].mainPixels + entries;
  }
}

auto PPUfast::mode7Scale() -> uint32_t {
  uint32_t scale = configuration.hacks.ppu.mode7.scale;
  return scale < 1 ? 1 : scale > 8 ? 8 : scale;
}

auto PPUfast::threadEntry() -> void {
  while(true) {
    scheduler.synchronize();
    ppufast.main();
  }
}

auto PPUfast::step(uint32_t clocks) -> void {
  counter.tick(clocks);
  ppu.clock += clocks;
  if(ppu.clock >= 0) Scheduler::resumeCPU();
}

auto PPUfast::main() -> void {
  scanline();
  uint32_t y = counter.vcounter();
  if(system.frameCounter == 0 && !system.runAhead && y >= 1 && y <= 239) {
    // The snapshot stays inside its own line, whatever the option says: a
    // render cycle at or past the line end would carry the beam into the
    // next line and that line would miss its bookkeeping.
    uint32_t cycle = configuration.hacks.ppu.renderCycle & ~1u;
    uint32_t room = counter.lineClocks() - 2 - counter.hcounter();
    step(cycle < room ? cycle : room);
    stepMosaic();
    lines[y].queue();
    frameQueued = true;
  }
  step(counter.lineClocks() - counter.hcounter());
}

auto PPUfast::stepMosaic() -> void {
  bool enabled = io.bg1.mosaicEnable || io.bg2.mosaicEnable || io.bg3.mosaicEnable || io.bg4.mosaicEnable;
  if(counter.vcounter() == 1) io.mosaicCountdown = enabled ? io.mosaicSize + 1 : 0;
  if(io.mosaicCountdown && --io.mosaicCountdown == 0) io.mosaicCountdown = enabled ? io.mosaicSize : 0;
}

auto PPUfast::scanline() -> void {
  uint32_t y = counter.vcounter();
  aheadChoice.frameBegin();
  objectsLost = blankDuringLine;
  blankDuringLine = io.forceBlank;
  lineStartMode = io.bgMode;
  lineStartBlank = io.forceBlank;

  if(y == 0) {
    if(overscanLatch && !io.overscan) {
      // The row pairs that only an overscan frame writes.
      for(uint32_t r = 1; r <= 7; r++) memset(output + r * 1024, 0, 2048);
      for(uint32_t r = 232; r <= 239; r++) memset(output + r * 1024, 0, 2048);
    }
    if(io.interlace && !ppu.frameInterlace && !hdLatch) {
      // A plain frame wrote only the first row of each position; an
      // interlaced one rewrites one row per field, and the other must go on
      // showing the last picture, as on the screen.
      for(uint32_t position = 0; position < 240; position++) {
        memcpy(output + position * 1024 + 512, output + position * 1024, 512 * sizeof(uint16_t));
      }
    }
    ppu.frameInterlace = io.interlace;
    ppu.frameOverscan = io.overscan;
    overscanLatch = io.overscan;
    hiresLatch = hdLatch = supersampleLatch = false;
    io.obj.rangeOver = io.obj.timeOver = false;
    memset(lineLayout, 0, sizeof lineLayout);
  }

  if(y > 0 && y < ppu.vblankLine) {
    hiresLatch = hiresLatch || io.pseudoHires || io.bgMode == 5 || io.bgMode == 6;
    if(io.bgMode == 7 && mode7Scale() > 1) {
      bool supersample = configuration.hacks.ppu.mode7.supersample;
      hdLatch = hdLatch || !supersample || io.extBackground;
      supersampleLatch = supersampleLatch || (supersample && !io.extBackground);
    }
  }

  if(y == ppu.vblankLine && !io.forceBlank) reloadOamAddress();

  if(y == 240) Line::flush();
}

auto PPUfast::refresh() -> void {
  // Lines started ahead write the picture: they are done before it goes out.
  workers.finish();
  // Only frames that could start lines ahead tell the two ways apart.
  aheadChoice.frameEnd(frameQueued && mode7Scale() == 1 && Line::frameGroup() > 1);
  frameQueued = false;
  if(system.frameCounter == 0 && !system.runAhead) {
    uint32_t pitch, width, height, scale;
    if(hdLatch) {
      scale = mode7Scale();
      pitch = width = scale * 256;
      height = scale * 240;
    } else {
      scale = 1;
      pitch = ppu.frameInterlace ? 512 : 1024;
      width = hiresLatch ? 512 : 256;
      height = ppu.frameInterlace ? 480 : 240;
    }

    adoptFrameLayout();

    if(!overscanLatch && pitch != previousPitch && width != previousWidth && height != previousHeight) {
      for(uint32_t y = 0; y < 240; y++) {
        if(y >= 8 && y < 232) continue;
        if(hdLatch) {
          uint32_t block = scale * scale * 256;
          memset(output + y * block, 0, block * sizeof(uint16_t));
        } else {
          uint32_t row = 2 * y + (ppu.frameInterlace && counter.field() ? 1 : 0);
          memset(output + row * 512, 0, width * sizeof(uint16_t));
        }
      }
    }

    if(ppu.links.drawCursor) ppu.links.drawCursor(output, pitch * 2, width, height);
    Emulator::platform->videoFrame(output, pitch * 2, width, height, scale);
    previousPitch = pitch;
    previousWidth = width;
    previousHeight = height;
  }

  system.frameCounter = system.frameSkip > system.frameCounter ? system.frameCounter + 1 : 0;
}

// Lines flushed before a later line of the same frame turned on hires or HD
// output were drawn 256 wide, or in the normal layout; blank lines from
// vblankLine on were drawn at the end of the frame before, in its layout.
// Bring each to the layout the frame is handed out in. Positions are done
// from the bottom up: an HD block never reaches below its own normal row
// pair, so no row is overwritten before it has been read.
auto PPUfast::adoptFrameLayout() -> void {
  uint32_t scale = mode7Scale();
  uint32_t block = scale * scale * 256;
  uint32_t rowWidth = scale * 256;
  bool wide = hiresLatch;
  uint16_t source[1024];

  for(uint32_t y = 239; y >= 1; y--) {
    uint32_t position = overscanLatch ? y : y + 7;
    if(position >= 240) continue;
    uint8_t layout = lineLayout[y];
    uint16_t* normal = output + position * 1024;

    if(!(layout & Drawn)) {
      if(y < ppu.vblankLine) continue;  // keeps what it showed before
      if(hdLatch) memset(output + position * block, 0, block * sizeof(uint16_t));
      else memset(normal, 0, 1024 * sizeof(uint16_t));
      continue;
    }
    if(layout & HD) continue;  // drawn after hdLatch was set: already HD

    if(hdLatch) {
      // Every sample of a console pixel takes that pixel; a wide line gives
      // the left half of a block's columns its even and the right half its
      // odd output column. Interlaced lines keep their two fields apart.
      memcpy(source, normal, sizeof source);
      uint32_t lineWidth = layout & Wide ? 512 : 256;
      uint16_t* target = output + position * block;
      for(uint32_t row = 0; row < scale; row++) {
        uint32_t field = 0;
        if(ppu.frameInterlace) {
          bool both = (layout & Field0) && (layout & Field1);
          field = both ? (row >= scale / 2 ? 1 : 0) : (layout & Field1 ? 1 : 0);
        }
        const uint16_t* from = source + field * 512;
        uint16_t* to = target + row * rowWidth;
        for(uint32_t x = 0; x < 256; x++) {
          for(uint32_t j = 0; j < scale; j++) {
            uint32_t column = lineWidth == 512 ? 2 * x + (2 * j >= scale ? 1 : 0) : x;
            to[x * scale + j] = from[column];
          }
        }
      }
      continue;
    }

    if(wide && (!(layout & Wide) || (ppu.frameInterlace && previousWidth == 256))) {
      // A line that was not hires doubles each pixel in a 512-wide frame;
      // so does the other field's row of an interlaced frame, which still
      // holds a narrow frame's picture.
      for(uint32_t field = 0; field < 2; field++) {
        bool written = ppu.frameInterlace ? (layout & (field ? Field1 : Field0)) != 0 : field == 0;
        bool narrow = written ? !(layout & Wide) : ppu.frameInterlace && previousWidth == 256;
        if(!narrow) continue;
        uint16_t* row = normal + field * 512;
        for(uint32_t x = 256; x-- > 0;) row[2 * x] = row[2 * x + 1] = row[x];
      }
    }
  }
}

auto PPUfast::load() -> bool {
  return true;
}

auto PPUfast::power(bool reset) -> void {
  Line::abandonAhead();
  counter.reset();
  memset(output, 0, 983'040 * sizeof(uint16_t));
  bus.map({&PPUfast::readIO, this}, {&PPUfast::writeIO, this}, "00-3f,80-bf:2100-213f", 0, 0, 0);
  if(!reset) {
    memset(vram, 0, sizeof vram);
    memset(cgram, 0, sizeof cgram);
    for(auto& object : oam) object = {};
  }
  reservedFlag = overscanLatch = hiresLatch = hdLatch = supersampleLatch = false;
  blankDuringLine = objectsLost = lineStartBlank = true;
  latch = {};
  // The chips' data-bus bytes start high, as the dot-based renderer's do
  // with no entropy: open-bus reads must not tell the renderers apart.
  latch.ppu1Bus = latch.ppu2Bus = 0xff;
  io = {};
  io.forceBlank = true;
  io.mosaicSize = 1;
  updateVideoMode();
  Line::start = Line::count = 0;
  Line::readers = false;
  previousPitch = previousWidth = previousHeight = 0;
  memset(lineLayout, 0, sizeof lineLayout);
  bool unlimited = configuration.hacks.ppu.noSpriteLimit;
  itemLimit = unlimited ? 128 : 32;
  tileLimit = unlimited ? 128 : 34;
}

auto PPUfast::latchCounters(uint32_t x, uint32_t y) -> void {
  io.hcounterLatch = uint16_t(x);
  io.vcounterLatch = uint16_t(y);
  latch.countersLatched = true;
}

auto PPUfast::latchCounters() -> void {
  const PPUcounter& beam = ppu.cpuCounter();
  io.hcounterLatch = uint16_t(beam.dotPosition());
  io.vcounterLatch = uint16_t(beam.vcounter());
  latch.countersLatched = true;
}

}

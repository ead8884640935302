#include <algorithm>
#include <cstring>

#include <superfamicom/ppu/dot/background-steps.hpp>
#include <superfamicom/ppu/dot/mode7-steps.hpp>
#include <superfamicom/ppu/dot/object-steps.hpp>
#include <superfamicom/ppu/dot/screen-steps.hpp>
#include <superfamicom/ppu/dot/window-steps.hpp>
#include <superfamicom/ppu/ppu.hpp>

// The dot-based renderer's scanline loop. A visible line (0-240) runs 540
// dots of two master clocks; what each dot does depends only on its number.
// Every dot ends in the two-clock step, after which the S-CPU may run, so a
// register write takes effect at the next dot.
//
//   object evaluation    every 4th dot from 0 to 508 (hcounter 0-1016)
//   fetch phase K        even dots 0-526, K = (dot / 2) mod 8: tile column
//                        hcounter / 32, 33 columns of 8 phases (fetch.cpp)
//   first-tile alignment dot 28
//   sub-screen pixel     even dots 28-538
//   main-screen pixel    odd dots 29-539, then output column (dot - 29) / 2
//                        (column 0 at hcounter 58, column 255 at 1078)
//
// The work runs behind the beam, in runs (catchUpDots): the S-CPU sees
// every dot's work done up to the beam, the same as dot by dot.

namespace SuperFamicom {

auto PPU::updateMosaicCountdown() -> void {
  bool enabled = bg1.mosaicEnable || bg2.mosaicEnable || bg3.mosaicEnable || bg4.mosaicEnable;
  if(vcounter() == 1) {
    if(!enabled) {
      io.mosaicCountdown = 0;
      return;
    }
    io.mosaicCountdown = (io.mosaicSize + 1) & 31;
  }
  if(io.mosaicCountdown == 0) return;
  io.mosaicCountdown = (io.mosaicCountdown - 1) & 31;
  if(io.mosaicCountdown == 0) io.mosaicCountdown = enabled ? io.mosaicSize & 31 : 0;
}

[[gnu::flatten]] auto PPU::runBackgroundsSub(uint32_t h) -> void {
  bg1.run(true, h);
  bg2.run(true, h);
  bg3.run(true, h);
  bg4.run(true, h);
}

[[gnu::flatten]] auto PPU::runBackgroundsMain(uint32_t h) -> void {
  pixelCalls++;
  if(!bg1.skipped) bg1.run(false, h);
  if(!bg2.skipped) bg2.run(false, h);
  if(!bg3.skipped) bg3.run(false, h);
  if(!bg4.skipped) bg4.run(false, h);
}

auto PPU::drawPixels(uint32_t end) -> void {
  if(end > LineDots) end = LineDots;
  uint32_t begin = pixelDot;
  if(begin >= end) return;
  pixelDot = end;
  if(vcounter() == 0 || hires()) return drawDots(begin, end);
  drawLoresPixels(begin, end);
}

// Dot by dot, as the schedule has them: line 0, where only the object and
// window units count, and hires lines.
auto PPU::drawDots(uint32_t begin, uint32_t end) -> void {
  const uint32_t lineH = firstPixelH - 58;
  for(uint32_t d = begin; d < end; d++) {
    if(d % 2 == 0 && d >= 28 && vcounter() != 0) {
      if(hires()) runBackgroundsSub(lineH + 2 * d);
      else for(Background* layer : {&bg1, &bg2, &bg3, &bg4}) layer->mainOutput.priority = layer->subOutput.priority = 0;
    }
    if(d % 2 == 1 && d >= 29) {
      runBackgroundsMain(lineH + 2 * d);
      outputPixel();
    }
  }
}

// A lores run: each layer's pixels at once, then the columns. Outside hires
// the sub-screen step only clears the outputs that the last pixel left.
[[gnu::flatten]] auto PPU::drawLoresPixels(uint32_t begin, uint32_t end) -> void {
  Background* layers[4] = {&bg1, &bg2, &bg3, &bg4};
  uint32_t first = begin < 29 ? 29 : begin | 1;
  uint32_t count = first < end ? (end - first + 1) / 2 : 0;
  if(count) {
    pixelCalls += count;
    uint32_t h = firstPixelH + 2 * (first - 29);
    // All columns but the last at once where they can be; the last one as
    // a single column, which leaves every unit's state as it would be.
    const uint32_t together = count > 1 && window.x + count <= 256 && screen.canRunColumns(count - 1) ? count - 1 : 0;
    uint32_t mainLayers = 0, subLayers = 0;
    for(uint32_t n = 0; n < 4; n++) {
      Background& layer = *layers[n];
      if(!layer.skipped) {
        layer.runLores(count, h, &runMain[0][n], &runSub[0][n]);
        mainLayers |= uint32_t(layer.io.mainEnable) << n;
        subLayers |= uint32_t(layer.io.subEnable) << n;
        continue;
      }
      // Nothing to show: only the columns drawn one by one read it.
      const uint32_t main = layer.mainOutput.word() & ~0xffu, sub = layer.subOutput.word() & ~0xffu;
      for(uint32_t k = together; k < count; k++) runMain[k][n] = main, runSub[k][n] = sub;
    }
    if(together) {
      screen.runColumns(together, runMain, runSub, mainLayers, subLayers, window.columns() + window.x, obj.t.x);
      obj.t.x += together;
      window.x += together;
    }
    for(uint32_t k = together; k < count; k++) outputColumn(runMain[k], runSub[k]);
    // The outputs as the last column's window left them.
    for(uint32_t n = 0; n < 4; n++) {
      layers[n]->mainOutput = Background::Output::from(runMain[count - 1][n]);
      layers[n]->subOutput = Background::Output::from(runSub[count - 1][n]);
    }
  }
  if(end - 1 >= 28 && (end - 1) % 2 == 0) {
    for(Background* layer : layers) layer->mainOutput.priority = layer->subOutput.priority = 0;
  }
}

auto PPU::catchUpBackgrounds() -> void {
  for(Background* layer : {&bg1, &bg2, &bg3, &bg4}) layer->catchUp(pixelCalls, firstPixelH);
}

auto PPU::decideBackgroundSkips() -> void {
  // Line 0 draws nothing: its pixel calls change no layer.
  if(vcounter() == 0 || vcounter() > 240) return;
  for(Background* layer : {&bg1, &bg2, &bg3, &bg4}) layer->decideSkip(pixelCalls);
}

[[gnu::flatten]] auto PPU::outputPixel() -> void {
  Background* layers[4] = {&bg1, &bg2, &bg3, &bg4};
  uint32_t mains[4], subs[4];
  for(uint32_t n = 0; n < 4; n++) mains[n] = layers[n]->mainOutput.word(), subs[n] = layers[n]->subOutput.word();
  outputColumn(mains, subs);
  for(uint32_t n = 0; n < 4; n++) {
    layers[n]->mainOutput.priority = uint8_t(mains[n]);
    layers[n]->subOutput.priority = uint8_t(subs[n]);
  }
}

inline auto PPU::outputColumn(uint32_t* mains, uint32_t* subs) -> void {
  obj.run();
  window.run(mains, subs);
  screen.run(mains, subs);
}

// The dots' work up to |end|: what the fetches write the pixels then read.
auto PPU::catchUpDots(uint32_t end) -> void {
  if(end > LineDots) end = LineDots;
  const uint32_t begin = workDot;
  if(begin < end) {
    workDot = end;
    obj.scanDots(begin, end);
    hiresSeen |= hires();
    fetchTiles(begin, end);
  }
  drawPixels(end);
}

auto PPU::main() -> void {
  if(vcounter() == 0) {
    // Overscan turned off: the rows that the last frame's extra lines
    // filled would otherwise keep showing.
    if(frameOverscan && !io.overscan) {
      for(uint32_t y : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 232u, 233u, 234u, 235u, 236u, 237u, 238u, 239u}) {
        memset(output[2 * y], 0, 2 * sizeof output[0]);
      }
    }
    obj.timeOver = false;
    obj.rangeOver = false;
    frameInterlace = io.interlace;
    frameOverscan = io.overscan;
  }

  updateMosaicCountdown();
  bg1.startLine();
  bg2.startLine();
  bg3.startLine();
  bg4.startLine();
  pixelCalls = 0;
  firstPixelH = hcounter() + 58;  // dot 29
  for(Background* layer : {&bg1, &bg2, &bg3, &bg4}) layer->skipped = false;
  decideBackgroundSkips();
  obj.scanline();
  window.startLine();
  screen.startLine();

  if(vcounter() <= 240) {
    pixelDot = workDot = 0;
    hiresSeen = false;
    // The dots' steps, as many at once as pass before the S-CPU may run;
    // what they do is done behind the beam.
    for(uint32_t dot = 0; dot < LineDots;) {
      uint32_t steps = 1;
      if(clock < 0) steps = uint32_t(std::min<int64_t>((1 - clock) / 2, LineDots - dot));
      dot += steps;
      tick(2 * steps);
      clock += 2 * steps;
      if(clock >= 0) {
        catchUpDots(dotUnderBeam());
        synchronizeCPU();
        rejoinBeam();
      }
    }
    catchUpDots(LineDots);
    catchUpBackgrounds();
    obj.fetch();
  }
  // The rest of the line only passes time; the last step ends it. Counted
  // from where the beam is, which for a line that began at clock 0 is the
  // line's length over two.
  for(uint32_t n = (lineClocks() - hcounter()) / 2; n; n--) step();
}

}

#include <cstring>

#include <omp.h>

#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

auto PPUfast::Line::queue() -> void {
  // The queue holds consecutive lines only; a gap (frames skipped or run
  // ahead in the middle of a batch) first renders what is waiting.
  if(count && start + count != y) flush();

  if((ppufast.io.forceBlank && ppufast.lineStartBlank) || y >= ppu.vblankLine) {
    io.forceBlank = true;
  } else {
    io = ppufast.io;
    io.forceBlank = false;
    auto hires = [](uint8_t mode) { return mode == 5 || mode == 6; };
    if(hires(io.bgMode) != hires(ppufast.lineStartMode)) {
      io.bgMode = ppufast.lineStartMode;
      applyVideoMode(io);
    }
    memcpy(cgram, ppufast.cgram, sizeof cgram);
    objectsLost = ppufast.objectsLost;
    readers = true;
  }
  if(count == 0) start = y;
  count++;
  startAhead();
}

namespace {
  // Renders a line by the deinterlace rule.
  auto renderLine(void*, uint32_t y) -> void {
    auto& line = ppufast.lines[y];
    if(!line.drawing.deinterlace) {
      line.render(line.drawing.field);
    } else {
      line.render(false);
      if(line.drawing.interlace) line.render(true);
    }
  }

  // Item |item| of a flush batch whose first line is at |context|.
  auto renderQueued(void* context, uint32_t item) -> void {
    renderLine(nullptr, *static_cast<const uint32_t*>(context) + item);
  }

  // Sets what the |count| queued lines from |first| on are drawn as, for
  // the frame's final hand-over too.
  auto prepareLines(uint32_t first, uint32_t count) -> void {
    PPUfast::Drawing drawing{configuration.hacks.ppu.deinterlace, ppu.frameInterlace, ppufast.counter.field(),
                             ppufast.hiresLatch};
    uint8_t layout = PPUfast::Drawn | (drawing.wide ? PPUfast::Wide : 0) | (ppufast.hdLatch ? PPUfast::HD : 0);
    if(!drawing.deinterlace) layout |= drawing.field ? PPUfast::Field1 : PPUfast::Field0;
    else layout |= drawing.interlace ? PPUfast::Field0 | PPUfast::Field1 : PPUfast::Field0;
    for(uint32_t i = 0; i < count; i++) {
      ppufast.lines[first + i].drawing = drawing;
      ppufast.lineLayout[first + i] = layout;
    }
  }
}

auto PPUfast::Line::flushGroup(uint32_t lines) -> uint32_t {
  if(lines < 8) return 1;
  int members = omp_get_max_threads();
  if(members < 1) return 1;
  uint32_t limit = WorkerGroup::availableCores();
  if(limit > MaximumFlushMembers) limit = MaximumFlushMembers;
  return uint32_t(members) < limit ? uint32_t(members) : limit;
}

auto PPUfast::Line::startAhead() -> void {
  // An HD frame's Mode 7 lines take their perspective from the whole batch,
  // and a frame can turn HD in its middle: such lines wait for the flush.
  // Frames the host paces with time to spare are drawn by this thread.
  if(!ppufast.aheadChoice.second() || ppufast.aheadChoice.paced() || mode7Scale() > 1 || frameGroup() == 1) return;
  auto& workers = ppufast.workers;
  if(!workers.streaming()) {
    // Blank lines (force blank, the vertical blank) are a fill each: not
    // worth waking a helper.
    if(!readers) return;
    workers.finish();
    ppufast.sizeLineBuffers();
    workers.resize(frameGroup());
    workers.stream(renderLine, nullptr, start + ahead);
  }
  // The stream's items are the lines from its first on, without a gap.
  uint32_t lines = count - ahead;
  prepareLines(start + ahead, lines);
  workers.append(lines);
  ahead = count;
}

auto PPUfast::Line::abandonAhead() -> void {
  ppufast.workers.finish();
  ppufast.drawnFlags = {};
  ahead = 0;
}

auto PPUfast::Line::flush() -> void {
  draw();
  auto& flags = ppufast.drawnFlags;
  if(flags.rangeOver || flags.timeOver) {
    ppufast.io.obj.rangeOver = ppufast.io.obj.rangeOver || flags.rangeOver;
    ppufast.io.obj.timeOver = ppufast.io.obj.timeOver || flags.timeOver;
    flags = {};
  }
}

auto PPUfast::Line::draw() -> void {
  auto& workers = ppufast.workers;
  workers.finish();
  ppufast.sizeLineBuffers();
  if(uint32_t lines = count - ahead) {
    if(mode7Scale() > 1) ppufast.prepareMode7Runs();
    uint32_t first = start + ahead;
    prepareLines(first, lines);
    // Lines go to whichever member asks first, the calling thread included;
    // each writes only its own Line and output rows, so who draws which
    // line changes no pixel. A helper draws a line at a higher processor
    // cost than this thread (its data comes from this thread's cache): when
    // the host paces the frames with time to spare, this thread draws alone.
    uint32_t group = readers && !ppufast.aheadChoice.paced() ? flushGroup(lines) : 1;
    if(group == 1) {
      for(uint32_t i = 0; i < lines; i++) renderLine(nullptr, first + i);
    } else {
      workers.resize(group);
      workers.run(lines, renderQueued, &first);
    }
  }
  start = count = ahead = 0;
  readers = false;
}

}

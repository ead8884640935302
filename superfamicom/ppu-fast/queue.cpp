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

  if(ppufast.io.forceBlank || y >= ppu.vblankLine) {
    io.forceBlank = true;
  } else {
    io = ppufast.io;
    memcpy(cgram, ppufast.cgram, sizeof cgram);
    objectsLost = ppufast.objectsLost;
  }
  if(count == 0) start = y;
  count++;
  // Towards the vertical blank in smaller batches: what is left at its
  // flush the emulation thread waits for.
  uint32_t waiting = count - ahead;
  if(waiting >= (y + AheadLines >= ppu.vblankLine ? AheadLines / 4 : AheadLines)) startAhead();
}

namespace {
  // Renders line |item| of the batch by the deinterlace rule.
  auto renderQueued(void* context, uint32_t item) -> void {
    auto& batch = *static_cast<const PPUfast::Drawing*>(context);
    auto& line = ppufast.lines[batch.first + item];
    if(!batch.deinterlace) {
      line.render(batch.field);
    } else {
      line.render(false);
      if(batch.interlace) line.render(true);
    }
  }

  // Sets up the batch of the queued lines from |first| on, |count| of
  // them, and what each line is drawn as, for the frame's final hand-over.
  auto prepareBatch(uint32_t first, uint32_t count) -> PPUfast::Drawing& {
    auto& batch = ppufast.drawing;
    batch = {first, configuration.hacks.ppu.deinterlace, ppu.frameInterlace, ppufast.counter.field(),
             ppufast.hiresLatch};
    uint8_t layout = PPUfast::Drawn | (batch.wide ? PPUfast::Wide : 0) | (ppufast.hdLatch ? PPUfast::HD : 0);
    if(!batch.deinterlace) layout |= batch.field ? PPUfast::Field1 : PPUfast::Field0;
    else layout |= batch.interlace ? PPUfast::Field0 | PPUfast::Field1 : PPUfast::Field0;
    for(uint32_t i = 0; i < count; i++) ppufast.lineLayout[first + i] = layout;
    return batch;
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
  uint32_t lines = count - ahead;
  if(!ppufast.aheadChoice.second() || mode7Scale() > 1 || flushGroup(lines) == 1) return;
  auto& workers = ppufast.workers;
  if(!workers.idle()) return;  // the batch before is still being drawn
  workers.finish();
  ppufast.sizeLineBuffers();
  workers.resize(flushGroup(lines));
  workers.start(lines, renderQueued, &prepareBatch(start + ahead, lines));
  ahead = count;
}

auto PPUfast::Line::abandonAhead() -> void {
  ppufast.workers.finish();
  ppufast.drawnFlags = {};
  ahead = 0;
}

auto PPUfast::Line::flush() -> void {
  auto& workers = ppufast.workers;
  workers.finish();
  ppufast.sizeLineBuffers();
  if(uint32_t lines = count - ahead) {
    if(mode7Scale() > 1) ppufast.prepareMode7Runs();
    auto& batch = prepareBatch(start + ahead, lines);
    // Lines go to whichever member asks first, the calling thread included;
    // each writes only its own Line and output rows, so who draws which
    // line changes no pixel.
    uint32_t group = flushGroup(lines);
    if(group == 1) {
      for(uint32_t i = 0; i < lines; i++) renderQueued(&batch, i);
    } else {
      workers.resize(group);
      workers.run(lines, renderQueued, &batch);
    }
  }
  start = count = ahead = 0;
  auto& flags = ppufast.drawnFlags;
  if(flags.rangeOver || flags.timeOver) {
    ppufast.io.obj.rangeOver = ppufast.io.obj.rangeOver || flags.rangeOver;
    ppufast.io.obj.timeOver = ppufast.io.obj.timeOver || flags.timeOver;
    flags = {};
  }
}

}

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
  }
  if(count == 0) start = y;
  count++;
}

namespace {
  // What every member of a flush needs to render a queued line.
  struct Batch {
    uint32_t first;
    bool deinterlace;
    bool interlace;
    bool field;
  };

  // Renders line |item| of the queue by the deinterlace rule.
  auto renderQueued(void* context, uint32_t item) -> void {
    auto& batch = *static_cast<const Batch*>(context);
    auto& line = ppufast.lines[batch.first + item];
    if(!batch.deinterlace) {
      line.render(batch.field);
    } else {
      line.render(false);
      if(batch.interlace) line.render(true);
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

auto PPUfast::Line::flush() -> void {
  if(count == 0) return;
  ppufast.sizeLineBuffers();
  if(mode7Scale() > 1) ppufast.prepareMode7Runs();

  Batch batch{start, configuration.hacks.ppu.deinterlace, ppu.frameInterlace, ppufast.counter.field()};

  // What each line is drawn as, for the frame's final hand-over.
  uint8_t layout = Drawn | (ppufast.hiresLatch ? Wide : 0) | (ppufast.hdLatch ? HD : 0);
  if(!batch.deinterlace) layout |= batch.field ? Field1 : Field0;
  else layout |= batch.interlace ? Field0 | Field1 : Field0;
  for(uint32_t i = 0; i < count; i++) ppufast.lineLayout[start + i] = layout;

  // Lines go to whichever member asks first, the calling thread included;
  // each writes only its own Line and output rows, so who draws which line
  // changes no pixel.
  uint32_t group = flushGroup(count);
  if(group == 1) {
    for(uint32_t i = 0; i < count; i++) renderQueued(&batch, i);
  } else {
    ppufast.workers.resize(group);
    ppufast.workers.run(count, renderQueued, &batch);
  }

  start = count = 0;
}

}

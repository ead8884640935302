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
  // Renders line i of the queue by the deinterlace rule.
  auto renderQueued(PPUfast::Line& line, bool deinterlace, bool interlace, bool field) -> void {
    if(!deinterlace) {
      line.render(field);
    } else {
      line.render(false);
      if(interlace) line.render(true);
    }
  }
}

auto PPUfast::Line::flushGroup(uint32_t lines) -> uint32_t {
  if(lines < 8) return 1;
  int members = omp_get_max_threads();
  return members > 1 ? uint32_t(members) : 1;
}

auto PPUfast::Line::flush() -> void {
  if(count == 0) return;
  if(mode7Scale() > 1) ppufast.prepareMode7Runs();

  bool deinterlace = configuration.hacks.ppu.deinterlace;
  bool interlace = ppu.frameInterlace;
  bool field = ppufast.counter.field();

  // What each line is drawn as, for the frame's final hand-over.
  uint8_t layout = Drawn | (ppufast.hiresLatch ? Wide : 0) | (ppufast.hdLatch ? HD : 0);
  if(!deinterlace) layout |= field ? Field1 : Field0;
  else layout |= interlace ? Field0 | Field1 : Field0;
  for(uint32_t i = 0; i < count; i++) ppufast.lineLayout[start + i] = layout;

  uint32_t first = start, total = count;
  uint32_t group = flushGroup(total);
  if(group == 1) {
    for(uint32_t i = 0; i < total; i++) renderQueued(ppufast.lines[first + i], deinterlace, interlace, field);
  } else {
    // Static split: contiguous shares, the first total % T members one more.
    #pragma omp parallel num_threads(group)
    {
      uint32_t members = uint32_t(omp_get_num_threads());
      uint32_t member = uint32_t(omp_get_thread_num());
      uint32_t share = total / members, rest = total % members;
      uint32_t begin = member < rest ? member * (share + 1) : member * share + rest;
      uint32_t end = begin + share + (member < rest ? 1 : 0);
      for(uint32_t i = begin; i < end; i++) renderQueued(ppufast.lines[first + i], deinterlace, interlace, field);
    }
  }

  start = count = 0;
}

}

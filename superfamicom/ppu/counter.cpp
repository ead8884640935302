/*
 * Moves the beam from line to line and sets each line's and frame's length. The tick functions
 * take the finished line's clocks off hcounter and then call endLine, which steps vcounter, wraps
 * the frame and picks the new line's length. Loading a state also brings these fields back into
 * range.
 */
#include <superfamicom/ppu/counter.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

namespace {
  auto regionLines() -> uint32_t { return system.region == System::NTSC ? 262 : 312; }
}

auto PPUcounter::reset() -> void {
  beam.interlace = false;
  beam.field = false;
  beam.vcounter = 0;
  beam.hcounter = 0;
  beam.frameLines = beam.lastFrameLines = regionLines();
  beam.lineClocks = beam.lastLineClocks = 1364;
}

auto PPUcounter::endLine() -> void {
  beam.vcounter++;
  if(beam.vcounter == 128) {
    // The frame's length follows the interlace setting as it stands here.
    beam.interlace = ppu.frameInterlace;
    if(beam.interlace && !beam.field) beam.frameLines++;
  }
  if(beam.vcounter >= beam.frameLines) {
    beam.lastFrameLines = beam.frameLines;
    beam.vcounter = 0;
    beam.field = !beam.field;
    beam.frameLines = regionLines();
  }
  beam.lineClocks = 1364;
  if(system.region == System::NTSC) {
    if(!beam.interlace && beam.field && beam.vcounter == 240) beam.lineClocks = 1360;
  } else {
    if(beam.interlace && beam.field && beam.vcounter == 311) beam.lineClocks = 1368;
  }
  // Runs last, so the callback sees the new line's number, field and length.
  if(scanline) scanline();
}

auto PPUcounter::serialize(molv::serializer& s) -> void {
  s.boolean(beam.interlace);
  s.boolean(beam.field);
  s.integer(beam.frameLines);
  s.integer(beam.lineClocks);
  s.integer(beam.vcounter);
  s.integer(beam.hcounter);
  s.integer(beam.lastFrameLines);
  s.integer(beam.lastLineClocks);
  if(s.mode() != molv::serializer::Load) return;

  // A damaged state must not leave the beam where no line end can be met.
  auto lineLength = [](uint32_t clocks) { return clocks == 1360 || clocks == 1368 ? clocks : 1364u; };
  auto frameLength = [](uint32_t lines) {
    uint32_t base = regionLines();
    return lines == base || lines == base + 1 ? lines : base;
  };
  // Lengths are repaired first, because the positions are then clamped against them.
  beam.lineClocks = lineLength(beam.lineClocks);
  beam.lastLineClocks = lineLength(beam.lastLineClocks);
  beam.frameLines = frameLength(beam.frameLines);
  beam.lastFrameLines = frameLength(beam.lastFrameLines);
  if(beam.vcounter >= beam.frameLines) beam.vcounter = beam.frameLines - 1;
  beam.hcounter &= ~1u;
  // Line lengths are even, so hcounter stays even: at most 1362 on a 1364-clock line, one
  // two-clock step before its end.
  if(beam.hcounter >= beam.lineClocks) beam.hcounter = beam.lineClocks - 2;
}

}

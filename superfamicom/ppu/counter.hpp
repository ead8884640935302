#pragma once

// SuperFamicom::PPUcounter: the beam position in master clocks within a line,
// lines within a frame and the interlace field, with the console's line and
// frame lengths. The S-CPU, the dot-based PPU and the fast PPU each hold one
// and advance it by the clocks they spend; all three are reset at the same
// power, so they agree whenever their owners have caught up with each other.
//
// NTSC: 262 lines of 1364 clocks, except line 240 of every odd field (1360)
// when not interlaced; interlaced, the even field has a 263rd line. PAL: 312
// lines, interlaced 313 in the even field and line 311 of the odd field 1368.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/serializer.hpp>

namespace SuperFamicom {

struct PPUcounter {
  // Called after every change of line; only the S-CPU's counter sets one.
  molv::function<void ()> scanline;

  // Line 0, clock 0, even field, the region's frame length. Keeps scanline.
  auto reset() -> void;

  // The S-CPU's two-clock step.
  auto tick() -> void {
    beam.hcounter += 2;
    if(beam.hcounter >= beam.lineClocks) [[unlikely]] {
      beam.lastLineClocks = beam.lineClocks;
      beam.hcounter -= beam.lineClocks;
      endLine();
    }
  }

  // Advances by |clocks|, crossing at most one line end.
  auto tick(uint32_t clocks) -> void {
    beam.hcounter += clocks;
    if(beam.hcounter >= beam.lineClocks) [[unlikely]] {
      beam.lastLineClocks = beam.lineClocks;
      beam.hcounter -= beam.lineClocks;
      endLine();
    }
  }

  auto interlace() const -> bool { return beam.interlace; }
  auto field() const -> bool { return beam.field; }
  auto vcounter() const -> uint32_t { return beam.vcounter; }
  auto hcounter() const -> uint32_t { return beam.hcounter; }
  auto lineClocks() const -> uint32_t { return beam.lineClocks; }
  auto frameLines() const -> uint32_t { return beam.frameLines; }

  // The dot (0-340) under hcounter: four clocks each, but dots 323 and 327
  // last six on every line except the short 1360-clock one.
  auto dotPosition() const -> uint32_t {
    uint32_t h = beam.hcounter;
    if(beam.lineClocks != 1360) {
      if(h > 1292) h -= 2;
      if(h > 1310) h -= 2;
    }
    return h >> 2;
  }

  // The position |clocks| master clocks ago (less than one line).
  auto hcounterBefore(uint32_t clocks) const -> uint32_t {
    if(beam.hcounter >= clocks) return beam.hcounter - clocks;
    return beam.hcounter + beam.lastLineClocks - clocks;
  }
  auto vcounterBefore(uint32_t clocks) const -> uint32_t {
    if(beam.hcounter >= clocks) return beam.vcounter;
    if(beam.vcounter > 0) return beam.vcounter - 1;
    return beam.lastFrameLines - 1;
  }

  // 26 bytes: interlace, field, then the six counts as u32. A load brings
  // impossible values (from a damaged state) back to a reachable position.
  auto serialize(molv::serializer& s) -> void;

  // The line end shared by both tick forms.
  auto endLine() -> void;

  // The counter itself, in state order.
  struct Beam {
    bool interlace = false;  // latched from the PPU's frameInterlace at line 128
    bool field = false;      // toggled at every wrap to line 0
    uint32_t frameLines = 262;
    uint32_t lineClocks = 1364;
    uint32_t vcounter = 0;
    uint32_t hcounter = 0;   // always even
    uint32_t lastFrameLines = 262;
    uint32_t lastLineClocks = 1364;
  } beam;
};

}

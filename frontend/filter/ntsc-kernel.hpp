#pragma once

// The NTSC kernel table: for each of 8192 reduced colours, and for each of
// three subcarrier phases (bursts) and three pixel alignments, what one
// input pixel adds to fourteen output pixels, as packed colours minus the
// bias. Built once per NTSC filter from its parameter record; all of the
// NTSC filters' floating-point work happens here.
//
// Packed colour: three 10-bit fields with guard bits between them, r at
// bits 21-30, g at 11-20, b at 1-10. The bias holds 256 in each field, so
// sums of biased values stay positive; the guard bits absorb the carries.

#include <cstdint>

namespace Filter::NTSC {

struct Setup {
  double hue = 0;
  double saturation = 0;
  double contrast = 0;
  double brightness = 0;
  double sharpness = 0;
  double gamma = 0;
  double resolution = 0;
  double artifacts = 0;
  double fringing = 0;
  double bleed = 0;
  int32_t mergeFields = 0;  // 1: the three bursts averaged, no frame-to-frame alternation
};

constexpr uint32_t Entries = 8192;
constexpr uint32_t EntrySize = 128;  // values 0-125 used: 3 bursts x 3 alignments x 14
constexpr uint32_t BurstSize = 42;
constexpr uint32_t AlignmentSize = 14;

constexpr uint32_t Bias = 0x20080200;
constexpr uint32_t Builder = 0x00200802;  // a 1 in each field
constexpr uint32_t ClampBase = 0x20280a02;
constexpr uint32_t ClampMask = 0x00300c03;

struct Kernel {
  uint32_t entry[Entries][EntrySize];
};

// 4 bits of the colour's field at bits 0-4, all 5 of bits 5-9, 4 of 10-14.
constexpr auto entryIndex(uint32_t colour) -> uint32_t {
  uint32_t f0 = colour & 31, f1 = colour >> 5 & 31, f2 = colour >> 10 & 31;
  return (f0 >> 1) << 9 | f1 << 4 | f2 >> 1;
}

// The colour an entry's six values of one output pixel add up to, as
// packed (not biased).
auto target(const Setup& setup, uint32_t entry) -> uint32_t;

// Fills every entry of the table (owned by the caller) from the setup.
auto initialize(Kernel& table, const Setup& setup) -> void;

}

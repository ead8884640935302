#pragma once

// Page 4 of the public SA-1 speed test, rebuilt as the test runs it. The
// S-CPU spins in work RAM and interrupts the SA-1 at two NMIs a frame
// apart. The first interrupt enters the variant's entry, which restarts
// the counters and starts one 512-byte DMA after another; each DMA's end
// interrupt counts it in d ($00) and sets the flag ($02) that the core's
// wait (DW) polls, and after each DMA the core keeps its passes in w
// ($0A). The second interrupt goes to the common handler at $BA1F, whose
// end path stops the DMA and takes both counters. All of the SA-1's code
// sits at the test's addresses in ROM bank 0.
// The test's description gives each step, not its instructions: the forms
// here are the shortest, with which the entry falls straight into the
// set-up and DW at the test's addresses in three variants of four; DW's
// CPY compares above any flag value, so that its carry stays clear.

#include <cstdint>
#include <vector>

#include "speed-test.hpp"

namespace sa1_test {

struct DmaRow {
  const char* name;
  uint8_t control;  // $2230: enable, priority, destination, source
  uint16_t entry;   // where the first interrupt enters
  uint16_t waitAt;  // DW in ROM
  uint32_t dmas;    // the hardware's: d = (N - 1) / 40
  uint32_t passes;  // and the core's: w = N - 1
  uint32_t delayedDmas;    // ours with delayed synchronisation
  uint32_t delayedPasses;
};

// Where the rebuilt program leaves what the end path took, in I-RAM.
constexpr uint32_t DmaCountAt = 0x003010, PassCountAt = 0x003012;

inline auto dmaTestGame(const DmaRow& row) -> molv::vector<uint8_t> {
  constexpr uint16_t Reset = 0x9000, Idle = 0xb8ac, Common = 0xba1f, End = 0xa800, Moved = 0xa900;
  constexpr uint16_t SpinAt = 0x8950;
  Headless::LoROMBuilder rom{2};
  auto lo = [](uint32_t v) { return uint8_t(v); };
  auto hi = [](uint32_t v) { return uint8_t(v >> 8); };
  bool toBwram = row.control & 0x04;
  uint8_t bank = (row.control & 3) == 0 ? 0xc0 : (row.control & 3) == 1 ? 0x40 : 0x00;

  // The S-CPU: the SA-1's set-up as the test's boot, then the method's
  // first steps, the NMI handler and the wait loop in work RAM at $7F:8950.
  // Its BMI leaves the loop once the second NMI returns with A = $FF;
  // then the NMI is turned off. At the second NMI $3081 already answers,
  // so the handler clears $2200 again while the SA-1 may still wait for a
  // DMA from ROM: the request has to stay until the SA-1 takes it.
  Headless::Code cpu{rom, 0x8000};
  cpu.emit({0x78, 0x18, 0xfb, 0xe2, 0x30});  // sei; clc; xce; sep #$30
  cpu.set8(0x2220, 0x80).set8(0x2221, 0x81).set8(0x2222, 0x80).set8(0x2223, 0x81);
  cpu.set8(0x2224, 0x00).set8(0x2226, 0x80).set8(0x2228, 0x00).set8(0x2229, 0xff);
  cpu.set8(0x2203, lo(Reset)).set8(0x2204, hi(Reset)).set8(0x2200, 0x00);
  // The SA-1 is ready when it has written $AABB at $3000.
  cpu.emit({0xad, 0x00, 0x30, 0xc9, 0xbb, 0xd0, 0xf9, 0xad, 0x01, 0x30, 0xc9, 0xaa, 0xd0, 0xf2});
  cpu.set8(0x2207, lo(row.entry)).set8(0x2208, hi(row.entry));
  cpu.set8(0x00f0, lo(Common)).set8(0x00f1, hi(Common)).set8(0x00f2, 0x00);
  const std::vector<uint8_t> spin = {
    0xc9, 0x00, 0x30, 0x03, 0x4c, lo(SpinAt), hi(SpinAt),  // cmp #0; bmi out; jmp
    0xa9, 0x01, 0x8d, 0x00, 0x42, 0x80, 0xfe,            // out: $4200 = 1; bra *
  };
  for(uint32_t n = 0; n < spin.size(); n++) rom.at(1, SpinAt - 0x8000 + n) = spin[n];
  copyTo7f(cpu, SpinAt, uint8_t(spin.size()));
  testNmiHandler(cpu, {0xa5, 0xf2, 0xa2, 0xff, 0x86, 0xf2, 0x40});  // rti with A = 0, then $FF
  nmiFromNextFrame(cpu);
  cpu.emit({0xa9, 0x00, 0x5c, lo(SpinAt), hi(SpinAt), 0x7f});  // lda #0; jml $7f:8950

  // The SA-1's boot: its registers as the test sets them, $AABB at $0000,
  // then the state it waits in between rows.
  Headless::Code sa1{rom, Reset};
  sa1.emit({0x18, 0xfb});  // clc; xce
  sa1.set8(0x2209, 0x00).set8(0x220b, 0xb0).set8(0x220a, 0xb0).set8(0x2210, 0x00).set8(0x2211, 0x00);
  sa1.set8(0x2225, 0x00).set8(0x2227, 0x80).set8(0x222a, 0xff);
  sa1.set8(0x2230, 0x00).set8(0x2231, 0x00).set8(0x2250, 0x00);
  sa1.emit({0xc2, 0x20, 0xe2, 0x10});            // rep #$20; sep #$10
  sa1.emit({0xa9, 0xff, 0x07, 0x1b});            // lda #$07ff; tcs
  sa1.emit({0xa9, 0xbb, 0xaa, 0x85, 0x00});      // lda #$aabb; sta $00
  sa1.emit({0xa2, 0xf0, 0xa9, 0x00, 0x00, 0x18, 0x58});  // ldx #$f0; lda #0; clc; cli
  sa1.emit({0x4c, lo(Idle), hi(Idle)});
  rom.put(Idle, {0x80, 0xfe});

  // The common handler: a DMA's end counts it and sets the flag; anything
  // else is the end. A = 16 bits, X = 8 in the wait.
  uint16_t dmaEnd = Common + 13;
  rom.put(Common, {
    0x48, 0xe2, 0x20, 0xad, 0x01, 0x23, 0x29, 0x20, 0xd0, 0x03,  // pha; sep #$20; lda $2301; and #$20; bne
    0x4c, lo(End), hi(End),
    0xa9, 0x20, 0x8d, 0x0b, 0x22, 0x85, 0x02,  // $220b = $20, $02 = $20
    0xc2, 0x20, 0xe6, 0x00, 0x68, 0x40,        // rep #$20; inc $00; pla; rti
  });
  // The end: the DMA off, the counters taken, $3080 set, and the state
  // between rows again.
  rom.put(End, {
    0x9c, 0x30, 0x22,                          // stz $2230
    0xc2, 0x20, 0xa5, 0x00, 0x85, 0x10, 0xa5, 0x0a, 0x85, 0x12,  // d to $10, w to $12
    0xe2, 0x20, 0xa9, 0x01, 0x85, 0x80, 0xa9, 0xf0, 0x8d, 0x0b, 0x22,
    0xc2, 0x20, 0xa9, 0xff, 0x07, 0x1b, 0xa9, 0x00, 0x00, 0x58,  // s = $07ff; a = 0; cli
    0x4c, lo(Idle), hi(Idle),
  });

  // Each DMA, in 16-bit A: $2230 from $04, the source, the length, the
  // target, whose $2236 starts a DMA to I-RAM and whose bank byte one to
  // BW-RAM; then the count so far, and DW straight after.
  std::vector<uint8_t> setup = {
    0xa5, 0x04, 0x8d, 0x30, 0x22,  // lda $04; sta $2230
    0x9c, 0x32, 0x22,              // stz $2232
    0xa9, bank, 0x00, 0x8d, 0x34, 0x22,  // the source's bank
    0xa9, 0x00, 0x02, 0x8d, 0x38, 0x22,  // length $0200
    0x8d, 0x35, 0x22,              // target $0200
  };
  if(toBwram) setup.insert(setup.end(), {0xa2, 0x40, 0x8e, 0x37, 0x22});  // ldx #$40; stx $2237
  setup.insert(setup.end(), {0xa5, 0x0a, 0x18});  // lda $0a; clc
  uint16_t each = uint16_t(row.waitAt - setup.size());
  Headless::Code loop{rom, each};
  for(uint8_t byte : setup) loop.emit({byte});
  loop.emit({0x69, 0x00, 0x00, 0x69, 0x01, 0x00, 0xc0, 0xff, 0xa4, 0x02, 0xf0, uint8_t(-12)});  // DW
  loop.emit({0x64, 0x02, 0x85, 0x0a, 0x4c, lo(each), hi(each)});  // stz $02; sta $0a; jmp

  // The entry: a DMA's end goes to the common handler's count; else it
  // answers at $3081, clears the flags, takes the control value and clears
  // the counters, then the DMAs begin.
  auto entryCode = [&](uint16_t at) {
    std::vector<uint8_t> code = {0x48, 0xe2, 0x20, 0xad, 0x01, 0x23, 0x29, 0x20};
    int32_t reach = int32_t(dmaEnd) - int32_t(at + 10);
    if(reach >= -128 && reach <= 127) code.insert(code.end(), {0xd0, uint8_t(reach)});
    else code.insert(code.end(), {0xf0, 0x03, 0x4c, lo(dmaEnd), hi(dmaEnd)});
    code.insert(code.end(), {
      0x86, 0x81, 0x8e, 0x0b, 0x22, 0x58,                    // stx $81; stx $220b; cli
      0xa9, row.control, 0x8d, 0x30, 0x22, 0x85, 0x04,       // $2230 and $04
      0xc2, 0x20, 0x64, 0x00, 0x64, 0x02, 0x64, 0x0a,        // rep #$20; stz $00, $02, $0a
    });
    if(at + code.size() != each) code.insert(code.end(), {0x4c, lo(each), hi(each)});
    return code;
  };
  uint16_t at = row.entry;
  auto code = entryCode(at);
  if(at < each && at + code.size() > each) {
    // Where ours would run into the set-up, the test's entry jumps to the
    // same code placed elsewhere.
    rom.put(at, {0x4c, lo(Moved), hi(Moved)});
    code = entryCode(at = Moved);
  }
  for(uint32_t n = 0; n < code.size(); n++) rom.at(0, at + n) = code[n];
  return sa1Cartridge(rom, 0x0a00);
}

}

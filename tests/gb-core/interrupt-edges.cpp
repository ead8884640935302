// Interrupt edges measured the way the processor sees them: programs that
// count INCs or NOPs from one LCD event to the interrupt of another.

#include <gtest/gtest.h>

#include <gb/Core/boot_rom.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// A small assembler: just what the counting programs need.
struct Program {
  std::vector<uint8_t> image = cartridge();
  uint16_t at = 0x100;

  Program& bytes(std::initializer_list<uint8_t> list) {
    for(uint8_t b : list) image[at++] = b;
    return *this;
  }
  Program& ldh(uint8_t port, uint8_t value) { return bytes({0x3E, value, 0xE0, port}); }  // ld a,n; ldh (n),a
  Program& ldHl(uint16_t address) { return bytes({0x21, uint8_t(address), uint8_t(address >> 8)}); }
  Program& repeat(uint8_t opcode, unsigned count) {
    for(unsigned i = 0; i < count; i++) image[at++] = opcode;
    return *this;
  }
  // Selects one STAT source and where the next STAT interrupt goes: the
  // handler at $48 drops the return address into DE and jumps to HL.
  Program& arm(uint8_t statSource, uint16_t next) {
    ldh(0x41, statSource);
    ldh(0x0F, 0x00);  // the DMG's STAT write may itself raise a request
    return ldHl(next);
  }
};

constexpr uint8_t Nop = 0x00, IncA = 0x3C, Halt = 0x76, Ei = 0xFB, XorA = 0xAF;
constexpr uint8_t Mode0 = 0x08, Mode2 = 0x20;
constexpr uint16_t Sled = 0x200, After = 0x300;

enum class Wait { Inc, Nop, Halt, HaltDi };
const char* const waitNames[] = {"INCs", "NOPs", "HALT", "HALT, IME off"};

// Syncs to a line's mode-2 interrupt, arms the H-blank interrupt and waits
// for it: counting INCs, running NOPs (the count is how far PC got), or in
// HALT and then counting INCs from the wake to the next line's mode 2 (with
// IME off the wake runs on past HALT, with no dispatch).
unsigned hblankCount(uint8_t scx, Wait wait, bool boot = false) {
  Program p;
  p.image[0x48] = 0xD1;  // pop de
  p.image[0x49] = 0xE9;  // jp hl
  p.bytes({0xF3}).ldh(0x43, scx).ldh(0x40, 0x91).ldh(0xFF, 0x02);  // di; SCX; LCD on; IE = STAT only
  // Two lines into the frame the LCD's phase is settled.
  p.arm(Mode2, 0x180).bytes({Ei, Halt});
  p.at = 0x180;
  p.arm(Mode2, 0x1A0).bytes({Ei, Halt});
  p.at = 0x1A0;
  p.arm(Mode0, wait == Wait::Halt ? 0x1C0 : After);
  if(wait == Wait::Halt) {
    p.bytes({Ei, Halt});
    p.at = 0x1C0;
    p.arm(Mode2, After);
  } else if(wait == Wait::HaltDi) {
    p.bytes({Halt}).arm(Mode2, After);
  }
  p.bytes({Ei, XorA, 0xC3, uint8_t(Sled), uint8_t(Sled >> 8)});  // ei; xor a; jp Sled
  p.at = Sled;
  p.repeat(wait == Wait::Nop ? Nop : IncA, 0xF0);
  p.at = After;
  p.bytes({0xE0, 0x80, 0x7B, 0xE0, 0x81, 0x18, 0xFE});  // ldh (80),a; ld a,e; ldh (81),a; jr $

  Rig rig(GB_MODEL_DMG_B, p.image);
  if(boot) {
    GB_boot_rom_from_bytes(rig.get(), GB_boot_program_for(GB_MODEL_DMG_B), 256);
    GB_power_cycle(rig.get());
  }
  for(unsigned i = 0; i < 2000000 && rig->pc != After + 5; i++) rig.step();
  EXPECT_EQ(rig->pc, After + 5) << "SCX " << int(scx) << " " << waitNames[int(wait)] << ": no interrupt came";
  return wait == Wait::Nop ? unsigned(rig.read(0xFF81) - uint8_t(Sled)) : rig.read(0xFF80);
}

// Mode 3 grows by SCX's low bits, and the H-blank request with it: over
// SCX 0-7 the request slips past two processor steps. Woken from HALT, the
// wake steps later at SCX 1 and 5 (one INC fewer each time to the next
// line's mode 2: SCX 0, 1-4 and 5-7 form three groups). While code runs the
// dispatch is sampled two dots away from the wake, but it sees the IF bit,
// which latches the STAT line two dots after the halted processor sees it;
// so the running counts step at SCX 1 and 5 as well. The LCD's phase
// against the processor's steps is the same whether the program or the
// boot program switched it on.
//
// With IME off there is no dispatch to take the STAT line: HALT ends on the
// latched IF bit, two dots later, so those wakes step at SCX 3 and 7.
TEST(GBInterruptEdges, TheHblankRequestFollowsTheFineScroll) {
  struct Case {
    Wait wait;
    unsigned counts[8];  // for SCX 0-7
  };
  const Case table[] = {
    {Wait::Inc, {35, 36, 36, 36, 36, 37, 37, 37}},
    {Wait::Nop, {35, 36, 36, 36, 36, 37, 37, 37}},
    {Wait::Halt, {22, 21, 21, 21, 21, 20, 20, 20}},
    {Wait::HaltDi, {30, 30, 30, 29, 29, 29, 29, 28}},
  };
  for(const Case& c : table) {
    for(bool boot : {false, true}) {
      for(uint8_t scx = 0; scx < 8; scx++) {
        EXPECT_EQ(hblankCount(scx, c.wait, boot), c.counts[scx])
          << waitNames[int(c.wait)] << ", SCX " << int(scx) << (boot ? ", LCD on from the boot program" : "");
      }
    }
  }
}

// Syncs to line `line`'s LYC interrupt and, a line later, either reads IF
// after `nops` NOPs (IME off) or runs a NOP sled with `enable` in IE until the
// dispatch (the count is how many NOPs ran). The STAT sources are then
// `sources`, LYC the next line.
struct EdgeProbe {
  uint8_t line, sources, enable;
};

uint8_t edgeRun(const EdgeProbe& e, int nops) {
  Program p;
  for(uint16_t vector : {0x40, 0x48}) {
    p.image[vector] = 0xD1;  // pop de
    p.image[vector + 1] = 0xE9;  // jp hl
  }
  p.bytes({0xF3}).ldh(0x45, e.line).ldh(0x40, 0x91).ldh(0xFF, 0x02);
  p.arm(0x40, 0x180).bytes({Ei, Halt});
  p.at = 0x180;
  p.ldh(0x45, uint8_t(e.line + 1)).ldh(0x41, e.sources).ldh(0xFF, e.enable).ldh(0x0F, 0x00).ldHl(After);
  if(nops < 0) {
    p.bytes({Ei}).repeat(Nop, 0xF0);
  } else {
    p.bytes({Nop}).repeat(Nop, unsigned(nops)).bytes({0xF0, 0x0F, 0xE0, 0x80, 0x18, 0xFE});  // ldh a,(IF); ldh (80),a; jr $
  }
  p.at = After;
  p.bytes({0x7B, 0xE0, 0x81, 0x18, 0xFE});  // ld a,e; ldh (81),a; jr $

  const uint16_t sled = 0x180 + 20;
  Rig rig(GB_MODEL_DMG_B, p.image);
  uint16_t end = nops < 0 ? After + 3 : uint16_t(sled + nops + 4);
  for(unsigned i = 0; i < 2000000 && rig->pc != end; i++) rig.step();
  EXPECT_EQ(rig->pc, end) << "line " << int(e.line) << ": the program did not finish";
  return nops < 0 ? uint8_t(rig.read(0xFF81) - sled) : rig.read(0xFF80);
}

// A request raised just after a step begins: the dispatch, sampling IF at
// the step's start, takes it a step later, but IF is read a dot into the
// access and already shows it, so a read in the step before the dispatch
// sees the bit (the hardware's IF edges for V-blank, the mode-1 source and
// LYC). The V-blank and LYC requests share that dot of their lines.
TEST(GBInterruptEdges, IfShowsARequestAStepBeforeItsDispatch) {
  struct Case {
    const char* name;
    EdgeProbe probe;
    uint8_t bit;
    unsigned dispatchedAfter;  // NOPs run before the dispatch
  };
  const Case table[] = {
    {"LYC on line 2", {0x01, 0x40, 0x02}, 0x02, 81},
    {"V-blank", {0x8F, 0x00, 0x01}, 0x01, 81},
    {"mode-1 source", {0x8F, 0x10, 0x02}, 0x02, 81},
  };
  for(const Case& c : table) {
    unsigned dispatched = edgeRun(c.probe, -1);
    EXPECT_EQ(dispatched, c.dispatchedAfter) << c.name;
    // The sled's EI takes the step the read program's first NOP does; the
    // read is the third step of LDH A,(n).
    int lastClear = int(dispatched) - 4, firstSet = int(dispatched) - 3;
    EXPECT_FALSE(edgeRun(c.probe, lastClear) & c.bit) << c.name << ": IF read after " << lastClear << " NOPs";
    EXPECT_TRUE(edgeRun(c.probe, firstSet) & c.bit) << c.name << ": IF read after " << firstSet << " NOPs";
  }
}

// Syncs to line 152's LYC interrupt (IME then off), sets LYC and clears the
// STAT sources, and `nops` NOPs later reads `port`.
uint8_t line152Read(uint8_t lyc, uint8_t port, unsigned nops) {
  Program p;
  p.image[0x48] = 0xD1;  // pop de
  p.image[0x49] = 0xE9;  // jp hl
  p.bytes({0xF3}).ldh(0x45, 152).ldh(0x40, 0x91).ldh(0xFF, 0x02);
  p.arm(0x40, 0x180).bytes({Ei, Halt});
  p.at = 0x180;
  p.ldh(0x45, lyc).ldh(0x41, 0x00);
  p.repeat(Nop, nops).bytes({0xF0, port, 0xE0, 0x80, 0x18, 0xFE});  // ldh a,(port); ldh (80),a; jr $
  Rig rig(GB_MODEL_DMG_B, p.image);
  uint16_t end = uint16_t(0x180 + 8 + nops + 4);
  for(unsigned i = 0; i < 2000000 && rig->pc != end; i++) rig.step();
  EXPECT_EQ(rig->pc, end) << "the program did not finish";
  return rig.read(0xFF80);
}

// Line 153 reads LY 0 a few dots in, while the comparison still holds 153
// until the counter's 0 reaches it: LYC=153 matches for two steps after LY
// has gone to 0, with no gap before LYC=0 starts matching. Reads a step
// apart from the end of line 152.
TEST(GBInterruptEdges, Line153KeepsTheMatchFor153UntilLy0Compares) {
  struct Row {
    unsigned nops;
    uint8_t ly, lyc153, lyc0;  // LY, then STAT with LYC 153 and LYC 0
  };
  const Row table[] = {
    {91, 0x98, 0x81, 0x81},
    {92, 0x99, 0x81, 0x81},
    {93, 0x00, 0x85, 0x81},
    {94, 0x00, 0x85, 0x81},
    {95, 0x00, 0x81, 0x85},
  };
  for(const Row& r : table) {
    EXPECT_EQ(line152Read(153, 0x44, r.nops), r.ly) << r.nops << " NOPs";
    EXPECT_EQ(line152Read(153, 0x41, r.nops), r.lyc153) << r.nops << " NOPs, LYC 153";
    EXPECT_EQ(line152Read(0, 0x41, r.nops), r.lyc0) << r.nops << " NOPs, LYC 0";
  }
}

// The LCD switched off between the H-blank line's rise and its latch: the
// request still reaches IF, and nothing is left for a halted processor to
// wake on while the LCD stays off.
TEST(GBInterruptEdges, SwitchingOffBeforeTheLatchKeepsTheRequest) {
  Rig rig;
  rig.write(0xFF41, Mode0);
  rig.write(0xFF40, 0x91);
  unsigned dots = 0;
  while(!GB_lcd_unlatched_requests(rig.get()) && dots < 70224 * 2) rig.tick(1), dots++;
  ASSERT_TRUE(GB_lcd_unlatched_requests(rig.get())) << "no H-blank rise came";
  rig.write(0xFF0F, 0x00);
  rig.write(0xFF40, 0x11);
  EXPECT_EQ(GB_lcd_unlatched_requests(rig.get()), 0);
  EXPECT_TRUE(rig.read(0xFF0F) & GB_INT_STAT);
  rig.tick(70224);
  EXPECT_EQ(GB_lcd_unlatched_requests(rig.get()), 0);
}

}  // namespace
}  // namespace tarquil::test

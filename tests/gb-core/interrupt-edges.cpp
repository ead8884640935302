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

enum class Wait { Inc, Nop, Halt };
const char* const waitNames[] = {"INCs", "NOPs", "HALT"};

// Syncs to a line's mode-2 interrupt, arms the H-blank interrupt and waits
// for it: counting INCs, running NOPs (the count is how far PC got), or in
// HALT and then counting INCs from the wake to the next line's mode 2.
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
// line's mode 2: SCX 0, 1-4 and 5-7 form three groups); while code runs,
// the dispatch is sampled two dots away from the wake, so its steps fall at
// SCX 3 and 7. The LCD's phase against the processor's steps is the same
// whether the program or the boot program switched it on.
//
// These are lines after the first: on the line the DMG's LCD starts with,
// the pixels start a dot later, and the request with them (gbmicrotest's
// int_hblank_* counts are taken there).
TEST(GBInterruptEdges, TheHblankRequestFollowsTheFineScroll) {
  struct Case {
    Wait wait;
    unsigned counts[8];  // for SCX 0-7
  };
  const Case table[] = {
    {Wait::Inc, {35, 35, 35, 36, 36, 36, 36, 37}},
    {Wait::Nop, {35, 35, 35, 36, 36, 36, 36, 37}},
    {Wait::Halt, {22, 21, 21, 21, 21, 20, 20, 20}},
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

}  // namespace
}  // namespace tarquil::test

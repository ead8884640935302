#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/system/random.hpp>

#include "colour-steps.hpp"

// A program that waits in a branch to itself while the console works
// around it: NMI each frame (its handler latches the beam and may start a
// DMA), the automatic controller reading, the refresh, and HDMA or a timer
// IRQ when asked. The S-CPU counts the loop's iterations off in runs; with
// that turned off every iteration is stepped, and everything must come out
// the same: the beam positions latched, the frames counted, the state.

namespace {

enum class Loop { BRA, BCC, BNE, BRL };

struct LoopCase {
  const char* name;
  Loop loop;
  bool emulation;
  bool fastRom;
  uint32_t at;  // the loop's address: ROM (bank $00 or $80) or work RAM ($7E or its bank-0 mirror)
  bool dma;
  bool hdma;
  bool timer;
};

auto loopBytes(Loop loop) -> std::vector<uint8_t> {
  switch(loop) {
  case Loop::BRA: return {0x80, 0xfe};
  case Loop::BCC: return {0x90, 0xfe};
  case Loop::BNE: return {0xd0, 0xfe};
  case Loop::BRL: return {0x82, 0xfd, 0xff};
  }
  return {};
}

auto loopProgram(const LoopCase& test) -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom(2);
  tarquil::test::colourStepTable(rom);

  Headless::Code code{rom, 0x8000};
  code.emit({0x78, 0x18, 0xfb, 0xc2, 0x10});  // sei; clc; xce; rep #$10
  code.set8(0x2100, 0x0f);
  if(test.fastRom) code.set8(0x420d, 0x01);
  // DMA channel 0 from ROM bank 1 to the work-RAM port, started by the NMI.
  code.set8(0x4300, 0x00).set8(0x4301, 0x80).set16(0x4302, 0x8000).set8(0x4304, 0x01);
  if(test.hdma) code.hdma(1, 0x00, 0x32, 1, 0).set8(0x420c, 0x02);
  if(test.timer) {
    code.set16(0x4207, 150).set16(0x4209, 60);  // IRQ at dot 150 of line 60
    code.set8(0x4200, 0xb1);                    // NMI, V and H timer IRQ, auto-read
    code.emit({0x58});                          // cli
  } else {
    code.set8(0x4200, 0x81);                    // NMI and auto-read
  }
  code.emit({0xa9, 0x01});                      // lda #1: Z clear for BNE
  if(test.emulation) code.emit({0x38, 0xfb});   // sec; xce
  code.emit({0x18});                            // clc: for BCC
  auto bytes = loopBytes(test.loop);
  uint32_t bank = test.at >> 16;
  if(test.at & 0x8000) {
    for(uint32_t n = 0; n < bytes.size(); n++) rom.image[(test.at + n) & 0x7fff] = bytes[n];
  } else {
    // Into work RAM, the flags kept for the branch.
    code.emit({0x08});
    for(uint32_t n = 0; n < bytes.size(); n++) {
      uint32_t to = test.at + n;
      code.emit({0xa9, bytes[n], 0x8f, uint8_t(to), uint8_t(to >> 8), uint8_t(to >> 16)});  // lda #; sta long
    }
    code.emit({0x28});
  }
  code.emit({0x5c, uint8_t(test.at), uint8_t(test.at >> 8), uint8_t(bank)});  // jml loop

  // NMI: latch the beam, log H and V at $0300 + 4n, count the frame, and
  // run a 2 KiB DMA when asked.
  Headless::Code nmi{rom, 0x9000};
  nmi.emit({0xe2, 0x30});                           // sep #$30
  nmi.emit({0xae, 0x07, 0x02, 0xad, 0x37, 0x21});   // ldx $0207; lda $2137
  nmi.emit({0xad, 0x3c, 0x21, 0x9d, 0x00, 0x03, 0xad, 0x3c, 0x21, 0x9d, 0x01, 0x03});
  nmi.emit({0xad, 0x3d, 0x21, 0x9d, 0x02, 0x03, 0xad, 0x3d, 0x21, 0x9d, 0x03, 0x03});
  nmi.emit({0xad, 0x3f, 0x21, 0xe8, 0xe8, 0xe8, 0xe8, 0x8e, 0x07, 0x02});  // inx x4; stx $0207
  nmi.emit({0xee, 0x06, 0x02});                     // inc $0206
  if(test.dma) {
    nmi.set8(0x2181, 0x00).set8(0x2182, 0x00).set8(0x2183, 0x01);
    nmi.set8(0x4305, 0x00).set8(0x4306, 0x08).set8(0x420b, 0x01);
  }
  nmi.emit({0xad, 0x10, 0x42, 0x40});               // lda $4210; rti

  // IRQ: the same log at $0400.
  Headless::Code irq{rom, 0x9100};
  irq.emit({0xe2, 0x30, 0xae, 0x08, 0x02, 0xad, 0x37, 0x21});
  irq.emit({0xad, 0x3c, 0x21, 0x9d, 0x00, 0x04, 0xad, 0x3c, 0x21, 0x9d, 0x01, 0x04});
  irq.emit({0xad, 0x3d, 0x21, 0x9d, 0x02, 0x04, 0xad, 0x3d, 0x21, 0x9d, 0x03, 0x04});
  irq.emit({0xad, 0x3f, 0x21, 0xe8, 0xe8, 0xe8, 0xe8, 0x8e, 0x08, 0x02});
  irq.emit({0xad, 0x11, 0x42, 0x40});               // lda $4211; rti
  rom.word(0xffee, 0x9100).word(0xfffa, 0x9000).word(0xfffe, 0x9100);
  return rom.build(0x8000, 0x9000);
}

struct Run {
  std::vector<uint8_t> nmis;    // H and V at each NMI
  std::vector<uint8_t> irqs;    // and at each IRQ
  std::vector<uint8_t> memory;  // the work RAM the program and its DMA write
  std::vector<uint8_t> state;
  uint8_t frames = 0;
  uint8_t pad = 0;              // $4218 of the last controller reading
};

constexpr uint32_t Frames = 24;

auto run(const LoopCase& test, bool skip) -> Run {
  Headless::Host host;
  EXPECT_TRUE(host.insert(loopProgram(test), "loop.sfc"));
  EXPECT_TRUE(host.configure("Hacks/Entropy", "None"));
  EXPECT_TRUE(host.boot());
  SuperFamicom::cpu.skipBranchLoops = skip;
  host.press(0, 5, true);  // A: $4218 bit 7
  host.run(Frames);
  Run result;
  result.nmis = host.read(0x7e0300, 4 * Frames);
  result.irqs = host.read(0x7e0400, 4 * Frames);
  result.pad = host.read(0x4218);
  result.memory = host.read(0x7f0000, 0x800);
  result.frames = host.read(0x7e0206);
  // Seeded from the processor time at power; unused without entropy.
  SuperFamicom::random.seed(0);
  auto state = host.interface().serialize(true);
  result.state.assign(state.data(), state.data() + state.size());
  SuperFamicom::cpu.skipBranchLoops = true;
  return result;
}

class BranchLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(BranchLoop, CountedOffAsEveryIterationSteppedAlone) {
  auto test = GetParam();
  auto counted = run(test, true);
  auto stepped = run(test, false);
  EXPECT_EQ(counted.frames, stepped.frames);
  EXPECT_GE(stepped.frames, Frames - 2) << "an NMI in nearly every frame";
  EXPECT_EQ(counted.nmis, stepped.nmis);
  EXPECT_EQ(counted.pad, 0x80) << "A, read in full";
  EXPECT_EQ(stepped.pad, 0x80);
  if(test.timer) {
    EXPECT_EQ(counted.irqs, stepped.irqs);
    EXPECT_EQ(stepped.irqs[2], 60) << "the IRQ's line";
  }
  EXPECT_EQ(counted.memory, stepped.memory);
  EXPECT_TRUE(counted.state == stepped.state) << "the state after the frames";
}

auto caseName(const testing::TestParamInfo<LoopCase>& info) -> std::string { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Programs, BranchLoop, testing::Values(
  //       name                loop       emul.  fast   at         dma    hdma   timer
  LoopCase{"NativeSlowROM",    Loop::BRA, false, false, 0x00a000, false, false, false},
  LoopCase{"NativeFastROM",    Loop::BRA, false, true,  0x80a000, false, false, false},
  LoopCase{"FastROMSlowBank",  Loop::BCC, false, true,  0x00a000, false, false, false},
  LoopCase{"LongInWRAM",       Loop::BRL, false, false, 0x7e1000, false, false, false},
  LoopCase{"FastWithTransfers", Loop::BNE, false, true, 0x80a000, true,  true,  false},
  LoopCase{"LongFastROMDMA",   Loop::BRL, false, true,  0x80a0fe, true,  false, false},
  LoopCase{"EmulationROM",     Loop::BRA, true,  false, 0x00a000, false, false, false},
  LoopCase{"EmulationPageEnd", Loop::BCC, true,  false, 0x00a0ff, false, true,  false},
  LoopCase{"EmulationWRAM",    Loop::BNE, true,  true,  0x001000, true,  true,  false},
  LoopCase{"TimerIRQ",         Loop::BRA, false, false, 0x00a000, false, true,  true}
), caseName);

}

// Programs on a whole SA-1 console: the write protection as each processor
// meets it after power, the restart through $2200, and the SA-1's speed with
// the S-CPU on the other buses, counted in loop turns against the S-CPU's
// own master clock.

#include <gtest/gtest.h>

#include "cartridge.hpp"
#include "frame-counts.hpp"

#include <headless/host.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/system/system.hpp>

namespace sa1_test {
namespace {

constexpr uint16_t SA1Entry = 0x9000;

// The SA-1's program goes to 00:9000, its reset vector.
auto releaseSA1(Headless::Code& code) -> void {
  code.set8(0x2203, uint8_t(SA1Entry)).set8(0x2204, uint8_t(SA1Entry >> 8)).set8(0x2200, 0x00);
}

auto boot(Headless::Host& host, molv::vector<uint8_t> image, bool delayedSync = true) -> void {
  ASSERT_TRUE(host.start(std::move(image), "sa1-program.sfc", {
    {"Hacks/PPU/Fast", "true"},
    {"Hacks/Entropy", "None"},
    {"Hacks/Coprocessor/DelayedSync", delayedSync ? "true" : "false"},
  }));
}

// Each processor tries its writes before and after opening a memory; the
// S-CPU keeps what it reads back in work RAM, then lets the SA-1 try.
TEST(Programs, WriteProtectionAfterPower) {
  Headless::LoROMBuilder rom;
  Headless::Code cpu{rom, 0x8000};
  cpu.emit({0x78});
  auto keep = [&](uint16_t from, uint8_t at) { cpu.emit({0xad, uint8_t(from), uint8_t(from >> 8), 0x8d, at, 0x00}); };
  cpu.set8(0x3000, 0xff);
  keep(0x3000, 0x00);                            // closed since power
  cpu.set8(0x2229, 0x01).set8(0x3000, 0x11).set8(0x3100, 0x22);
  keep(0x3000, 0x01);                            // block 0 open
  keep(0x3100, 0x02);                            // block 1 still closed
  keep(0x6000, 0x03);
  cpu.set8(0x6000, 0x33);
  keep(0x6000, 0x04);                            // all of BW-RAM protected
  cpu.set8(0x2228, 0x00).set8(0x6000, 0x44).set8(0x6100, 0x45);
  keep(0x6000, 0x05);                            // the first 256 bytes protected
  keep(0x6100, 0x06);                            // the rest not
  cpu.set8(0x2226, 0x80).set8(0x6000, 0x55);
  keep(0x6000, 0x07);                            // write enable
  cpu.set8(0x2226, 0x00);                        // either side's enable opens both
  releaseSA1(cpu);
  cpu.emit({0x80, 0xfe});

  Headless::Code sa1{rom, SA1Entry};
  sa1.set8(0x3200, 0x66);                        // closed since power
  sa1.set8(0x222a, 0x04);
  sa1.set8(0x0201, 0x77).set8(0x3300, 0x78);     // block 2 through the low mirror; block 3
  sa1.emit({0xaf, 0x80, 0x00, 0x40, 0x8d, 0x02, 0x02});  // lda $400080; sta $0202
  sa1.emit({0xa9, 0x88, 0x8f, 0x80, 0x00, 0x40, 0x8f, 0x80, 0x01, 0x40});  // $400080, $400180
  sa1.set8(0x2227, 0x80);
  sa1.emit({0xa9, 0x99, 0x8f, 0x81, 0x00, 0x40});  // $400081
  sa1.emit({0x80, 0xfe});

  Headless::Host host;
  boot(host, sa1Cartridge(rom));
  host.run(4);
  auto kept = [&](uint8_t at) { return host.read(0x7e0000 + at); };
  EXPECT_EQ(kept(0), 0x00) << "I-RAM starts protected from the S-CPU";
  EXPECT_EQ(kept(1), 0x11);
  EXPECT_EQ(kept(2), 0x00);
  EXPECT_EQ(kept(4), kept(3)) << "BW-RAM starts protected";
  EXPECT_EQ(kept(5), kept(3));
  EXPECT_EQ(kept(6), 0x45);
  EXPECT_EQ(kept(7), 0x55);

  EXPECT_EQ(host.read(0x003200), 0x00) << "I-RAM starts protected from the SA-1";
  EXPECT_EQ(host.read(0x003201), 0x77);
  EXPECT_EQ(host.read(0x003300), 0x00);
  EXPECT_EQ(host.read(0x400080), host.read(0x003202)) << "the SA-1 meets the same area";
  EXPECT_EQ(host.read(0x400180), 0x88);
  EXPECT_EQ(host.read(0x400081), 0x99);
}

// Each boot the SA-1 records its registers as the reset left them, counts
// the boot, then moves its stack, direct page and data bank, sets decimal
// mode and stops; the S-CPU restarts it once.
TEST(Programs, RestartGivesTheResetState) {
  Headless::LoROMBuilder rom;
  Headless::Code cpu{rom, 0x8000};
  cpu.emit({0x78});
  releaseSA1(cpu);
  auto waitBoots = [&](uint8_t boots) {
    cpu.emit({0xad, 0x08, 0x31, 0xc9, boots, 0xd0, 0xf9});  // lda $3108; cmp; bne
  };
  waitBoots(1);
  cpu.set8(0x2200, 0x20).set8(0x2200, 0x00);
  waitBoots(2);
  cpu.emit({0x80, 0xfe});

  Headless::Code sa1{rom, SA1Entry};
  sa1.set8(0x222a, 0xff);
  sa1.emit({0x08, 0x68, 0x8d, 0x04, 0x31});        // php; pla; sta $3104
  sa1.emit({0x18, 0xfb, 0xa9, 0x00, 0x2a, 0x8d, 0x05, 0x31});  // clc; xce; lda #0; rol: E
  sa1.emit({0xc2, 0x30, 0x3b, 0x8d, 0x00, 0x31});  // rep #$30; tsc; sta $3100
  sa1.emit({0x7b, 0x8d, 0x02, 0x31});              // tdc; sta $3102
  sa1.emit({0xe2, 0x20, 0x8b, 0x68, 0x8d, 0x06, 0x31});  // sep #$20; phb; pla; sta $3106
  sa1.emit({0xee, 0x08, 0x31});                    // inc $3108: one more boot
  sa1.emit({0xc2, 0x20, 0xa9, 0x00, 0x00, 0x1b});  // rep #$20; lda #0; tcs
  sa1.emit({0xa9, 0x34, 0x12, 0x5b});              // lda #$1234; tcd
  sa1.emit({0xe2, 0x20, 0xa9, 0x7e, 0x48, 0xab});  // sep #$20; lda #$7e; pha; plb
  sa1.emit({0xf8, 0xdb});                          // sed; stp

  Headless::Host host;
  boot(host, sa1Cartridge(rom));
  host.run(4);
  EXPECT_EQ(host.read(0x003108), 2) << "the restart leaves STP and runs from the vector";
  EXPECT_EQ(host.readWord(0x003100), 0x01fc) << "stack pointer: $01ff less the reset's three stack cycles";
  EXPECT_EQ(host.readWord(0x003102), 0x0000) << "direct page";
  EXPECT_EQ(host.read(0x003104) & 0x3c, 0x34) << "P: 8-bit registers, I set, D clear";
  EXPECT_EQ(host.read(0x003105), 1) << "emulation mode";
  EXPECT_EQ(host.read(0x003106), 0x00) << "data bank";
}

// What the S-CPU does meanwhile, from work RAM.
enum class Cpu {
  Idle,         // a branch to itself
  ReadsIram,    // one DMA after another from I-RAM $3000 to a VRAM port
  WritesIram,   // the same the other way
  StartsSa1Dma, // at each vertical blank a BW-RAM to I-RAM DMA of 65535 bytes
};

// The SA-1's counting loop, X one more each turn; C is its cycle count by
// the 65816's tables.
enum class Loop {
  RomOdd,       // in ROM: inx; lda $8001; nop x 3; jmp (C 15)
  RomOdd16,     // the same with a 16-bit accumulator (C 16)
  Iram,         // in I-RAM at $3100: inx; lda $3200 x 4; jmp (C 21)
};

struct SpeedCase {
  const char* name;
  Loop loop;
  Cpu cpu;
  bool delayedSync;
  double mhz;  // the hardware's figure; with delayed synchronisation, ours
};

// The I-RAM loop's data reads against a DMA to the picture's ports are not
// a row of the public speed test (its rows, rebuilt in speed-test.cpp, hold
// the hardware's 5.51 for its own loop); here they keep our figure.
constexpr double IramAgainstDma = 5.58;

const SpeedCase speedCases[] = {
  {"RomOddReads", Loop::RomOdd, Cpu::Idle, false, 9.47},
  {"RomOddReads16", Loop::RomOdd16, Cpu::Idle, false, 9.54},
  {"IramAgainstReadDma", Loop::Iram, Cpu::ReadsIram, false, IramAgainstDma},
  {"IramAgainstWriteDma", Loop::Iram, Cpu::WritesIram, false, IramAgainstDma},
  {"RomBesideItsDma", Loop::RomOdd, Cpu::StartsSa1Dma, false, 9.47},
  {"RomOddReadsDelayedSync", Loop::RomOdd, Cpu::Idle, true, 10.07},
  {"RomOddReads16DelayedSync", Loop::RomOdd16, Cpu::Idle, true, 10.11},
  {"IramAgainstDmaDelayedSync", Loop::Iram, Cpu::ReadsIram, true, 10.74},
  {"RomBesideItsDmaDelayedSync", Loop::RomOdd, Cpu::StartsSa1Dma, true, 10.07},
};

auto speedGame(const SpeedCase& c) -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  const std::vector<uint8_t> romLoop = {0xe8, 0xad, 0x01, 0x80, 0xea, 0xea, 0xea, 0x4c, 0x00, 0x91};
  const std::vector<uint8_t> iramLoop = {0xe8, 0xad, 0x00, 0x32, 0xad, 0x00, 0x32, 0xad, 0x00, 0x32,
                                         0xad, 0x00, 0x32, 0x4c, 0x00, 0x31};

  Headless::Code cpu{rom, 0x8000};
  cpu.emit({0x78, 0x18, 0xfb, 0xc2, 0x10});  // sei; clc; xce; rep #$10
  if(c.loop == Loop::Iram) {
    cpu.set8(0x2229, 0xff);
    for(uint32_t n = 0; n < iramLoop.size(); n++) cpu.set8(uint16_t(0x3100 + n), iramLoop[n]);
  }
  if(c.cpu == Cpu::ReadsIram || c.cpu == Cpu::WritesIram) {
    // VRAM's ports: the DMA must not reach the S-CPU's program in work RAM.
    cpu.set8(0x4300, c.cpu == Cpu::ReadsIram ? 0x08 : 0x88).set8(0x4301, c.cpu == Cpu::ReadsIram ? 0x18 : 0x39);
    cpu.set16(0x4302, 0x3000).set8(0x4304, 0x00).set16(0x4305, 0x0000);
  }
  releaseSA1(cpu);
  std::vector<uint8_t> wram;
  switch(c.cpu) {
  case Cpu::Idle: wram = {0x80, 0xfe}; break;
  case Cpu::ReadsIram:
  case Cpu::WritesIram: wram = {0xa9, 0x01, 0x8d, 0x0b, 0x42, 0x80, 0xf9}; break;  // lda #1; sta $420b; bra
  case Cpu::StartsSa1Dma:
    wram = {0xad, 0x12, 0x42, 0x10, 0xfb,  // until vertical blank
            0x8d, 0x36, 0x22,              // sta $2236: the DMA starts
            0xad, 0x12, 0x42, 0x30, 0xfb,  // until it ends
            0x80, 0xf1};
    break;
  }
  for(uint32_t n = 0; n < wram.size(); n++) cpu.set8(uint16_t(0x0100 + n), wram[n]);
  cpu.emit({0x4c, 0x00, 0x01});  // jmp $0100

  Headless::Code sa1{rom, SA1Entry};
  sa1.emit({0x18, 0xfb, 0xc2, 0x10, 0xa2, 0x00, 0x00});  // clc; xce; rep #$10; ldx #0
  if(c.cpu == Cpu::StartsSa1Dma) sa1.set8(0x2230, 0x81).set8(0x2238, 0xff).set8(0x2239, 0xff);
  if(c.loop == Loop::RomOdd16) sa1.emit({0xc2, 0x20});
  if(c.loop == Loop::Iram) sa1.emit({0x4c, 0x00, 0x31});
  else sa1.emit({0x4c, 0x00, 0x91});
  Headless::Code loop{rom, 0x9100};
  for(uint8_t byte : romLoop) loop.emit({byte});
  return sa1Cartridge(rom);
}

auto cycles(Loop loop) -> double {
  switch(loop) {
  case Loop::RomOdd: return 15;
  case Loop::RomOdd16: return 16;
  case Loop::Iram: return 21;
  }
  return 0;
}

class Speed : public testing::TestWithParam<SpeedCase> {};

TEST_P(Speed, MegahertzOfTheLoop) {
  auto& c = GetParam();
  Headless::Host host;
  boot(host, speedGame(c), c.delayedSync);
  double turns = countsPerFrame(host, {[] { return uint16_t(SuperFamicom::sa1.r.x); }})[0];
  double mhz = turns * cycles(c.loop) * SuperFamicom::system.cpuFrequency / (262 * 1364) / 1e6;
  EXPECT_NEAR(mhz, c.mhz, c.mhz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Rows, Speed, testing::ValuesIn(speedCases),
  [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

}
}

// Synchronized save states taken while the GSU runs: a GSU program that
// counts in r3 for ever from its cache, and an S-CPU that keeps reading r3.
// Each state, loaded into another console, goes on exactly as the console
// that made it, for several alignments of both programs and either method
// of bringing the threads to rest.

#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>
#include <headless/state-moments.hpp>
#include <superfamicom/coprocessor/superfx/superfx.hpp>

#include <string>
#include <vector>

namespace superfx_test {
namespace {

// Leading no-operations in each program: up to 16.
auto countingGame(uint32_t cpuShift, uint32_t gsuShift) -> molv::vector<uint8_t> {
  uint8_t loop = uint8_t(gsuShift + 7);
  std::vector<uint8_t> gsuProgram(gsuShift, 0x01);  // nop
  gsuProgram.insert(gsuProgram.end(), {
    0xfc, 0xff, 0xff,        // iwt r12,#$ffff
    0xfd, loop, 0x00,        // iwt r13,#loop
    0x01,                    // nop
    0xd3,                    // loop: inc r3
    0x3c, 0x01,              // loop; nop
    0x3c, 0x01,              // r12 ran out: loop again from $ffff
  });
  std::vector<uint8_t> cpuProgram(cpuShift, 0xea);  // nop
  cpuProgram.insert(cpuProgram.end(), {
    0x78,                    // sei
    0xa9, 0x09,              // lda #$09: RAM to the GSU
    0x8d, 0x3a, 0x30,        // sta $303a
    0xa2, 0x00,              // ldx #0
    0xbd, 0x00, 0x81,        // lda $8100,x
    0x9d, 0x00, 0x31,        // sta $3100,x: into the cache
    0xe8, 0xe0, 0x30, 0xd0, 0xf5,
    0x9c, 0x1e, 0x30,        // stz $301e
    0x9c, 0x1f, 0x30,        // stz $301f: go
    0xad, 0x06, 0x30, 0x8d, 0x00, 0x00,  // r3 to $0000-$0001
    0xad, 0x07, 0x30, 0x8d, 0x01, 0x00,
    0xee, 0x02, 0x00,                    // inc $0002
    0x80, 0xef,                          // bra back to the first lda
  });
  Headless::LoROMBuilder rom;
  for(uint32_t n = 0; n < cpuProgram.size(); n++) rom.at(0, n) = cpuProgram[n];
  for(uint32_t n = 0; n < gsuProgram.size(); n++) rom.at(0, 0x100 + n) = gsuProgram[n];
  auto image = rom.build();
  image[0x7fd6] = 0x15;  // Super FX with RAM
  return image;
}

struct Case {
  const char* name;
  uint32_t cpuShift;
  uint32_t gsuShift;
  const char* method;
  bool delayedSync;
};

struct SynchronizedStates : testing::TestWithParam<Case> {
  static constexpr uint32_t Moments = 12;

  auto boot(Headless::Host& host) -> bool {
    auto& test = GetParam();
    return Headless::startForStates(host, countingGame(test.cpuShift, test.gsuShift), "superfx-states.sfc",
                                    {true, test.delayedSync, test.method});
  }
};

TEST_P(SynchronizedStates, ResumeExactlyInAnotherConsole) {
  uint16_t count = 0;
  auto check = [&](uint32_t n, const Headless::Replay& replay, Headless::Host& host) {
    EXPECT_EQ(replay.fault(), "") << "moment " << n;
    if(!replay.loaded) return;
    // The GSU still runs its loop and the S-CPU still reads it.
    EXPECT_TRUE(SuperFamicom::superfx.sfr & Processor::GSU::G) << n;
    EXPECT_NE(host.readWord(0x7e0000), count) << "the GSU counts on after moment " << n;
    count = host.readWord(0x7e0000);
  };
  EXPECT_TRUE(Headless::replayInAnotherConsole([&](Headless::Host& host) { return boot(host); }, Moments, check)) << "the test game boots";
}

const Case cases[] = {
  {"Plain", 0, 0, "Fast", true},
  {"PlainStrict", 0, 0, "Strict", true},
  {"Shift1GsuShift1", 1, 1, "Fast", true},
  {"Shift3GsuShift2Strict", 3, 2, "Strict", true},
  {"Shift5", 5, 0, "Fast", true},
  {"Shift6GsuShift3", 6, 3, "Fast", true},
  {"Shift2EveryStep", 2, 1, "Fast", false},
  {"Shift7GsuShift5EveryStepStrict", 7, 5, "Strict", false},
};

INSTANTIATE_TEST_SUITE_P(States, SynchronizedStates, testing::ValuesIn(cases),
  [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}
}

// The Super FX in the whole console: a LoROM game on a Super FX board whose
// S-CPU program loads a GSU program into the instruction cache, starts it,
// waits for it to stop and copies what it computed and plotted into work
// RAM; and save states taken while the GSU runs.

#include <gtest/gtest.h>

#include <headless/chip-console.hpp>
#include <headless/rom-builder.hpp>
#include <headless/state-moments.hpp>
#include <superfamicom/coprocessor/superfx/superfx.hpp>

#include <vector>

namespace superfx_test {
namespace {

// Runs from the cache with the ROM bus left to the S-CPU, so that the
// S-CPU keeps running from ROM meanwhile.
const std::vector<uint8_t> gsuProgram = {
  0xa0, 0x05,              // ibt r0,#5
  0xa1, 0x07,              // ibt r1,#7
  0x51,                    // add r1
  0x3e, 0xf0, 0x00, 0x01,  // sm ($0100),r0
  0xa0, 0x03,              // ibt r0,#3
  0x4e,                    // color
  0xa1, 0x00,              // ibt r1,#0
  0x4c, 0x4c, 0x4c, 0x4c, 0x4c, 0x4c, 0x4c, 0x4c,  // plot x 8: one whole row
  0xa1, 0x02,              // ibt r1,#2
  0x3d, 0x4c,              // rpix
  0x3e, 0xa0, 0x81,        // sms ($0102),r0
  0xfc, 0xff, 0xff,        // iwt r12,#$ffff
  0xfd, 0x24, 0x00,        // iwt r13,#$0024
  0x01,                    // nop
  0xd3,                    // $24: inc r3
  0x3c,                    // loop
  0x01,                    // nop (delay slot)
  0x3e, 0xa3, 0x82,        // sms ($0104),r3
  0x00,                    // stop
  0x01, 0x01, 0x01, 0x01, 0x01,
};

auto superFXGame() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  rom.put(0x8000, {
    0x78,                    // sei
    0xa9, 0x09,              // lda #$09: RAM to the GSU, 4 bits per pixel
    0x8d, 0x3a, 0x30,        // sta $303a
    0x9c, 0x38, 0x30,        // stz $3038: screen base 0
    0x9c, 0x37, 0x30,        // stz $3037: STOP raises the IRQ
    0xa2, 0x00,              // ldx #0
    0xbd, 0x00, 0x81,        // lda $8100,x
    0x9d, 0x00, 0x31,        // sta $3100,x: into the cache
    0xe8,                    // inx
    0xe0, 0x30,              // cpx #$30
    0xd0, 0xf5,              // bne
    0x9c, 0x1e, 0x30,        // stz $301e
    0x9c, 0x1f, 0x30,        // stz $301f: go
    0xad, 0x30, 0x30,        // lda $3030
    0x29, 0x20,              // and #$20
    0xd0, 0xf9,              // bne: until G falls
    0xad, 0x31, 0x30, 0x8d, 0x00, 0x00,        // the IRQ bit
    0xaf, 0x00, 0x01, 0x70, 0x8d, 0x01, 0x00,  // the sum
    0xaf, 0x01, 0x01, 0x70, 0x8d, 0x02, 0x00,
    0xaf, 0x02, 0x01, 0x70, 0x8d, 0x03, 0x00,  // the pixel read back
    0xaf, 0x00, 0x00, 0x70, 0x8d, 0x04, 0x00,  // planes 0 and 1 of the row
    0xaf, 0x01, 0x00, 0x70, 0x8d, 0x05, 0x00,
    0xaf, 0x04, 0x01, 0x70, 0x8d, 0x06, 0x00,  // the loop count
    0xa9, 0x01, 0x8d, 0x07, 0x00,              // done
    0x80, 0xfe,              // bra *
  });
  for(uint32_t n = 0; n < gsuProgram.size(); n++) rom.at(0, 0x100 + n) = gsuProgram[n];
  auto image = rom.build();
  image[0x7fd6] = 0x15;  // Super FX with RAM
  return image;
}

const uint8_t expectedResults[8] = {0x80, 12, 0, 3, 0xff, 0xff, 0xff, 1};

struct Console : Headless::ChipConsole {
  Console() : ChipConsole(superFXGame(), "superfx-test.sfc", 0x7e0000, 8) {}
};

TEST_F(Console, CpuStartsTheGsuAndReadsWhatItComputed) {
  host.run(4);
  EXPECT_EQ(results(), std::vector<uint8_t>(expectedResults, expectedResults + 8));
}

TEST_P(Console, StatesTakenWhileTheGsuRunsRoundTrip) {
  host.run(1);
  ASSERT_TRUE(SuperFamicom::superfx.sfr & Processor::GSU::G) << "the GSU is meant to be running";
  auto trip = Headless::roundTripState(host, GetParam(), 3, [&] { return results(); });
  EXPECT_EQ(trip.fault(), "");
  EXPECT_EQ(trip.observed, std::vector<uint8_t>(expectedResults, expectedResults + 8));
}

INSTANTIATE_TEST_SUITE_P(States, Console, testing::Bool(), Console::stateKind);

}
}

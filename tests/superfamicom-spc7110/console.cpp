// The SPC7110 and its Epson clock in the whole console: the S-CPU
// multiplies, divides and starts a tile transfer, waiting on the busy and
// ready bits that the chip's thread clears after its delays, then reads a
// clock register over the nibble interface. Save states taken while the
// chips run round trip exactly.

#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>
#include <headless/state-moments.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>

#include <vector>

namespace spc7110_test {
namespace {

auto game() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  rom.put(0x8000, {
    0x78, 0x18, 0xfb,              // sei; clc; xce: 8-bit A, X and Y
    0xa9, 0x01, 0x8d, 0x2e, 0x48,  // signed
    0xa9, 0xff, 0x8d, 0x20, 0x48, 0x8d, 0x21, 0x48,  // -1
    0xa9, 0x02, 0x8d, 0x24, 0x48, 0x9c, 0x25, 0x48,  // times 2: starts
    0xa2, 0x00,                    // ldx #0
    0xe8, 0x2c, 0x2f, 0x48, 0x30, 0xfa,  // inx; bit $482f; bmi: while busy
    0x8e, 0x00, 0x00,              // stx $0000
    0xad, 0x28, 0x48, 0x8d, 0x01, 0x00, 0xad, 0x2b, 0x48, 0x8d, 0x02, 0x00,
    0xa9, 0xf9, 0x8d, 0x20, 0x48,  // dividend -7 ...
    0xa9, 0xff, 0x8d, 0x22, 0x48, 0x8d, 0x23, 0x48,
    0xa9, 0x02, 0x8d, 0x26, 0x48, 0x9c, 0x27, 0x48,  // ... by 2: starts
    0xad, 0x2f, 0x48, 0x8d, 0x09, 0x00,  // still busy
    0xe8, 0x2c, 0x2f, 0x48, 0x30, 0xfa,
    0xad, 0x28, 0x48, 0x8d, 0x03, 0x00, 0xad, 0x2c, 0x48, 0x8d, 0x04, 0x00,
    0x9c, 0x01, 0x48, 0x9c, 0x02, 0x48, 0x9c, 0x03, 0x48, 0x9c, 0x04, 0x48,  // table entry 0
    0xa9, 0x01, 0x8d, 0x0b, 0x48,  // a row stride of its own
    0x9c, 0x07, 0x48,              // of 0: every row of a tile is the first
    0x9c, 0x06, 0x48,              // start
    0xad, 0x0c, 0x48, 0x8d, 0x05, 0x00,
    0x2c, 0x0c, 0x48, 0x10, 0xfb,  // bit $480c; bpl: until ready
    0xad, 0x00, 0x48, 0x8d, 0x06, 0x00, 0xad, 0x00, 0x48, 0x8d, 0x07, 0x00,
    0xa9, 0x01, 0x8d, 0x40, 0x48,  // select the clock
    0xa9, 0x0c, 0x8d, 0x41, 0x48,  // read ...
    0x2c, 0x42, 0x48, 0x10, 0xfb,
    0xa9, 0x01, 0x8d, 0x41, 0x48,  // ... from register 1
    0x2c, 0x42, 0x48, 0x10, 0xfb,
    0xad, 0x41, 0x48, 0x8d, 0x08, 0x00,
    0xa9, 0x01, 0x8d, 0x0f, 0x00,  // done
    0xee, 0x10, 0x00, 0x80, 0xfb,  // inc $0010; bra
  });
  // Table entry 0: mode 1 (2 bits per pixel) from data-ROM address 4.
  return Headless::spc7110Image(rom.build(), {0x01, 0x00, 0x00, 0x04, 0xff, 0x00, 0x00, 0x00});
}

struct Console : testing::TestWithParam<bool> {
  Headless::Host host;

  void SetUp() override {
    ASSERT_TRUE(host.start(game(), "spc7110-test.sfc", {{"Hacks/PPU/Fast", "true"}, {"Hacks/Entropy", "None"}}));
  }
  auto results() -> std::vector<uint8_t> { return host.read(0x7e0001, 15); }
};

TEST_F(Console, TheChipsWorkWithTheirDelays) {
  EXPECT_TRUE(SuperFamicom::cartridge.has.SPC7110);
  EXPECT_TRUE(SuperFamicom::cartridge.has.EpsonRTC);
  host.run(2);
  EXPECT_GE(host.read(0x7e0000), 1u);
  const std::vector<uint8_t> expected = {
    0xfe, 0xff,  // -1 * 2
    0xfd, 0xff,  // -7 / 2 = -3 remainder -1
    0x80,        // ready 20 clocks after the start, before the next read
    0x00, 0x00,  // the decoded bytes, checked below
    0x08,        // seconds' tens and the battery-failure flag of a clock without a file
    0x81,        // busy right after the divide starts (40 clocks); bit 0 left by the multiply
    0x00, 0x00, 0x00, 0x00, 0x00,
    0x01,        // done
  };
  auto got = results();
  got[5] = got[6] = 0;
  EXPECT_EQ(got, expected);
  // The decoded bytes are those of the chip's own decoder on the same stream.
  EXPECT_EQ(host.read(0x7e0006), SuperFamicom::spc7110.tileBuffer[0]);
  EXPECT_EQ(host.read(0x7e0007), SuperFamicom::spc7110.tileBuffer[1]);
}

TEST_P(Console, StatesTakenWhileTheChipsRunRoundTrip) {
  host.run(2);
  auto count = [&] { return std::vector<uint8_t>{host.read(0x000010)}; };
  EXPECT_EQ(Headless::roundTripState(host, GetParam(), 2, count).fault(), "");
}

INSTANTIATE_TEST_SUITE_P(States, Console, testing::Bool(),
  [](const testing::TestParamInfo<bool>& info) { return info.param ? "Synchronized" : "Raw"; });

}
}

// The SA-1 in the whole console: the S-CPU puts a program into I-RAM, lets
// the SA-1 out of reset, and waits for its message; the SA-1 multiplies on
// its arithmetic unit, leaves the product in I-RAM, sends the message and
// keeps counting. Save states taken while it counts round trip exactly.

#include <gtest/gtest.h>

#include "cartridge.hpp"

#include <headless/host.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>

#include <vector>

namespace sa1_test {
namespace {

const std::vector<uint8_t> sa1Program = {
  0xa9, 0xff, 0x8d, 0x2a, 0x22,  // I-RAM open to the SA-1
  0x9c, 0x50, 0x22,        // stz $2250: multiply
  0xa9, 0xfe, 0x8d, 0x51, 0x22,
  0xa9, 0xff, 0x8d, 0x52, 0x22,  // A = -2
  0xa9, 0x03, 0x8d, 0x53, 0x22,
  0x9c, 0x54, 0x22,        // B = 3
  0xad, 0x06, 0x23, 0x8d, 0x00, 0x31,
  0xad, 0x07, 0x23, 0x8d, 0x01, 0x31,
  0xa9, 0x05, 0x8d, 0x09, 0x22,  // message 5 to the S-CPU
  0xee, 0x10, 0x31,        // $302b: inc $3110
  0x80, 0xfb,              // bra $302b
};

auto sa1Game() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  rom.put(0x8000, {
    0x78,                    // sei
    0xa9, 0xff, 0x8d, 0x29, 0x22,  // I-RAM open to the S-CPU
    0xea,                    // nop: the fast save method takes the first thread
                             // that reports; this layout lets both rest there
    0xa2, 0x00,              // ldx #0
    0xbd, 0x00, 0x81,        // lda $8100,x
    0x9d, 0x00, 0x30,        // sta $3000,x: into I-RAM
    0xe8, 0xe0, 0x40, 0xd0, 0xf5,
    0x9c, 0x03, 0x22,        // reset vector $3000
    0xa9, 0x30, 0x8d, 0x04, 0x22,
    0x9c, 0x00, 0x22,        // out of reset
    0xad, 0x00, 0x23,        // lda $2300
    0x29, 0x0f, 0xc9, 0x05, 0xd0, 0xf7,  // until the message is 5
    0xad, 0x00, 0x31, 0x8d, 0x00, 0x00,
    0xad, 0x01, 0x31, 0x8d, 0x01, 0x00,
    0xa9, 0x01, 0x8d, 0x02, 0x00,
    0x80, 0xfe,
  });
  for(uint32_t n = 0; n < sa1Program.size(); n++) rom.at(0, 0x100 + n) = sa1Program[n];
  return sa1Cartridge(rom);
}

struct Console : testing::TestWithParam<bool> {
  Headless::Host host;

  void SetUp() override {
    ASSERT_TRUE(host.insert(sa1Game(), "sa1-test.sfc"));
    ASSERT_TRUE(host.configure("Hacks/PPU/Fast", "true"));
    ASSERT_TRUE(host.configure("Hacks/Entropy", "None"));
    ASSERT_TRUE(host.boot());
  }
  auto results() -> std::vector<uint8_t> { return {host.read(0x7e0000), host.read(0x7e0001), host.read(0x7e0002)}; }
};

TEST_F(Console, CpuStartsTheSa1AndReadsItsProduct) {
  host.run(2);
  EXPECT_EQ(results(), (std::vector<uint8_t>{0xfa, 0xff, 0x01}));
  uint8_t count = host.read(0x003110);
  host.run(1);
  EXPECT_NE(host.read(0x003110), count) << "the SA-1 keeps running";
}

TEST_P(Console, StatesTakenWhileTheSa1RunsRoundTrip) {
  bool synchronize = GetParam();
  host.run(2);
  auto state = host.interface().serialize(synchronize);
  ASSERT_GT(state.size(), 0u);
  std::vector<uint8_t> saved(state.data(), state.data() + state.size());
  host.run(2);
  uint8_t count = host.read(0x003110);

  molv::serializer load(saved.data(), uint32_t(saved.size()));
  ASSERT_TRUE(host.interface().unserialize(load, !synchronize));
  auto again = host.interface().serialize(synchronize);
  EXPECT_EQ(std::vector<uint8_t>(again.data(), again.data() + again.size()), saved) << "not bit-identical";

  molv::serializer reload(saved.data(), uint32_t(saved.size()));
  ASSERT_TRUE(host.interface().unserialize(reload, !synchronize));
  host.run(2);
  EXPECT_EQ(host.read(0x003110), count) << "the same count after the same frames";
  EXPECT_EQ(results(), (std::vector<uint8_t>{0xfa, 0xff, 0x01}));
}

INSTANTIATE_TEST_SUITE_P(States, Console, testing::Bool(),
  [](const testing::TestParamInfo<bool>& info) { return info.param ? "Synchronized" : "Raw"; });

}
}

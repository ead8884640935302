// The SA-1 in the whole console: the S-CPU puts a program into I-RAM, lets
// the SA-1 out of reset, and waits for its message; the SA-1 multiplies on
// its arithmetic unit, leaves the product in I-RAM, sends the message and
// keeps counting. Save states taken while it counts round trip exactly.

#include <gtest/gtest.h>

#include "game.hpp"

#include <headless/host.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>

#include <vector>

namespace sa1_test {
namespace {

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

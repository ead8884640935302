// The core's block of a save state: 16 bytes in a fixed order.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <molv/serializer.hpp>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

auto saved(FlatBus& cpu) -> std::vector<uint8_t> {
  molv::serializer size;
  cpu.serialize(size);
  molv::serializer save(size.size());
  cpu.serialize(save);
  return {save.data(), save.data() + save.size()};
}

TEST(SPC700State, LayoutAndRoundTrip) {
  auto cpu = std::make_unique<FlatBus>();
  cpu->r.pc = 0xbeef;
  cpu->r.a = 0x12;
  cpu->r.y = 0x34;
  cpu->r.x = 0x56;
  cpu->r.s = 0x78;
  cpu->r.p = 0xa5;  // N, P, I, C
  cpu->waiting = true;
  cpu->stopped = false;

  auto bytes = saved(*cpu);
  const std::vector<uint8_t> layout = {
    0xef, 0xbe,              // PC
    0x12, 0x34,              // YA: A then Y
    0x56, 0x78,              // X, S
    1, 0, 1, 0, 0, 1, 0, 1,  // C Z I H B P V N
    1, 0,                    // waiting, stopped
  };
  EXPECT_EQ(bytes, layout);

  auto copy = std::make_unique<FlatBus>();
  copy->power();
  molv::serializer load(bytes.data(), uint32_t(bytes.size()));
  copy->serialize(load);
  EXPECT_EQ(load.size(), 16u);
  EXPECT_EQ(saved(*copy), layout);
  EXPECT_EQ(copy->r.pc, 0xbeef);
  EXPECT_EQ(copy->r.ya(), 0x3412);
  EXPECT_EQ(uint8_t(copy->r.p), 0xa5);
  EXPECT_TRUE(copy->waiting);
  EXPECT_FALSE(copy->stopped);
}

TEST(SPC700State, AnyNonZeroFlagByteLoadsAsSet) {
  std::vector<uint8_t> bytes(16, 0);
  for(size_t n = 6; n < 16; n++) bytes[n] = uint8_t(0x80 >> (n - 6) % 8) | 0x02;
  auto cpu = std::make_unique<FlatBus>();
  molv::serializer load(bytes.data(), uint32_t(bytes.size()));
  cpu->serialize(load);
  EXPECT_EQ(uint8_t(cpu->r.p), 0xff);
  EXPECT_TRUE(cpu->waiting);
  EXPECT_TRUE(cpu->stopped);
}

}
}

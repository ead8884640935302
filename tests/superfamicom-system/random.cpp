// The console's PCG32 generator.

#include <gtest/gtest.h>

#include <superfamicom/system/random.hpp>

namespace system_test {
namespace {

using SuperFamicom::Random;

TEST(Random, SeedingStartsSequenceZeroAtTheGivenState) {
  Random random;
  random.seed(0x1234);
  EXPECT_EQ(random.increment, 1u);
  EXPECT_EQ(random.state, (0x1234ull + 1) * Random::Multiplier + 1);
}

// The published PCG32 demonstration: initial state 42, sequence 54 yields
// 0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, ... Each draw takes two of
// them, the first in the high half and the second in the low half.
TEST(Random, DrawsFollowThePublishedSequence) {
  Random random;
  random.level = Random::High;
  random.increment = 54 << 1 | 1;
  random.state = (random.increment + 42) * Random::Multiplier + random.increment;
  EXPECT_EQ(random.random(), 0xa15c02b7'7b47f409ull);
  EXPECT_EQ(random.random(), 0xba1d3330'83d2f293ull);
}

TEST(Random, NoEntropyDrawsZeroAndLeavesTheState) {
  Random random;
  random.seed(7);
  random.level = Random::None;
  auto state = random.state;
  for(int n = 0; n < 4; n++) EXPECT_EQ(random.random(), 0u);
  EXPECT_EQ(random.state, state);

  random.level = Random::Low;
  EXPECT_NE(random.random(), 0u);
  EXPECT_NE(random.state, state);
}

TEST(Random, StateIsTwentyBytesAndRestoresTheSequence) {
  Random random;
  random.level = Random::Low;
  random.seed(99);
  random.random();

  molv::serializer size;
  random.serialize(size);
  EXPECT_EQ(size.size(), 20u);

  molv::serializer save(20);
  random.serialize(save);
  auto expected = random.random();

  Random copy;
  molv::serializer load(save.data(), save.size());
  copy.serialize(load);
  EXPECT_EQ(copy.level, Random::Low);
  EXPECT_EQ(copy.random(), expected);
}

}
}

// Rate control allocates nothing per frame. (Left out under the sanitizers,
// which own operator new.)

#include <gtest/gtest.h>

#if !defined(__SANITIZE_ADDRESS__)

#include "fake-audio.hpp"
#include "support/allocation-counter.hpp"

using tarquil::test::allocations;

namespace {
// Reports a fixed fill of 0.2 and only sums the frames it gets, so the driver adds no allocation
// of its own to the count.
struct Counting : kestrin::AudioDriver {
  using AudioDriver::AudioDriver;
  auto hasDynamic() -> bool override { return true; }
  auto level() -> double override { return 0.2; }
  auto output(const double frame[]) -> void override { sum += frame[0] + frame[1]; }
  double sum = 0.0;
};
struct Front : kestrin::Audio {
  auto construct(const molv::string&) -> kestrin::AudioDriver* override { return new Counting(*this); }
};
}

TEST(RateControl, OutputAllocatesNothing) {
  Front audio;
  audio.create("Counting");
  audio.setChannels(2);
  ASSERT_TRUE(audio.setDynamic(true));
  double frame[2] = {0.1, -0.1};
  // Read only after create, setChannels and setDynamic, so what they allocate is left out and the
  // difference covers the 10,000 output calls alone.
  uint64_t before = allocations;
  for(int n = 0; n < 10000; n++) {
    frame[0] = -frame[0];
    audio.output(frame, 2);
  }
  EXPECT_EQ(allocations - before, 0u);
}

#endif

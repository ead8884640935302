// Conversion of f64 samples to the device formats.

#include <gtest/gtest.h>

#include <cmath>

#include <kestrin/audio/sample.hpp>

using namespace kestrin;

// 1.0 scales to 32767 on both sides of zero, so -32768 appears just where the input saturates, as
// for -1.5; NaN gives 0 in all three formats.
TEST(SampleConversion, IntegersTruncateAndSaturateFloatsClamp) {
  struct Case { double in; int16_t i16; int32_t i32; float f32; };
  for(auto c : {
    Case{1.0, 32767, 2147483647, 1.0f},
    Case{-1.0, -32767, -2147483647, -1.0f},
    Case{1.5, 32767, 2147483647, 1.0f},
    Case{-1.5, -32768, (int32_t)0x80000000u, -1.0f},
    Case{0.5, 16383, 1073741823, 0.5f},          // 16383.5 and 1073741823.5 truncated
    Case{-0.5, -16383, -1073741823, -0.5f},      // toward zero, not down
    Case{0.0, 0, 0, 0.0f},
    Case{NAN, 0, 0, 0.0f},
  }) {
    EXPECT_EQ(sample::toInt16(c.in), c.i16) << c.in;
    EXPECT_EQ(sample::toInt32(c.in), c.i32) << c.in;
    EXPECT_EQ(sample::toFloat(c.in), c.f32) << c.in;
  }
  double frame[2] = {-1.0, 2.0};
  // -1.0 becomes -32767, which is 0x8001 in the low half; 2.0 saturates to 32767, 0x7fff in the
  // high half.
  EXPECT_EQ(sample::toStereo16(frame), 0x7fff8001u) << "left low, right high";
}

#include <gtest/gtest.h>

#include <molv/dsp.hpp>

#include <cmath>
#include <ostream>

namespace {

using molv::DSP::Biquad;
using molv::DSP::DCRemoval;
using molv::DSP::OnePole;

constexpr double Pi = 3.14159265358979323846;

// Amplitude of the filter's settled answer to a unit sine, from its power.
template<typename Filter>
auto gainAt(Filter& filter, double frequency, double rate) -> double {
  double power = 0.0;
  uint32_t length = (uint32_t)(rate * 0.5), counted = 0;
  for(uint32_t n = 0; n < length; n++) {
    double y = filter.process(std::sin(2.0 * Pi * frequency * n / rate));
    if(n >= length / 2) power += y * y, counted++;
  }
  return std::sqrt(2.0 * power / counted);
}

TEST(Butterworth, SectionQualities) {
  struct Case { uint32_t order, phase; double quality; };
  for(auto c : {Case{2, 0, 0.7071067812}, Case{4, 0, 0.5411961001}, Case{4, 1, 1.3065629649},
                Case{6, 0, 0.5176380902}, Case{6, 1, 0.7071067812}, Case{6, 2, 1.9318516526}}) {
    EXPECT_NEAR(Biquad::butterworth(c.order, c.phase), c.quality, 1e-9) << c.order << "/" << c.phase;
  }
}

struct BiquadCase {
  Biquad::Type type;
  double frequency;  // of the test sine
  double low, high;  // bounds of its gain
};

auto PrintTo(const BiquadCase& c, std::ostream* os) -> void {
  *os << (c.type == Biquad::Type::LowPass ? "low-pass at " : "high-pass at ") << c.frequency << " Hz";
}

class BiquadResponse : public ::testing::TestWithParam<BiquadCase> {};

// A 1 kHz Butterworth section at 48 kHz: flat on its pass side, -3 dB at the
// cutoff, falling 12 dB per octave on its stop side.
TEST_P(BiquadResponse, ShapesASine) {
  auto& c = GetParam();
  Biquad filter;
  filter.reset(c.type, 1000.0, 48000.0, Biquad::butterworth(2, 0));
  double gain = gainAt(filter, c.frequency, 48000.0);
  EXPECT_GE(gain, c.low) << c.frequency;
  EXPECT_LE(gain, c.high) << c.frequency;
}

INSTANTIATE_TEST_SUITE_P(Cases, BiquadResponse, ::testing::Values(
  BiquadCase{Biquad::Type::LowPass, 50.0, 0.995, 1.001},
  BiquadCase{Biquad::Type::LowPass, 1000.0, 0.700, 0.714},
  BiquadCase{Biquad::Type::LowPass, 8000.0, 0.010, 0.020},
  BiquadCase{Biquad::Type::HighPass, 8000.0, 0.995, 1.001},
  BiquadCase{Biquad::Type::HighPass, 1000.0, 0.700, 0.714},
  BiquadCase{Biquad::Type::HighPass, 125.0, 0.010, 0.020}
));

TEST(Biquad, TransposedDirectFormIIImpulse) {
  Biquad filter;
  filter.reset(Biquad::Type::LowPass, 3000.0, 32000.0, 0.8, 0.0);
  EXPECT_EQ(filter.gain, 0.0);
  EXPECT_EQ(filter.quality, 0.8);
  EXPECT_EQ(filter.samplingFrequency, 32000.0);
  // The impulse answer of (a0 + a1 z^-1 + a2 z^-2) / (1 + b1 z^-1 + b2 z^-2).
  double y0 = filter.process(1.0);
  double y1 = filter.process(0.0);
  double y2 = filter.process(0.0);
  EXPECT_DOUBLE_EQ(y0, filter.a0);
  EXPECT_DOUBLE_EQ(y1, filter.a1 - filter.b1 * y0);
  EXPECT_DOUBLE_EQ(y2, filter.a2 - filter.b1 * y1 - filter.b2 * y0);
  // A low-pass passes DC whole: the coefficients sum to the denominator's.
  EXPECT_NEAR((filter.a0 + filter.a1 + filter.a2) / (1.0 + filter.b1 + filter.b2), 1.0, 1e-12);

  // A reset clears the state.
  filter.reset(Biquad::Type::LowPass, 3000.0, 32000.0, 0.8);
  EXPECT_EQ(filter.z1, 0.0);
  EXPECT_EQ(filter.z2, 0.0);
}

TEST(OnePole, LowPassPassesDCAndHalvesPowerAtItsCutoff) {
  OnePole filter;
  filter.reset(OnePole::Type::LowPass, 500.0, 32000.0);
  EXPECT_NEAR(filter.a0 + filter.b1, 1.0, 1e-15);
  double y = 0.0;
  for(int n = 0; n < 4000; n++) y = filter.process(0.25);
  EXPECT_NEAR(y, 0.25, 1e-9);
  filter.reset(OnePole::Type::LowPass, 500.0, 32000.0);
  EXPECT_NEAR(gainAt(filter, 500.0, 32000.0), std::sqrt(0.5), 0.01);
  filter.reset(OnePole::Type::LowPass, 500.0, 32000.0);
  EXPECT_LT(gainAt(filter, 8000.0, 32000.0), 0.1);
}

TEST(OnePole, HighPassPassesTheTopWholeAndDampsDC) {
  OnePole filter;
  filter.reset(OnePole::Type::HighPass, 500.0, 32000.0);
  EXPECT_LT(filter.b1, 0.0);
  // An alternating signal (half the sampling rate) passes whole.
  double y = 0.0;
  for(int n = 0; n < 200; n++) y = filter.process(n & 1 ? -1.0 : 1.0);
  EXPECT_NEAR(std::abs(y), 1.0, 1e-9);
  filter.reset(OnePole::Type::HighPass, 500.0, 32000.0);
  for(int n = 0; n < 200; n++) y = filter.process(1.0);
  EXPECT_LT(y, 1.0);
  EXPECT_NEAR(y, filter.a0 / (1.0 - filter.b1), 1e-9);
}

TEST(DCRemoval, RemovesAnOffsetAndKeepsTheSignal) {
  DCRemoval filter;
  double y = 0.0;
  for(int n = 0; n < 20000; n++) y = filter.process(0.5);
  EXPECT_NEAR(y, 0.0, 1e-4);

  filter.reset();
  EXPECT_EQ(filter.output, 0.0);
  EXPECT_EQ(filter.input, 0.0);
  // A first step passes whole, then decays by 0.999 per sample.
  EXPECT_DOUBLE_EQ(filter.process(1.0), 1.0);
  EXPECT_DOUBLE_EQ(filter.process(1.0), 0.999);
  EXPECT_DOUBLE_EQ(filter.output, 0.999);
  EXPECT_DOUBLE_EQ(filter.input, 1.0);

  filter.reset();
  EXPECT_NEAR(gainAt(filter, 1000.0, 32000.0), 1.0, 0.01);
}

}

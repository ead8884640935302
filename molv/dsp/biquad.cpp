/*
 * Derives the coefficients that process() applies per sample, by the bilinear transform; reset
 * must run first, as all coefficients start at zero.
 */
#include <molv/dsp/biquad.hpp>

#include <cmath>

namespace molv::DSP {

namespace {
  constexpr long double Pi = 3.141592653589793238462643383279502884L;
}

auto Biquad::reset(Type type, double cutoffFrequency, double samplingFrequency, double quality, double gain) -> void {
  this->type = type;
  this->cutoffFrequency = cutoffFrequency;
  this->samplingFrequency = samplingFrequency;
  this->quality = quality;
  this->gain = gain;
  z1 = 0.0;
  z2 = 0.0;

  // The tangent in extended precision: near Nyquist it grows steeply.
  double k = (double)std::tan(Pi * cutoffFrequency / samplingFrequency);
  double q = quality;
  double n = 1.0 / (1.0 + k / q + k * k);
  if(type == Type::HighPass) {
    a0 = n;
    a1 = -2.0 * n;
    a2 = n;
  } else {
    a0 = k * k * n;
    a1 = 2.0 * a0;
    a2 = a0;
  }
  // Both types share these feedback terms; n has already scaled them so that the leading one is 1.
  b1 = 2.0 * (k * k - 1.0) * n;
  b2 = (1.0 - k / q + k * k) * n;
}

auto Biquad::butterworth(uint32_t order, uint32_t phase) -> double {
  long double n = order;
  // Order 4 gives about 0.541 for phase 0 and 1.307 for phase 1.
  return (double)(-0.5L / std::cos(Pi * (phase + n + 0.5L) / n));
}

}

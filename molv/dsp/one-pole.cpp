/*
 * Computes the pole b1 from the cutoff's cosine, then a0 for unity gain at DC (low-pass) or
 * Nyquist (high-pass).
 */
#include <molv/dsp/one-pole.hpp>

#include <cmath>

namespace molv::DSP {

namespace {
  constexpr long double Pi = 3.141592653589793238462643383279502884L;
}

auto OnePole::reset(Type type, double cutoffFrequency, double samplingFrequency) -> void {
  this->type = type;
  this->cutoffFrequency = cutoffFrequency;
  this->samplingFrequency = samplingFrequency;
  z1 = 0.0;

  double x = (double)std::cos(2.0L * Pi * cutoffFrequency / samplingFrequency);
  if(type == Type::HighPass) {
    double f = -2.0 - x;
    b1 = f + std::sqrt(f * f - 1.0);
    a0 = 1.0 + b1;
  } else {
    // The cosine never exceeds 1, so f is at least 1 and the root stays real.
    double f = 2.0 - x;
    b1 = f - std::sqrt(f * f - 1.0);
    a0 = 1.0 - b1;
  }
}

}

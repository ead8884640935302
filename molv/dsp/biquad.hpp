#pragma once

// Second-order IIR section in transposed direct form II, with low-pass and
// high-pass coefficients from a cutoff, a sampling rate and a quality.

#include <cstdint>

namespace molv::DSP {

struct Biquad {
  enum class Type : uint32_t { LowPass = 0, HighPass = 1 };

  // Sets the coefficients and clears the state. gain is stored only.
  auto reset(Type type, double cutoffFrequency, double samplingFrequency, double quality, double gain = 0.0) -> void;

  auto process(double x) -> double {
    double y = a0 * x + z1;
    z1 = a1 * x + z2 - b1 * y;
    z2 = a2 * x - b2 * y;
    return y;
  }

  // Quality of section |phase| (0 .. order/2 - 1) of an even-order
  // Butterworth chain built from biquads.
  static auto butterworth(uint32_t order, uint32_t phase) -> double;

  Type type = Type::LowPass;
  double cutoffFrequency = 0.0;
  double samplingFrequency = 0.0;
  double quality = 0.0;
  double gain = 0.0;
  double a0 = 0.0, a1 = 0.0, a2 = 0.0;
  double b1 = 0.0, b2 = 0.0;
  double z1 = 0.0, z2 = 0.0;
};

}

#pragma once

// First-order IIR filter: y = a0*x + b1*y[-1], low-pass or high-pass.

#include <cstdint>

namespace molv::DSP {

struct OnePole {
  enum class Type : uint32_t { LowPass = 0, HighPass = 1 };

  // Sets the coefficients and clears the state.
  auto reset(Type type, double cutoffFrequency, double samplingFrequency) -> void;

  auto process(double x) -> double {
    double y = a0 * x + b1 * z1;
    z1 = y;
    return y;
  }

  Type type = Type::LowPass;
  double cutoffFrequency = 0.0;
  double samplingFrequency = 0.0;
  double a0 = 0.0;
  double b1 = 0.0;
  double z1 = 0.0;
};

}

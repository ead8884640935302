#pragma once

// Removes a constant offset: a zero at DC and a pole just inside it,
// y = x - x[-1] + 0.999*y[-1].

namespace molv::DSP {

struct DCRemoval {
  auto reset() -> void { output = 0.0; input = 0.0; }

  auto process(double x) -> double {
    double y = 0.999 * output + x - input;
    input = x;
    output = y;
    return y;
  }

  double output = 0.0;  // previous output
  double input = 0.0;   // previous input
};

}

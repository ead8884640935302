/*
 * Slides a 4 x 4 window over the work picture and writes the block the rule returns, filling two
 * output rows per input row.
 */
#pragma once

// The walk of the three SaI kernels, included by each filter's file to
// instantiate its own kernel beside its rule.

#include <frontend/filter/sai.hpp>

namespace Filter::SaI {

template<typename Rule>
auto kernel(const uint32_t* source, uint32_t sourcePitch, uint32_t* output, uint32_t outputPitch, uint32_t width,
            uint32_t height) -> void {
  // Signed, so that p[-s - 1] steps backwards instead of wrapping to a huge offset.
  const int64_t s = sourcePitch / 4;
  outputPitch /= 4;
  for(uint32_t y = 0; y < height; y++) {
    auto top = output + uint64_t(2 * y) * outputPitch;
    auto bottom = top + outputPitch;
    for(uint32_t x = 0; x < width; x++) {
      auto p = source + int64_t(y) * s + x;
      // For the last pixel, P sits at offset 2 * s + 1 from the picture's end, the last of the 2 *
      // s + 2 colours cleared there.
      Block block = Rule::blend(Neighbourhood{p[-s - 1], p[-s], p[-s + 1], p[-s + 2],
                                              p[-1], p[0], p[1], p[2],
                                              p[s - 1], p[s], p[s + 1], p[s + 2],
                                              p[2 * s - 1], p[2 * s], p[2 * s + 1], p[2 * s + 2]});
      top[2 * x] = block.topLeft;
      top[2 * x + 1] = block.topRight;
      bottom[2 * x] = block.bottomLeft;
      bottom[2 * x + 1] = block.bottomRight;
    }
  }
}

}

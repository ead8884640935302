#pragma once

// The walk of the filters that draw each input row as two output rows
// (Scanlines, Scale2x, LQ2x, HQ2x). Rows beyond the picture's top and
// bottom are the row itself.

#include <frontend/filter/filter.hpp>

namespace Filter {

struct RowPair {
  const uint16_t* above;
  const uint16_t* in;
  const uint16_t* below;
  uint32_t* top;
  uint32_t* bottom;
};

// `row` once per input row, top to bottom; pitches in bytes.
template<typename Row>
inline auto doubledRows(uint32_t* output, uint32_t outputPitch, const uint16_t* input, uint32_t inputPitch,
                        uint32_t height, Row row) -> void {
  outputPitch /= 4;
  inputPitch /= 2;
  for(uint32_t y = 0; y < height; y++) {
    auto in = input + uint64_t(y) * inputPitch;
    auto top = output + uint64_t(2 * y) * outputPitch;
    row(RowPair{y > 0 ? in - inputPitch : in, in, y + 1 < height ? in + inputPitch : in, top, top + outputPitch});
  }
}

}

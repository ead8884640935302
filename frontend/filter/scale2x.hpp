#pragma once

// Scale2x: the edge-preserving 2x enlargement. Each pixel becomes a 2 x 2
// block whose corners take an edge neighbour where two neighbours meeting
// at that corner agree and the picture is not flat across the pixel.
// Inputs up to 256 x 240.

#include <frontend/filter/filter.hpp>

namespace Filter::Scale2x {

auto size(uint32_t& width, uint32_t& height) -> void;
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;

}

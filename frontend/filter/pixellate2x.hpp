#pragma once

// Pixellate2x: repeats pixels to double a low-resolution picture; a width
// above 256 or a height above 240 is kept as it is. Inputs up to 512 x 480.

#include <frontend/filter/filter.hpp>

namespace Filter::Pixellate2x {

auto size(uint32_t& width, uint32_t& height) -> void;
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;

}

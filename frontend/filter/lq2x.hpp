#pragma once

// LQ2x: a Scale2x-like 2x enlargement that blends a pixel with the edge
// neighbour it extends instead of copying that neighbour. Inputs up to
// 256 x 240.

#include <frontend/filter/filter.hpp>

namespace Filter {

// Per 5-bit field, the floor of the mean of two 15-bit colours.
constexpr auto avg15(uint32_t p, uint32_t q) -> uint32_t { return (p + q - ((p ^ q) & 0x0421)) >> 1; }

namespace LQ2x {
auto size(uint32_t& width, uint32_t& height) -> void;
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;
}

}

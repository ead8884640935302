#pragma once

// Scanline filters: every input row drawn twice, the second time darkened
// to 66 % or 33 % of each colour field, or black, like the dark gaps between
// a television's lines. Height doubles; inputs up to 512 x 240.

#include <frontend/filter/filter.hpp>

namespace Filter {

namespace Scanlines66 {
auto size(uint32_t& width, uint32_t& height) -> void;
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;
// The 15-bit colour each colour darkens to (32768 entries, built on first use).
auto darkening() -> const uint16_t*;
}

namespace Scanlines33 {
auto size(uint32_t& width, uint32_t& height) -> void;
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;
auto darkening() -> const uint16_t*;
}

namespace Scanlines0 {
auto size(uint32_t& width, uint32_t& height) -> void;
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;
}

}

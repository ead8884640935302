#pragma once

// Scanline filters: every input row drawn twice, the second time darkened
// to 66 % or 33 % of each colour field, or black, like the dark gaps between
// a television's lines. Height doubles; inputs up to 512 x 240.

#include <frontend/filter/filter.hpp>

namespace Filter {

namespace Scanlines {
auto size(uint32_t& width, uint32_t& height) -> void;
// Odd rows darkened by `thousandths` / 1000 of each field; black at 0.
template<uint32_t thousandths>
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;
// The 15-bit colour each colour darkens to (32768 entries, built on first use).
template<uint32_t thousandths>
auto darkening() -> const uint16_t*;
}

namespace Scanlines66 {
inline constexpr SizeFunction size = Scanlines::size;
inline constexpr RenderFunction render = Scanlines::render<666>;
inline auto darkening() -> const uint16_t* { return Scanlines::darkening<666>(); }
}

namespace Scanlines33 {
inline constexpr SizeFunction size = Scanlines::size;
inline constexpr RenderFunction render = Scanlines::render<333>;
inline auto darkening() -> const uint16_t* { return Scanlines::darkening<333>(); }
}

namespace Scanlines0 {
inline constexpr SizeFunction size = Scanlines::size;
inline constexpr RenderFunction render = Scanlines::render<0>;
}

}

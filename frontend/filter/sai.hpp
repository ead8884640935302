#pragma once

// 2xSaI, Super 2xSaI and Super Eagle: 2x enlargements that interpolate
// along edges. Unlike the other filters they mix 32-bit table colours,
// channel by channel (8 bits at 0-7, 8-15, 16-23): the picture is first
// converted through the colour table into the filter's work picture, then
// the kernel reads a 4 x 4 neighbourhood around each pixel,
//
//      I E F J
//      G A B K
//      H C D L
//      M N O P
//
// and writes the 2 x 2 block of A. Rows of the work picture are packed
// width colours apart, so a row's left and right neighbours are the ends
// of the rows next to it; two zeroed rows above and below the picture,
// cleared every frame, keep the result a function of this frame alone.
// Inputs up to 256 x 240.

#include <frontend/filter/filter.hpp>

namespace Filter {

namespace SaI {

// Per channel, the floor of the mean of two colours.
constexpr auto mix2(uint32_t a, uint32_t b) -> uint32_t {
  return ((a >> 1) & 0x7f7f7f) + ((b >> 1) & 0x7f7f7f) + (a & b & 0x010101);
}

// Per channel, the floor of the mean of four colours.
constexpr auto mix4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) -> uint32_t {
  return ((a >> 2) & 0x3f3f3f) + ((b >> 2) & 0x3f3f3f) + ((c >> 2) & 0x3f3f3f) + ((d >> 2) & 0x3f3f3f)
       + ((((a & 0x030303) + (b & 0x030303) + (c & 0x030303) + (d & 0x030303)) >> 2) & 0x030303);
}

// -1 when r and s both equal p, +1 when both equal q (and not p), else 0.
constexpr auto vote(uint32_t p, uint32_t q, uint32_t r, uint32_t s) -> int {
  int x = (r == p) + (s == p);
  int y = (r != p && r == q) + (s != p && s == q);
  return (x <= 1 ? 1 : 0) - (y <= 1 ? 1 : 0);
}

// One pixel's neighbourhood, named as in the picture above.
struct Neighbourhood {
  uint32_t I, E, F, J, G, A, B, K, H, C, D, L, M, N, O, P;
};

struct Block {
  uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

// Each filter's rule: a static blend(const Neighbourhood&) -> Block, which
// turns one neighbourhood into A's 2 x 2 block; always inlined, as it runs
// once a pixel.
struct Rule2xSaI;
struct RuleSuper2xSaI;
struct RuleSuperEagle;

// A filter's kernel: its rule over every pixel of the work picture. Defined
// in sai-kernel.hpp and instantiated beside each rule, so the walk inlines
// it. The neighbourhood rows above and below must be readable (guard rows).
template<typename Rule>
auto kernel(const uint32_t* source, uint32_t sourcePitch, uint32_t* output, uint32_t outputPitch, uint32_t width,
            uint32_t height) -> void;
extern template auto kernel<Rule2xSaI>(const uint32_t*, uint32_t, uint32_t*, uint32_t, uint32_t, uint32_t) -> void;
extern template auto kernel<RuleSuper2xSaI>(const uint32_t*, uint32_t, uint32_t*, uint32_t, uint32_t, uint32_t) -> void;
extern template auto kernel<RuleSuperEagle>(const uint32_t*, uint32_t, uint32_t*, uint32_t, uint32_t, uint32_t) -> void;

using Kernel = void (*)(const uint32_t* source, uint32_t sourcePitch, uint32_t* output, uint32_t outputPitch,
                        uint32_t width, uint32_t height);

// One filter's work picture with its guard rows.
struct WorkPicture {
  static constexpr uint32_t MaximumWidth = 256;
  static constexpr uint32_t MaximumHeight = 240;

  // Fills the picture through the palette and clears the guards: two rows
  // above, two rows and two colours below. Returns the first pixel.
  auto fill(const uint32_t* palette, const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height)
    -> const uint32_t*;

  uint32_t colours[(MaximumHeight + 4) * MaximumWidth + 2] = {};
};

// The render step the three filters share: limit check, fill, kernel.
auto render(WorkPicture& work, Kernel kernel, const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;
auto size(uint32_t& width, uint32_t& height) -> void;

// A filter's render function over its kernel, with a work picture of its own.
template<Kernel kernel>
auto renderThrough(const uint32_t* palette, uint32_t* output, uint32_t outputPitch, const uint16_t* input,
                   uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  static WorkPicture work;
  render(work, kernel, palette, output, outputPitch, input, inputPitch, width, height);
}

}

namespace SaI2x {
inline constexpr SizeFunction size = SaI::size;
inline constexpr RenderFunction render = SaI::renderThrough<SaI::kernel<SaI::Rule2xSaI>>;
}

namespace Super2xSaI {
inline constexpr SizeFunction size = SaI::size;
inline constexpr RenderFunction render = SaI::renderThrough<SaI::kernel<SaI::RuleSuper2xSaI>>;
}

namespace SuperEagle {
inline constexpr SizeFunction size = SaI::size;
inline constexpr RenderFunction render = SaI::renderThrough<SaI::kernel<SaI::RuleSuperEagle>>;
}

}

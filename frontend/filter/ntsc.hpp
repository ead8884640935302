#pragma once

// NTSC filters: a television fed through RF, composite, S-Video or RGB.
// Each output pixel is the sum of the kernel values (ntsc-kernel.hpp) of the
// input pixels around it, clamped, reduced to a 15-bit colour and looked up
// in the colour table. Three input pixels become seven output pixels, six
// on high-resolution rows (wider than 256), so rows of 256 and of 512
// become 602. Inputs up to 512 x 480; the height stays.
//
// Each filter builds its 4 MiB table on its first render and keeps it. The
// subcarrier phase starts at 0 and steps by one per row; "NTSC (RF)"
// alternates the frame's starting phase between 0 and 1 with every render.

#include <frontend/filter/filter.hpp>
#include <frontend/filter/ntsc-kernel.hpp>

namespace Filter {

namespace NTSC {

constexpr uint32_t OutputWidth = 602;

// Pixels one row of blit or blitHires writes for an input width.
constexpr auto blitWidth(uint32_t width) -> uint32_t { return width ? 7 * ((width - 1) / 3 + 1) : 0; }
constexpr auto blitHiresWidth(uint32_t width) -> uint32_t { return width >= 2 ? 7 * ((width - 2) / 6 + 1) : 0; }

// Height rows of blitWidth (width at least 1), resp. blitHiresWidth (width
// at least 2) pixels; input rows are inputWidth pixels apart, output rows
// outputPitch bytes.
auto blit(const Kernel& table, const uint32_t* palette, const uint16_t* input, uint32_t inputWidth, uint32_t phase,
          uint32_t width, uint32_t height, uint32_t* output, uint32_t outputPitch) -> void;
auto blitHires(const Kernel& table, const uint32_t* palette, const uint16_t* input, uint32_t inputWidth,
               uint32_t phase, uint32_t width, uint32_t height, uint32_t* output, uint32_t outputPitch) -> void;

}

#define TARQUIL_NTSC_FILTER(name)                                                                               \
  namespace name {                                                                                              \
  auto size(uint32_t& width, uint32_t& height) -> void;                                                         \
  auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,                                  \
              const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;             \
  auto setup() -> const NTSC::Setup&;                                                                           \
  /* The filter's table, built on first use; null when it could not be allocated. */                            \
  auto kernel() -> const NTSC::Kernel*;                                                                         \
  }

TARQUIL_NTSC_FILTER(NTSC_RF)
TARQUIL_NTSC_FILTER(NTSC_Composite)
TARQUIL_NTSC_FILTER(NTSC_SVideo)
TARQUIL_NTSC_FILTER(NTSC_RGB)

#undef TARQUIL_NTSC_FILTER

}

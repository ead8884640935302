/*
 * Offers sizing functions that take plain numbers and return a Size, leaving the position inside
 * the area to the caller. The area comes first, then the picture; n / d is the wanted ratio of
 * width to height.
 */
#pragma once

// Viewport sizes for the output modes: whole-number factors, whole-number
// height factors at a precise ratio, and the largest fit at a ratio. Pure.

#include <cstdint>

namespace shellkit {

// Equality compares both members, so two results can be checked for a change directly.
struct Size {
  uint32_t width = 0;
  uint32_t height = 0;
  auto operator==(const Size&) const -> bool = default;
};

auto integerScaledSize(uint32_t areaWidth, uint32_t areaHeight, uint32_t width, uint32_t height) -> Size;
auto integerScaledSizeWithAspect(uint32_t areaWidth, uint32_t areaHeight, uint32_t width, uint32_t height, double n, double d) -> Size;
// Needs no picture width, since the width follows from height * n / d.
auto fixedHeightScaledSize(uint32_t areaWidth, uint32_t areaHeight, uint32_t height, double n, double d) -> Size;
auto aspectCorrectedSize(uint32_t areaWidth, uint32_t areaHeight, bool aspectCorrection, bool overscan, bool pixelAspect) -> Size;
auto pixelPerfectSize(uint32_t areaWidth, uint32_t areaHeight, uint32_t width, uint32_t height, bool aspectCorrection, bool overscan, bool pixelAspect) -> Size;
auto centerSize(uint32_t areaWidth, uint32_t areaHeight, uint32_t width, uint32_t height, bool aspectCorrection, bool overscan, bool pixelAspect) -> Size;
auto aspectCorrectedWidth(bool aspectCorrection, uint32_t width) -> uint32_t;
auto overscanCorrectedHeight(bool overscan, uint32_t height) -> uint32_t;
auto baseWidth(bool aspectCorrection) -> uint32_t;

}

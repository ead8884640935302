#pragma once

// The words of a shader manifest as OpenGL values, how texels of each format
// travel between client memory and a texture, and the size arithmetic of a
// frame through the passes.

#include <cstdint>

#include <molv/string.hpp>

namespace kestrin::gl {

// Exact, case-sensitive words; anything else gives the default.
auto formatFromName(const molv::string& word) -> uint32_t;  // GL_RGBA8
auto wrapFromName(const molv::string& word) -> uint32_t;    // GL_CLAMP_TO_BORDER
auto filterFromName(const molv::string& word) -> uint32_t;  // GL_LINEAR

// Every client buffer holds one u32 per texel: BGRA bytes, or for the two
// integer formats one red integer.
auto transferFormat(uint32_t format) -> uint32_t;
auto transferType(uint32_t format) -> uint32_t;
auto integerFormat(uint32_t format) -> bool;

// A size as shaders see it: width, height, 1/width, 1/height (0 gives infinity).
struct Vec4 {
  float x, y, z, w;
};
auto sizeVector(uint32_t width, uint32_t height) -> Vec4;

// The size a pass renders at: an absolute size, else the output's; a
// relative one (a factor of the source) wins. Kept within 1..limit.
auto targetSide(uint32_t absolute, double relative, uint32_t output, uint32_t source, uint32_t limit) -> uint32_t;

// The texture units of one pass: history first, then sources, then pixmaps.
struct Units {
  uint32_t history, source, pixmap;
};
auto unitsFor(uint32_t historyLength, uint32_t sourceLength) -> Units;

}

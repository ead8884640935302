/*
 * Plain lookups and arithmetic without GL calls or shared state, so results depend on the
 * arguments alone.
 */
#include <kestrin/video/opengl/gl.hpp>
#include <kestrin/video/opengl/tables.hpp>

namespace kestrin::gl {

auto formatFromName(const molv::string& word) -> uint32_t {
  if(word == "r32i") return GL_R32I;
  if(word == "r32ui") return GL_R32UI;
  if(word == "rgba8") return GL_RGBA8;
  if(word == "rgb10a2") return GL_RGB10_A2;
  if(word == "rgba12") return GL_RGBA12;
  if(word == "rgba16") return GL_RGBA16;
  if(word == "rgba16f") return GL_RGBA16F;
  if(word == "rgba32f") return GL_RGBA32F;
  return GL_RGBA8;
}

auto wrapFromName(const molv::string& word) -> uint32_t {
  if(word == "border") return GL_CLAMP_TO_BORDER;
  if(word == "edge") return GL_CLAMP_TO_EDGE;
  if(word == "repeat") return GL_REPEAT;
  return GL_CLAMP_TO_BORDER;
}

auto filterFromName(const molv::string& word) -> uint32_t {
  return word == "nearest" ? GL_NEAREST : GL_LINEAR;
}

auto integerFormat(uint32_t format) -> bool {
  return format == GL_R32I || format == GL_R32UI;
}

auto transferFormat(uint32_t format) -> uint32_t {
  // One integer per texel: RGBA_INTEGER would read four from a buffer of one.
  if(integerFormat(format)) return GL_RED_INTEGER;
  return GL_BGRA;
}

// The packed types read a texel as one u32 with blue in the lowest bits, whatever the machine's
// byte order.
auto transferType(uint32_t format) -> uint32_t {
  if(format == GL_R32I) return GL_INT;
  if(format == GL_R32UI) return GL_UNSIGNED_INT;
  if(format == GL_RGB10_A2) return GL_UNSIGNED_INT_2_10_10_10_REV;
  return GL_UNSIGNED_INT_8_8_8_8_REV;
}

auto sizeVector(uint32_t width, uint32_t height) -> Vec4 {
  return {float(width), float(height), float(1.0 / width), float(1.0 / height)};
}

// Clamps as a double before the cast, since converting an out-of-range value is undefined. With
// limit 8192, factor 1.5 of 255 gives 382.5, cut to 382, and factor 4 of 4096 gives 8192. The
// negated test also turns NaN into 1.
auto targetSide(uint32_t absolute, double relative, uint32_t output, uint32_t source, uint32_t limit) -> uint32_t {
  double side = absolute ? absolute : output;
  if(relative) side = relative * source;
  // A chain of relative passes could otherwise grow past any texture.
  if(!(side >= 1.0)) return 1;
  if(side > limit) return limit;
  return uint32_t(side);
}

// Three history frames and two sources give units 0..2 and 3..4, with pixmaps from 5.
auto unitsFor(uint32_t historyLength, uint32_t sourceLength) -> Units {
  return {0, historyLength, historyLength + sourceLength};
}

}

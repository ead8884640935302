/*
 * Works out the texture side and the corners of the frame quad by plain arithmetic, without a
 * device.
 */
#include <kestrin/video/direct3d-quad.hpp>

namespace kestrin {

auto Direct3DQuad::grow(uint32_t current, uint32_t wanted) -> uint32_t {
  // In 64 bits the side can pass 0x80000000 without wrapping to 0, which would keep the loop going
  // for good. 256 and 300 give 512.
  uint64_t need = current > wanted ? current : wanted;
  uint64_t side = 1;
  while(side < need) side <<= 1;
  return side > 0x80000000ull ? 0 : uint32_t(side);
}

auto Direct3DQuad::build(Vertex quad[4], uint32_t windowWidth, uint32_t windowHeight, uint32_t width, uint32_t height,
                         uint32_t inputWidth, uint32_t inputHeight, uint32_t textureWidth, uint32_t textureHeight) -> void {
  if(!width) width = windowWidth;
  if(!height) height = windowHeight;
  // Signed halving: a picture larger than the window is centred and cut.
  double x = (int64_t(windowWidth) - int64_t(width)) / 2;
  // An odd difference is halved as an integer, so 5 gives 2 and the quad stays on whole pixels.
  double y = (int64_t(windowHeight) - int64_t(height)) / 2;
  double x0 = x - 0.5, x1 = x + width - 0.5;
  double y0 = y - 0.5, y1 = y + height - 0.5;
  // An input 320 wide in a texture 512 wide gives 0.625.
  double u = textureWidth ? double(inputWidth) / textureWidth : 0.0;
  double v = textureHeight ? double(inputHeight) / textureHeight : 0.0;
  quad[0] = {float(x0), float(y0), 0, 1, 0, 0};
  quad[1] = {float(x1), float(y0), 0, 1, float(u), 0};
  quad[2] = {float(x0), float(y1), 0, 1, 0, float(v)};
  quad[3] = {float(x1), float(y1), 0, 1, float(u), float(v)};
}

}

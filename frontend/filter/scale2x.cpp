#include <frontend/filter/scale2x.hpp>

namespace Filter::Scale2x {

namespace {
constexpr uint32_t MaximumWidth = 256;
constexpr uint32_t MaximumHeight = 240;
}

auto size(uint32_t& width, uint32_t& height) -> void {
  if(!fits(width, height, MaximumWidth, MaximumHeight)) return;
  width *= 2;
  height *= 2;
}

auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  if(!fits(width, height, MaximumWidth, MaximumHeight)) {
    return None::render(palette, output, outputPitch, input, inputPitch, width, height);
  }
  outputPitch /= 4;
  inputPitch /= 2;
  for(uint32_t y = 0; y < height; y++) {
    auto in = input + uint64_t(y) * inputPitch;
    // Neighbours beyond the picture are the pixel itself.
    auto above = y > 0 ? in - inputPitch : in;
    auto below = y + 1 < height ? in + inputPitch : in;
    auto top = output + uint64_t(2 * y) * outputPitch;
    auto bottom = top + outputPitch;
    for(uint32_t x = 0; x < width; x++) {
      // Bit 15 is not part of the colour; masked so it never indexes past the table.
      uint32_t E = in[x] & 0x7fff;
      uint32_t B = above[x] & 0x7fff;
      uint32_t H = below[x] & 0x7fff;
      uint32_t D = x > 0 ? in[x - 1] & 0x7fff : E;
      uint32_t F = x + 1 < width ? in[x + 1] & 0x7fff : E;
      uint32_t e = palette[E];
      if(B != H && D != F) {
        top[2 * x] = B == D ? palette[B] : e;
        top[2 * x + 1] = B == F ? palette[B] : e;
        bottom[2 * x] = H == D ? palette[H] : e;
        bottom[2 * x + 1] = H == F ? palette[H] : e;
      } else {
        top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = e;
      }
    }
  }
}

}

/*
 * Turns 15-bit pixels into palette colours and repeats them along each axis that is small enough,
 * the two axes being decided separately: 256 x 224 and 512 x 224 both become 512 x 448. size and
 * render use the same limits and thresholds, which must change together or the picture no longer
 * matches the announced size.
 */
#include <frontend/filter/pixellate2x.hpp>

namespace Filter::Pixellate2x {

namespace {
constexpr uint32_t MaximumWidth = 512;
constexpr uint32_t MaximumHeight = 480;
}

auto size(uint32_t& width, uint32_t& height) -> void {
  if(!fits(width, height, MaximumWidth, MaximumHeight)) return;
  if(width <= 256) width *= 2;
  if(height <= 240) height *= 2;
}

auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  if(!fits(width, height, MaximumWidth, MaximumHeight)) {
    return None::render(palette, output, outputPitch, input, inputPitch, width, height);
  }
  bool doubleWidth = width <= 256;
  bool doubleHeight = height <= 240;
  // Bytes to pixels: 4 bytes each out, 2 bytes each in.
  outputPitch /= 4;
  inputPitch /= 2;
  for(uint32_t y = 0; y < height; y++) {
    auto in = input + uint64_t(y) * inputPitch;
    auto out = output + uint64_t(doubleHeight ? 2 * y : y) * outputPitch;
    if(doubleWidth) {
      for(uint32_t x = 0; x < width; x++) out[2 * x] = out[2 * x + 1] = palette[in[x] & 0x7fff];
    } else {
      for(uint32_t x = 0; x < width; x++) out[x] = palette[in[x] & 0x7fff];
    }
    if(doubleHeight) {
      auto copy = out + outputPitch;
      for(uint32_t x = 0; x < (doubleWidth ? 2 * width : width); x++) copy[x] = out[x];
    }
  }
}

}

/*
 * Gives the kernels a picture they can read without edge checks: the input is converted to packed
 * 32-bit colours between cleared guards, then the kernel passed in draws from that copy.
 */
#include <frontend/filter/sai.hpp>

#include <cstring>

namespace Filter::SaI {

auto WorkPicture::fill(const uint32_t* palette, const uint16_t* input, uint32_t inputPitch, uint32_t width,
                       uint32_t height) -> const uint32_t* {
  // The guards follow the current width, not the maximum; at 256 x 240, guards and picture take
  // 512 + 61440 + 514 colours, exactly the array.
  uint32_t* picture = colours + 2 * width;
  std::memset(colours, 0, 2 * width * sizeof(uint32_t));
  std::memset(picture + width * height, 0, (2 * width + 2) * sizeof(uint32_t));
  inputPitch /= 2;
  for(uint32_t y = 0; y < height; y++) {
    auto in = input + uint64_t(y) * inputPitch;
    auto row = picture + y * width;
    for(uint32_t x = 0; x < width; x++) row[x] = palette[in[x] & 0x7fff];
  }
  return picture;
}

auto size(uint32_t& width, uint32_t& height) -> void {
  doubled(width, height, WorkPicture::MaximumWidth, WorkPicture::MaximumHeight);
}

auto render(WorkPicture& work, Kernel kernel, const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  if(!fits(width, height, WorkPicture::MaximumWidth, WorkPicture::MaximumHeight)) {
    return None::render(palette, output, outputPitch, input, inputPitch, width, height);
  }
  if(!width || !height) return;
  auto picture = work.fill(palette, input, inputPitch, width, height);
  // Work rows are packed, so their pitch is width * 4 bytes whatever inputPitch was.
  kernel(picture, width * 4, output, outputPitch, width, height);
}

}

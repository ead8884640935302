// The status row's game icon: a picture blended onto the row's background.

#include "main-window.hpp"

#include <algorithm>

// Draws at most 16 rows, starting at canvas row 4, and clips to both images. Each colour channel
// moves from the background towards the picture by alpha / 256: source 200 over 100 with alpha 128
// gives 100 + (100 * 128 >> 8) = 150.
auto blendStatusIcon(molv::image& canvas, const molv::image& picture) -> void {
  auto width = std::min(picture.width(), canvas.width());
  for(uint32_t y = 0; y < 16 && y < picture.height() && y + 4 < canvas.height(); y++) {
    for(uint32_t x = 0; x < width; x++) {
      uint32_t s = picture.read(picture.data() + y * picture.pitch() + x * picture.stride());
      uint8_t* target = canvas.data() + (y + 4) * canvas.pitch() + x * canvas.stride();
      uint32_t d = canvas.read(target);
      int32_t alpha = s >> 24;
      uint32_t result = std::max(d >> 24, s >> 24) << 24;
      for(uint32_t shift : {16u, 8u, 0u}) {
        int32_t source = s >> shift & 255, destination = d >> shift & 255;
        result |= uint32_t(destination + (((source - destination) * alpha) >> 8)) << shift;
      }
      canvas.write(target, result);
    }
  }
}

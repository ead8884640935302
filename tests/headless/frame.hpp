#pragma once

// Headless::Frame: a copy of the last picture the console handed over.

#include <cstdint>
#include <vector>

namespace Headless {

struct Frame {
  std::vector<uint16_t> pixels;  // height lines of width values, no gaps
  uint32_t pitch = 0;            // the core's own line distance, in bytes
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t scale = 0;            // above 1 only for high-definition Mode 7
  uint64_t number = 0;           // pictures received since the host began

  auto at(uint32_t x, uint32_t y) const -> uint16_t { return pixels[uint64_t(y) * width + x]; }
  explicit operator bool() const { return width && height; }
  // The same picture, wherever in the run it came.
  auto operator==(const Frame& other) const -> bool {
    return width == other.width && height == other.height && scale == other.scale && pixels == other.pixels;
  }
};

}

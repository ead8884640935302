#pragma once

// Headless::Picture: a console picture as the screen shows it, 256 pixels of
// 15-bit colour (red in bits 10-14, green 5-9, blue 0-4, as the picture
// processor outputs them) per line, with the overscan lines cropped. Both
// renderers' frames and reference PNG files reduce to it, so that they can be
// compared pixel for pixel.

#include <cstdint>
#include <string>
#include <vector>

#include <headless/frame.hpp>

namespace Headless {

struct Picture {
  // How the 8-bit samples of a PNG were made from the console's 5 bits.
  enum class Widening : uint8_t {
    None,       // not from a PNG
    Standard,   // c << 3 | c >> 2
    ColorRamp,  // the colour-emulation curve 0, 1, 3, 6, 10, ... 240, 248, 255
    Unknown,    // neither: the top five bits are taken
  };

  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint16_t> pixels;  // width * height, row by row
  Widening widening = Widening::None;

  auto at(uint32_t x, uint32_t y) const -> uint16_t { return pixels[uint64_t(y) * width + x]; }
  explicit operator bool() const { return width && height; }

  // The visible part of a frame: 8 lines per 240 are dropped at the top and
  // at the bottom, and a 512-pixel or 480-line frame is sampled at its even
  // columns and rows, which hold the picture whether or not the blur of
  // horizontally neighbouring pixels was applied. Empty for an empty frame.
  static auto fromFrame(const Frame& frame) -> Picture;

  // A PNG file reduced to 5 bits per channel. Screenshots were taken with
  // either of two widenings, told apart by the sample values they use (the
  // curve's 248 is 30, the standard one's is 31); each is undone exactly.
  // Empty, with the reason in error, when the file is missing or does not
  // decode.
  static auto fromPNG(const std::string& path, std::string* error = nullptr) -> Picture;
  static auto fromPNG(const uint8_t* data, uint32_t size) -> Picture;
};

// How two pictures differ.
struct Difference {
  bool sizeMismatch = false;
  uint64_t pixels = 0;  // differing pixels
  uint32_t x = 0, y = 0;          // the first difference, row by row
  uint16_t expected = 0, actual = 0;

  explicit operator bool() const { return sizeMismatch || pixels; }
  // "none", "size WxH against WxH" or "N pixels, first at (x,y): expected 0x.... got 0x....".
  auto describe(const Picture& expected, const Picture& actual) const -> std::string;
};

// A rectangle of a picture that a comparison leaves out.
struct Region {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  auto contains(uint32_t px, uint32_t py) const -> bool {
    return px >= x && px - x < width && py >= y && py - y < height;
  }
};

auto compare(const Picture& expected, const Picture& actual, const std::vector<Region>& ignored = {}) -> Difference;

// The picture as an 8-bit RGB PNG file (channels widened c << 3 | c >> 2,
// stored without compression), for looking at a failure. False when the
// file cannot be written.
auto writePNG(const Picture& picture, const std::string& path) -> bool;
// The same for 8-bit samples as they are: width * height red, green, blue triples.
auto writePNG(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height, const std::string& path) -> bool;

}

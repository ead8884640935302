#pragma once

// A rectangle of packed pixels in any format described by four channel masks
// and a byte order. Built from PNG or BMP data, converted between formats,
// blended against a background and scaled.

#include <cstdint>

namespace molv {

struct image {
  struct channel {
    uint64_t mask = 0;
    uint32_t depth = 0;  // consecutive set bits from the lowest one
    uint32_t shift = 0;  // position of the lowest set bit
  };

  image();
  // Decodes PNG or BMP data; empty when neither decodes.
  image(const uint8_t* data, uint32_t size);
  image(const image& source);
  auto operator=(const image& source) -> image&;
  ~image();

  auto data() -> uint8_t* { return _data; }
  auto data() const -> const uint8_t* { return _data; }
  auto width() const -> uint32_t { return _width; }
  auto height() const -> uint32_t { return _height; }
  auto endian() const -> bool { return _endian; }
  auto depth() const -> uint32_t { return _depth; }
  auto stride() const -> uint32_t { return (_depth + 7) / 8; }
  auto pitch() const -> uint64_t { return uint64_t(_width) * stride(); }
  auto alpha() const -> const channel& { return _alpha; }
  auto red() const -> const channel& { return _red; }
  auto green() const -> const channel& { return _green; }
  auto blue() const -> const channel& { return _blue; }
  explicit operator bool() const { return _data; }

  // One pixel's value from, or into, `stride` bytes in the image's byte order.
  auto read(const uint8_t* pixel) const -> uint64_t;
  auto write(uint8_t* pixel, uint64_t value) const -> void;

  // Pixels at the new size (undefined until written); nothing when the size
  // is unchanged and pixels exist.
  auto allocate(uint32_t width, uint32_t height) -> void;
  auto transform(bool endian, uint32_t depth, uint64_t alphaMask, uint64_t redMask, uint64_t greenMask, uint64_t blueMask) -> void;
  // Blends every pixel over `color` (in the image's own format); the result is opaque.
  auto alphaBlend(uint64_t color) -> void;
  auto scale(uint32_t width, uint32_t height, bool linear) -> void;
  // Decodes PNG data into the image's current format; false leaves the image as it was.
  auto loadPNG(const uint8_t* data, uint32_t size) -> bool;

  // A channel value of `from` bits widened (repeating its bit pattern) or
  // narrowed (keeping its high bits) to `to` bits.
  static auto normalize(uint64_t color, uint32_t from, uint32_t to) -> uint64_t;

private:
  auto loadBMP(const uint8_t* data, uint32_t size) -> bool;
  auto setFormat(bool endian, uint32_t depth, uint64_t alphaMask, uint64_t redMask, uint64_t greenMask, uint64_t blueMask) -> void;
  // width * height pixels at `stride` bytes, then width + 1 zero pixels, so
  // that the linear scalers may read one pixel past a row or the last row.
  static auto allocateBuffer(uint32_t width, uint32_t height, uint32_t stride) -> uint8_t*;
  auto replace(uint8_t* data, uint32_t width, uint32_t height) -> void;

  auto scaleNearest(uint32_t width, uint32_t height) -> void;
  auto scaleLinearWidth(uint32_t width) -> void;
  auto scaleLinearHeight(uint32_t height) -> void;
  auto scaleLinear(uint32_t width, uint32_t height) -> void;

  uint8_t* _data = nullptr;
  uint32_t _width = 0;
  uint32_t _height = 0;
  bool _endian = false;
  uint32_t _depth = 32;
  channel _alpha;
  channel _red;
  channel _green;
  channel _blue;
};

}

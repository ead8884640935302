/*
 * Resizes an image in its own pixel format, by copying the nearest source pixel or by mixing
 * neighbours linearly. Scaling picks the path: nearest, one linear pass when only one side
 * changes, or else the cheapest of three ways to do both sides. Each pass fills a new buffer from
 * _data and hands it to replace last, so a second pass starts from the first one's result. A
 * failed allocation returns before replace.
 */
#include "molv/image/image.hpp"

// Positions are 32.32 fixed point, advanced by a constant step per pixel.

namespace molv {

namespace {

constexpr uint64_t FractionMask = 0xFFFFFFFF;

// Step that puts the first output pixel on the first source pixel and the
// last one on (or just before) the last source pixel.
auto linearStep(uint32_t from, uint32_t to) -> uint64_t {
  // From 4 pixels to 7 the step is 3/6, giving positions 0, 0.5, 1 up to 3. Rounding down keeps
  // the last position from passing the last source pixel. A single output pixel uses only position
  // 0, so the divisor 1 just avoids dividing by zero.
  return (uint64_t(from - 1) << 32) / (to == 1 ? 1 : to - 1);
}

// Holds pointers to the channels, so they must outlive it and keep their format while it is in
// use.
struct Mixer {
  Mixer(const image::channel& a, const image::channel& r, const image::channel& g, const image::channel& b)
  : channels{&a, &r, &g, &b}, narrow(a.depth < 32 && r.depth < 32 && g.depth < 32 && b.depth < 32) {}

  // p + (q - p) * f / 2^32 in every channel, the difference signed.
  auto operator()(uint64_t p, uint64_t q, uint64_t f) const -> uint64_t {
    uint64_t result = 0;
    for(auto c : channels) {
      uint64_t a = (p & c->mask) >> c->shift;
      uint64_t b = (q & c->mask) >> c->shift;
      uint64_t value;
      // The right shift rounds down, also for negative differences: halfway from 200 to 100 gives
      // 200 - 50 = 150, but halfway from 10 to 9 gives 9.
      if(narrow) {
        // Below 32 bits a channel's difference times the fraction fits 64 bits.
        value = uint64_t(int64_t(a) + ((int64_t(b) - int64_t(a)) * int64_t(f) >> 32));
      } else {
        value = uint64_t(__int128(a) + ((__int128(b) - __int128(a)) * __int128(f) >> 32));
      }
      result |= value << c->shift;
    }
    return result;
  }

  const image::channel* channels[4];
  bool narrow;
};

}

auto image::scale(uint32_t width, uint32_t height, bool linear) -> void {
  if(!_data || !_width || !_height || !width || !height) return;
  if(width == _width && height == _height) return;
  if(!linear) return scaleNearest(width, height);
  if(width == _width) return scaleLinearHeight(height);
  if(height == _height) return scaleLinearWidth(width);

  // Cost of each order of passes, in 32-bit arithmetic.
  uint32_t widthFirst = width * (height + _width);
  uint32_t heightFirst = height * (width + _height);
  // Counts mixes: a pass costs one per pixel it writes, the combined way three. From 100x100 to
  // 200x50 this gives 30000, 15000 and 30000, so height goes first; to 40x40 it gives 5600, 5600
  // and 4800, so the combined way wins.
  uint32_t both = 3 * width * height;
  if(widthFirst <= heightFirst && widthFirst <= both) {
    scaleLinearWidth(width);
    scaleLinearHeight(height);
  } else if(heightFirst <= both) {
    scaleLinearHeight(height);
    scaleLinearWidth(width);
  } else {
    scaleLinear(width, height);
  }
}

auto image::scaleNearest(uint32_t width, uint32_t height) -> void {
  const uint32_t bytes = stride();
  uint8_t* buffer = allocateBuffer(width, height, bytes);
  if(!buffer) return;
  // Divides the whole width, not width - 1 as linearStep does: 5 pixels to 2 steps by 2.5 and
  // reads pixels 0 and 2. Rounded down, the position stays below _width.
  const uint64_t stepX = (uint64_t(_width) << 32) / width;
  const uint64_t stepY = (uint64_t(_height) << 32) / height;
  uint8_t* to = buffer;
  uint64_t y = 0;
  for(uint32_t row = 0; row < height; row++, y += stepY) {
    const uint8_t* line = _data + (y >> 32) * pitch();
    uint64_t x = 0;
    for(uint32_t column = 0; column < width; column++, x += stepX, to += bytes) {
      const uint8_t* from = line + (x >> 32) * bytes;
      for(uint32_t n = 0; n < bytes; n++) to[n] = from[n];
    }
  }
  replace(buffer, width, height);
}

auto image::scaleLinearWidth(uint32_t width) -> void {
  const uint32_t bytes = stride();
  uint8_t* buffer = allocateBuffer(width, _height, bytes);
  if(!buffer) return;
  const Mixer mix(_alpha, _red, _green, _blue);
  const uint64_t step = linearStep(_width, width);
  uint8_t* to = buffer;
  for(uint32_t row = 0; row < _height; row++) {
    const uint8_t* line = _data + row * pitch();
    uint64_t x = 0;
    for(uint32_t column = 0; column < width; column++, x += step, to += bytes) {
      const uint8_t* p = line + (x >> 32) * bytes;
      // The upper 32 bits of x choose the left pixel, the lower 32 are the weight of its right
      // neighbour.
      write(to, mix(read(p), read(p + bytes), x & FractionMask));
    }
  }
  replace(buffer, width, _height);
}

auto image::scaleLinearHeight(uint32_t height) -> void {
  const uint32_t bytes = stride();
  uint8_t* buffer = allocateBuffer(_width, height, bytes);
  if(!buffer) return;
  const Mixer mix(_alpha, _red, _green, _blue);
  const uint64_t step = linearStep(_height, height);
  uint8_t* to = buffer;
  uint64_t y = 0;
  for(uint32_t row = 0; row < height; row++, y += step) {
    const uint8_t* upper = _data + (y >> 32) * pitch();
    const uint8_t* lower = upper + pitch();
    for(uint32_t column = 0; column < _width; column++, to += bytes) {
      // Both rows are read at the same column, as the width is unchanged here; only y carries a
      // fraction.
      uint64_t offset = uint64_t(column) * bytes;
      write(to, mix(read(upper + offset), read(lower + offset), y & FractionMask));
    }
  }
  replace(buffer, _width, height);
}

auto image::scaleLinear(uint32_t width, uint32_t height) -> void {
  const uint32_t bytes = stride();
  uint8_t* buffer = allocateBuffer(width, height, bytes);
  if(!buffer) return;
  const Mixer mix(_alpha, _red, _green, _blue);
  const uint64_t stepX = linearStep(_width, width);
  const uint64_t stepY = linearStep(_height, height);
  uint8_t* to = buffer;
  uint64_t y = 0;
  for(uint32_t row = 0; row < height; row++, y += stepY) {
    const uint8_t* upper = _data + (y >> 32) * pitch();
    const uint8_t* lower = upper + pitch();
    const uint64_t fy = y & FractionMask;
    uint64_t x = 0;
    for(uint32_t column = 0; column < width; column++, x += stepX, to += bytes) {
      uint64_t offset = (x >> 32) * bytes;
      uint64_t fx = x & FractionMask;
      // Mixes along the two rows first, then between their results. A mixed value is again a
      // packed pixel of the same format, so it can go straight back into mix.
      uint64_t top = mix(read(upper + offset), read(upper + offset + bytes), fx);
      uint64_t bottom = mix(read(lower + offset), read(lower + offset + bytes), fx);
      write(to, mix(top, bottom, fy));
    }
  }
  replace(buffer, width, height);
}

}

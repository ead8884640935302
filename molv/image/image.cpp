#include "molv/image/image.hpp"

#include <cstdlib>
#include <cstring>

#include "molv/decode/bmp.hpp"
#include "molv/decode/png.hpp"

namespace molv {

namespace {

auto makeChannel(uint64_t mask) -> image::channel {
  image::channel c;
  c.mask = mask;
  if(mask) {
    while(!(mask >> c.shift & 1)) c.shift++;
    for(uint64_t m = mask >> c.shift; m & 1; m >>= 1) c.depth++;
  }
  return c;
}

// The largest value of a `depth`-bit channel.
auto ones(uint32_t depth) -> uint64_t {
  return depth >= 64 ? ~uint64_t(0) : (uint64_t(1) << depth) - 1;
}

}

image::image() {
  setFormat(false, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
}

image::image(const uint8_t* data, uint32_t size) : image() {
  if(!data || size < 4) return;
  if(data[0] == 'B' && data[1] == 'M') {
    loadBMP(data, size);
  } else if(data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
    loadPNG(data, size);
  }
}

image::image(const image& source) : image() {
  operator=(source);
}

auto image::operator=(const image& source) -> image& {
  if(this == &source) return *this;
  std::free(_data);
  _data = nullptr;
  _width = _height = 0;
  _endian = source._endian;
  _depth = source._depth;
  _alpha = source._alpha;
  _red = source._red;
  _green = source._green;
  _blue = source._blue;
  if(source._data) {
    _data = allocateBuffer(source._width, source._height, stride());
    if(_data) {
      _width = source._width;
      _height = source._height;
      std::memcpy(_data, source._data, uint64_t(_width) * _height * stride());
    }
  }
  return *this;
}

image::~image() {
  std::free(_data);
}

auto image::setFormat(bool endian, uint32_t depth, uint64_t alphaMask, uint64_t redMask, uint64_t greenMask, uint64_t blueMask) -> void {
  _endian = endian;
  _depth = depth;
  _alpha = makeChannel(alphaMask);
  _red = makeChannel(redMask);
  _green = makeChannel(greenMask);
  _blue = makeChannel(blueMask);
}

auto image::allocateBuffer(uint32_t width, uint32_t height, uint32_t stride) -> uint8_t* {
  uint64_t pixels = uint64_t(width) * height;
  uint64_t tail = (uint64_t(width) + 1) * stride;
  uint64_t bytes = pixels * stride + tail;
  if(bytes > SIZE_MAX) return nullptr;
  auto buffer = static_cast<uint8_t*>(std::malloc(bytes));
  if(buffer) std::memset(buffer + pixels * stride, 0, tail);
  return buffer;
}

auto image::replace(uint8_t* data, uint32_t width, uint32_t height) -> void {
  std::free(_data);
  _data = data;
  _width = width;
  _height = height;
}

auto image::allocate(uint32_t width, uint32_t height) -> void {
  if(_data && _width == width && _height == height) return;
  replace(allocateBuffer(width, height, stride()), width, height);
  if(!_data) _width = _height = 0;
}

auto image::read(const uint8_t* pixel) const -> uint64_t {
  uint64_t value = 0;
  uint32_t bytes = stride();
  if(_endian) {
    for(uint32_t n = 0; n < bytes; n++) value = value << 8 | pixel[n];
  } else {
    for(uint32_t n = bytes; n-- > 0;) value = value << 8 | pixel[n];
  }
  return value;
}

auto image::write(uint8_t* pixel, uint64_t value) const -> void {
  uint32_t bytes = stride();
  for(uint32_t n = 0; n < bytes; n++) {
    uint8_t byte = n < 8 ? uint8_t(value >> (n * 8)) : 0;
    pixel[_endian ? bytes - 1 - n : n] = byte;
  }
}

auto image::normalize(uint64_t color, uint32_t from, uint32_t to) -> uint64_t {
  if(!from || !to) return 0;
  uint32_t bits = from;
  while(bits < to) {
    color |= color << bits;
    bits <<= 1;
  }
  if(bits > to) color >>= bits - to;
  return color;
}

auto image::loadPNG(const uint8_t* data, uint32_t size) -> bool {
  Decode::PNG png;
  if(!png.load(data, size)) return false;
  allocate(png.width, png.height);
  if(!_data) return false;

  uint32_t sampleDepth = png.bitDepth;
  uint64_t opaque = ones(sampleDepth);
  for(uint32_t y = 0; y < _height; y++) {
    const uint8_t* cursor = png.data + uint64_t(y) * png.pitch;
    png.bitpos = 0;
    uint8_t* out = _data + y * pitch();
    for(uint32_t x = 0; x < _width; x++, out += stride()) {
      uint64_t r, g, b, a = opaque;
      uint32_t depth = sampleDepth;
      switch(png.colorType) {
      case 0:
        r = g = b = png.readbits(cursor);
        break;
      case 2:
        r = png.readbits(cursor);
        g = png.readbits(cursor);
        b = png.readbits(cursor);
        break;
      case 3: {
        const uint8_t* entry = png.palette[png.readbits(cursor) & 0xFF];
        r = entry[0], g = entry[1], b = entry[2], a = 255;
        depth = 8;
        break;
      }
      case 4:
        r = g = b = png.readbits(cursor);
        a = png.readbits(cursor);
        break;
      default:
        r = png.readbits(cursor);
        g = png.readbits(cursor);
        b = png.readbits(cursor);
        a = png.readbits(cursor);
        break;
      }
      write(out, normalize(a, depth, _alpha.depth) << _alpha.shift
               | normalize(r, depth, _red.depth) << _red.shift
               | normalize(g, depth, _green.depth) << _green.shift
               | normalize(b, depth, _blue.depth) << _blue.shift);
    }
  }
  return true;
}

auto image::loadBMP(const uint8_t* data, uint32_t size) -> bool {
  Decode::BMP bmp;
  if(!bmp.load(data, size)) return false;
  allocate(bmp.width, bmp.height);
  if(!_data) return false;

  const uint32_t* from = bmp.data;
  uint8_t* out = _data;
  for(uint64_t n = uint64_t(_width) * _height; n > 0; n--, from++, out += stride()) {
    uint32_t color = *from;
    write(out, normalize(color >> 24, 8, _alpha.depth) << _alpha.shift
             | normalize(color >> 16 & 0xFF, 8, _red.depth) << _red.shift
             | normalize(color >> 8 & 0xFF, 8, _green.depth) << _green.shift
             | normalize(color & 0xFF, 8, _blue.depth) << _blue.shift);
  }
  return true;
}

}

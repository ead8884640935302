/*
 * Converts an image's pixels to another channel layout, and flattens transparency onto a
 * background colour. Both walk the pixels in one run, taking channels out by mask and shift and
 * packing them again.
 */
#include "molv/image/image.hpp"

namespace molv {

auto image::transform(bool endian, uint32_t depth, uint64_t alphaMask, uint64_t redMask, uint64_t greenMask, uint64_t blueMask) -> void {
  if(endian == _endian && depth == _depth && alphaMask == _alpha.mask && redMask == _red.mask
  && greenMask == _green.mask && blueMask == _blue.mask) return;

  // Carries only the previous format, saved before setFormat overwrites it: old.read and
  // old.stride decode the source while this image's own write and stride serve the new layout.
  image old;
  old.setFormat(_endian, _depth, _alpha.mask, _red.mask, _green.mask, _blue.mask);
  setFormat(endian, depth, alphaMask, redMask, greenMask, blueMask);
  if(!_data) return;

  uint8_t* buffer = allocateBuffer(_width, _height, stride());
  if(!buffer) {
    // The format has already changed, so the pixels left in _data no longer match it and the image
    // is emptied.
    replace(nullptr, 0, 0);
    return;
  }
  const uint8_t* from = _data;
  uint8_t* to = buffer;
  auto convert = [](uint64_t pixel, const channel& a, const channel& b) {
    return normalize((pixel & a.mask) >> a.shift, a.depth, b.depth) << b.shift;
  };
  // There is no step per row, so rows must follow each other without padding. The count is 64-bit
  // because 65536 x 65536 would not fit 32 bits.
  for(uint64_t n = uint64_t(_width) * _height; n > 0; n--, from += old.stride(), to += stride()) {
    uint64_t pixel = old.read(from);
    write(to, convert(pixel, old._alpha, _alpha) | convert(pixel, old._red, _red)
            | convert(pixel, old._green, _green) | convert(pixel, old._blue, _blue));
  }
  replace(buffer, _width, _height);
}

auto image::alphaBlend(uint64_t color) -> void {
  // Without an alpha channel every pixel is already opaque.
  if(!_data || !_alpha.depth) return;

  auto value = [](uint64_t pixel, const channel& c) { return (pixel & c.mask) >> c.shift; };
  // The colour must be packed in this image's own format; its alpha bits are ignored.
  const double backgroundRed = double(value(color, _red));
  const double backgroundGreen = double(value(color, _green));
  const double backgroundBlue = double(value(color, _blue));
  // Depth 8 gives 255. Depth 64 is set apart because shifting a 64-bit value by 64 is undefined.
  const uint64_t opaque = _alpha.depth >= 64 ? ~uint64_t(0) : (uint64_t(1) << _alpha.depth) - 1;

  uint8_t* p = _data;
  for(uint64_t n = uint64_t(_width) * _height; n > 0; n--, p += stride()) {
    uint64_t pixel = read(p);
    double a = double(value(pixel, _alpha)) / double(opaque);
    auto blend = [&](const channel& c, double background) {
      // The fraction is cut off: 200 over 100 at alpha 128 of 255 gives 150.2, stored as 150.
      return uint64_t(double(value(pixel, c)) * a + background * (1.0 - a)) << c.shift;
    };
    write(p, opaque << _alpha.shift | blend(_red, backgroundRed) | blend(_green, backgroundGreen) | blend(_blue, backgroundBlue));
  }
}

}

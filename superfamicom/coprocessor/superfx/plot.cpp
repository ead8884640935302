// Colour, plotting and reading pixels in the character-based screen, with
// the two pixel caches between the core and the RAM.

#include <superfamicom/coprocessor/superfx/superfx.hpp>

namespace SuperFamicom {

// highnibble wins over freezehigh. With colr 0x12 and source 0xab, the first gives 0x1a and the
// second 0x1b.
auto SuperFX::color(uint8_t source) -> uint8_t {
  if(por.highnibble) return uint8_t((colr & 0xf0) | source >> 4);
  if(por.freezehigh) return uint8_t((colr & 0xf0) | (source & 0x0f));
  return source;
}

auto SuperFX::rowAddress(uint8_t x, uint8_t y) const -> uint32_t {
  uint32_t cn;
  // Characters are numbered along rows of 16 within 128 by 128 pixel blocks here; the other
  // layouts go down columns of 16, 20 or 24 characters.
  if(por.obj || scmr.ht == 3) {
    cn = ((y & 0x80) << 2) + ((x & 0x80) << 1) + ((y & 0x78) << 1) + ((x & 0x78) >> 3);
  } else if(scmr.ht == 0) {
    cn = (x & 0xf8) * 2 + (y & 0xf8) / 8;
  } else if(scmr.ht == 1) {
    cn = (x & 0xf8) * 2 + (x & 0xf8) / 2 + (y & 0xf8) / 8;
  } else {
    cn = (x & 0xf8) * 3 + (y & 0xf8) / 8;
  }
  return 0x700000 + cn * bitsPerPixel() * 8 + (uint32_t(scbr) << 10) + (y & 7) * 2;
}

auto SuperFX::plot(uint8_t x, uint8_t y) -> void {
  if(!por.transparent) {
    if(scmr.md == 3) {
      // With freezehigh only the low nibble decides whether a 256-colour pixel is transparent.
      if(por.freezehigh ? (colr & 0x0f) == 0 : colr == 0) return;
    } else if((colr & 0x0f) == 0) {
      return;
    }
  }

  uint8_t colour = colr;
  // A checkerboard of the two nibbles; transparency was already decided from the undithered low
  // nibble.
  if(por.dither && scmr.md != 3) colour = (x ^ y) & 1 ? uint8_t(colr >> 4) : uint8_t(colr & 0x0f);

  uint16_t row = uint16_t(y << 5 | x >> 3);
  if(row != pixelcache[0].offset) {
    // The older row must reach RAM before the newer one takes its place.
    flushPixelCache(pixelcache[1]);
    pixelcache[1] = pixelcache[0];
    pixelcache[0].bitpend = 0;
    pixelcache[0].offset = row;
  }

  // Bit 7 is the leftmost pixel, so x = 0 goes to index 7.
  uint32_t k = (x & 7) ^ 7;
  pixelcache[0].data[k] = colour;
  pixelcache[0].bitpend |= 1 << k;
  if(pixelcache[0].bitpend == 0xff) {
    flushPixelCache(pixelcache[1]);
    pixelcache[1] = pixelcache[0];
    pixelcache[0].bitpend = 0;
  }
}

auto SuperFX::flushPixelCache(PixelCache& cache) -> void {
  if(cache.bitpend == 0) return;
  uint8_t x = uint8_t(cache.offset << 3);
  uint8_t y = uint8_t(cache.offset >> 5);
  uint32_t address = rowAddress(x, y);

  for(uint32_t n = 0; n < bitsPerPixel(); n++) {
    // Planes lie in pairs 16 bytes apart: planes 0 to 3 are at 0, 1, 16 and 17.
    uint32_t plane = address + (n >> 1) * 16 + (n & 1);
    uint8_t byte = 0;
    for(uint32_t k = 0; k < 8; k++) byte |= (cache.data[k] >> n & 1) << k;
    // A row not wholly drawn keeps the pixels it did not touch.
    if(cache.bitpend != 0xff) {
      step(accessClocks());
      byte = uint8_t((byte & cache.bitpend) | (read(plane) & ~cache.bitpend));
    }
    step(accessClocks());
    write(plane, byte);
  }
  cache.bitpend = 0;
}

auto SuperFX::rpix(uint8_t x, uint8_t y) -> uint8_t {
  // Older cache first: both may hold the same row, and the newer pixels must be written last.
  flushPixelCache(pixelcache[1]);
  flushPixelCache(pixelcache[0]);
  uint32_t address = rowAddress(x, y);
  uint8_t result = 0;
  for(uint32_t n = 0; n < bitsPerPixel(); n++) {
    step(accessClocks());
    uint8_t byte = read(address + (n >> 1) * 16 + (n & 1));
    result |= (byte >> ((x & 7) ^ 7) & 1) << n;
  }
  return result;
}

}

#include "molv/decode/bmp.hpp"

#include <cstdlib>

namespace molv::Decode {

namespace {

auto le16(const uint8_t* p) -> uint32_t { return p[0] | p[1] << 8; }
auto le32(const uint8_t* p) -> uint32_t { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

}

BMP::~BMP() {
  std::free(data);
}

auto BMP::load(const uint8_t* source, uint32_t size) -> bool {
  std::free(data);
  data = nullptr;
  width = height = 0;

  if(!source || size < 54 || source[0] != 'B' || source[1] != 'M') return false;
  uint32_t offset = le32(source + 10);
  if(le32(source + 14) != 40) return false;
  int32_t signedWidth = int32_t(le32(source + 18));
  int32_t signedHeight = int32_t(le32(source + 22));
  uint32_t bitsPerPixel = le16(source + 28);
  if(signedWidth <= 0 || signedHeight == 0 || signedHeight == INT32_MIN) return false;
  if(bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  if(le32(source + 30) != 0) return false;

  uint64_t columns = uint32_t(signedWidth);
  uint64_t rows = signedHeight < 0 ? uint32_t(-signedHeight) : uint32_t(signedHeight);
  uint32_t bytesPerPixel = bitsPerPixel / 8;
  uint64_t rowBytes = (columns * bytesPerPixel + 3) & ~uint64_t(3);
  // Every row must be present; the last one may lack its padding.
  if(uint64_t(offset) + rowBytes * (rows - 1) + columns * bytesPerPixel > size) return false;

  data = static_cast<uint32_t*>(std::malloc(columns * rows * sizeof(uint32_t)));
  if(!data) return false;
  width = uint32_t(columns);
  height = uint32_t(rows);

  bool bottomUp = signedHeight > 0;
  for(uint32_t y = 0; y < height; y++) {
    const uint8_t* p = source + offset + rowBytes * (bottomUp ? height - 1 - y : y);
    uint32_t* out = data + uint64_t(y) * width;
    for(uint32_t x = 0; x < width; x++, p += bytesPerPixel) {
      uint32_t alpha = bytesPerPixel == 4 ? p[3] : 0xFF;
      out[x] = alpha << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  }
  return true;
}

}

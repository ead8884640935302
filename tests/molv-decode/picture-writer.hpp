/*
 * Builds PNG and BMP files in memory, byte by byte, from headers and raw pixel data. A PNG is
 * assembled by chained calls that append chunks in call order: header, any extra chunks, image
 * data, end. Nothing checks order or values, so a test can leave out a chunk, state a wrong size
 * or spoil a checksum. A BMP is produced whole by a single call.
 */
#pragma once
// Test-side builders of PNG and BMP files, for crafted and damaged pictures.
// Image data go into stored DEFLATE blocks, so no compressor is needed.

#include <cstdint>
#include <string>
#include <vector>

namespace tarquil::test {

using Bytes = std::vector<uint8_t>;

// The value is inverted on entry and on return, so passing an earlier result as crc continues the
// sum over further data.
inline auto crc32(const uint8_t* data, size_t size, uint32_t crc = 0) -> uint32_t {
  crc = ~crc;
  for(size_t n = 0; n < size; n++) {
    crc ^= data[n];
    for(int k = 0; k < 8; k++) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

inline void putBE32(Bytes& b, uint32_t v) {
  for(int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
inline void putLE16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void putLE32(Bytes& b, uint32_t v) {
  putLE16(b, v);
  putLE16(b, v >> 16);
}

// A zlib stream of stored blocks holding `raw`.
inline auto zlibStored(const Bytes& raw) -> Bytes {
  Bytes z = {0x78, 0x01};
  size_t offset = 0;
  // The loop runs at least once, so empty data still yield a final block of length 0; without it
  // the stream would have no end.
  do {
    size_t length = std::min<size_t>(raw.size() - offset, 65535);
    bool last = offset + length == raw.size();
    // The flag sits in bit 0 and the block type 0 in the next two. Writing a whole byte also
    // supplies the padding that puts the length on a byte boundary.
    z.push_back(last ? 1 : 0);
    putLE16(z, uint32_t(length));
    putLE16(z, uint32_t(~length & 0xFFFF));
    z.insert(z.end(), raw.begin() + offset, raw.begin() + offset + length);
    offset += length;
  } while(offset < raw.size());
  uint32_t a = 1, b = 0;
  for(uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  putBE32(z, b << 16 | a);
  return z;
}

struct PngWriter {
  Bytes bytes = {137, 80, 78, 71, 13, 10, 26, 10};

  auto chunk(const char* type, const Bytes& data, bool goodCrc = true) -> PngWriter& {
    putBE32(bytes, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so its range starts here,
    // after the length was written.
    size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint32_t crc = crc32(bytes.data() + start, bytes.size() - start);
    putBE32(bytes, goodCrc ? crc : ~crc);
    return *this;
  }
  auto header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t interlace = 0,
              uint8_t compression = 0, uint8_t filter = 0) -> PngWriter& {
    Bytes d;
    putBE32(d, width);
    putBE32(d, height);
    d.insert(d.end(), {depth, colorType, compression, filter, interlace});
    return chunk("IHDR", d);
  }
  // The filtered rows (filter bytes included), split into IDAT chunks of `split` bytes.
  auto image(const Bytes& filtered, size_t split = 1 << 20) -> PngWriter& {
    Bytes z = zlibStored(filtered);
    for(size_t offset = 0; offset < z.size(); offset += split) {
      chunk("IDAT", Bytes(z.begin() + offset, z.begin() + std::min(z.size(), offset + split)));
    }
    return *this;
  }
  auto end() -> PngWriter& { return chunk("IEND", {}); }
};

// A BMP with a 40-byte information header; `pixels` are ARGB values, top row first.
inline auto bmpFile(int32_t width, int32_t height, uint32_t bitsPerPixel, const std::vector<uint32_t>& pixels,
                    uint32_t compression = 0, uint32_t headerSize = 40) -> Bytes {
  uint32_t columns = width > 0 ? uint32_t(width) : 0;
  // Negating in 64 bits avoids overflow for the smallest 32-bit height. A negative height means
  // the top row is stored first.
  uint32_t rows = height < 0 ? uint32_t(-int64_t(height)) : uint32_t(height);
  uint32_t bytesPerPixel = bitsPerPixel / 8;
  // Rows are padded to a multiple of 4 bytes: one 24-bit pixel takes 3 bytes and is rounded up to
  // 4.
  uint32_t rowBytes = (columns * bytesPerPixel + 3) & ~3u;
  Bytes b = {'B', 'M'};
  putLE32(b, 54 + rowBytes * rows);
  putLE32(b, 0);
  putLE32(b, 54);
  // Just the stated size changes; the header written is still 40 bytes long, and the pixel offset
  // stays 14 + 40 = 54.
  putLE32(b, headerSize);
  putLE32(b, uint32_t(width));
  putLE32(b, uint32_t(height));
  putLE16(b, 1);
  putLE16(b, bitsPerPixel);
  putLE32(b, compression);
  for(int n = 0; n < 5; n++) putLE32(b, 0);
  for(uint32_t r = 0; r < rows; r++) {
    uint32_t y = height > 0 ? rows - 1 - r : r;  // positive heights store the bottom row first
    for(uint32_t x = 0; x < columns; x++) {
      uint32_t p = pixels[size_t(y) * columns + x];
      b.push_back(uint8_t(p)), b.push_back(uint8_t(p >> 8)), b.push_back(uint8_t(p >> 16));
      if(bytesPerPixel == 4) b.push_back(uint8_t(p >> 24));
    }
    for(uint32_t pad = columns * bytesPerPixel; pad < rowBytes; pad++) b.push_back(0);
  }
  return b;
}

}  // namespace tarquil::test

#pragma once

// PNG decoder: checks the header, joins and inflates the image data and
// undoes the row filters and Adam7 interlacing. The rows in `data` keep the
// file's samples; molv::image converts them to pixels.

#include <cstdint>

namespace molv::Decode {

struct PNG {
  PNG() = default;
  PNG(const PNG&) = delete;
  auto operator=(const PNG&) -> PNG& = delete;
  ~PNG();

  // Decodes a whole file held in memory; false when it is not a PNG this
  // decoder reads, is damaged, or is larger than a sane picture.
  auto load(const uint8_t* data, uint32_t size) -> bool;

  // The next sample at bitDepth, advancing `cursor` (and bitpos for samples
  // narrower than a byte). The caller restarts each row at a byte boundary.
  auto readbits(const uint8_t*& cursor) -> uint32_t;

  // Undoes the row filters of `rows` rows of `rowBytes` bytes, each preceded
  // by its filter byte in `input`, into `output` (no filter bytes).
  // `pixelBytes` is the byte distance of one pixel (1 below 8 bits per pixel).
  auto unfilter(uint32_t pixelBytes, uint8_t* output, const uint8_t* input, uint32_t rowBytes, uint32_t rows) -> bool;

  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitDepth = 0;
  uint32_t colorType = 0;
  uint32_t compressionMethod = 0;
  uint32_t filterType = 0;
  uint32_t interlaceMethod = 0;
  uint32_t bytesPerPixel = 0;
  uint32_t pitch = 0;  // bytes of one row of data
  uint8_t palette[256][3] = {};
  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t bitpos = 0;

  // Largest picture accepted, in pixels (8192 x 8192).
  static constexpr uint64_t MaxPixels = uint64_t(1) << 26;

private:
  auto bitsPerPixel() const -> uint32_t;
  auto readHeader(const uint8_t* chunk, uint32_t length) -> bool;
  auto deinterlace(const uint8_t* filtered, uint32_t filteredSize) -> bool;
  auto release() -> void;
};

}

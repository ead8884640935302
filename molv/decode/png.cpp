#include "molv/decode/png.hpp"

#include <cstdlib>
#include <cstring>

#include "molv/decode/inflate.hpp"
#include "molv/hash/crc32.hpp"

namespace molv::Decode {

namespace {

constexpr uint32_t IHDR = 0x49484452;
constexpr uint32_t PLTE = 0x504C5445;
constexpr uint32_t IDAT = 0x49444154;
constexpr uint32_t IEND = 0x49454E44;

constexpr uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// A 258-byte match coded in two bits is DEFLATE's densest form, so n bytes
// of compressed data can never yield more than about n * 1032 bytes.
constexpr uint64_t MaxExpansion = 1032;

struct Pass {
  uint32_t x, y, dx, dy;
};
constexpr Pass adam7[7] = {
  {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

auto be32(const uint8_t* p) -> uint32_t {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

auto rowBytes(uint64_t columns, uint32_t bitsPerPixel) -> uint64_t {
  return (columns * bitsPerPixel + 7) / 8;
}

// Pixels of one pass in one direction.
auto passCount(uint32_t size, uint32_t start, uint32_t step) -> uint32_t {
  return size > start ? (size - start + step - 1) / step : 0;
}

struct Chunk {
  const uint8_t* data;
  uint32_t length;
  uint32_t type;
};

// Visits the chunks up to IEND or the end of the data. False when a chunk
// runs past the end, fails its CRC-32, or `visit` refuses it.
template<typename Visit>
auto walk(const uint8_t* data, uint32_t size, Visit&& visit) -> bool {
  uint64_t offset = 8;
  while(offset + 8 <= size) {
    uint32_t length = be32(data + offset);
    uint32_t type = be32(data + offset + 4);
    if(type == IEND) break;
    if(uint64_t(length) + 12 > size - offset) return false;
    Hash::CRC32 crc;
    crc.input(data + offset + 4, 4 + uint64_t(length));
    if(crc.value() != be32(data + offset + 8 + length)) return false;
    if(!visit(Chunk{data + offset + 8, length, type})) return false;
    offset += 12 + uint64_t(length);
  }
  return true;
}

}

PNG::~PNG() {
  release();
}

auto PNG::release() -> void {
  std::free(data);
  data = nullptr;
  size = 0;
}

auto PNG::bitsPerPixel() const -> uint32_t {
  switch(colorType) {
  case 2: return bitDepth * 3;
  case 4: return bitDepth * 2;
  case 6: return bitDepth * 4;
  default: return bitDepth;
  }
}

auto PNG::readHeader(const uint8_t* chunk, uint32_t length) -> bool {
  if(length < 13) return false;
  width = be32(chunk + 0);
  height = be32(chunk + 4);
  bitDepth = chunk[8];
  colorType = chunk[9];
  compressionMethod = chunk[10];
  filterType = chunk[11];
  interlaceMethod = chunk[12];

  if(bitDepth == 0 || bitDepth > 16 || (bitDepth & (bitDepth - 1))) return false;
  if(compressionMethod != 0 || filterType != 0 || interlaceMethod > 1) return false;
  switch(colorType) {
  case 0: break;
  case 2: case 4: case 6: if(bitDepth != 8 && bitDepth != 16) return false; break;
  case 3: if(bitDepth == 16) return false; break;
  default: return false;
  }
  if(width == 0 || height == 0 || uint64_t(width) * height > MaxPixels) return false;

  bytesPerPixel = (bitsPerPixel() + 7) / 8;
  if(bytesPerPixel == 0) bytesPerPixel = 1;
  pitch = uint32_t(rowBytes(width, bitsPerPixel()));
  return true;
}

auto PNG::load(const uint8_t* source, uint32_t sourceSize) -> bool {
  release();
  bitpos = 0;
  std::memset(palette, 0, sizeof(palette));
  if(!source || sourceSize < 8 || std::memcmp(source, signature, 8) != 0) return false;

  // First walk: the header, the palette and the total size of the image data.
  bool header = false;
  uint64_t compressedSize = 0;
  bool valid = walk(source, sourceSize, [&](const Chunk& chunk) {
    switch(chunk.type) {
    case IHDR:
      header = readHeader(chunk.data, chunk.length);
      return header;
    case PLTE: {
      if(chunk.length % 3) return false;
      uint32_t entries = chunk.length / 3;
      if(entries > 256) entries = 256;
      std::memcpy(palette, chunk.data, entries * 3);
      return true;
    }
    case IDAT:
      compressedSize += chunk.length;
      return true;
    default:
      return true;
    }
  });
  if(!valid || !header || compressedSize < 6) return false;

  uint32_t bpp = bitsPerPixel();
  uint64_t filteredSize = 0;
  if(interlaceMethod == 0) {
    filteredSize = uint64_t(height) * (1 + rowBytes(width, bpp));
  } else {
    for(const auto& pass : adam7) {
      uint32_t columns = passCount(width, pass.x, pass.dx);
      uint32_t rows = passCount(height, pass.y, pass.dy);
      if(columns && rows) filteredSize += uint64_t(rows) * (1 + rowBytes(columns, bpp));
    }
  }
  uint32_t deflateSize = uint32_t(compressedSize - 6);
  if(filteredSize > (uint64_t(deflateSize) + 1) * MaxExpansion) return false;

  // Second walk: join the image data (the chunks were checked by the first).
  auto compressed = static_cast<uint8_t*>(std::malloc(compressedSize));
  if(!compressed) return false;
  uint64_t joined = 0;
  walk(source, sourceSize, [&](const Chunk& chunk) {
    if(chunk.type == IDAT) {
      std::memcpy(compressed + joined, chunk.data, chunk.length);
      joined += chunk.length;
    }
    return true;
  });

  // Zeroed, so that bytes a short stream never produced read as zero.
  auto filtered = static_cast<uint8_t*>(std::calloc(filteredSize ? filteredSize : 1, 1));
  if(!filtered) {
    std::free(compressed);
    return false;
  }
  uint32_t produced = uint32_t(filteredSize);
  uint32_t consumed = deflateSize;
  int result = inflate(filtered, produced, compressed + 2, consumed);  // zlib header skipped, Adler-32 ignored
  std::free(compressed);
  if(result != 0) {
    std::free(filtered);
    return false;
  }

  bool unfiltered;
  if(interlaceMethod == 0) {
    size = height * pitch;
    data = static_cast<uint8_t*>(std::malloc(size));
    unfiltered = data && unfilter(bytesPerPixel, data, filtered, pitch, height);
  } else {
    unfiltered = deinterlace(filtered, uint32_t(filteredSize));
  }
  std::free(filtered);
  if(!unfiltered) release();
  return unfiltered;
}

auto PNG::deinterlace(const uint8_t* filtered, uint32_t filteredSize) -> bool {
  size = height * pitch;
  data = static_cast<uint8_t*>(std::calloc(size, 1));
  if(!data) return false;
  uint32_t bpp = bitsPerPixel();
  uint8_t* pass = static_cast<uint8_t*>(std::malloc(filteredSize));
  if(!pass) return false;

  bool valid = true;
  for(const auto& step : adam7) {
    uint32_t columns = passCount(width, step.x, step.dx);
    uint32_t rows = passCount(height, step.y, step.dy);
    if(!columns || !rows) continue;
    uint32_t passPitch = uint32_t(rowBytes(columns, bpp));
    if(!unfilter(bytesPerPixel, pass, filtered, passPitch, rows)) {
      valid = false;
      break;
    }
    filtered += size_t(rows) * (1 + passPitch);

    for(uint32_t r = 0; r < rows; r++) {
      const uint8_t* from = pass + size_t(r) * passPitch;
      uint8_t* to = data + size_t(step.y + r * step.dy) * pitch;
      for(uint32_t c = 0; c < columns; c++) {
        uint32_t x = step.x + c * step.dx;
        if(bpp >= 8) {
          std::memcpy(to + size_t(x) * bytesPerPixel, from + size_t(c) * bytesPerPixel, bytesPerPixel);
        } else {
          // Narrow samples: move the bits, most significant first in each byte.
          uint32_t sourceBit = c * bpp, targetBit = x * bpp;
          uint32_t sample = (from[sourceBit / 8] >> (8 - bpp - sourceBit % 8)) & ((1u << bpp) - 1);
          to[targetBit / 8] |= uint8_t(sample << (8 - bpp - targetBit % 8));
        }
      }
    }
  }
  std::free(pass);
  return valid;
}

auto PNG::unfilter(uint32_t pixelBytes, uint8_t* output, const uint8_t* input, uint32_t bytes, uint32_t rows) -> bool {
  const uint8_t* above = nullptr;
  for(uint32_t r = 0; r < rows; r++) {
    uint8_t type = *input++;
    if(type > 4) return false;
    uint8_t* row = output + size_t(r) * bytes;
    for(uint32_t x = 0; x < bytes; x++) {
      int a = x >= pixelBytes ? row[x - pixelBytes] : 0;
      int b = above ? above[x] : 0;
      int c = above && x >= pixelBytes ? above[x - pixelBytes] : 0;
      int predictor = 0;
      switch(type) {
      case 1: predictor = a; break;
      case 2: predictor = b; break;
      case 3: predictor = (a + b) / 2; break;
      case 4: {
        int p = a + b - c;
        int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        break;
      }
      }
      row[x] = uint8_t(input[x] + predictor);
    }
    input += bytes;
    above = row;
  }
  return true;
}

auto PNG::readbits(const uint8_t*& cursor) -> uint32_t {
  switch(bitDepth) {
  case 8:
    return *cursor++;
  case 16: {
    uint32_t value = uint32_t(cursor[0]) << 8 | cursor[1];
    cursor += 2;
    return value;
  }
  case 1: case 2: case 4: {
    uint32_t value = (*cursor >> (8 - bitDepth - bitpos)) & ((1u << bitDepth) - 1);
    bitpos += bitDepth;
    if(bitpos == 8) {
      bitpos = 0;
      cursor++;
    }
    return value;
  }
  default:
    return 0;
  }
}

}

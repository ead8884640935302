#pragma once

// PNG screenshots: the system's encoder (GDI+ on Windows) compresses the
// pixels; the writer keeps only its IHDR, PLTE, IDAT and IEND chunks, puts
// the program's "Software" text chunk behind the header, and writes a file
// that must not exist yet.

#include <cstdint>
#include <string>
#include <vector>

namespace shellkit {

struct Rgba {
  uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

// One chunk with its bytes as they stand in the stream.
struct PngChunk {
  std::string length;  // 4 bytes, big-endian
  std::string type;    // 4 bytes
  std::string data;
  std::string crc;     // 4 bytes

  // Each piece is cut short where the bytes end.
  static auto parse(const std::string& bytes, int64_t position) -> PngChunk;
  auto size() const -> int64_t { return int64_t(data.size()) + 12; }
  auto toBytes() const -> std::string { return length + type + data + crc; }
  auto isCritical() const -> bool { return type == "IHDR" || type == "IEND" || type == "PLTE" || type == "IDAT"; }
  auto isHeader() const -> bool { return type == "IHDR"; }
  auto isEnd() const -> bool { return type == "IEND"; }
};

class PngImage;
// Encodes the image's pixels as a whole PNG stream; empty when it cannot.
using PngEncoder = std::string (*)(const PngImage& image);
// GDI+ on Windows; elsewhere none (every encoding then fails).
auto systemPngEncoder() -> PngEncoder;

class PngImage {
public:
  // Width and height keep their low 16 bits.
  PngImage(uint32_t width, uint32_t height, PngEncoder encoder = systemPngEncoder());

  auto addPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) -> void;
  auto addChunk(const PngChunk& chunk) -> void { insertedChunks.push_back(chunk); }
  auto addRawChunk(const std::string& bytes) -> void { rawChunks.push_back(bytes); }
  // Signature, IHDR, inserted chunks, raw chunks, PLTE and IDAT, IEND; empty
  // when the encoder's output lacks the signature, IHDR or IEND.
  auto toBytes() -> std::string;

  auto width() const -> uint16_t { return _width; }
  auto height() const -> uint16_t { return _height; }
  auto hasAlpha() const -> bool { return _hasAlpha; }
  auto pixels() const -> const std::vector<Rgba>& { return _pixels; }

  std::string signature;
  std::string header;
  std::string end;
  std::vector<PngChunk> imageChunks;
  std::vector<PngChunk> insertedChunks;
  std::vector<std::string> rawChunks;

private:
  // Encodes and takes the output apart; false when IHDR or IEND is missing.
  auto rebuild() -> bool;

  uint16_t _width;
  uint16_t _height;
  bool _hasAlpha = false;
  std::vector<Rgba> _pixels;
  PngEncoder _encoder;
};

// The tEXt chunk "Software": product name, " | ", program page.
extern const std::vector<uint8_t> pngTextChunk;

// pixels: width x height values 0xXXRRGGBB (blue first in memory), rows
// without gaps. True when the whole file was written; a file that exists is
// never touched, and a partial file is removed.
auto saveScreenshotPng(const uint32_t* pixels, uint32_t width, uint32_t height, const std::string& path, PngEncoder encoder = systemPngEncoder()) -> bool;

// Creates the file (never over an existing one) and writes all the bytes;
// on a failed or short write the file is removed again.
auto writeNewFile(const std::string& bytes, const std::string& path) -> bool;

}

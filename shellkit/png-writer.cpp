#include <shellkit/png-writer.hpp>

#include <molv/hash/crc32.hpp>

#include <shellkit/about.hpp>
#include <shellkit/text.hpp>

namespace shellkit {

namespace {

auto makeTextChunk() -> std::vector<uint8_t> {
  std::string data = std::string("Software") + '\0' + productName + " | " + programPageUrl;
  std::vector<uint8_t> chunk;
  auto put32 = [&](uint32_t value) {
    for(int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(value >> shift));
  };
  put32(uint32_t(data.size()));
  std::string typed = "tEXt" + data;
  chunk.insert(chunk.end(), typed.begin(), typed.end());
  molv::Hash::CRC32 crc;
  crc.input(typed.data(), typed.size());
  put32(crc.value());
  return chunk;
}

auto piece(const std::string& bytes, int64_t position, int64_t length) -> std::string {
  if(position < 0 || length <= 0 || position >= int64_t(bytes.size())) return {};
  return bytes.substr(size_t(position), size_t(std::min<int64_t>(length, int64_t(bytes.size()) - position)));
}

}

const std::vector<uint8_t> pngTextChunk = makeTextChunk();

auto PngChunk::parse(const std::string& bytes, int64_t position) -> PngChunk {
  PngChunk chunk;
  chunk.length = piece(bytes, position, 4);
  int64_t declared = 0;
  if(chunk.length.size() == 4) {
    for(auto c : chunk.length) declared = declared << 8 | uint8_t(c);
  }
  chunk.type = piece(bytes, position + 4, 4);
  chunk.data = piece(bytes, position + 8, declared);
  chunk.crc = piece(bytes, position + 8 + declared, 4);
  return chunk;
}

PngImage::PngImage(uint32_t width, uint32_t height, PngEncoder encoder)
: _width(uint16_t(width)), _height(uint16_t(height)), _encoder(encoder) {}

auto PngImage::addPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) -> void {
  if(alpha != 255) _hasAlpha = true;
  _pixels.push_back({red, green, blue, alpha});
}

auto PngImage::rebuild() -> bool {
  signature.clear(), header.clear(), end.clear(), imageChunks.clear();
  auto encoded = _encoder ? _encoder(*this) : std::string{};
  signature = encoded.substr(0, 8);
  // Signed positions: a declared length near 4 GiB cannot wrap the walk.
  int64_t limit = int64_t(encoded.size()) - 11;
  for(int64_t position = 8; position < limit;) {
    auto chunk = PngChunk::parse(encoded, position);
    if(chunk.isHeader()) header = chunk.toBytes();
    else if(chunk.isEnd()) end = chunk.toBytes();
    else if(chunk.isCritical()) imageChunks.push_back(chunk);
    position += chunk.size();
  }
  return signature == "\x89PNG\r\n\x1a\n" && !header.empty() && !end.empty();
}

auto PngImage::toBytes() -> std::string {
  if(!rebuild()) return {};
  std::string bytes = signature + header;
  for(auto& chunk : insertedChunks) bytes += chunk.toBytes();
  for(auto& raw : rawChunks) bytes += raw;
  for(auto& chunk : imageChunks) bytes += chunk.toBytes();
  return bytes + end;
}

auto saveScreenshotPng(const uint32_t* pixels, uint32_t width, uint32_t height, const std::string& path, PngEncoder encoder) -> bool {
  PngImage image(width, height, encoder);
  if(!pixels && image.width() && image.height()) return false;
  for(uint64_t n = 0; n < uint64_t(image.width()) * image.height(); n++) {
    // The stride is the caller's full width, of which only the low 16 bits are drawn.
    uint64_t x = n % image.width(), y = n / image.width();
    uint32_t value = pixels[y * width + x];
    image.addPixel(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value), 255);
  }
  image.addRawChunk(bytesToString(pngTextChunk));
  auto bytes = image.toBytes();
  // Nothing is created for an encoding that failed.
  if(bytes.empty()) return false;
  return writeNewFile(bytes, path);
}

}

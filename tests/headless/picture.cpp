/*
 * Reduces console frames and PNG files to the same 5-bit channels, compares two such pictures and
 * writes pictures out as PNG. Reading a PNG takes two passes: the first gathers the sample values
 * in use, which decide one narrowing table for the whole picture, and the second maps each sample
 * through it. Writing widens the pixels to RGB rows, wraps them in a zlib stream and chunks, and
 * opens the file only once all bytes are ready.
 */
#include <headless/picture.hpp>

#include <algorithm>
#include <cstdio>

#include <molv/file.hpp>
#include <molv/hash/crc32.hpp>
#include <molv/image/image.hpp>

namespace Headless {

namespace {

// The console shows 224 of every 240 lines: 8 are lost above and below.
constexpr uint32_t FrameLines = 240;
constexpr uint32_t CroppedLines = 8;
constexpr uint32_t ScreenWidth = 256;

// Channels must already be 0 to 31, since nothing is masked here: a larger green would spill into
// red.
auto pack(uint32_t red, uint32_t green, uint32_t blue) -> uint16_t {
  return uint16_t(red << 10 | green << 5 | blue);
}

// Repeats the top bits below, so that the range ends at full scale: 30 gives 240 | 7 = 247 and 31
// gives 255.
auto widen(uint32_t channel) -> uint8_t { return uint8_t(channel << 3 | channel >> 2); }

// The colour-emulation curve: n(n + 1) / 2 up to 15, then steps of 8 from
// 136, and 255 at the top.
constexpr uint8_t colorRamp[32] = {
  0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66, 78, 91, 105, 120,
  136, 144, 152, 160, 168, 176, 184, 192, 200, 208, 216, 224, 232, 240, 248, 255,
};

// The 5-bit value of every 8-bit sample under the widening the picture's
// samples fit (256 entries), and which one that was.
auto narrowing(const bool used[256], Picture::Widening& widening) -> std::vector<uint8_t> {
  std::vector<uint8_t> table(256);
  bool standard = true, ramp = true;
  int16_t rampValue[256];
  // -1 marks a sample value that is not on the curve.
  for(auto& value : rampValue) value = -1;
  for(uint32_t c = 0; c < 32; c++) rampValue[colorRamp[c]] = int16_t(c);
  for(uint32_t v = 0; v < 256; v++) {
    if(!used[v]) continue;
    // A sample fits when its top five bits widen back to it: 247 gives 30 and 247 again, but 248
    // gives 31 and 255, which rules the standard widening out.
    standard &= widen(v >> 3) == v;
    ramp &= rampValue[v] >= 0;
  }
  // Standard wins when both fit. The two share only the samples 0, 66 and 255; 0 and 255 narrow
  // alike, while 66 is 8 by the standard widening and 11 on the curve.
  widening = standard ? Picture::Widening::Standard : ramp ? Picture::Widening::ColorRamp : Picture::Widening::Unknown;
  for(uint32_t v = 0; v < 256; v++) {
    table[v] = widening == Picture::Widening::ColorRamp && rampValue[v] >= 0 ? uint8_t(rampValue[v]) : uint8_t(v >> 3);
  }
  return table;
}

}

auto Picture::fromFrame(const Frame& frame) -> Picture {
  Picture picture;
  // Smaller frames end here, as a step below would come out as 0.
  if(!frame || frame.width < ScreenWidth || frame.height < FrameLines) return picture;
  uint32_t xStep = frame.width / ScreenWidth;
  uint32_t yStep = frame.height / FrameLines;
  picture.width = ScreenWidth;
  picture.height = FrameLines - 2 * CroppedLines;
  picture.pixels.resize(uint64_t(picture.width) * picture.height);
  for(uint32_t y = 0; y < picture.height; y++) {
    uint32_t row = (y + CroppedLines) * yStep;
    for(uint32_t x = 0; x < picture.width; x++) {
      picture.pixels[uint64_t(y) * picture.width + x] = frame.at(x * xStep, row) & 0x7fff;
    }
  }
  return picture;
}

auto Picture::fromPNG(const uint8_t* data, uint32_t size) -> Picture {
  Picture picture;
  molv::image image;
  if(!image.loadPNG(data, size)) return picture;
  // Fixes red at bits 16-23, green at 8-15 and blue at 0-7, which the shifts in both passes rely
  // on; alpha is ignored.
  image.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
  picture.width = image.width();
  picture.height = image.height();
  uint64_t count = uint64_t(picture.width) * picture.height;
  bool used[256] = {};
  const uint8_t* source = image.data();
  for(uint64_t n = 0; n < count; n++, source += image.stride()) {
    uint64_t value = image.read(source);
    used[value >> 16 & 255] = used[value >> 8 & 255] = used[value & 255] = true;
  }
  auto narrow = narrowing(used, picture.widening);
  picture.pixels.resize(count);
  source = image.data();
  for(uint64_t n = 0; n < count; n++, source += image.stride()) {
    uint64_t value = image.read(source);
    picture.pixels[n] = pack(narrow[value >> 16 & 255], narrow[value >> 8 & 255], narrow[value & 255]);
  }
  return picture;
}

auto Picture::fromPNG(const std::string& path, std::string* error) -> Picture {
  auto bytes = molv::file::read(path.c_str());
  // An empty file counts as unreadable too.
  if(bytes.size() == 0) {
    if(error) *error = "cannot read " + path;
    return {};
  }
  auto picture = fromPNG(bytes.data(), uint32_t(bytes.size()));
  if(!picture && error) *error = "not a PNG picture: " + path;
  return picture;
}

auto compare(const Picture& expected, const Picture& actual, const std::vector<Region>& ignored) -> Difference {
  Difference difference;
  // Returns before any pixel is read, because the loop uses the expected size to index both
  // pictures.
  if(expected.width != actual.width || expected.height != actual.height) {
    difference.sizeMismatch = true;
    return difference;
  }
  for(uint32_t y = 0; y < expected.height; y++) {
    for(uint32_t x = 0; x < expected.width; x++) {
      if(expected.at(x, y) == actual.at(x, y)) continue;
      bool skip = false;
      for(auto& region : ignored) skip |= region.contains(x, y);
      if(skip) continue;
      // The count before the increment is 0 only once, so later differences add to the count
      // without replacing the first position.
      if(difference.pixels++ == 0) {
        difference.x = x;
        difference.y = y;
        difference.expected = expected.at(x, y);
        difference.actual = actual.at(x, y);
      }
    }
  }
  return difference;
}

auto Difference::describe(const Picture& expected, const Picture& actual) const -> std::string {
  char text[160];
  if(sizeMismatch) {
    // The actual size is printed first, then the expected one.
    snprintf(text, sizeof text, "size %ux%u against %ux%u", actual.width, actual.height, expected.width, expected.height);
  } else if(pixels) {
    // The parameters hide the members of the same names, hence this->.
    snprintf(text, sizeof text, "%llu pixels, first at (%u,%u): expected 0x%04x got 0x%04x",
             (unsigned long long)pixels, x, y, this->expected, this->actual);
  } else {
    snprintf(text, sizeof text, "none");
  }
  return text;
}

namespace {

// A growing byte buffer with PNG's big-endian numbers and chunk framing; it also serves as a plain
// number writer for the header fields.
struct PNGWriter {
  std::vector<uint8_t> bytes;

  auto u32(uint32_t value) -> void {
    for(int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
  }

  auto chunk(const char type[4], const std::vector<uint8_t>& body) -> void {
    u32(uint32_t(body.size()));
    // Taken after the length is written, because the CRC covers the type and body but not the
    // length.
    uint64_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    molv::Hash::CRC32 crc;
    crc.input(bytes.data() + start, bytes.size() - start);
    u32(crc.value());
  }
};

// A zlib stream of stored blocks (no compression), at most 65535 bytes each.
auto storedStream(const std::vector<uint8_t>& raw) -> std::vector<uint8_t> {
  std::vector<uint8_t> out = {0x78, 0x01};
  uint64_t offset = 0;
  // Runs at least once, so that empty input still gets a final block. 70000 bytes become blocks of
  // 65535 and 4465.
  do {
    uint32_t length = uint32_t(std::min<uint64_t>(raw.size() - offset, 65535));
    bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(uint8_t(length));
    out.push_back(uint8_t(length >> 8));
    // The length's complement follows it, low byte first; a decoder checks the pair.
    out.push_back(uint8_t(~length));
    out.push_back(uint8_t(~length >> 8));
    out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
    offset += length;
  } while(offset < raw.size());
  // Adler-32 of the uncompressed bytes, stored big-endian unlike the block lengths. The single
  // byte 1 gives a = 2, b = 2 and so 0x00020002.
  uint32_t a = 1, b = 0;
  for(uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  uint32_t adler = b << 16 | a;
  for(int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(adler >> shift));
  return out;
}

}

auto writePNG(const Picture& picture, const std::string& path) -> bool {
  if(!picture) return false;
  std::vector<uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for(uint16_t c : picture.pixels) {
    // These samples fit the standard widening, so fromPNG narrows them back to the same five bits.
    rgb.push_back(widen(c >> 10 & 31));
    rgb.push_back(widen(c >> 5 & 31));
    rgb.push_back(widen(c & 31));
  }
  return writePNG(rgb, picture.width, picture.height, path);
}

auto writePNG(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height, const std::string& path) -> bool {
  // Multiplied in 64 bits so that large sizes cannot wrap; an exact match keeps the row iterators
  // below inside rgb.
  if(!width || !height || rgb.size() != uint64_t(width) * height * 3) return false;
  std::vector<uint8_t> raw;
  raw.reserve(uint64_t(height) * (1 + 3 * uint64_t(width)));
  for(uint32_t y = 0; y < height; y++) {
    raw.push_back(0);  // no row filter
    auto row = rgb.begin() + uint64_t(y) * width * 3;
    raw.insert(raw.end(), row, row + uint64_t(width) * 3);
  }
  PNGWriter png;
  png.bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  PNGWriter fields;
  fields.u32(width);
  fields.u32(height);
  std::vector<uint8_t> header = fields.bytes;
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  png.chunk("IHDR", header);
  png.chunk("IDAT", storedStream(raw));
  png.chunk("IEND", {});

  FILE* file = fopen(path.c_str(), "wb");
  if(!file) return false;
  bool written = fwrite(png.bytes.data(), 1, png.bytes.size(), file) == png.bytes.size();
  // fclose comes first so that it runs even after a short write, and its result counts because
  // buffered bytes may fail only then.
  return fclose(file) == 0 && written;
}

}

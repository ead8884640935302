/*
 * Decodes PNG files and compares pixels, raw rows and refusals with known answers. Fixture files
 * are checked against a formula that predicts their samples, suite screens against ImageMagick's
 * decoding, and special cases are assembled with the chunk writer. Some tests use the decoder
 * object directly to see its rows before colour conversion, while others load through the image
 * class. Fixtures are opened by relative path, so the tests must run from the folder that contains
 * them.
 */
#include "molv/decode/png.hpp"
#include "molv/image/image.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "picture-writer.hpp"

using tarquil::test::Bytes;
using tarquil::test::PngWriter;

namespace {

// A file that cannot be opened gives an empty result rather than an error, so callers working with
// fixtures check for that before using the bytes.
auto readFile(const std::string& path) -> Bytes {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

auto load(const Bytes& file, molv::Decode::PNG& png) -> bool { return png.load(file.data(), uint32_t(file.size())); }

// A 16-bit-per-channel format, so that no sample loses precision.
auto wideImage() -> molv::image {
  molv::image img;
  // The image has no pixels yet, so this sets the format alone. loadPNG then has to convert into
  // this format and not fall back to 8 bits per channel.
  img.transform(false, 64, 0xFFFF000000000000, 0x0000FFFF00000000, 0x00000000FFFF0000, 0x000000000000FFFF);
  return img;
}

auto pixelAt(const molv::image& img, uint32_t x, uint32_t y) -> uint64_t {
  return img.read(img.data() + (uint64_t(y) * img.width() + x) * img.stride());
}

// The picture of a small RGB 8-bit PNG: filter byte 0, then the samples.
auto rgbPicture(uint32_t width, uint32_t height) -> Bytes {
  Bytes filtered;
  for(uint32_t y = 0; y < height; y++) {
    filtered.push_back(0);
    for(uint32_t x = 0; x < width; x++) filtered.insert(filtered.end(), {uint8_t(x * 40), uint8_t(y * 40), 0x99});
  }
  return filtered;
}

auto rgbFile(uint32_t width = 3, uint32_t height = 2) -> Bytes {
  return PngWriter().header(width, height, 8, 2).image(rgbPicture(width, height)).end().bytes;
}

// The formula of fixtures/make-png-fixtures.py.
auto sample(uint32_t x, uint32_t y, uint32_t c, uint32_t bits) -> uint32_t {
  // This relies on unsigned arithmetic wrapping at 32 bits, and the constants must stay equal to
  // those in the script, or no fixture matches. The final mask keeps the low bits, so the result
  // fits the sample depth.
  uint32_t v = x * 73856093u ^ y * 19349663u ^ (c + 1) * 83492791u;
  v ^= v >> 13;
  v *= 0x5BD1E995u;
  v ^= v >> 15;
  return v & ((1u << bits) - 1);
}

// RGBA at 16 bits per channel, packed as in wideImage().
auto expectedPixel(uint32_t colorType, uint32_t depth, uint32_t x, uint32_t y) -> uint64_t {
  uint64_t rgba[4];
  // The division is exact for the depths used: 65535, 21845, 4369, 257 and 1 for 1, 2, 4, 8 and 16
  // bits. The largest sample therefore becomes 0xFFFF.
  uint64_t scale = 65535 / ((1u << depth) - 1);
  if(colorType == 3) {
    uint32_t i = sample(x, y, 0, depth);
    // The palette is computed from the index instead of stored, and must match the one the script
    // writes. Multiplying by 257 widens 8 bits to 16 by repeating the byte: 0xAB becomes 0xABAB.
    rgba[0] = ((i * 47 + 11) & 255) * 257, rgba[1] = ((i * 91 + 3) & 255) * 257, rgba[2] = ((i * 13 + 200) & 255) * 257;
    rgba[3] = 0xFFFF;
  } else {
    // Grey pictures take component 0 for red, green and blue. Alpha is component 3 even for grey
    // with alpha, where it is the second sample in the file.
    for(uint32_t c = 0; c < 3; c++) rgba[c] = sample(x, y, colorType == 0 || colorType == 4 ? 0 : c, depth) * scale;
    rgba[3] = colorType == 4 || colorType == 6 ? sample(x, y, 3, depth) * scale : 0xFFFF;
  }
  return rgba[3] << 48 | rgba[0] << 32 | rgba[1] << 16 | rgba[2];
}

struct Config {
  uint32_t colorType, depth;
};
// These are the fifteen pairs of colour type and bit depth that PNG allows.
const Config configs[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2},
                          {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

// Decodes every file the fixture script wrote for one size, both into the
// 16-bit format and into the default ARGB8888 (which keeps the high bytes).
void checkFixtures(const std::string& folder, uint32_t width, uint32_t height) {
  for(const auto& config : configs) {
    for(int interlace = 0; interlace < 2; interlace++) {
      std::string name = "c" + std::to_string(config.colorType) + "d" + std::to_string(config.depth) + "i" +
                         std::to_string(interlace) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
      SCOPED_TRACE(name);
      Bytes file = readFile(folder + "/" + name);
      ASSERT_FALSE(file.empty()) << "missing fixture";
      // After the 8-byte signature and the 8 bytes of chunk length and type, IHDR data start at
      // byte 16, so depth is byte 24, colour type 25 and interlacing 28. Without these checks, an
      // encoder that picked a simpler format would leave a case untested unnoticed.
      ASSERT_EQ(file[24], config.depth) << "the encoder chose another bit depth";
      ASSERT_EQ(file[25], config.colorType) << "the encoder chose another colour type";
      ASSERT_EQ(file[28], interlace);

      molv::image wide = wideImage();
      ASSERT_TRUE(wide.loadPNG(file.data(), uint32_t(file.size())));
      molv::image narrow(file.data(), uint32_t(file.size()));
      ASSERT_TRUE(narrow);
      ASSERT_EQ(wide.width(), width);
      ASSERT_EQ(wide.height(), height);
      ASSERT_EQ(narrow.width(), width);
      int wrong = 0;
      for(uint32_t y = 0; y < height; y++) {
        for(uint32_t x = 0; x < width; x++) {
          uint64_t expected = expectedPixel(config.colorType, config.depth, x, y);
          uint64_t got = pixelAt(wide, x, y);
          // Takes the upper byte of each 16-bit channel, at bits 56, 40, 24 and 8, and packs them
          // as ARGB8888. For example, a channel of 0x1234 becomes 0x12.
          uint64_t expectedNarrow = (expected >> 56 & 0xFF) << 24 | (expected >> 40 & 0xFF) << 16 |
                                    (expected >> 24 & 0xFF) << 8 | (expected >> 8 & 0xFF);
          // The counter rises for each mismatch, since it is evaluated only when the comparison
          // fails, but just the first three are printed. The total is checked after the loops.
          if((got != expected || pixelAt(narrow, x, y) != expectedNarrow) && wrong++ < 3) {
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " != " << expected;
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// Where the last IDAT chunk ends: a file cut before it cannot decode.
auto imageDataEnd(const Bytes& file) -> size_t {
  size_t offset = 8, end = 0;
  while(offset + 8 <= file.size()) {
    // A chunk occupies its data length plus 12 bytes for length, type and checksum. The end is
    // overwritten at each IDAT, so the last one wins, and a file without IDAT gives 0.
    size_t length = size_t(file[offset]) << 24 | file[offset + 1] << 16 | file[offset + 2] << 8 | file[offset + 3];
    if(std::string(file.begin() + offset + 4, file.begin() + offset + 8) == "IDAT") end = offset + 12 + length;
    offset += 12 + length;
  }
  return end;
}

auto haveTool(const char* command) -> bool {
#if defined(_WIN32)
  (void)command;
  return false;
#else
  // The output is discarded and just the exit status counts, so the command should be a harmless
  // query such as a version request.
  return std::system((std::string(command) + " > /dev/null 2>&1").c_str()) == 0;
#endif
}

auto temporaryFolder(const char* name) -> std::filesystem::path {
  // The random suffix keeps test runs going on at the same time from sharing a folder and deleting
  // each other's files.
  auto folder = std::filesystem::temp_directory_path() / (std::string("tarquil-") + name + "-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

TEST(PNG, DecodesEncoderFilesOfEveryType) {
  checkFixtures("fixtures", 11, 9);
}

TEST(PNG, DecodesAdam7PicturesSmallerThanAPass) {
  // 1 x 1 comes from the first pass alone, 3 x 3 from passes 1, 4, 5, 6 and 7.
  checkFixtures("fixtures", 1, 1);
  checkFixtures("fixtures", 3, 3);
}

TEST(PNG, DecodesFreshImageMagickOutput) {
  if(!haveTool("convert -version") || !haveTool("python3 --version")) GTEST_SKIP() << "needs ImageMagick and python3";
  auto folder = temporaryFolder("png");
  std::string command = "python3 fixtures/make-png-fixtures.py " + folder.string() + " 2x2 5x7 8x8 33x17 128x96";  // the largest spans several IDAT chunks
  ASSERT_EQ(std::system(command.c_str()), 0);
  // These sizes must repeat those in the command above; a size listed here alone would fail as a
  // missing fixture.
  for(auto [w, h] : {std::pair{2u, 2u}, {5u, 7u}, {8u, 8u}, {33u, 17u}, {128u, 96u}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    checkFixtures(folder.string(), w, h);
  }
  std::filesystem::remove_all(folder);
}

// Real files of a third-party suite, against ImageMagick's own decoding.
TEST(PNG, DecodesSuiteScreensLikeImageMagick) {
  if(!haveTool("convert -version")) GTEST_SKIP() << "needs ImageMagick";
  auto folder = std::filesystem::path(TARQUIL_TESTDATA) / "snes" / "opcode-screens";
  if(!std::filesystem::exists(folder)) GTEST_SKIP() << "no suite screens";
  auto temp = temporaryFolder("screens");
  int files = 0;
  for(const auto& entry : std::filesystem::directory_iterator(folder)) {
    if(entry.path().extension() != ".png") continue;
    files++;
    SCOPED_TRACE(entry.path().filename().string());
    auto raw = temp / "screen.rgba";
    std::string command = "convert '" + entry.path().string() + "' -depth 8 rgba:'" + raw.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Bytes reference = readFile(raw.string());
    Bytes file = readFile(entry.path().string());
    molv::image img(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(img);
    // The raw reference has four bytes per pixel and no header, so its length confirms the
    // dimensions before the loop indexes into it.
    ASSERT_EQ(reference.size(), uint64_t(img.width()) * img.height() * 4);
    for(uint32_t n = 0; n < img.width() * img.height(); n++) {
      uint32_t argb = uint32_t(pixelAt(img, n % img.width(), n / img.width()));
      // Moves red to the lowest byte and blue to the third, matching the R, G, B, A byte order of
      // the reference when it is assembled from the low byte up.
      uint32_t rgba = (argb >> 16 & 0xFF) | (argb >> 8 & 0xFF) << 8 | (argb & 0xFF) << 16 | (argb >> 24) << 24;
      uint32_t expected = reference[n * 4] | reference[n * 4 + 1] << 8 | reference[n * 4 + 2] << 16 | uint32_t(reference[n * 4 + 3]) << 24;
      ASSERT_EQ(rgba, expected) << "pixel " << n;
    }
  }
  // A folder that exists but holds no PNG must fail here, otherwise the test would pass without
  // comparing anything.
  EXPECT_GT(files, 0);
  std::filesystem::remove_all(temp);
}

TEST(PNG, ReadsTheHeaderAndSkipsUnknownChunks) {
  Bytes file = PngWriter().header(3, 2, 8, 2).chunk("tEXt", {'a', 0, 'b'}).chunk("zzZz", Bytes(100, 7))
                 .image(rgbPicture(3, 2)).chunk("tIME", Bytes(7, 1)).end().bytes;
  molv::Decode::PNG png;
  ASSERT_TRUE(load(file, png));
  EXPECT_EQ(png.width, 3u);
  EXPECT_EQ(png.height, 2u);
  EXPECT_EQ(png.bytesPerPixel, 3u);
  // Three pixels of 3 bytes make a pitch of 9, and two rows make 18. The filter bytes are gone
  // from the decoded data, which would otherwise be 20 bytes long.
  EXPECT_EQ(png.pitch, 9u);
  ASSERT_EQ(png.size, 18u);
  EXPECT_EQ(Bytes(png.data, png.data + 9), (Bytes{0, 0, 0x99, 40, 0, 0x99, 80, 0, 0x99}));

  // IDAT chunks are joined: the same picture split into one-byte chunks.
  Bytes split = PngWriter().header(3, 2, 8, 2).image(rgbPicture(3, 2), 1).end().bytes;
  molv::Decode::PNG again;
  ASSERT_TRUE(load(split, again));
  EXPECT_EQ(Bytes(again.data, again.data + again.size), Bytes(png.data, png.data + png.size));

  // The walk ends at IEND; what follows is never looked at.
  Bytes trailing = file;
  // The added bytes claim a chunk of 4 GiB less one byte, which would be refused as reaching past
  // the end if the walk went on after IEND.
  trailing.insert(trailing.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'I', 'D', 'A', 'T'});
  molv::Decode::PNG third;
  EXPECT_TRUE(load(trailing, third));
}

TEST(PNG, NarrowSamplesStartEveryRowOnANewByte) {
  // Grey, 1 bit, 9 pixels wide: 2 bytes a row.
  Bytes filtered = {0, 0b10110000, 0b10000000, 0, 0b01000000, 0b00000000};
  Bytes file = PngWriter().header(9, 2, 1, 0).image(filtered).end().bytes;
  molv::Decode::PNG png;
  ASSERT_TRUE(load(file, png));
  // Nine 1-bit samples round up to 2 bytes. The remaining 7 bits of each row are padding and must
  // be skipped; otherwise the second row would begin with leftovers of the first.
  EXPECT_EQ(png.pitch, 2u);
  EXPECT_EQ(png.size, 4u);

  molv::image img(file.data(), uint32_t(file.size()));
  ASSERT_TRUE(img);
  const uint64_t white = 0xFFFFFFFF, black = 0xFF000000;
  std::vector<uint64_t> first, second;
  for(uint32_t x = 0; x < 9; x++) first.push_back(pixelAt(img, x, 0)), second.push_back(pixelAt(img, x, 1));
  EXPECT_EQ(first, (std::vector<uint64_t>{white, black, white, white, black, black, black, black, white}));
  EXPECT_EQ(second, (std::vector<uint64_t>{black, white, black, black, black, black, black, black, black}));
}

TEST(PNG, ReadbitsAtEveryDepth) {
  const uint8_t bytes[] = {0b10110100, 0x12, 0x34};
  struct Case {
    uint32_t depth;
    std::vector<uint32_t> samples;
  };
  const Case cases[] = {
    {1, {1, 0, 1, 1, 0, 1, 0, 0}},
    {2, {2, 3, 1, 0}},
    {4, {0xB, 0x4}},
    {8, {0xB4, 0x12, 0x34}},
    {16, {0xB412}},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    // A new object for each depth starts at the first bit of a byte, unaffected by how the
    // previous case ended.
    molv::Decode::PNG png;
    png.bitDepth = c.depth;
    const uint8_t* cursor = bytes;
    std::vector<uint32_t> got;
    for(size_t n = 0; n < c.samples.size(); n++) got.push_back(png.readbits(cursor));
    EXPECT_EQ(got, c.samples);
    // The cursor moves on once a byte is used up, so eight 1-bit samples advance it by 1 and one
    // 16-bit sample by 2. Narrow samples are taken from the high bits first: 10110100 at 2 bits
    // gives 2, 3, 1, 0.
    EXPECT_EQ(cursor - bytes, long(c.samples.size() * c.depth / 8));
  }
}

TEST(PNG, UnfilterUndoesEveryFilterType) {
  // Two rows of two 2-byte pixels; each case gives the second row's filter
  // and bytes; the first row is "None" 10 20 30 40.
  struct Case {
    const char* name;
    uint8_t type;
    Bytes encoded;
    Bytes decoded;
  };
  // "Left" is the byte one pixel back, here 2 bytes. In the average case the third byte has 6 to
  // its left and 30 above, so it is 3 + 18 = 21. The first pixel has nothing to its left, which
  // counts as 0: 1 + 10 / 2 = 6. Sums keep their low 8 bits: 0xFF + 10 gives 9.
  const Case cases[] = {
    {"none", 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {"sub", 1, {1, 2, 3, 4}, {1, 2, 4, 6}},
    {"up", 2, {1, 2, 3, 4}, {11, 22, 33, 44}},
    {"average", 3, {1, 2, 3, 4}, {1 + 5, 2 + 10, 3 + (6 + 30) / 2, 4 + (12 + 40) / 2}},
    // Paeth: first pixel b (a = c = 0: p = b), then the nearest of a, b, c.
    {"paeth", 4, {1, 2, 3, 4}, {11, 22, 3 + 30, 4 + 40}},
    {"sums wrap", 2, {0xFF, 0xF0, 0, 0}, {9, 4, 30, 40}},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes input = {0, 10, 20, 30, 40, c.type};
    input.insert(input.end(), c.encoded.begin(), c.encoded.end());
    Bytes output(8, 0xEE);
    molv::Decode::PNG png;
    ASSERT_TRUE(png.unfilter(2, output.data(), input.data(), 4, 2));
    EXPECT_EQ(Bytes(output.begin() + 4, output.end()), c.decoded);
  }

  // Paeth ties go to a, then to b; a first row has no row above (b = c = 0).
  struct Tie {
    const char* name;
    Bytes input;
    Bytes output;
  };
  const Tie ties[] = {
    {"first row", {4, 10, 250}, {10, 4}},
    // Second pixel: a = 16, b = 7, c = 10, p = 13: a and c both 3 away.
    {"a and c tie", {0, 10, 7, 4, 6, 1}, {10, 7, 16, 17}},
    // Second pixel: a = 13, b = 4, c = 10, p = 7: b and c both 3 away.
    {"b and c tie", {0, 10, 4, 4, 3, 1}, {10, 4, 13, 5}},
  };
  for(const auto& t : ties) {
    SCOPED_TRACE(t.name);
    Bytes output(t.output.size());
    molv::Decode::PNG png;
    // Each input row is one filter byte and two samples, so the size divided by 3 is the number of
    // rows.
    ASSERT_TRUE(png.unfilter(1, output.data(), t.input.data(), 2, uint32_t(t.input.size() / 3)));
    EXPECT_EQ(output, t.output);
  }

  Bytes output(4);
  molv::Decode::PNG png;
  Bytes bad = {5, 1, 2, 3, 4};
  EXPECT_FALSE(png.unfilter(1, output.data(), bad.data(), 4, 1));
}

TEST(PNG, RefusesDamagedOrUnsupportedFiles) {
  // The 64 zero bytes are a well-formed zlib stream with valid checksums, so for most of these
  // cases it is the header that must cause the refusal.
  auto withHeader = [](uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace = 0, uint8_t compression = 0, uint8_t filter = 0) {
    return PngWriter().header(w, h, depth, type, interlace, compression, filter).image(Bytes(64, 0)).end().bytes;
  };
  Bytes good = rgbFile();
  Bytes badCrc = good;
  badCrc[33 + 20] ^= 1;  // inside the IDAT chunk
  Bytes badSignature = good;
  // A change in the first byte alone must be enough to reject the file; the other seven signature
  // bytes are still right.
  badSignature[0] = 0x89 ^ 1;
  Bytes lengthPastEnd = good;
  lengthPastEnd[33] = 0x7F;  // first IDAT length
  Bytes filterFive = PngWriter().header(1, 1, 8, 0).image({5, 0}).end().bytes;
  // A 1 x 1 grey picture needs two bytes, the filter and one sample, and four are supplied.
  Bytes tooMuchData = PngWriter().header(1, 1, 8, 0).image({0, 1, 2, 3}).end().bytes;
  // The third byte sets the reserved DEFLATE block type. With 7 bytes the chunk is above the
  // minimum length, so the refusal has to come from decompression.
  Bytes damagedDeflate = PngWriter().header(1, 1, 8, 0).chunk("IDAT", {0x78, 0x01, 0x07, 0, 0, 0, 0}).end().bytes;

  struct Case {
    const char* name;
    Bytes file;
  };
  // The sizes at the end guard the arithmetic: 65536 * 65536 is 0 in 32 bits, and 0x10000 *
  // 0x10001 wraps to 65536, so a 32-bit product would make both look small.
  const std::vector<Case> cases = {
    {"empty", {}},
    {"signature only", Bytes(good.begin(), good.begin() + 8)},
    {"bad signature", badSignature},
    {"no IHDR", PngWriter().image(rgbPicture(3, 2)).end().bytes},
    {"no IDAT", PngWriter().header(3, 2, 8, 2).end().bytes},
    {"IDAT under 6 bytes", PngWriter().header(1, 1, 8, 0).chunk("IDAT", {0x78, 1, 1, 0, 0}).end().bytes},
    {"short IHDR", PngWriter().chunk("IHDR", Bytes(12, 1)).image({0, 0}).end().bytes},
    {"bit depth 0", withHeader(1, 1, 0, 0)},
    {"bit depth 3", withHeader(1, 1, 3, 0)},
    {"bit depth 32", withHeader(1, 1, 32, 0)},
    {"colour type 3, depth 16", withHeader(1, 1, 16, 3)},
    {"colour type 2, depth 4", withHeader(1, 1, 4, 2)},
    {"colour type 6, depth 1", withHeader(1, 1, 1, 6)},
    {"colour type 1", withHeader(1, 1, 8, 1)},
    {"colour type 7", withHeader(1, 1, 8, 7)},
    {"interlace method 2", withHeader(1, 1, 8, 0, 2)},
    {"compression method 1", withHeader(1, 1, 8, 0, 0, 1)},
    {"filter method 1", withHeader(1, 1, 8, 0, 0, 0, 1)},
    {"zero width", withHeader(0, 1, 8, 0)},
    {"zero height", withHeader(1, 0, 8, 0)},
    {"palette not of whole entries", PngWriter().header(1, 1, 8, 3).chunk("PLTE", {1, 2, 3, 4}).image({0, 0}).end().bytes},
    {"bad CRC", badCrc},
    {"chunk length past the end", lengthPastEnd},
    {"filter type 5", filterFive},
    {"more image data than the picture", tooMuchData},
    {"damaged image data", damagedDeflate},
    // Declared sizes that no sane file or its data can back: refused before allocating.
    {"4 Gi pixels", withHeader(65536, 65536, 8, 6)},
    {"8192 x 8192 RGBA16 from 70 bytes", withHeader(8192, 8192, 16, 6)},
    {"width * height wrapping 32 bits", withHeader(0x10000, 0x10001, 8, 0)},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    molv::Decode::PNG png;
    EXPECT_FALSE(load(c.file, png));
    // A failed load must not leave a buffer behind, even when the error appears late, as with a
    // wrong filter type after decompression.
    EXPECT_EQ(png.data, nullptr);
    molv::image img(c.file.data(), uint32_t(c.file.size()));
    EXPECT_FALSE(img);
  }

  // A failed load leaves an image as it was.
  molv::image img(good.data(), uint32_t(good.size()));
  ASSERT_TRUE(img);
  // The load has to finish decoding before it touches the image, so the old width and pixels are
  // still there. Pixel (1, 0) of that picture has red 40 = 0x28, green 0 and blue 0x99.
  EXPECT_FALSE(img.loadPNG(badCrc.data(), uint32_t(badCrc.size())));
  EXPECT_EQ(img.width(), 3u);
  EXPECT_EQ(pixelAt(img, 1, 0), 0xFF280099u);
}

TEST(PNG, PaletteEdgesStayInBounds) {
  // 257 entries: only 256 are kept; index 255 is the 256th.
  Bytes palette;
  // Entry n is (n, 255 - n, 0x42), so index 255 reads FF 00 42. Entry 256 wraps to 00 FF 42, which
  // would show if it replaced an earlier entry checked here.
  for(int n = 0; n < 257; n++) palette.insert(palette.end(), {uint8_t(n), uint8_t(255 - n), 0x42});
  Bytes file = PngWriter().header(2, 1, 8, 3).chunk("PLTE", palette).image({0, 255, 1}).end().bytes;
  molv::image img(file.data(), uint32_t(file.size()));
  ASSERT_TRUE(img);
  EXPECT_EQ(pixelAt(img, 0, 0), 0xFFFF0042u);
  EXPECT_EQ(pixelAt(img, 1, 0), 0xFF01FE42u);

  // An index past a short palette reads as black; palette pictures are opaque.
  Bytes small = PngWriter().header(2, 1, 8, 3).chunk("PLTE", {9, 8, 7}).chunk("tRNS", {0}).image({0, 0, 200}).end().bytes;
  molv::image dark(small.data(), uint32_t(small.size()));
  ASSERT_TRUE(dark);
  EXPECT_EQ(pixelAt(dark, 0, 0), 0xFF090807u);
  EXPECT_EQ(pixelAt(dark, 1, 0), 0xFF000000u);
}

TEST(PNG, ShortImageDataReadAsZero) {
  // The stream ends after the first row: the second row reads as zero bytes.
  Bytes file = PngWriter().header(2, 2, 8, 0).image({0, 10, 20}).end().bytes;
  molv::image img(file.data(), uint32_t(file.size()));
  ASSERT_TRUE(img);
  EXPECT_EQ(pixelAt(img, 1, 0), 0xFF141414u);
  EXPECT_EQ(pixelAt(img, 0, 1), 0xFF000000u);
  EXPECT_EQ(pixelAt(img, 1, 1), 0xFF000000u);
}

// Truncation at every length and random damage: any answer, never a fault.
TEST(PNG, DamagedFilesFailCleanly) {
  // The three files differ in their decoding path: plain 8-bit RGB, an interlaced 4-bit palette
  // and interlaced 16-bit RGBA.
  std::vector<Bytes> files = {rgbFile(5, 4), readFile("fixtures/c3d4i1-11x9.png"), readFile("fixtures/c6d16i1-11x9.png")};
  std::mt19937 random(2109);
  for(const auto& file : files) {
    ASSERT_FALSE(file.empty());
    size_t dataEnd = imageDataEnd(file);
    for(size_t cut = 0; cut < file.size(); cut++) {
      molv::image img(file.data(), uint32_t(cut));
      // From the end of the last IDAT onward the pixel data are complete and just the end chunk is
      // damaged or absent, so neither success nor failure is demanded there.
      if(cut < dataEnd) {
        EXPECT_FALSE(img) << cut;
      }
    }
    for(int trial = 0; trial < 300; trial++) {
      Bytes damaged = file;
      // Each trial starts from the intact file and flips one to three random bits. The flips may
      // hit the same bit twice and cancel out, so a successful decode is a valid outcome.
      for(int f = 1 + random() % 3; f > 0; f--) damaged[random() % damaged.size()] ^= uint8_t(1 << (random() % 8));
      molv::image img(damaged.data(), uint32_t(damaged.size()));
      (void)img;
    }
  }
}

/*
 * Checks the writing of PNG files from the encoder's output to the file on disk. A fake encoder
 * hands back whatever bytes the test has put in a shared string, and the writer must filter those
 * chunks, add its own text chunk and save the result. Expected chunks are built here by separate
 * helpers, so a mistake in the writer's lengths or checksums can't cancel itself out. The fixture
 * resets the shared string and gives each test its own temporary folder; a test that needs other
 * encoder output must set it before calling the writer.
 */
#include <gtest/gtest.h>

#include <shellkit/about.hpp>
#include <shellkit/png-writer.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#if !defined(_WIN32)
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

using namespace shellkit;

// Bitwise CRC-32, kept apart from the writer's table-driven one.
auto crc32(const std::string& bytes) -> uint32_t {
  // The register starts with all bits set and is inverted at the end, as PNG's CRC demands.
  // Reading the characters as uint8_t keeps bytes from 0x80 up from being sign-extended into the
  // upper bits.
  uint32_t crc = 0xffffffff;
  for(uint8_t byte : bytes) {
    crc ^= byte;
    for(int bit = 0; bit < 8; bit++) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
  }
  return ~crc;
}

// Builds a whole chunk: big-endian length, type, data, big-endian CRC. The length counts the data
// alone, while the CRC covers type and data. "IDAT" with "abc" gives 4 + 4 + 3 + 4 = 15 bytes.
auto chunk(const std::string& type, const std::string& data) -> std::string {
  std::string out;
  for(int shift = 24; shift >= 0; shift -= 8) out += char(data.size() >> shift);
  out += type + data;
  uint32_t crc = crc32(type + data);
  for(int shift = 24; shift >= 0; shift -= 8) out += char(crc >> shift);
  return out;
}

const std::string signature = "\x89PNG\r\n\x1a\n";

// What an encoder might write: ancillary chunks around the image data.
std::string encoderOutput;
auto fakeEncoder(const PngImage&) -> std::string { return encoderOutput; }

// Starts behind the 8-byte signature and steps by each chunk's full size. A chunk takes at least
// 12 bytes even without data, so the walk ends when fewer are left.
auto types(const std::string& png) -> std::vector<std::string> {
  std::vector<std::string> list;
  for(size_t position = 8; position + 12 <= png.size();) {
    auto chunk = PngChunk::parse(png, int64_t(position));
    list.push_back(chunk.type);
    position += size_t(chunk.size());
  }
  return list;
}

auto readFile(const std::filesystem::path& path) -> std::string {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << stream.rdbuf();
  return buffer.str();
}

struct ShellkitPng : ::testing::Test {
  std::filesystem::path folder;
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("shellkit-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run would make the writer refuse the path, since it doesn't write
    // over an existing file.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The IHDR data holds zero bytes, so its length of 13 is given explicitly. It describes 256 x
    // 224 pixels: 0x100 and 0xe0.
    encoderOutput = signature + chunk("IHDR", std::string("\0\0\1\0\0\0\0\xe0\x08\x02\0\0\0", 13)) + chunk("gAMA", "\0\0\xb1\x8f") +
                    chunk("sRGB", std::string(1, '\0')) + chunk("IDAT", "first") + chunk("IDAT", "second") +
                    chunk("tIME", "1234567") + chunk("IEND", "");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(ShellkitPng, TextChunk) {
  std::string text(pngTextChunk.begin(), pngTextChunk.end());
  // A zero byte parts the keyword from the text in a tEXt chunk.
  std::string data = std::string("Software") + '\0' + productName + " | " + programPageUrl;
  EXPECT_EQ(text, chunk("tEXt", data));
}

TEST_F(ShellkitPng, KeepsOnlyTheImageChunksAndInsertsTheText) {
  PngImage image(256, 224, fakeEncoder);
  // Takes a finished chunk, with length and CRC already in place.
  image.addRawChunk(std::string(pngTextChunk.begin(), pngTextChunk.end()));
  auto bytes = image.toBytes();
  EXPECT_EQ(bytes.substr(0, 8), signature);
  EXPECT_EQ(types(bytes), (std::vector<std::string>{"IHDR", "tEXt", "IDAT", "IDAT", "IEND"}));
  // The encoder's chunks keep their bytes.
  EXPECT_NE(bytes.find(chunk("IDAT", "second")), std::string::npos);
  EXPECT_NE(bytes.find(chunk("IHDR", std::string("\0\0\1\0\0\0\0\xe0\x08\x02\0\0\0", 13))), std::string::npos);
}

TEST_F(ShellkitPng, ChunkParsing) {
  auto bytes = chunk("IDAT", "abc");
  auto parsed = PngChunk::parse(bytes, 0);
  EXPECT_EQ(parsed.type, "IDAT");
  EXPECT_EQ(parsed.data, "abc");
  EXPECT_EQ(parsed.size(), 15);
  EXPECT_EQ(parsed.toBytes(), bytes);
  EXPECT_TRUE(parsed.isCritical());
  // A lower-case first letter marks a chunk as ancillary.
  EXPECT_FALSE(PngChunk::parse(chunk("iDAT", ""), 0).isCritical());
  // A declared length far past the end: every piece cut short.
  auto cut = PngChunk::parse(std::string("\xff\xff\xff\xf0IDATxy", 10), 0);
  EXPECT_EQ(cut.data, "xy");
  EXPECT_EQ(cut.crc, "");
  // Offset 100 lies past the 15 bytes and yields an empty chunk instead of an exception.
  EXPECT_EQ(PngChunk::parse(bytes, 100).type, "");
}

TEST_F(ShellkitPng, RefusesEncoderOutputWithoutHeaderOrEnd) {
  const std::string broken[] = {
    "",
    signature,
    signature + chunk("IDAT", "x") + chunk("IEND", ""),
    signature + chunk("IHDR", std::string(13, '\0')) + chunk("IDAT", "x"),
    // A length near 4 GiB must not wrap the walk back to the start.
    signature + chunk("IHDR", std::string(13, '\0')) + std::string("\xff\xff\xff\xfftEXt", 8) + std::string(20, 'x'),
  };
  uint32_t pixels[4] = {};
  for(auto& output : broken) {
    encoderOutput = output;
    PngImage image(2, 2, fakeEncoder);
    EXPECT_EQ(image.toBytes(), "");
    auto path = folder / "shot.png";
    EXPECT_FALSE(saveScreenshotPng(pixels, 2, 2, path.string(), fakeEncoder));
    // Also keeps the rounds independent: a file left by one would make the next save fail for
    // another reason.
    EXPECT_FALSE(std::filesystem::exists(path)) << "no file for a failed encoding";
  }
}

// The pixels reach the encoder as red, green, blue, opaque.
TEST_F(ShellkitPng, PixelsReachTheEncoder) {
  // Static, so that the lambda can fill them without a capture.
  static std::vector<Rgba> seen;
  static uint32_t seenWidth, seenHeight;
  static bool seenAlpha;
  auto capture = [](const PngImage& image) -> std::string {
    seen = image.pixels(), seenWidth = image.width(), seenHeight = image.height(), seenAlpha = image.hasAlpha();
    return encoderOutput;
  };
  // Each pixel is 0xRRGGBB below an ignored top byte: 0x80aabbcc arrives as aa, bb, cc with alpha
  // 255.
  uint32_t pixels[6] = {0x00112233, 0xff445566, 0x12778899, 0, 0, 0x80aabbcc};
  auto path = folder / "shot.png";
  ASSERT_TRUE(saveScreenshotPng(pixels, 3, 2, path.string(), capture));
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seenWidth, 3u);
  EXPECT_EQ(seenHeight, 2u);
  EXPECT_FALSE(seenAlpha);
  EXPECT_EQ(seen[0].red, 0x11);
  EXPECT_EQ(seen[0].green, 0x22);
  EXPECT_EQ(seen[0].blue, 0x33);
  EXPECT_EQ(seen[1].red, 0x44);  // the fourth byte is ignored
  EXPECT_EQ(seen[5].blue, 0xcc);
  EXPECT_EQ(seen[5].alpha, 255);
  // Only the low 16 bits of the width remain: 65541 becomes 5.
  EXPECT_EQ(PngImage(65536 + 5, 3, nullptr).width(), 5);
}

TEST_F(ShellkitPng, NeverReplacesAFile) {
  uint32_t pixels[4] = {};
  auto path = folder / "shot.png";
  ASSERT_TRUE(saveScreenshotPng(pixels, 2, 2, path.string(), fakeEncoder));
  auto first = readFile(path);
  EXPECT_EQ(types(first), (std::vector<std::string>{"IHDR", "tEXt", "IDAT", "IDAT", "IEND"}));
  // Valid output with different bytes, so that a replaced file would show in the comparison below.
  encoderOutput = signature + chunk("IHDR", std::string(13, '\1')) + chunk("IDAT", "other") + chunk("IEND", "");
  EXPECT_FALSE(saveScreenshotPng(pixels, 2, 2, path.string(), fakeEncoder));
  EXPECT_EQ(readFile(path), first);
  EXPECT_FALSE(writeNewFile("x", (folder / "missing" / "shot.png").string()));
}

#if !defined(_WIN32)
// A write cut short (here by a file-size limit) leaves no partial file.
TEST_F(ShellkitPng, PartialWriteIsRemoved) {
  auto path = folder / "big.png";
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // Crossing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error instead.
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit changes; with the hard limit kept, the old value can be set again.
  rlimit small = old;
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = writeNewFile(std::string(5000, 'x'), path.string());
  // The limit goes first, while the signal is still ignored, and both are restored before the
  // checks can print anything.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(std::filesystem::exists(path));
}
#endif

}

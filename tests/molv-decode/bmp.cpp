/*
 * Builds small bitmap files in memory and checks what the decoder makes of them, first for
 * accepted layouts, then for refused ones. One picture, three pixels wide and two high, is written
 * with a chosen height sign and depth and must come back top row first. Refused files are either
 * written with an unsupported header or made by cutting or patching a good one. The layout and
 * refusal cases also go through the image class, which must agree with the decoder.
 */
#include "molv/decode/bmp.hpp"
#include "molv/image/image.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "picture-writer.hpp"

using tarquil::test::bmpFile;
using tarquil::test::Bytes;
using tarquil::test::putLE32;

namespace {

auto decode(const Bytes& file, molv::Decode::BMP& bmp) -> bool { return bmp.load(file.data(), uint32_t(file.size())); }

auto pixels(const molv::Decode::BMP& bmp) -> std::vector<uint32_t> {
  // The product is taken in 64 bits so it cannot wrap; call this only after a successful load, as
  // data is null otherwise.
  return std::vector<uint32_t>(bmp.data, bmp.data + uint64_t(bmp.width) * bmp.height);
}

const std::vector<uint32_t> picture = {0x80112233, 0x00445566, 0xFF778899, 0x12AABBCC, 0x34DDEEFF, 0x56010203};

}  // namespace

TEST(BMP, DecodesBothRowOrdersAndBothDepths) {
  std::vector<uint32_t> opaque;
  // 24-bit files hold no alpha, so the decoder fills in 0xFF: 0x00445566 comes back as 0xFF445566.
  for(uint32_t p : picture) opaque.push_back(p | 0xFF000000);
  struct Case {
    const char* name;
    int32_t height;
    uint32_t bits;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
    {"24-bit, bottom up", 2, 24, opaque},
    {"24-bit, top down", -2, 24, opaque},
    {"32-bit keeps alpha, bottom up", 2, 32, picture},
    {"32-bit keeps alpha, top down", -2, 32, picture},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = bmpFile(3, c.height, c.bits, picture);
    molv::Decode::BMP bmp;
    ASSERT_TRUE(decode(file, bmp));
    EXPECT_EQ(bmp.width, 3u);
    EXPECT_EQ(bmp.height, 2u);
    EXPECT_EQ(pixels(bmp), c.expected);

    molv::image img(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(img);
    for(uint32_t n = 0; n < 6; n++) EXPECT_EQ(img.read(img.data() + n * 4), c.expected[n]);
  }
}

TEST(BMP, RowsArePaddedToFourBytes) {
  // 3 pixels of 24 bits: 9 bytes and 3 of padding a row.
  Bytes file = bmpFile(3, 2, 24, picture);
  EXPECT_EQ(file.size(), 54u + 2 * 12);
  Bytes garbled = file;
  for(int pad : {54 + 9, 54 + 10, 54 + 11}) garbled[pad] = 0xEE;  // padding is never read
  molv::Decode::BMP bmp;
  ASSERT_TRUE(decode(garbled, bmp));
  EXPECT_EQ(bmp.data[3], 0xFFAABBCCu);  // the bottom row, stored first

  // The last row may lack its padding.
  Bytes trimmed(file.begin(), file.end() - 3);
  molv::Decode::BMP short_;
  // Cutting 3 bytes leaves all 9 pixel bytes of the last row; the refusal case below cuts 4 and so
  // loses one.
  EXPECT_TRUE(decode(trimmed, short_));
}

TEST(BMP, RefusesWhatItDoesNotRead) {
  Bytes good = bmpFile(3, 2, 24, picture);
  Bytes farOffset = good;
  // Little-endian 0xFFFFFFF0: adding the 24 bytes of pixel rows to it in 32 bits would wrap to 8
  // and look in range.
  farOffset[10] = 0xF0, farOffset[11] = 0xFF, farOffset[12] = 0xFF, farOffset[13] = 0xFF;
  Bytes tall = good;  // claims 0x7FFFFFFF rows
  tall[22] = 0xFF, tall[23] = 0xFF, tall[24] = 0xFF, tall[25] = 0x7F;
  Bytes lowest = good;  // height INT32_MIN has no absolute value
  lowest[22] = 0, lowest[23] = 0, lowest[24] = 0, lowest[25] = 0x80;
  Bytes notBM = good;
  notBM[1] = 'A';
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
    {"53 bytes", Bytes(good.begin(), good.begin() + 53)},
    {"no BM", notBM},
    {"negative width", bmpFile(-3, 2, 24, picture)},
    {"zero width", bmpFile(0, 2, 24, {})},
    {"zero height", bmpFile(3, 0, 24, {})},
    {"16 bits per pixel", bmpFile(3, 2, 16, picture)},
    {"8 bits per pixel", bmpFile(3, 2, 8, picture)},
    {"compression 1", bmpFile(3, 2, 24, picture, 1)},
    {"108-byte header", bmpFile(3, 2, 24, picture, 0, 108)},
    {"last row cut", Bytes(good.begin(), good.end() - 4)},
    {"pixel offset past the end", farOffset},
    {"more rows than data", tall},
    {"height INT32_MIN", lowest},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    molv::Decode::BMP bmp;
    EXPECT_FALSE(decode(c.file, bmp));
    EXPECT_EQ(bmp.data, nullptr);
    molv::image img(c.file.data(), uint32_t(c.file.size()));
    EXPECT_FALSE(img);
  }
}

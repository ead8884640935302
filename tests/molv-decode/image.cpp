/*
 * Checks the picture class from its empty state through format changes, blending, copying,
 * allocation and scaling. Small pictures are built from literal pixel lists, one operation runs on
 * them, and the results are read back as whole pixel values, so most checks do not depend on byte
 * order. The helpers address the buffer directly and assume rows follow one another without
 * padding. Because makeImage never calls transform, the pictures it returns have the default
 * 32-bit ARGB format, and tests of other formats call transform themselves.
 */
#include "molv/image/image.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "picture-writer.hpp"

using tarquil::test::bmpFile;
using tarquil::test::Bytes;

namespace {

// The pixel index is y * width + x and stride is the bytes per pixel, so with width 5 and 4-byte
// pixels (2, 1) lies at byte 28. Widening y first keeps the product from wrapping at 32 bits.
// Coordinates are not checked, so they must lie inside the picture.
auto pixelAt(const molv::image& img, uint32_t x, uint32_t y) -> uint64_t {
  return img.read(img.data() + (uint64_t(y) * img.width() + x) * img.stride());
}

void setPixel(molv::image& img, uint32_t x, uint32_t y, uint64_t value) {
  img.write(img.data() + (uint64_t(y) * img.width() + x) * img.stride(), value);
}

auto row(const molv::image& img, uint32_t y) -> std::vector<uint64_t> {
  std::vector<uint64_t> values;
  for(uint32_t x = 0; x < img.width(); x++) values.push_back(pixelAt(img, x, y));
  return values;
}

// The list must hold at least width * height values, top row first, since the loop indexes it
// without a bounds check. Values are stored as they are, with no conversion, so they must already
// be in the default ARGB layout.
auto makeImage(uint32_t width, uint32_t height, const std::vector<uint64_t>& pixels) -> molv::image {
  molv::image img;
  img.allocate(width, height);
  for(uint32_t y = 0; y < height; y++)
    for(uint32_t x = 0; x < width; x++) setPixel(img, x, y, pixels[y * width + x]);
  return img;
}

}  // namespace

TEST(Image, DefaultsToEmptyARGB8888) {
  molv::image img;
  EXPECT_EQ(img.data(), nullptr);
  EXPECT_EQ(img.width(), 0u);
  EXPECT_FALSE(img.endian());
  EXPECT_EQ(img.depth(), 32u);
  const molv::image::channel* channels[] = {&img.alpha(), &img.red(), &img.green(), &img.blue()};
  const uint64_t masks[] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
  // The masks are listed from alpha down to blue, so the expected shift falls by 8 each time: 24,
  // 16, 8, 0.
  for(int c = 0; c < 4; c++) {
    EXPECT_EQ(channels[c]->mask, masks[c]);
    EXPECT_EQ(channels[c]->depth, 8u);
    EXPECT_EQ(channels[c]->shift, 24u - 8 * c);
  }
}

TEST(Image, ConstructionPicksTheDecoderByItsSignature) {
  Bytes bmp = bmpFile(1, 1, 24, {0x123456});
  struct Case {
    const char* name;
    Bytes data;
    bool decoded;
  };
  const Case cases[] = {
    {"empty", {}, false},
    {"three bytes", {'B', 'M', 0}, false},
    {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false},
    {"damaged BMP", Bytes(bmp.begin(), bmp.begin() + 40), false},
    {"PNG signature alone", {137, 'P', 'N', 'G', 13, 10, 26, 10}, false},
    {"BMP", bmp, true},
  };
  // The width is checked along with the boolean because a refused file must leave no half-set size
  // behind: 1 for the decoded 1 x 1 BMP, 0 for the others.
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    molv::image img(c.data.data(), uint32_t(c.data.size()));
    EXPECT_EQ(bool(img), c.decoded);
    EXPECT_EQ(img.width(), c.decoded ? 1u : 0u);
  }
}

TEST(Image, NormalizeRepeatsBitsWideningAndKeepsHighBitsNarrowing) {
  struct Case {
    uint64_t value;
    uint32_t from, to;
    uint64_t result;
  };
  const Case cases[] = {
    {0x1F, 5, 8, 0xFF},        {0x10, 5, 8, 0x84},   {0b10110, 5, 8, 0b10110101},
    {0x20, 6, 8, 0x82},        {1, 1, 8, 0xFF},      {0b10, 2, 16, 0xAAAA},
    {0xAB, 8, 16, 0xABAB},     {0xABCD, 16, 8, 0xAB}, {0xFF, 8, 5, 0x1F},
    {0x12, 8, 8, 0x12},        {0xFF, 0, 8, 0},      {0xFF, 8, 0, 0},
    {0x1, 1, 64, ~uint64_t(0)}, {0xFFFF, 16, 1, 1},
  };
  // Widening repeats the source bits from the top: 10000 in 5 bits becomes 10000100, or 0x84.
  // Narrowing drops low bits: 0xABCD from 16 to 8 bits gives 0xAB. A depth of 0 on either side
  // must yield 0, which is how an absent channel converts.
  for(const auto& c : cases) {
    EXPECT_EQ(molv::image::normalize(c.value, c.from, c.to), c.result) << c.value << " " << c.from << "->" << c.to;
  }
}

TEST(Image, TransformConvertsEveryChannel) {
  // RGB565 to ARGB8888: widening repeats the pattern, the absent alpha becomes 0.
  molv::image img;
  img.transform(false, 16, 0, 0xF800, 0x07E0, 0x001F);
  EXPECT_EQ(img.stride(), 2u);
  img.allocate(2, 1);
  // Red 11111 widens to 0xFF, green 100000 to 10000010 = 0x82 and blue 00001 to 00001000 = 0x08,
  // which gives the 0x00FF8208 expected below.
  setPixel(img, 0, 0, 0x1F << 11 | 0x20 << 5 | 0x01);
  setPixel(img, 1, 0, 0x0000);
  img.transform(false, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  EXPECT_EQ(row(img, 0), (std::vector<uint64_t>{0x00FF8208, 0}));

  // ARGB8888 to RGB555 keeps the top five bits.
  molv::image argb = makeImage(1, 1, {0x80FB7C0F});
  // Red 0xFB, green 0x7C and blue 0x0F lose their low three bits and become 0x1F, 0x0F and 0x01.
  // The alpha of 0x80 has no mask in the target format and disappears.
  argb.transform(false, 16, 0, 0x7C00, 0x03E0, 0x001F);
  EXPECT_EQ(pixelAt(argb, 0, 0), uint64_t(0x1F << 10 | 0x0F << 5 | 0x01));

  // Byte order alone: the value stays, its bytes reverse.
  molv::image swapped = makeImage(1, 1, {0x11223344});
  swapped.transform(true, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  EXPECT_EQ(pixelAt(swapped, 0, 0), 0x11223344u);
  // Looking at raw bytes is what proves the swap, since reading through the image gives the same
  // number in either order. With the flag set, the most significant byte comes first.
  EXPECT_EQ(Bytes(swapped.data(), swapped.data() + 4), (Bytes{0x11, 0x22, 0x33, 0x44}));

  // Channels moved within the same depth (ARGB to ABGR).
  molv::image abgr = makeImage(1, 1, {0x11223344});
  abgr.transform(false, 32, 0xFF000000, 0x000000FF, 0x0000FF00, 0x00FF0000);
  EXPECT_EQ(pixelAt(abgr, 0, 0), 0x11443322u);

  // The same format leaves the very buffer in place.
  const uint8_t* before = abgr.data();
  abgr.transform(false, 32, 0xFF000000, 0x000000FF, 0x0000FF00, 0x00FF0000);
  EXPECT_EQ(abgr.data(), before);

  // A format change without pixels changes the format only.
  molv::image empty;
  empty.transform(true, 24, 0, 0xFF0000, 0xFF00, 0xFF);
  EXPECT_EQ(empty.data(), nullptr);
  EXPECT_EQ(empty.stride(), 3u);
  EXPECT_EQ(empty.alpha().depth, 0u);
}

TEST(Image, AlphaBlendMakesEveryPixelOpaque) {
  molv::image img = makeImage(4, 1, {0x00FF0000, 0xFF123456, 0x80FFFFFF, 0x40000000});
  img.alphaBlend(0x00204060);
  // 0x80 / 255 of white over the background, truncated toward zero.
  auto mix = [](double a, int pixel, int background) { return int(pixel * a + background * (1 - a)); };
  // For alpha 0x80, white over 0x20 gives 128 + 32 * 127 / 255 = 143.9, stored as 143. Truncation
  // must happen once, after the sum; cutting each product separately could lose one more.
  double half = 0x80 / 255.0, quarter = 0x40 / 255.0;
  uint64_t blended = 0xFF000000u | uint64_t(mix(half, 255, 0x20)) << 16 | mix(half, 255, 0x40) << 8 | mix(half, 255, 0x60);
  uint64_t dark = 0xFF000000u | uint64_t(mix(quarter, 0, 0x20)) << 16 | mix(quarter, 0, 0x40) << 8 | mix(quarter, 0, 0x60);
  EXPECT_EQ(row(img, 0), (std::vector<uint64_t>{0xFF204060, 0xFF123456, blended, dark}));
}

TEST(Image, CopiesAreDeepAndKeepTheFormat) {
  molv::image a = makeImage(2, 2, {1, 2, 3, 4});
  a.transform(true, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  molv::image b(a);
  ASSERT_NE(b.data(), a.data());
  EXPECT_TRUE(b.endian());
  EXPECT_EQ(row(b, 1), (std::vector<uint64_t>{3, 4}));
  // Writing to the copy and then reading the source shows that the two do not share a buffer;
  // comparing pointers alone would not show where writes land.
  setPixel(b, 0, 0, 9);
  EXPECT_EQ(pixelAt(a, 0, 0), 1u);

  molv::image c;
  c = b;
  EXPECT_EQ(pixelAt(c, 0, 0), 9u);
  // Self-assignment must not release the buffer before copying from it, so the 9 has to survive.
  // The assignment from an empty image after it must drop both the pixels and the size.
  c = c;
  EXPECT_EQ(pixelAt(c, 0, 0), 9u);
  c = molv::image();
  EXPECT_EQ(c.data(), nullptr);
  EXPECT_EQ(c.width(), 0u);
}

TEST(Image, AllocateKeepsPixelsOfTheSameSizeAndZeroesTheTail) {
  molv::image img = makeImage(3, 2, {1, 2, 3, 4, 5, 6});
  const uint8_t* before = img.data();
  img.allocate(3, 2);
  EXPECT_EQ(img.data(), before);
  EXPECT_EQ(pixelAt(img, 2, 1), 6u);

  img.allocate(5, 4);
  EXPECT_EQ(img.width(), 5u);
  // The picture takes 5 * 4 pixels of 4 bytes, 80 bytes, and the loop reads the 24 bytes after it.
  // allocate therefore has to reserve and clear room for at least six pixels past the end; with
  // less, this read would leave the buffer.
  const uint8_t* tail = img.data() + 5 * 4 * 4;
  for(int n = 0; n < 6 * 4; n++) EXPECT_EQ(tail[n], 0) << n;
}

TEST(Image, ScaleNearestAndLinear) {
  struct Case {
    const char* name;
    uint32_t width, height;
    std::vector<uint64_t> pixels;
    uint32_t toWidth, toHeight;
    bool linear;
    std::vector<uint64_t> expected;
  };
  // Linear scaling puts the first and last target pixels on the first and last source pixels, so 2
  // to 3 samples at 0, 0.5 and 1, and 127.5 truncates to 127. Nearest takes x * from / to rounded
  // down: for 2 to 3 that is source 0, 0, 1. A target width of 1 keeps the first column.
  const Case cases[] = {
    {"linear 2 to 3", 2, 1, {0, 255}, 3, 1, true, {0, 127, 255}},
    {"nearest 2 to 3", 2, 1, {0, 255}, 3, 1, false, {0, 0, 255}},
    {"linear to width 1", 3, 2, {10, 20, 30, 40, 50, 60}, 1, 2, true, {10, 40}},
    {"linear height 2 to 3", 1, 2, {0x00FF0000, 0x000000FF}, 1, 3, true, {0x00FF0000, 0x007F007F, 0x000000FF}},
    {"nearest halves", 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, false, {1, 3}},
    {"nearest doubles", 2, 1, {7, 9}, 4, 2, false, {7, 7, 9, 9, 7, 7, 9, 9}},
    {"linear both 2x2 to 3x3", 2, 2, {0, 0xFF, 0xFF00, 0xFFFF}, 3, 3, true,
     {0, 0x7F, 0xFF, 0x7F00, 0x7F7F, 0x7FFF, 0xFF00, 0xFF7F, 0xFFFF}},
    {"linear falling values", 2, 1, {200, 100}, 3, 1, true, {200, 150, 100}},
    {"same size", 2, 1, {5, 6}, 2, 1, true, {5, 6}},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    molv::image img = makeImage(c.width, c.height, c.pixels);
    img.scale(c.toWidth, c.toHeight, c.linear);
    ASSERT_EQ(img.width(), c.toWidth);
    ASSERT_EQ(img.height(), c.toHeight);
    std::vector<uint64_t> all;
    for(uint32_t y = 0; y < c.toHeight; y++) {
      auto r = row(img, y);
      all.insert(all.end(), r.begin(), r.end());
    }
    EXPECT_EQ(all, c.expected);
  }

  molv::image empty;
  empty.scale(4, 4, true);
  EXPECT_EQ(empty.data(), nullptr);
}

// Every pass order must keep the corners, stay between neighbours and read
// only inside the buffer (checked by the sanitizer build).
TEST(Image, ScaleLinearKeepsCornersInEveryPassOrder) {
  const uint32_t sizes[][4] = {
    {5, 4, 17, 3}, {5, 4, 3, 17}, {7, 7, 50, 50}, {30, 20, 7, 3}, {3, 30, 90, 2}, {1, 1, 4, 4}, {16, 9, 1, 1},
  };
  for(auto s : sizes) {
    SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]) + " to " + std::to_string(s[2]) + "x" + std::to_string(s[3]));
    std::vector<uint64_t> pixels;
    // Multiplying a byte by 0x01010101 copies it into the four channels, making a grey with
    // matching alpha. The step of 97 modulo 256 makes neighbours differ by 97 or 159, so a
    // misplaced sample shows clearly.
    for(uint32_t n = 0; n < s[0] * s[1]; n++) pixels.push_back(uint64_t((n * 97) % 256) * 0x01010101u);
    molv::image img = makeImage(s[0], s[1], pixels);
    img.scale(s[2], s[3], true);
    ASSERT_EQ(img.width(), s[2]);
    // The last step lands on the last source pixel or within rounding before it.
    auto near = [&](uint32_t x, uint32_t y, uint64_t expected) {
      // Both values are made signed before subtracting, or a result one below the expected would
      // wrap to a huge number. The low byte is enough, because the loop further down checks that
      // the other three channels equal it.
      int64_t difference = int64_t(pixelAt(img, x, y) & 0xFF) - int64_t(expected & 0xFF);
      EXPECT_LE(std::abs(difference), 1) << x << "," << y;
    };
    EXPECT_EQ(pixelAt(img, 0, 0), pixels[0]);
    // With a target side of 1 the far corner coincides with the near one and holds the first
    // source pixel, so comparing it with the last source pixel would be wrong.
    if(s[2] > 1 && s[3] > 1) {
      near(s[2] - 1, s[3] - 1, pixels.back());
      near(s[2] - 1, 0, pixels[s[0] - 1]);
      near(0, s[3] - 1, pixels[(s[1] - 1) * s[0]]);
    }
    for(uint32_t y = 0; y < s[3]; y++) {
      for(uint32_t x = 0; x < s[2]; x++) {
        uint64_t p = pixelAt(img, x, y);
        // Grey in, grey out: all four channels equal.
        EXPECT_EQ(p, (p & 0xFF) * 0x01010101u) << x << "," << y;
      }
    }
  }
}

TEST(Image, ScaleWorksInOtherFormats) {
  // RGB565, big-endian: each channel interpolated on its own.
  molv::image img;
  // The format is set while the image is still empty, so that allocate reserves two bytes per
  // pixel. The midpoint of 0 and 31 is 15.5, and both red and blue truncate to 15; interpolating
  // the packed 16-bit number instead would let bits leak between channels.
  img.transform(true, 16, 0, 0xF800, 0x07E0, 0x001F);
  img.allocate(2, 1);
  setPixel(img, 0, 0, 0x0000);
  setPixel(img, 1, 0, 0xF81F);  // red and blue full
  img.scale(3, 1, true);
  EXPECT_EQ(pixelAt(img, 1, 0), uint64_t(15 << 11 | 15));
  EXPECT_EQ(pixelAt(img, 2, 0), 0xF81Fu);
}

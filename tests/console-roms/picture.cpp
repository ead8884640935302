#include <gtest/gtest.h>

#include <headless/picture.hpp>

#include <cstdio>
#include <string>

namespace {

using Headless::Frame;
using Headless::Picture;

// A frame whose every value tells where it was taken from: column in bits
// 0-9, row in bits 10-14 (so rows repeat every 32; enough to see a shift).
auto positionFrame(uint32_t width, uint32_t height) -> Frame {
  Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pitch = width * 2;
  frame.scale = 1;
  frame.pixels.resize(uint64_t(width) * height);
  for(uint32_t y = 0; y < height; y++) {
    for(uint32_t x = 0; x < width; x++) frame.pixels[uint64_t(y) * width + x] = uint16_t((y & 31) << 10 | (x & 1023));
  }
  return frame;
}

struct Geometry {
  uint32_t width, height;
  uint32_t xStep, yStep;  // the frame position of screen pixel (x, y) is (x * xStep, (y + 8) * yStep)
};

class PictureFromFrame : public testing::TestWithParam<Geometry> {};

TEST_P(PictureFromFrame, CropsOverscanAndSamplesEvenColumnsAndRows) {
  auto geometry = GetParam();
  auto frame = positionFrame(geometry.width, geometry.height);
  auto picture = Picture::fromFrame(frame);
  ASSERT_EQ(picture.width, 256u);
  ASSERT_EQ(picture.height, 224u);
  for(uint32_t y : {0u, 1u, 100u, 223u}) {
    for(uint32_t x : {0u, 1u, 128u, 255u}) {
      EXPECT_EQ(picture.at(x, y), frame.at(x * geometry.xStep, (y + 8) * geometry.yStep) & 0x7fff)
        << "screen (" << x << "," << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PictureFromFrame, testing::Values(
  Geometry{256, 240, 1, 1},    // fast renderer, normal
  Geometry{512, 240, 2, 1},    // fast renderer, hires
  Geometry{512, 480, 2, 2},    // dot-based renderer, always this size
  Geometry{1024, 960, 4, 4}    // high-definition Mode 7 at scale 4
));

TEST(PictureFromFrame, FramesSmallerThanTheScreenGiveNothing) {
  EXPECT_FALSE(Picture::fromFrame(Frame{}));
  EXPECT_FALSE(Picture::fromFrame(positionFrame(255, 240)));
  EXPECT_FALSE(Picture::fromFrame(positionFrame(256, 239)));
}

TEST(PictureFromFrame, DropsTheUnusedTopBit) {
  auto frame = positionFrame(256, 240);
  for(auto& value : frame.pixels) value |= 0x8000;
  auto picture = Picture::fromFrame(frame);
  for(auto value : picture.pixels) ASSERT_EQ(value & 0x8000, 0);
}

TEST(PictureCompare, ReportsCountAndFirstDifference) {
  auto picture = Picture::fromFrame(positionFrame(256, 240));
  EXPECT_FALSE(Headless::compare(picture, picture));

  auto changed = picture;
  changed.pixels[10 * 256 + 7] ^= 1;
  changed.pixels[200 * 256 + 3] ^= 1;
  auto difference = Headless::compare(picture, changed);
  EXPECT_TRUE(difference);
  EXPECT_FALSE(difference.sizeMismatch);
  EXPECT_EQ(difference.pixels, 2u);
  EXPECT_EQ(difference.x, 7u);
  EXPECT_EQ(difference.y, 10u);
  EXPECT_EQ(difference.expected, picture.at(7, 10));
  EXPECT_EQ(difference.actual, changed.at(7, 10));
  EXPECT_NE(difference.describe(picture, changed).find("2 pixels"), std::string::npos);

  // Left-out regions hide differences inside them only.
  auto hidden = Headless::compare(picture, changed, {{0, 5, 256, 10}});
  EXPECT_EQ(hidden.pixels, 1u);
  EXPECT_EQ(hidden.y, 200u);
  EXPECT_FALSE(Headless::compare(picture, changed, {{7, 10, 1, 1}, {3, 200, 1, 1}}));

  Picture other;
  other.width = 256;
  other.height = 240;
  other.pixels.resize(256 * 240);
  auto size = Headless::compare(picture, other);
  EXPECT_TRUE(size.sizeMismatch);
  EXPECT_TRUE(size);
}

TEST(PicturePNG, WrittenPictureReadsBackTheSame) {
  Picture picture;
  picture.width = 37;  // odd, so that rows do not line up with anything
  picture.height = 5;
  for(uint32_t n = 0; n < 37 * 5; n++) picture.pixels.push_back(uint16_t(n * 2654435761u >> 17 & 0x7fff));
  auto path = testing::TempDir() + "headless-picture.png";
  ASSERT_TRUE(Headless::writePNG(picture, path));
  std::string error;
  auto back = Picture::fromPNG(path, &error);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(Headless::compare(picture, back));
  std::remove(path.c_str());
}

TEST(PicturePNG, LargePictureSpansSeveralStoredBlocks) {
  Picture picture;
  picture.width = 256;
  picture.height = 224;  // 172,256 bytes of rows: three stored blocks
  for(uint32_t n = 0; n < 256 * 224; n++) picture.pixels.push_back(uint16_t(n & 0x7fff));
  auto path = testing::TempDir() + "headless-large.png";
  ASSERT_TRUE(Headless::writePNG(picture, path));
  auto back = Picture::fromPNG(path);
  EXPECT_FALSE(Headless::compare(picture, back));
  std::remove(path.c_str());
}

TEST(PicturePNG, MissingOrDamagedFilesGiveNothingWithAReason) {
  std::string error;
  EXPECT_FALSE(Picture::fromPNG(testing::TempDir() + "no-such-picture.png", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);

  const uint8_t notPNG[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(Picture::fromPNG(notPNG, sizeof notPNG));
}

// The reference screens hold two colours: white text on a blue backdrop of
// blue 30, widened to 248 by the colour-emulation curve in some and to 247 by
// the standard widening in others.
struct ReferenceCase {
  const char* file;
  Picture::Widening widening;
};

inline void PrintTo(const ReferenceCase& test, std::ostream* out) { *out << test.file; }

class PicturePNGReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(PicturePNGReference, UndoesTheWideningItWasTakenWith) {
  auto picture = Picture::fromPNG(std::string(TARQUIL_TESTDATA) + "/snes/opcode-screens/" + GetParam().file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture.width, 256u);
  EXPECT_EQ(picture.height, 224u);
  EXPECT_EQ(picture.widening, GetParam().widening);
  uint64_t backdrop = 0, text = 0;
  for(auto value : picture.pixels) {
    backdrop += value == 0x001e;
    text += value == 0x7fff;
  }
  EXPECT_EQ(backdrop + text, picture.pixels.size());
  EXPECT_GT(text, 0u);
  EXPECT_EQ(picture.at(0, 0), 0x001e);
}

INSTANTIATE_TEST_SUITE_P(Screens, PicturePNGReference, testing::Values(
  ReferenceCase{"CPUADC.png", Picture::Widening::ColorRamp},   // backdrop (0, 0, 248)
  ReferenceCase{"SPC700ADC.png", Picture::Widening::Standard}  // backdrop (0, 0, 247)
));

// Which widening a picture was taken with shows in the sample values it uses.
struct WideningCase {
  std::vector<uint8_t> samples;      // used in all three channels of one pixel each
  Picture::Widening widening;
  std::vector<uint8_t> narrowed;     // the 5-bit value of each
};

// The case as its samples, so that the listed test names stay the same from
// run to run (the default printer shows the vectors' raw bytes).
inline void PrintTo(const WideningCase& test, std::ostream* out) {
  for(auto sample : test.samples) *out << int(sample) << " ";
}

class PicturePNGWidening : public testing::TestWithParam<WideningCase> {};

TEST_P(PicturePNGWidening, IsToldFromTheSampleValues) {
  auto& test = GetParam();
  std::vector<uint8_t> rgb;
  for(uint8_t sample : test.samples) rgb.insert(rgb.end(), {sample, sample, sample});
  // Each case its own file: ctest runs the cases side by side.
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  for(auto& c : name) if(c == '/') c = '-';
  auto path = testing::TempDir() + "headless-widening-" + name + ".png";
  ASSERT_TRUE(Headless::writePNG(rgb, uint32_t(test.samples.size()), 1, path));
  auto picture = Picture::fromPNG(path);
  std::remove(path.c_str());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture.widening, test.widening);
  for(uint32_t x = 0; x < test.narrowed.size(); x++) {
    uint16_t c = test.narrowed[x];
    EXPECT_EQ(picture.at(x, 0), c << 10 | c << 5 | c) << "sample " << int(test.samples[x]);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, PicturePNGWidening, testing::Values(
  WideningCase{{0, 255}, Picture::Widening::Standard, {0, 31}},
  WideningCase{{0, 247, 255}, Picture::Widening::Standard, {0, 30, 31}},
  WideningCase{{0, 140, 248, 255}, Picture::Widening::Unknown, {0, 17, 31, 31}},  // 140 standard, 248 the curve's
  WideningCase{{0, 1, 136, 248, 255}, Picture::Widening::ColorRamp, {0, 1, 16, 30, 31}},
  WideningCase{{0, 100, 255}, Picture::Widening::Unknown, {0, 12, 31}}
));

}

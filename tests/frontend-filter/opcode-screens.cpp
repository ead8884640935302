#include "fixture.hpp"

#include <algorithm>
#include <filesystem>

#include <molv/file.hpp>
#include <molv/image/image.hpp>

// Every filter over real console screens: the expected pictures of the
// opcode test ROMs (256 x 224), as they are and doubled to 512 x 448 as the
// dot-based renderer delivers them. The output must have the size selection
// announces, stay inside it, and be the same for the same input.

namespace {

using namespace FilterTest;

auto folder() -> std::string { return std::string(TARQUIL_TESTDATA) + "/snes/opcode-screens"; }

auto screens() -> std::vector<std::string> {
  std::vector<std::string> names;
  std::error_code error;
  for(auto& file : std::filesystem::directory_iterator(folder(), error)) {
    if(file.path().extension() == ".png") names.push_back(file.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// 5 bits per channel: the top bits of each 8-bit sample.
auto load(const std::string& name) -> Input {
  auto bytes = molv::file::read((folder() + "/" + name + ".png").c_str());
  molv::image image;
  if(bytes.size() == 0 || !image.loadPNG(bytes.data(), uint32_t(bytes.size()))) return Input(0, 0);
  image.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
  Input input(image.width(), image.height());
  const uint8_t* source = image.data();
  for(uint32_t y = 0; y < image.height(); y++) {
    for(uint32_t x = 0; x < image.width(); x++, source += image.stride()) {
      uint64_t value = image.read(source);
      input.at(x, y) = uint16_t((value >> 19 & 31) << 10 | (value >> 11 & 31) << 5 | (value >> 3 & 31));
    }
  }
  return input;
}

auto doubled(const Input& small) -> Input {
  Input large(small.width * 2, small.height * 2);
  for(uint32_t y = 0; y < large.height; y++)
    for(uint32_t x = 0; x < large.width; x++) large.at(x, y) = small.pixels[uint64_t(y / 2) * small.stride + x / 2];
  return large;
}

class OpcodeScreen : public testing::TestWithParam<std::string> {};

TEST_P(OpcodeScreen, EveryFilterGivesOneOutputOfTheAnnouncedSize) {
  auto screen = load(GetParam());
  ASSERT_EQ(screen.width, 256u) << "cannot load " << GetParam();
  ASSERT_EQ(screen.height, 224u);
  auto large = doubled(screen);
  for(auto& entry : Filter::list) {
    for(auto* input : {&screen, &large}) {
      SCOPED_TRACE(testing::Message() << entry.name << " at " << input->width << "x" << input->height);
      uint32_t width = input->width, height = input->height;
      auto render = Filter::select(entry.name, width, height);
      auto first = run(entry, *input);
      EXPECT_EQ(first.width, width);
      EXPECT_EQ(first.height, height);
      auto again = run(entry, *input);
      if(std::string(entry.name) == "NTSC (RF)") {
        EXPECT_NE(first, again) << "the phase did not alternate";
        again = run(entry, *input);
      }
      EXPECT_EQ(first, again);
      // What selection falls back to is what the filter itself draws.
      if(render == Filter::None::render) {
        EXPECT_EQ(first, run(Filter::list[0], *input));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, OpcodeScreen, testing::ValuesIn(screens()),
                         [](const auto& info) { return info.param; });

TEST(OpcodeScreens, AllThirtyArePresent) {
  EXPECT_EQ(screens().size(), 30u) << "in " << folder();
}

}

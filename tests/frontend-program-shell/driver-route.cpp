#include "fixture.hpp"

namespace {

using namespace tarquil::test;

// The program's pictures, sound and controller reads, straight to the fake
// drivers behind it.
struct DriverSide : ProgramShellFixture {
  void SetUp() override {
    ProgramShellFixture::SetUp();
    fakeVideo.create("Fake");
    fakeAudio.create("Fake");
    fakeInput.create("Fake");
  }
};

TEST_F(DriverSide, ThePictureAndTheSoundGoThroughTheDrivers) {
  openTestGame();
  program.main();
  program.main();
  auto& video = *fakeVideo.last;
  ASSERT_FALSE(video.outputs.empty());
  // Pixel-Perfect at 4:3 in 1280 x 960: width factor 5, height factor 4.
  EXPECT_EQ(video.outputs.back(), std::make_pair(1280u, 896u));
  EXPECT_TRUE(std::any_of(video.buffer.begin(), video.buffer.end(), [](uint32_t p) { return p != 0; }));
  EXPECT_FALSE(fakeAudio.last->frames.empty());
}

TEST_F(DriverSide, EachOutputModeTakesItsSizing) {
  settings.video.aspectCorrection = false;
  struct Case {
    const char* mode;
    uint32_t width, height;
  } cases[] = {
    {"Pixel-Perfect", 1024, 896}, {"Center", 1024, 896}, {"Scale", 1097, 960}, {"Unknown", 256, 224},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.mode);
    settings.video.output = c.mode;
    uint32_t width = 0, height = 0;
    program.viewportSize(width, height, 256, 224);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST_F(DriverSide, ControllerValuesComeFromTheMappings) {
  openTestGame();
  inputManager.initialize();
  // The pad's A button (input 5) on the fake pad's first button.
  auto mapping = inputManager.mapping(0, 1, 5);
  ASSERT_TRUE(mapping);
  mapping->setAssignment("0x7/3/0", 0);
  mapping->bind();
  // The fake pad's first button is held; other inputs and unknown ones read 0.
  EXPECT_EQ(program.inputPoll(0, 1, 5), 1);
  EXPECT_EQ(program.inputPoll(0, 1, 4), 0);
  EXPECT_EQ(program.inputPoll(9, 9, 9), 0);
}

}

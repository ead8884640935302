#include <molv/path.hpp>
#include "fixture.hpp"

namespace {

using namespace tarquil::test;

struct StartUp : ProgramShellFixture {
  void SetUp() override {
    ProgramShellFixture::SetUp();
    Emulator::platform = nullptr;
    settings.video.driver = settings.audio.driver = settings.input.driver = "Fake";
  }
};

TEST_F(StartUp, CreateBuildsTheWindowStartsTheDriversAndOpensTheQueuedGame) {
  put("game.sfc", counterGame());
  queue(at("game.sfc"));
  program.startFullScreen = true;
  program.create();
  EXPECT_EQ(Emulator::platform, &program);
  EXPECT_EQ(recorder.windows, 1u);
  EXPECT_EQ(fakeVideo.driver(), "Fake");
  EXPECT_EQ(fakeAudio.driver(), "Fake");
  EXPECT_EQ(fakeInput.driver(), "Fake");
  EXPECT_TRUE(console.loaded());
  // "--fullscreen" with a game opened.
  EXPECT_TRUE(fakeVideo.fullScreen());
  EXPECT_TRUE(recorder.errors.empty());
  EXPECT_TRUE(recorder.warnings.empty());
  EXPECT_EQ(recorder.driverPanels, 0u);
  // The window's focus is taken once; the pass leaves it as told.
  EXPECT_EQ(recorder.focusAsked, 2u);  // starting, and entering full screen
  // The run loop's callback is the program's pass: one call runs a frame.
  ASSERT_TRUE(recorder.mainLoop);
  EXPECT_FALSE(program.hasFrame);
  recorder.mainLoop();
  EXPECT_TRUE(program.hasFrame);
}

TEST_F(StartUp, FullScreenNeedsAGameAndAFailedCommandLineGameSaysSo) {
  put("short.sfc", std::string(600, 'x'));
  queue(at("short.sfc"));
  program.startFullScreen = true;
  program.create();
  EXPECT_FALSE(console.loaded());
  EXPECT_FALSE(fakeVideo.fullScreen());
  ASSERT_EQ(recorder.errors.size(), 1u);
  EXPECT_NE(recorder.errors[0].find(molv::Path::shown(at("short.sfc")).data()), std::string::npos) << recorder.errors[0];
}

TEST_F(StartUp, ResetDriversWarnsFirstThenStartsNoneAndOpensTheDriversPanel) {
  program.resetDrivers = true;
  program.create();
  ASSERT_EQ(recorder.warnings.size(), 1u);
  EXPECT_EQ(recorder.warnings[0], "ResetDrivers.message.title: ResetDrivers.message");
  EXPECT_EQ(settings.video.driver, "None");
  EXPECT_EQ(settings.audio.driver, "None");
  EXPECT_EQ(settings.input.driver, "None");
  EXPECT_EQ(fakeVideo.driver(), "None");
  EXPECT_EQ(recorder.driverPanels, 1u);
  EXPECT_TRUE(recorder.errors.empty());
}

// The settings' load ran before any window: what it had to say comes in a
// message box once the main window exists, and only once.
TEST_F(StartUp, TheSettingsFileSetAsideIsToldOnceTheWindowExists) {
  put("broken.qel", "Bad!Name: 1\n");
  settings.location = at("broken.qel");
  settings.load();
  settings.video.driver = settings.audio.driver = settings.input.driver = "Fake";
  program.create();
  ASSERT_EQ(recorder.warnings.size(), 1u);
  std::string expected = "Common.Warning: The settings file could not be read; it was kept as ";
  expected += molv::Path::shown(at("broken.qel.bad")).data();  // the system's own form
  expected += " and the defaults are in use.";
  EXPECT_EQ(recorder.warnings[0], expected);
  EXPECT_EQ(settings.takeMessage().key, "");
}

}

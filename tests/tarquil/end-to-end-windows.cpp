// tarquil.exe as a user meets it: started with a game on the command line,
// its window pictured from the screen, its sound read from the sink's
// recording, ended with Alt+F4; and started with a damaged game.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program-session.hpp"
#include "../support/test-files.hpp"

namespace {

using namespace session;
using testfiles::readFile;
using testfiles::writeFile;

struct EndToEnd : ::testing::Test {
  std::string scratch = environment("TARQUIL_SCRATCH");
  Session run;
  HWND window = nullptr;

  auto settingsFile(const char* name, const std::string& text) -> std::string {
    auto path = scratch + "/" + name;
    writeFile(path, text);
    return path;
  }
  // Starts the program on a game from the test data, with its window in the
  // foreground (the program pauses without the focus).
  auto play(const char* game, const std::string& settings) -> void { play(game, settings, run); }
  auto play(const char* game, const std::string& settings, Session& session) -> void {
    ASSERT_FALSE(environment("TARQUIL_EXE").empty());
    auto path = std::string(TARQUIL_TESTDATA) + "/snes/" + game;
    ASSERT_TRUE(session.start({L"--settings=" + windowsPath(settings), windowsPath(path)}));
    ASSERT_TRUE(waitFor([&] { return (window = session.window()) != nullptr; }, 20000));
    SetForegroundWindow(window);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
  }
};

// The GDI driver draws on the screen, where BitBlt sees it.
constexpr const char* GDI = "Video\n  Driver: GDI\n";

TEST_F(EndToEnd, ShowsTheGamesPictureAndQuitsThroughAltF4WritingTheSettings) {
  // Left over as a crash marker: a quit that goes the normal way clears it.
  auto settings = settingsFile("picture.qel", std::string("General\n  Crashed: true\n") + GDI);
  play("homebrew/Mode1Png.sfc", settings);
  HWND viewport = run.viewport(window);
  ASSERT_TRUE(viewport);
  // The game's 256 x 224 picture of many colours, most of it not black,
  // once the game has started (seconds after the window on a busy machine).
  int width = 0, height = 0;
  size_t lit = 0, colours = 0;
  waitFor([&] {
    auto pixels = picture(viewport, width, height);
    lit = 0;
    for(auto pixel : pixels) lit += pixel != 0;
    colours = std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    return width >= 256 && height >= 224 && lit > size_t(256 * 180) && colours > 8;
  }, 30000);
  ASSERT_GE(width, 256);
  ASSERT_GE(height, 224);
  EXPECT_GT(lit, size_t(256 * 180)) << width << "x" << height;
  EXPECT_GT(colours, 8u);

  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
  auto written = readFile(settings);
  EXPECT_NE(written.find("Crashed: false"), std::string::npos) << written;
  EXPECT_NE(written.find("Driver: GDI"), std::string::npos);
}

TEST_F(EndToEnd, TheGamesSoundReachesTheSink) {
  // The pad's A button on the keyboard's A key (input 35 of the keyboard):
  // this game sounds its chord on A.
  auto settings = settingsFile("sound.qel",
    std::string(GDI) + "SuperFamicom\n  ControllerPort1\n    Gamepad\n      A: 0x1/0/35\n");
  play("homebrew/tada.sfc", settings);
  auto capture = environment("TARQUIL_CAPTURE");
  auto before = readFile(capture).size();
  auto loud = [&] {
    auto sound = readFile(capture);
    size_t samples = 0;
    for(size_t n = before & ~size_t(1); n + 1 < sound.size(); n += 2) samples += (sound[n] | sound[n + 1]) != 0;
    return samples;
  };
  // The game reads the pad only once it runs, which may be seconds after
  // its window shows: press until the chord sounds, within a generous limit.
  for(auto end = GetTickCount() + 30000; GetTickCount() < end && loud() <= 10000u;) {
    pressKey(0x1e, 400);
    Sleep(600);
  }
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
  EXPECT_GT(loud(), 10000u);
}

// Quitting with a game running ends with exit code 0 every time, with the
// default drivers and with each video driver: a fault in the teardown shows
// only now and then, so one quit proves nothing.
TEST_F(EndToEnd, EveryQuitWithAGameRunningEndsWithExitCodeZero) {
  struct Case {
    const char* name;
    std::string settings;
  };
  const Case cases[] = {
    {"default", ""},
    {"GDI", GDI},
    {"Direct3D", "Video\n  Driver: Direct3D 9.0\n"},
    {"DirectDraw", "Video\n  Driver: DirectDraw 7.0\n"},
    {"OpenGL", "Video\n  Driver: OpenGL 3.2\n"},
  };
  int quits = std::atoi(environment("TARQUIL_QUITS").c_str());
  if(quits <= 0) quits = 10;
  for(auto& c : cases) {
    auto settings = settingsFile("quits.qel", c.settings);
    for(int n = 0; n < quits; n++) {
      Session session;
      play("homebrew/tada.sfc", settings, session);
      if(HasFatalFailure()) return;
      Sleep(500);
      session.quit(window);
      EXPECT_EQ(session.finish(15000), 0u) << c.name << ", quit " << n + 1;
    }
  }
}

TEST_F(EndToEnd, ADamagedGameGivesAnErrorAndTheProgramStillEndsCleanly) {
  auto settings = settingsFile("damaged.qel", "");
  auto game = scratch + "/damaged.sfc";
  writeFile(game, std::string(600, '\x5a'));
  ASSERT_TRUE(run.start({L"--settings=" + windowsPath(settings), windowsPath(game)}));
  HWND box = nullptr;
  ASSERT_TRUE(waitFor([&] { return (box = run.dialog()) != nullptr; }, 20000));
  auto text = dialogText(box);
  EXPECT_NE(text.find(L"damaged.sfc"), std::wstring::npos);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(waitFor([&] { return !run.dialog() && (window = run.window()) != nullptr; }, 10000));
  // Start-up goes on after the box: the keyboard hook comes last.
  Sleep(1500);
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
}

}

/*
 * Checks screenshots from the inside out: first the choice of a free file name, then the
 * conversion of a picture to RGB bytes, then whole captures of a running game. For the captures,
 * the fixture replaces the program's PNG writer with one that records what it is given and leaves
 * a small file under the chosen path. No image is encoded, so sizes and colours are checked on the
 * bytes handed to the writer.
 */
#include <molv/path.hpp>
#include "running.hpp"

#include <set>

#include <frontend/program/screenshot.hpp>

namespace {

using namespace tarquil::test;

// Each chosen name is marked as taken before the next request, so the same time stamp has to move
// on to milliseconds, then to _2 and _3.
TEST(ScreenshotName, TakenNamesGetMillisecondsThenCounters) {
  std::set<std::string> taken;
  auto isTaken = [&](const molv::string& name) { return taken.count(name.data()) > 0; };
  const char* expected[] = {"a/2020-10-07 14-05-09.png", "a/2020-10-07 14-05-09-357.png",
                            "a/2020-10-07 14-05-09-357_2.png", "a/2020-10-07 14-05-09-357_3.png"};
  for(auto name : expected) {
    auto chosen = Screenshot::name("a/2020-10-07 14-05-09", 357, isTaken);
    EXPECT_EQ(std::string(chosen.data()), name);
    taken.insert(chosen.data());
  }
  EXPECT_EQ(std::string(Screenshot::name("b", 7, isTaken).data()), "b.png");
  taken.insert("b.png");
  // Milliseconds are padded to three digits, so 7 becomes 007.
  EXPECT_EQ(std::string(Screenshot::name("b", 7, isTaken).data()), "b-007.png");
}

// Without overscan, 240 lines lose 8 at the top and 8 at the bottom, and 480 lose 16 at each end.
// 512x240 then has its lines doubled and 256x480 its pixels, while 960 lines stay whole.
TEST(ScreenshotPixels, SizesAndColours) {
  struct Case {
    uint32_t width, height;
    bool overscan;
    uint32_t savedWidth, savedHeight;
  };
  const Case cases[] = {
    {512, 240, false, 512, 448}, {256, 240, false, 256, 224}, {256, 480, false, 512, 448},
    {512, 240, true, 512, 480},  {256, 240, true, 256, 240},  {1024, 960, false, 1024, 960},
    {1024, 960, true, 1024, 960},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(testing::Message() << item.width << "x" << item.height << " " << item.overscan);
    std::vector<uint16_t> picture(size_t(item.width) * item.height, 0x4210);
    // The first line after the overscan, and its left pixel, stand out.
    uint32_t top = item.overscan || item.height > 480 ? 0 : item.height / 30;
    // This white pixel must come out as the first one saved; a crop that starts a line early or
    // late would put grey there.
    picture[size_t(top) * item.width] = 0x7fff;
    // Copies, because pixels() replaces both with the saved size.
    uint32_t width = item.width, height = item.height;
    auto rgb = Screenshot::pixels(picture.data(), item.width * 2, width, height, item.overscan);
    EXPECT_EQ(width, item.savedWidth);
    EXPECT_EQ(height, item.savedHeight);
    ASSERT_EQ(rgb.size(), size_t(width) * height * 3);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[2], 255);
    // Each channel of 0x4210 is 16 of 31, which widens to 16 << 3 | 16 >> 2 = 132.
    EXPECT_EQ(rgb[rgb.size() - 1], 132);
    EXPECT_EQ(rgb[rgb.size() - 2], 132);
    EXPECT_EQ(rgb[rgb.size() - 3], 132);
  }
  // Channels keep their places: pure red, green and blue.
  uint16_t colors[3] = {0x7c00, 0x03e0, 0x001f};
  uint32_t width = 3, height = 1;
  // The pitch is in bytes: three pixels of two bytes make 6.
  auto rgb = Screenshot::pixels(colors, 6, width, height, false);
  EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.end()), (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

struct Screenshots : RunningGame {
  struct Written {
    std::string path;
    uint32_t width = 0, height = 0;
    uint8_t red = 0;
  };
  std::vector<Written> written;
  // When false, the writer reports failure and records nothing.
  bool writes = true;

  void SetUp() override {
    RunningGame::SetUp();
    // The lambda holds this fixture's address; RunningGame::TearDown empties writePng, so it is
    // not called after the fixture is gone.
    program.writePng = [this](const molv::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
                              const molv::string& path) {
      if(!writes) return false;
      written.push_back({path.data(), width, height, rgb[0]});
      // put() takes a path inside the scratch folder, so the folder's own prefix is cut off. The
      // file makes the name taken for the next capture.
      put(std::string(path.data()).substr(at().size()), "png");
      return true;
    };
  }
};

TEST_F(Screenshots, GoBesideTheGameUnderItsName) {
  EXPECT_FALSE(program.captureScreenshot());  // no game
  open();
  EXPECT_FALSE(program.captureScreenshot());  // no picture yet
  passes(3);
  ASSERT_TRUE(program.captureScreenshot());
  ASSERT_TRUE(program.captureScreenshot());
  ASSERT_EQ(written.size(), 2u);
  std::string folder = std::string(at("Counter/").data());
  EXPECT_EQ(written[0].path.substr(0, folder.size()), folder);
  EXPECT_EQ(written[0].width, 256u);
  EXPECT_EQ(written[0].height, 224u);
  EXPECT_NE(written[0].path, written[1].path);
  // The picture's name first, then its folder beside the game, from the
  // game's folder in the host's own form.
  std::string name = written[1].path.substr(folder.size());
  EXPECT_EQ(lastMessage(), "Captured screenshot [" + name + "] in " + molv::Path::shown(folder.c_str(), at()).data());

  // Colour settings never reach the file.
  settings.video.luminance = 0;
  // No pass runs between the captures, so they share one picture and an equal red byte shows that
  // the zero luminance was left out.
  program.updateVideoPalette();
  ASSERT_TRUE(program.captureScreenshot());
  EXPECT_EQ(written[2].red, written[0].red);

  // A failed write returns false and shows no message; a missing writer also returns false.
  writes = false;
  shell.messages.clear();
  EXPECT_FALSE(program.captureScreenshot());
  EXPECT_TRUE(shell.messages.empty());
  program.writePng = {};
  EXPECT_FALSE(program.captureScreenshot());
}

// A game opened as a folder ignores the screenshots setting, and the folder it names is not even
// created.
TEST_F(Screenshots, AFolderGameKeepsThemInside) {
  settings.path.screenshots = at("elsewhere/");
  open(true);
  passes(2);
  ASSERT_TRUE(program.captureScreenshot());
  std::string folder = std::string(at("Counter.sfc/velkor/screenshots/").data());
  EXPECT_EQ(written[0].path.substr(0, folder.size()), folder);
  EXPECT_FALSE(present("elsewhere"));
}

// The game's name is still added below the chosen folder, giving shots/Counter/.
TEST_F(Screenshots, TheScreenshotsSettingNamesTheParentFolder) {
  settings.path.screenshots = at("shots/");
  open();
  passes(2);
  ASSERT_TRUE(program.captureScreenshot());
  std::string folder = std::string(at("shots/Counter/").data());
  EXPECT_EQ(written[0].path.substr(0, folder.size()), folder);
}

}

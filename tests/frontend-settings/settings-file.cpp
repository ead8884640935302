#include <gtest/gtest.h>

#include <string>

#include <frontend/settings/settings.hpp>

#include "../molv/scratch-folder.hpp"

namespace {

class SettingsFile : public tarquil::test::ScratchFolder {
protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    settings = Settings{};
    settings.location = at("tarquil-settings.qel");
  }
  // Loads the file as the program does at start and returns what the load
  // wrote back.
  auto load(const std::string& text) -> std::string {
    put("tarquil-settings.qel", text);
    settings.load();
    return contents("tarquil-settings.qel");
  }
  static auto leaves(const molv::Markup::Node& node) -> uint32_t {
    if(node->children.size() == 0) return 1;
    uint32_t count = 0;
    for(auto& child : node->children) count += leaves(child);
    return count;
  }
};

TEST_F(SettingsFile, StartingWithoutAFileWritesEveryKeyFromTheDefaults) {
  settings.load();
  auto text = contents("tarquil-settings.qel");
  EXPECT_EQ(text.rfind("Video\n  Driver: Direct3D 9.0\n  Exclusive: false\n  Blocking: true\n", 0), 0u);
  EXPECT_NE(text.find("Input\n  Driver: Windows\n  Frequency: 5\n  Defocus: Pause\n  Turbo\n    Frequency: 4\n"
                      "  Hotkey\n    Logic: or\n"), std::string::npos);
  EXPECT_NE(text.find("Path\n  Games\n  Patches\n"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  uint32_t keys = 0;
  for(auto& group : settings.document->children) keys += leaves(group);
  EXPECT_EQ(keys, 96u);
  EXPECT_EQ(settings.audio.driver, "waveOut");
  EXPECT_EQ(settings.input.driver, "Windows");
  EXPECT_EQ(settings.takeMessage().key, "");
}

TEST_F(SettingsFile, ValuesReadByTheirTypeAndWrittenBackInTheColonForm) {
  struct Case {
    const char* file;
    const char* written;
  };
  // Text -> fields -> written text, one key at a time.
  const Case cases[] = {
    {"Video\n  Exclusive: True\n", "  Exclusive: false\n"},
    {"Video\n  Exclusive: 1\n", "  Exclusive: false\n"},
    {"Video\n  Exclusive:  true \n", "  Exclusive: true\n"},
    {"Video\n  Luminance: 0x10\n", "  Luminance: 16\n"},
    {"Video\n  Multiplier: 4294967298\n", "  Multiplier: 2\n"},
    {"Video\n  Gamma: 12abc\n", "  Gamma: 100\n"},  // 12, then clamped to the gamma slider
    {"Audio\n  Skew: -25\n", "  Skew: -25\n"},
    {"Audio\n  Skew: +7\n", "  Skew: 7\n"},
    {"Video\n  Driver=OpenGL\n", "  Driver: OpenGL\n"},
    {"Video\n  Driver=\"OpenGL 3.2\"\n", "  Driver: OpenGL 3.2\n"},
    {"// a comment\n\nVideo\n  Monitor:   Left  \n", "  Monitor: Left\n"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.file);
    settings = Settings{};
    settings.location = at("tarquil-settings.qel");
    auto written = load(item.file);
    EXPECT_NE(written.find(item.written), std::string::npos) << written.substr(0, 200);
    EXPECT_EQ(written.find("//"), std::string::npos);
    EXPECT_EQ(written.find("\n\n"), std::string::npos);
  }
}

TEST_F(SettingsFile, NumbersAreClampedToTheirRangesAndWrittenBackClamped) {
  auto written = load(
    "Video\n  Multiplier: 0\n  Saturation: 999\n"
    "Audio\n  Skew: -9999\n  Volume: 100000\n  Balance: 101\n"
    "Input\n  Turbo\n    Frequency: 0\n"
    "Emulator\n  RunAhead\n    Frames: 9\n  AutoSaveMemory\n    Interval: 0\n"
    "  Hack\n    CPU\n      Overclock: 5000\n    SuperFX\n      Overclock: 50\n"
    "    PPU\n      Mode7\n        Scale: 99\n");
  EXPECT_EQ(settings.video.multiplier, 1u);
  EXPECT_EQ(settings.video.saturation, 200u);
  EXPECT_EQ(settings.audio.skew, -5000);
  EXPECT_EQ(settings.audio.volume, 200u);
  EXPECT_EQ(settings.audio.balance, 100u);
  EXPECT_EQ(settings.input.turbo.frequency, 1u);
  EXPECT_EQ(settings.emulator.runAhead.frames, 4u);
  EXPECT_EQ(settings.emulator.autoSaveMemory.interval, 1u);
  EXPECT_EQ(settings.emulator.hack.cpu.overclock, 400u);
  EXPECT_EQ(settings.emulator.hack.superFX.overclock, 100u);
  EXPECT_EQ(settings.emulator.hack.ppu.mode7.scale, 8u);
  EXPECT_NE(written.find("  Volume: 200\n"), std::string::npos);
  EXPECT_NE(written.find("  Skew: -5000\n"), std::string::npos);
}

TEST_F(SettingsFile, NodesThatNoKeyBindsStayInTheirPlace) {
  auto written = load("Custom: 1\nVideo\n  Driver: OpenGL 3.2\n  Extra: x\nGame\n  Recent\n    1: Auto;C:/a.sfc\n");
  EXPECT_EQ(settings.video.driver, "OpenGL 3.2");
  EXPECT_EQ(written.substr(0, 31), "Custom: 1\nVideo\n  Driver: OpenG");
  EXPECT_NE(written.find("  Extra: x\n"), std::string::npos);
  EXPECT_NE(written.find("Game\n  Recent\n    1: Auto;C:/a.sfc\n"), std::string::npos);
  // Driver keeps its place as the first child of Video.
  EXPECT_EQ(settings.document["Video"]->children.first()->name, "Driver");
  EXPECT_EQ(settings.video.blocking, true);
}

TEST_F(SettingsFile, AByteOrderMarkIsDroppedAndTheFileRead) {
  load("\xef\xbb\xbfVideo\n  Driver: OpenGL 3.2\n");
  EXPECT_EQ(settings.video.driver, "OpenGL 3.2");
  EXPECT_EQ(settings.takeMessage().key, "");
  EXPECT_EQ(contents("tarquil-settings.qel").substr(0, 5), "Video");
}

TEST_F(SettingsFile, AFileThatDoesNotParseIsKeptAsideByteForByte) {
  const std::string broken = "Video\n  Driver: OpenGL 3.2\nBad!Name: 1\n";
  load(broken);
  EXPECT_EQ(settings.video.driver, "Direct3D 9.0");  // defaults, nothing of the file
  EXPECT_EQ(contents("tarquil-settings.qel.bad"), broken);
  auto message = settings.takeMessage();
  EXPECT_EQ(message.key, "Settings.File.movedAside");
  EXPECT_EQ(message.path, at("tarquil-settings.qel.bad"));
  EXPECT_TRUE(message.english().find("tarquil-settings.qel.bad"));
  EXPECT_EQ(settings.takeMessage().key, "");  // said once
  // The defaults went to a fresh file; a second broken file does not
  // replace the first copy.
  EXPECT_EQ(contents("tarquil-settings.qel").substr(0, 29), "Video\n  Driver: Direct3D 9.0\n");
  load("Bad!Again\n");
  EXPECT_EQ(contents("tarquil-settings.qel.bad"), broken);
  EXPECT_EQ(contents("tarquil-settings.qel.bad.1"), "Bad!Again\n");
}

TEST_F(SettingsFile, AFailedSaveIsReportedAndWritesNothing) {
  settings.location = at("missing/tarquil-settings.qel");
  settings.load();
  EXPECT_FALSE(present("missing"));
  EXPECT_EQ(settings.takeMessage().key, "Settings.File.cannotSave");
  EXPECT_EQ(settings.video.multiplier, 2u);
  EXPECT_FALSE(settings.save());
  EXPECT_EQ(entries(), 0u);  // no temporary file left either
}

TEST_F(SettingsFile, ASaveReplacesTheFileOnlyWhole) {
  settings.load();
  settings.video.filter = "HQ2x";
  ASSERT_TRUE(settings.save());
  EXPECT_NE(contents("tarquil-settings.qel").find("  Filter: HQ2x\n"), std::string::npos);
  EXPECT_EQ(entries(), 1u);
}

TEST(SettingsLocation, TheLastSettingsArgumentWins) {
  using molv::string;
  EXPECT_EQ(settingsLocation({"a.sfc", "--settings=one.qel", "--settings=two.qel"}, "default.qel"), "two.qel");
  EXPECT_EQ(settingsLocation({"--settings="}, "default.qel"), "default.qel");
  EXPECT_EQ(settingsLocation({"--fullscreen"}, "default.qel"), "default.qel");
  EXPECT_EQ(settingsLocation({"--settings=C:/My Games/s.qel"}, "d"), "C:/My Games/s.qel");
}

}

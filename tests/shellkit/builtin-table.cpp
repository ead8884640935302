#include <gtest/gtest.h>

#include <shellkit/localisation.hpp>

namespace {

using namespace shellkit;

// The English table as the program carries it.
struct ShellkitBuiltinTable : ::testing::Test {
  std::map<std::string, std::string> table;
  void SetUp() override {
    auto resource = loadResource(builtinTableName, builtinTableType);
    ASSERT_GE(resource.size(), 3u);
    ASSERT_EQ(resource.substr(0, 3), "\xef\xbb\xbf");
    parseTranslations(resource.substr(3), table);
  }
};

TEST_F(ShellkitBuiltinTable, Totals) {
  EXPECT_EQ(table.size(), 412u);
  size_t multiLine = 0, placeholders = 0;
  for(auto& [key, text] : table) {
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_EQ(text.find('\r'), std::string::npos) << key;
    multiLine += text.find('\n') != std::string::npos;
    placeholders += text.find('|') != std::string::npos;
  }
  EXPECT_EQ(multiLine, 32u);
  EXPECT_EQ(placeholders, 39u);
  // The whole resource parses: the last entry is the last key of the table.
  EXPECT_EQ(table.count("Hotkeys.QuitEmulator"), 1u);
}

TEST_F(ShellkitBuiltinTable, QuotedTexts) {
  const std::pair<const char*, const char*> texts[] = {
    {"Common.AreYouSure", "Are you sure?"},
    {"Common.Error", "Error"},
    {"Common.Fps", "fps"},
    {"Common.number", "#"},
    {"Menu.Help.About", "About |"},
    {"Settings.Drivers.Video.failedToInitialize", "Failed to initialize [|] video driver"},
    {"States.Saved", "Saved [|]"},
    {"States.Loaded", "Loaded [|]"},
    {"States.NoGameOpen", "No game is open"},
    // What matters first: whether the state was saved, then where the damaged archive went.
    {"States.savedDamagedArchiveKept", "Saved [|]: the damaged state archive was kept as |"},
    {"States.notSavedDamagedArchiveKept", "[|] not saved: the damaged state archive was kept as |"},
    {"Program.CapturedScreenshotIn", "Captured screenshot [|] in |"},
    {"Browser.Delete.FailedToDelete", "Failed to delete |. Continue trying to remove remaining items?"},
    {"Settings.Drivers.changeConfirm.title", "Change driver?"},
    {"Game.unverifiedGameWarning.title", "Unverified game image"},
    {"ResetDrivers.message.title", "Reset drivers"},
    {"Game.VerifiedGameOpened", "Verified game opened"},
    {"Settings.Enhancements.RunAhead.turnedOff", "Run-Ahead turned off: the state could not be restored"},
    // Trimmed: the caller puts the separator in front.
    {"Game.AndPatchApplied", "and patch applied"},
    // Filter names: the file dialogs show the patterns beside them.
    {"Browser.SnesRoms", "Super Famicom ROMs"},
    {"Program.Load.GameBoyRoms", "Game Boy ROMs"},
    {"Program.Load.BsMemoryRoms", "BS Memory ROMs"},
    {"Program.Load.SufamiTurboRoms", "Sufami Turbo ROMs"},
  };
  for(auto& [key, text] : texts) EXPECT_EQ(table[key], text) << key;
}

TEST_F(ShellkitBuiltinTable, DeviceNameMapPointsIntoTheTable) {
  EXPECT_EQ(deviceNameKeys.size(), 8u);
  for(auto name : {"None", "Gamepad", "Mouse"}) EXPECT_EQ(table.count(deviceNameKeys.at(name)), 1u) << name;
  for(auto name : {"Super Multitap", "Super Scope", "Justifier", "Justifiers", "Satellaview"}) {
    EXPECT_EQ(table.count(deviceNameKeys.at(name)), 0u) << name;
  }
}

}

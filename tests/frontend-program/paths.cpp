/*
 * Checks two things: how a storage path is built from a game's location and the configured
 * folders, and how the records of the loaded games start, reset and name the current game. The
 * path tests are tables: all and only build the folder sets, and each row's joined path is
 * compared with the text expected. The record test runs one set of expectations on a fresh object
 * and again after filling and resetting it. The last test passes a chosen game location on to
 * cheatPath, as the two are meant to work together.
 */
#include <gtest/gtest.h>

#include <frontend/program/game-records.hpp>
#include <frontend/program/paths.hpp>

#include "images.hpp"

namespace {

using Storage::Folders;

// Gives six folders below root, each with a closing slash: all("X:/") sets saves to X:/Saves/. No
// two are equal, so a row that picked the wrong folder shows it in its path. The returned list is
// positional and has to follow the member order of Folders.
auto all(const char* root) -> Folders {
  auto at = [&](const char* name) { return molv::string{root, name, "/"}; };
  return {at("Games"), at("Patches"), at("Saves"), at("Cheats"), at("States"), at("Screenshots")};
}

// Only one folder set.
auto only(molv::string Folders::*folder, const char* path) -> Folders {
  // The other folders keep their default, which the rows treat as not configured: with only
  // patches set, a save still lands beside the game.
  Folders folders;
  folders.*folder = path;
  return folders;
}

// The rows fill these fields by position, and path is the expected result. A location that ends in
// a slash has no file name.
struct PathCase {
  const char* kind;
  const char* location;
  const char* extension;
  Folders folders;
  const char* path;
};

class StoragePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StoragePath, JoinsFolderNameAndExtension) {
  auto& c = GetParam();
  EXPECT_EQ(Storage::path(c.folders, c.kind, c.location, c.extension), c.path)
    << c.kind << " " << c.location;
}

// The rows fix these rules. Kinds match by case, so "saves" and "Firmware" find no folder and keep
// the game's own directory. Only the last extension goes: Super.Mario.sfc becomes Super.Mario.srm.
// A dot in a directory is no extension, as C:/Games.old/Mario shows. After a closing slash the
// name is empty, which leaves just ".srm". The row index goes into the case name because several
// rows share kind and location, and gtest needs unique names.
INSTANTIATE_TEST_SUITE_P(Kinds, StoragePath, ::testing::Values(
  PathCase{"Saves", "Mario.sfc", ".srm", {}, "Mario.srm"},
  PathCase{"Saves", "C:/Games/Mario.sfc", ".srm", {}, "C:/Games/Mario.srm"},
  PathCase{"Saves", "C:/Games/Mario.sfc", ".srm", only(&Folders::saves, "D:/Saves/"), "D:/Saves/Mario.srm"},
  PathCase{"saves", "C:/Games/Mario.sfc", ".srm", all("X:/"), "C:/Games/Mario.srm"},
  PathCase{"Saves", "C:/Games/Mario.sfc", ".srm", only(&Folders::patches, "D:/Patches/"), "C:/Games/Mario.srm"},
  PathCase{"Games", "C:/Recent/", "", {}, "C:/Recent/"},
  PathCase{"Games", "C:/Recent/", "", only(&Folders::games, "G:/"), "G:/"},
  PathCase{"Saves", "C:/Games/Super.Mario.sfc", ".srm", {}, "C:/Games/Super.Mario.srm"},
  PathCase{"Patches", "C:/Games/Mario.zip", ".ips", all("X:/"), "X:/Patches/Mario.ips"},
  PathCase{"Cheats", "C:/Games/Mario.sfc", ".cht", all("X:/"), "X:/Cheats/Mario.cht"},
  PathCase{"States", "C:/Games/Mario.sfc", ".vkz", all("X:/"), "X:/States/Mario.vkz"},
  PathCase{"Screenshots", "C:/Games/Mario.sfc", "", all("X:/"), "X:/Screenshots/Mario"},
  PathCase{"Games", "C:/Games/Mario.sfc", "", all("X:/"), "X:/Games/Mario"},
  PathCase{"Firmware", "C:/Games/Mario.sfc", ".rom", all("X:/"), "C:/Games/Mario.rom"},
  PathCase{"Saves", "C:/Games/Mario.sfc/", ".srm", {}, "C:/Games/Mario.sfc/.srm"},
  PathCase{"Saves", "C:/Games/Mario", ".srm", {}, "C:/Games/Mario.srm"},
  PathCase{"Saves", "C:/Games.old/Mario", ".srm", {}, "C:/Games.old/Mario.srm"},
  PathCase{"Saves", "", ".srm", {}, ".srm"}
), [](auto& info) { return tarquil::test::caseName(std::string(info.param.kind) + info.param.location, info.index); });

// An empty location gives empty paths even with folders set. A location with a closing slash is a
// game folder and keeps its cheats and states inside itself, whatever folders are configured.
TEST(StoragePath, CheatsAndStates) {
  struct Case { const char* location; Folders folders; const char* cheats; const char* states; };
  for(auto& c : {Case{"", all("X:/"), "", ""},
                 Case{"C:/Games/Mario.sfc", {}, "C:/Games/Mario.cht", "C:/Games/Mario.vkz"},
                 Case{"C:/Games/Mario.sfc", all("X:/"), "X:/Cheats/Mario.cht", "X:/States/Mario.vkz"},
                 Case{"C:/Games/Mario.sfc/", all("X:/"), "C:/Games/Mario.sfc/cheats.qel",
                      "C:/Games/Mario.sfc/velkor/states/"},
                 Case{"Mario.zip", {}, "Mario.cht", "Mario.vkz"}}) {
    EXPECT_EQ(Storage::cheatPath(c.folders, c.location), c.cheats) << c.location;
    EXPECT_EQ(Storage::statePath(c.folders, c.location), c.states) << c.location;
  }
}

auto expectEmpty(const GameRecords::Game& game, const char* which) -> void {
  EXPECT_EQ(game.option, "") << which;
  EXPECT_EQ(game.location, "") << which;
  EXPECT_EQ(game.manifest, "") << which;
  EXPECT_FALSE(game.document) << which;
  // An empty document tests false but can still be read through the arrow.
  EXPECT_EQ(game.document->value, "") << which;
  EXPECT_FALSE(game.patched) << which;
  EXPECT_FALSE(game.verified) << which;
}

// Gives a non-empty value to each member that expectEmpty looks at, so a member that reset forgets
// makes the second check fail.
auto fill(GameRecords::Game& game, const char* location) -> void {
  game.option = "Auto";
  game.location = location;
  game.manifest = "game\n  board: X\n";
  game.document = molv::qel::unserialize(game.manifest, "");
  game.patched = true;
  game.verified = true;
}

TEST(GameRecords, StartAndResetEmpty) {
  GameRecords records;
  auto check = [&] {
    expectEmpty(records.superFamicom, "superFamicom");
    expectEmpty(records.gameBoy, "gameBoy");
    expectEmpty(records.bsMemory, "bsMemory");
    expectEmpty(records.sufamiTurboA, "sufamiTurboA");
    expectEmpty(records.sufamiTurboB, "sufamiTurboB");
    EXPECT_EQ(records.superFamicom.title, "");
    EXPECT_EQ(records.superFamicom.region, "");
    EXPECT_TRUE(records.superFamicom.program.empty() && records.superFamicom.data.empty() &&
                records.superFamicom.expansion.empty() && records.superFamicom.firmware.empty());
    EXPECT_TRUE(records.gameBoy.program.empty() && records.bsMemory.program.empty() &&
                records.sufamiTurboA.program.empty() && records.sufamiTurboB.program.empty());
  };
  check();

  // What a load that then failed or was cancelled leaves behind.
  fill(records.superFamicom, "a.sfc");
  fill(records.gameBoy, "b.gb");
  fill(records.bsMemory, "c.bs");
  fill(records.sufamiTurboA, "d.st");
  fill(records.sufamiTurboB, "e.st");
  records.superFamicom.title = "T";
  records.superFamicom.region = "PAL";
  for(auto* bytes : {&records.superFamicom.program, &records.superFamicom.data, &records.superFamicom.expansion,
                     &records.superFamicom.firmware, &records.gameBoy.program, &records.bsMemory.program,
                     &records.sufamiTurboA.program, &records.sufamiTurboB.program}) {
    // Sixteen bytes are enough to make every buffer non-empty before the reset.
    bytes->resize(16, 0xee);
  }
  auto oldDocument = records.superFamicom.document;
  records.reset();
  check();
  // The new document is a node of its own, not the old one emptied.
  EXPECT_TRUE(oldDocument);
  // Writing to the new superFamicom document must show neither in the old one nor in gameBoy's.
  // The last line would fail if reset gave the records one shared empty node.
  records.superFamicom.document->name = "changed";
  EXPECT_EQ(oldDocument->name, "");
  EXPECT_NE(records.gameBoy.document->name, "changed");
}

// With true, the gameBoy location wins once it is set, and superFamicom's is used until then;
// bsMemory and sufamiTurboA never count. With false the result stays empty, before and after the
// locations are filled.
TEST(GameRecords, GameLocationPrefersTheGameBoyCartridge) {
  GameRecords records;
  records.superFamicom.location = "C:/Games/SGB.sfc";
  EXPECT_EQ(records.gameLocation(false), "");
  EXPECT_EQ(records.gameLocation(true), "C:/Games/SGB.sfc");
  records.bsMemory.location = "C:/Games/Pack.bs";
  records.sufamiTurboA.location = "C:/Games/A.st";
  EXPECT_EQ(records.gameLocation(true), "C:/Games/SGB.sfc");
  records.gameBoy.location = "C:/Games/Tetris.gb";
  EXPECT_EQ(records.gameLocation(true), "C:/Games/Tetris.gb");
  EXPECT_EQ(Storage::cheatPath({}, records.gameLocation(true)), "C:/Games/Tetris.cht");
  EXPECT_EQ(records.gameLocation(false), "");
}

}

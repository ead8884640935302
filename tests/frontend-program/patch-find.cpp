/*
 * Sets up games and patches in a scratch folder and checks which patch content the search returns
 * for a game and a format. The kind of game decides where it looks: an ordinary file uses a patch
 * of the same base name beside it or in the configured folder, a folder game uses only a patch
 * inside itself, and a zip game tries its entries before falling back to a file. Contents differ
 * from one another, so the returned text tells which candidate won.
 */
#include <gtest/gtest.h>

#include <frontend/program/patch.hpp>
#include <molv/encode/zip.hpp>

#include <string>
#include <utility>
#include <vector>

#include "molv/scratch-folder.hpp"

namespace {

class PatchFind : public tarquil::test::ScratchFolder {
protected:
  // Entries are appended in the order given, which matters because the search takes the first
  // match.
  auto zip(std::string_view name, const std::vector<std::pair<std::string, std::string>>& entries) -> void {
    molv::Encode::ZIP archive(at(name));
    for(auto& [entry, data] : entries) archive.append(entry.c_str(), (const uint8_t*)data.data(), uint32_t(data.size()));
  }

  // An empty result stands both for no patch and for an empty one; callers cannot tell them apart.
  auto found(const Storage::Folders& folders, std::string_view game, const char* format) -> std::string {
    auto patch = Patch::find(folders, at(game), format);
    return {(const char*)patch.data(), size_t(patch.size())};
  }
};

TEST_F(PatchFind, BesideTheGameOrInThePatchesFolder) {
  folder("games");
  folder("patches");
  put("games/Mario.sfc", "rom");
  put("games/Mario.ips", "beside ips");
  put("games/Mario.bps", "beside bps");
  put("patches/Mario.ips", "folder ips");
  EXPECT_EQ(found({}, "games/Mario.sfc", "ips"), "beside ips");
  EXPECT_EQ(found({}, "games/Mario.sfc", "bps"), "beside bps");

  Storage::Folders folders;
  folders.patches = at("patches/");
  EXPECT_EQ(found(folders, "games/Mario.sfc", "ips"), "folder ips");
  EXPECT_EQ(found(folders, "games/Mario.sfc", "bps"), "");  // the setting replaces the game's folder

  // Archives other than ".zip" are named like any game file.
  put("games/Mario.7z", "7z");
  EXPECT_EQ(found({}, "games/Mario.7z", "ips"), "beside ips");
  // Neither this game nor Empty.sfc exists on disk: the lookup goes by the name alone.
  EXPECT_EQ(found({}, "games/Luigi.sfc", "ips"), "");
  put("games/Empty.ips", "");
  EXPECT_EQ(found({}, "games/Empty.sfc", "ips"), "");
}

TEST_F(PatchFind, FolderGamesUseOnlyTheirOwnPatch) {
  folder("Mario.sfc");
  folder("patches");
  put("Mario.ips", "beside");
  put("patches/Mario.ips", "folder");
  Storage::Folders folders;
  folders.patches = at("patches/");
  // The trailing slash marks a folder game. Patches with its base name lie both beside it and in
  // the patches folder, and neither is used.
  EXPECT_EQ(found(folders, "Mario.sfc/", "ips"), "");
  put("Mario.sfc/patch.ips", "inside ips");
  put("Mario.sfc/patch.bps", "inside bps");
  EXPECT_EQ(found(folders, "Mario.sfc/", "ips"), "inside ips");
  EXPECT_EQ(found(folders, "Mario.sfc/", "bps"), "inside bps");
}

TEST_F(PatchFind, ZipGamesUseTheirFirstPatchEntry) {
  put("Game.ips", "beside");
  // The entry's name need not match the game's, and its extension matches in upper case too.
  zip("Game.zip", {{"readme.txt", "text"}, {"Game.sfc", "rom"}, {"FIX.IPS", "first"}, {"a.ips", "second"},
                   {"b.bps", "bps entry"}});
  EXPECT_EQ(found({}, "Game.zip", "ips"), "first");
  EXPECT_EQ(found({}, "Game.zip", "bps"), "bps entry");

  // An empty first match falls back to the file, not to the next entry.
  zip("Game.zip", {{"FIX.IPS", ""}, {"a.ips", "second"}});
  EXPECT_EQ(found({}, "Game.zip", "ips"), "beside");

  // No entry, or no archive at all: the file.
  zip("Game.zip", {{"Game.sfc", "rom"}});
  EXPECT_EQ(found({}, "Game.zip", "ips"), "beside");
  put("Game.zip", "not an archive");
  EXPECT_EQ(found({}, "Game.zip", "ips"), "beside");

  // The archive's extension is compared without regard to case.
  put("Other.ips", "other beside");
  // An entry inside a folder of the archive counts as well.
  zip("Other.ZIP", {{"patch/x.Ips", "upper"}});
  EXPECT_EQ(found({}, "Other.ZIP", "ips"), "upper");
}

}

#include <gtest/gtest.h>

#include <frontend/tools/cheat-file.hpp>

#include "../molv/scratch-folder.hpp"

namespace {

using tarquil::test::ScratchFolder;
using molv::vector;

struct CheatFiles : ScratchFolder {
  CheatFile file;
  auto names(const vector<Cheat>& cheats) -> std::string {
    std::string text;
    for(auto& cheat : cheats) text += std::string(cheat.name.data()) + ";";
    return text;
  }
};

TEST(Cheats, OrderByNameWithoutCaseKeepsEqualNames) {
  vector<Cheat> cheats = {{"beta", "1"}, {"Jump", "a"}, {"Alpha", "2"}, {"jump", "b"}, {"alpha2", "3"},
                          {"Jump", "c"}, {"", "4"}, {"_x", "5"}, {"\xc3\xa9", "6"}};
  sortCheats(cheats);
  std::string order;
  for(auto& cheat : cheats) order += std::string(cheat.code.data());
  // "_" lies between the upper- and lower-case letters; UTF-8 bytes sort last.
  EXPECT_EQ(order, "45231abc6");
}

TEST(Cheats, EqualityTakesEveryField) {
  Cheat cheat{"Jump", "7e0dbe=09", true};
  EXPECT_TRUE(cheat == (Cheat{"Jump", "7e0dbe=09", true}));
  EXPECT_FALSE(cheat == (Cheat{"jump", "7e0dbe=09", true}));
  EXPECT_FALSE(cheat == (Cheat{"Jump", "7e0dbe=0a", true}));
  EXPECT_FALSE(cheat == (Cheat{"Jump", "7e0dbe=09", false}));
}

TEST_F(CheatFiles, BlocksOfFourAndFiveLines) {
  file.load(at("Game.cht"));
  ASSERT_TRUE(file.save({{"Infinite lives", "7e0dbe=09", true}, {"Jump", "7e0dbf=01+7e0dc0=02", false}}));
  EXPECT_EQ(contents("Game.cht"),
            "cheat\n  name: Infinite lives\n  code: 7e0dbe=09\n  enable\n\n"
            "cheat\n  name: Jump\n  code: 7e0dbf=01+7e0dc0=02\n\n");
}

TEST_F(CheatFiles, EmptyListDeletesTheFile) {
  put("Game.cht", "cheat\n  name: Jump\n  code: 7e0dbf=01\n");
  ASSERT_EQ(file.load(at("Game.cht")).size(), 1u);
  EXPECT_TRUE(file.save({}));
  EXPECT_FALSE(present("Game.cht"));
  // Nothing there to delete is no failure, and nothing is made.
  EXPECT_TRUE(file.save({}));
  EXPECT_FALSE(present("Game.cht"));
  EXPECT_EQ(entries(), 0u);
}

TEST_F(CheatFiles, ReadingTrimsAndTakesAnyEnableChild) {
  put("Game.cht",
      "cheat\n  name:   Lives  \n  code: 7e0dbe=09\t\n  enable: false\n"
      "other\n  name: Not a cheat\n"
      "cheat\n  code: 7e0dbf=01\n  colour: red\n"
      "cheat name=Inline code=7e0dc0=02\n");
  auto cheats = file.load(at("Game.cht"));
  ASSERT_EQ(cheats.size(), 3u);
  EXPECT_TRUE(cheats[0] == (Cheat{"Lives", "7e0dbe=09", true}));
  EXPECT_TRUE(cheats[1] == (Cheat{"", "7e0dbf=01", false}));
  EXPECT_TRUE(cheats[2] == (Cheat{"Inline", "7e0dc0=02", false}));
  EXPECT_FALSE(file.damaged());
}

TEST_F(CheatFiles, OddNamesAndCodesReadBackAsWritten) {
  vector<Cheat> cheats = {{"Two\nlines", "7e0dbe=09", true},
                          {"Line feeds\n\nand a blank", "7e0dbe=09\n+7e0dbf=01", false},
                          {"", "", false},
                          {"Colon: equals = and // slashes", "7e0dbe=00?09", true},
                          {":leading colon", "\"quoted\"", false},
                          {"caf\xc3\xa9", "7e0dbe=09", false}};
  file.load(at("Game.cht"));
  ASSERT_TRUE(file.save(cheats));
  CheatFile again;
  auto read = again.load(at("Game.cht"));
  ASSERT_EQ(read.size(), cheats.size());
  for(uint32_t n = 0; n < cheats.size(); n++) {
    SCOPED_TRACE(n);
    EXPECT_EQ(std::string(read[n].name.data()), std::string(cheats[n].name.data()));
    EXPECT_EQ(std::string(read[n].code.data()), std::string(cheats[n].code.data()));
    EXPECT_EQ(read[n].enable, cheats[n].enable);
  }
}

// A file we could not read keeps the user's cheats: it is neither deleted
// by an empty list nor overwritten by a new one, and saving says so.
TEST_F(CheatFiles, DamagedFileIsKept) {
  const std::string damaged[] = {
    " cheat\n  name: Jump\n  code: 7e0dbe=09\n",
    "cheat\n  name: Jump\n  code: 7e0dbe=09\ncheat name=\"unterminated\n",
    "cheat\n  name: Jump\n  code: 7e0dbe=09\n  (bad)\n",
  };
  for(auto& text : damaged) {
    SCOPED_TRACE(text);
    put("Game.cht", text);
    ASSERT_EQ(file.load(at("Game.cht")).size(), 0u);
    EXPECT_TRUE(file.damaged());
    EXPECT_FALSE(file.save({}));
    EXPECT_FALSE(file.save({{"New", "7e0dbe=09", true}}));
    EXPECT_EQ(contents("Game.cht"), text);
  }
  // A folder in the file's place cannot be read either.
  folder("Folder.cht");
  ASSERT_EQ(file.load(at("Folder.cht")).size(), 0u);
  EXPECT_TRUE(file.damaged());
  EXPECT_FALSE(file.save({}));
  EXPECT_TRUE(present("Folder.cht"));
  // A later game's good file is written again.
  file.load(at("Other.cht"));
  EXPECT_FALSE(file.damaged());
  EXPECT_TRUE(file.save({{"New", "7e0dbe=09", true}}));
}

TEST_F(CheatFiles, FailedWriteIsReportedAndLeavesTheOldFile) {
  folder("Game");
  put("Game/cheats.qel", "cheat\n  name: Old\n  code: 7e0dbe=09\n");
  ASSERT_EQ(file.load(at("Game/cheats.qel")).size(), 1u);
  // The folder goes away under the file: neither the temporary file nor the rename can succeed.
  std::filesystem::remove_all(native("Game"));
  put("Game", "a file where the folder was");
  EXPECT_FALSE(file.save({{"New", "7e0dbe=09", true}}));
  EXPECT_EQ(contents("Game"), "a file where the folder was");
}

TEST_F(CheatFiles, NoGameNoFile) {
  EXPECT_EQ(file.load("").size(), 0u);
  EXPECT_TRUE(file.save({{"New", "7e0dbe=09", true}}));
  EXPECT_EQ(entries(), 0u);
}

}

#if !defined(_WIN32)
#include "../molv/no-file.hpp"

namespace {

// A pipe or a device as the cheat file: read at once as one that cannot be
// read, so kept as it is and never saved over.
TEST_F(CheatFiles, APipeOrADeviceIsKeptAsItIs) {
  using tarquil::test::NoFile;
  for(auto kind : {NoFile::Pipe, NoFile::Device}) {
    SCOPED_TRACE(tarquil::test::noFileName(kind));
    std::string path = at("Game.cht").data();
    ASSERT_TRUE(tarquil::test::makeNoFile(path, kind));
    ASSERT_TRUE(tarquil::test::returnsAtOnce([&] { file.load(at("Game.cht")); }, {path}));
    EXPECT_TRUE(file.damaged());
    EXPECT_FALSE(file.save({{"Jump", "7e0dbf=01", true}}));
    EXPECT_TRUE(tarquil::test::stillNoFile(path, kind));
    EXPECT_EQ(entries(), 1u);
  }
}

}
#endif

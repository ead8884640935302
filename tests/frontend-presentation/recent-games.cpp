/*
 * Exercises the recent games list, kept in a settings document as numbered places under
 * Game/Recent. An entry is an option, a semicolon and a path, and a second medium follows after a
 * bar in the same form. The list cases fill a document, run one operation and read the places back
 * in order. Pruning asks a passed function whether a file exists, so only the last case needs real
 * files.
 */
#include <gtest/gtest.h>

#include <frontend/presentation/recent-games.hpp>

#include "../molv/scratch-folder.hpp"
#include <set>
#include <string>
#include <vector>

namespace {

using molv::string;

struct RecentList : ::testing::Test {
  molv::Markup::Node document;

  auto fill(std::initializer_list<const char*> texts) -> void {
    uint32_t n = 1;
    for(auto text : texts) {
      // An empty text leaves its place unset but still uses up its number, which makes a gap.
      if(*text) document(string{"Game/Recent/", n})->value = text;
      n++;
    }
  }
  auto places(uint32_t count = RecentGames::Places) -> std::vector<std::string> {
    std::vector<std::string> result;
    for(uint32_t n = 1; n <= count; n++) result.push_back(RecentGames::place(document, n).data());
    return result;
  }
};

TEST_F(RecentList, ReopeningMovesAnEntryToTheTopWithoutACopy) {
  for(int n = 0; n < 3; n++) RecentGames::add(document, "Auto;C:/X.sfc");
  EXPECT_EQ(places(2), (std::vector<std::string>{"Auto;C:/X.sfc", ""}));

  document = {};
  fill({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  RecentGames::add(document, "7");
  // Only the entries above the old place move down; 8 and 9 stay where they were.
  EXPECT_EQ(places(9), (std::vector<std::string>{"7", "1", "2", "3", "4", "5", "6", "8", "9"}));
}

TEST_F(RecentList, AFullListDropsItsOldestEntry) {
  for(int n = 1; n <= 25; n++) RecentGames::add(document, string{"Auto;", n});
  RecentGames::add(document, "Auto;new");
  auto list = places();
  // Before this, place 1 held "Auto;25" and place 25 held "Auto;1". The new entry pushes the
  // latter out.
  EXPECT_EQ(list[0], "Auto;new");
  EXPECT_EQ(list[1], "Auto;25");
  EXPECT_EQ(list[24], "Auto;2");
}

TEST_F(RecentList, AddingFillsTheFirstGap) {
  fill({"a", "b", "", "d"});
  RecentGames::add(document, "new");
  // The gap at place 3 takes up the shift, so "d" stays at place 4.
  EXPECT_EQ(places(5), (std::vector<std::string>{"new", "a", "b", "d", ""}));
}

TEST_F(RecentList, PruningDropsEntriesWithAMissingFileAndCompacts) {
  // The last path contains a semicolon: only the first one in an entry ends the option.
  std::set<std::string> present{"C:/a.sfc", "C:/b.sfc", "C:/gb.gb", "C:/e;x.sfc"};
  auto exists = [&](const string& path) { return present.count(path.data()) > 0; };
  fill({"Auto;C:/a.sfc", "Auto;C:/gone.sfc", "Auto;C:/b.sfc|Auto;C:/gone.gb", "", "Auto;C:/b.sfc|Auto;C:/gb.gb",
        "Auto;C:/e;x.sfc"});
  RecentGames::prune(document, exists);
  // One missing medium is enough to drop a whole entry, as with the third, whose gb file is gone.
  EXPECT_EQ(places(5), (std::vector<std::string>{"Auto;C:/a.sfc", "Auto;C:/b.sfc|Auto;C:/gb.gb",
                                                 "Auto;C:/e;x.sfc", "", ""}));
}

TEST_F(RecentList, MenuEntriesAndClearing) {
  fill({"Auto;C:/Games/Some.Name.sfc/", "Auto;C:/Games/Example.sfc|Auto;C:/Games/Link.gb", "", "Japan;C:/x;y/Game"});
  auto entries = RecentGames::entries(document);
  ASSERT_EQ(entries.size(), 3u);
  // The label is the file name without its last extension, and a closing slash marks a folder.
  EXPECT_EQ(entries[0].label, "Some.Name");
  EXPECT_TRUE(entries[0].folder);
  EXPECT_EQ(entries[1].label, "Example + Link");
  EXPECT_FALSE(entries[1].folder);
  EXPECT_EQ(entries[1].parts.size(), 2u);
  EXPECT_EQ(entries[2].label, "Game");
  EXPECT_EQ(RecentGames::location("Japan;C:/x;y/Game"), "C:/x;y/Game");

  RecentGames::clear(document);
  EXPECT_EQ(RecentGames::entries(document).size(), 0u);
  // Clearing empties the values but leaves all 25 places in the document.
  EXPECT_EQ(document["Game/Recent"]->children.size(), 25u);
}

TEST(RecentDrop, OnlyTheFirstDroppedPathOpens) {
  auto queue = RecentGames::droppedQueue({"C:/a.sfc", "C:/b.sfc", "C:/c.sfc"});
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0], "Auto;C:/a.sfc");
  EXPECT_EQ(RecentGames::droppedQueue({}).size(), 0u);
}

struct RecentFiles : tarquil::test::ScratchFolder {};

TEST_F(RecentFiles, PruningLooksAtTheDisk) {
  put("a.sfc", "x");
  put("b.gb", "x");
  folder("Game.sfc");
  molv::Markup::Node document;
  auto entry = [&](std::initializer_list<const char*> names) {
    molv::string text;
    for(auto name : names) text.append(text.size() ? "|" : "", "Auto;", at(name));
    return text;
  };
  document("Game/Recent/1")->value = entry({"a.sfc", "b.gb"});
  document("Game/Recent/2")->value = entry({"a.sfc", "gone.gb"});
  document("Game/Recent/3")->value = entry({"Game.sfc/"});
  document("Game/Recent/4")->value = entry({"gone.sfc/"});
  RecentGames::prune(document, RecentGames::exists);
  EXPECT_EQ(RecentGames::place(document, 1), entry({"a.sfc", "b.gb"}));
  // Place 2 lost its second file, so the folder entry moves up from place 3.
  EXPECT_EQ(RecentGames::place(document, 2), entry({"Game.sfc/"}));
  EXPECT_EQ(RecentGames::place(document, 3), "");
  EXPECT_EQ(RecentGames::place(document, 4), "");
}

}

// One game in the recent list once: entries compared by their locations'
// keys, later copies dropped by the rebuild, and entries of the same name
// told apart by their folders.

#include <gtest/gtest.h>

#include <frontend/presentation/recent-games.hpp>

#include "../molv/scratch-folder.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using molv::string;

// A stand-in for the host's rule: case and separators do not count, and
// Wine's Z: drive is the host's root.
auto looseKey(const string& location) -> string {
  string key = location;
  // Separators and case are evened out first, so that one comparison finds the drive in each
  // spelling. Cutting two characters keeps the slash: "Z:\path\Game.sfc" becomes "/path/game.sfc".
  key.replace("\\", "/");
  key = key.lowercase();
  if(key.beginsWith("z:/")) key = molv::slice(key, 2);
  return key;
}

struct RecentSameGame : ::testing::Test {
  molv::Markup::Node document;

  auto fill(std::initializer_list<const char*> texts) -> void {
    uint32_t n = 1;
    for(auto text : texts) document(string{"Game/Recent/", n++})->value = text;
  }
  auto places(uint32_t count) -> std::vector<std::string> {
    std::vector<std::string> result;
    for(uint32_t n = 1; n <= count; n++) result.push_back(RecentGames::place(document, n).data());
    return result;
  }
};

TEST_F(RecentSameGame, AddingFindsTheOldPlaceByKey) {
  struct Case {
    const char* what;
    const char* added;
    std::vector<std::string> after;
  };
  // Each case starts with a.sfc, x.sfc and b.sfc. In the first three the added entry has the key
  // of place 2, so that copy goes and the list keeps three entries. The option before the
  // semicolon plays no part in the comparison. The last has a second medium, matches nothing and
  // makes the list four long.
  const Case cases[] = {
    {"the same file spelt another way moves up", "Auto;C:/Games/X.sfc",
     {"Auto;C:/Games/X.sfc", "Auto;C:/a.sfc", "Auto;C:/b.sfc", ""}},
    {"another option is the same entry, stored as last opened", "PAL;C:/Games/X.sfc",
     {"PAL;C:/Games/X.sfc", "Auto;C:/a.sfc", "Auto;C:/b.sfc", ""}},
    {"the dialog's empty option", ";C:/Games/X.sfc", {";C:/Games/X.sfc", "Auto;C:/a.sfc", "Auto;C:/b.sfc", ""}},
    {"both media must match", "Auto;C:/Games/X.sfc|Auto;C:/Games/Y.gb",
     {"Auto;C:/Games/X.sfc|Auto;C:/Games/Y.gb", "Auto;C:/a.sfc", "Auto;c:\\games\\x.sfc", "Auto;C:/b.sfc"}},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    document = {};
    fill({"Auto;C:/a.sfc", "Auto;c:\\games\\x.sfc", "Auto;C:/b.sfc"});
    RecentGames::add(document, item.added, looseKey);
    EXPECT_EQ(places(4), item.after);
  }
}

TEST_F(RecentSameGame, TheRebuildDropsLaterCopies) {
  fill({"Auto;C:/Games/X.sfc", "Auto;C:/a.sfc", "Auto;c:\\games\\x.sfc", "PAL;C:/GAMES/X.SFC", "Auto;C:/A.SFC",
        "Auto;C:/b.sfc|Auto;C:/c.gb", ";C:/B.sfc|PAL;C:/C.gb", "Auto;C:/b.sfc"});
  // Every file is reported as present, so whatever disappears was dropped as a copy.
  RecentGames::prune(document, [](const string&) { return true; }, looseKey);
  // Places 3 and 4 repeat the first entry, 5 repeats the second and 7 repeats the pair in 6. The
  // eighth shares only its first medium with that pair and therefore stays.
  EXPECT_EQ(places(4), (std::vector<std::string>{"Auto;C:/Games/X.sfc", "Auto;C:/a.sfc", "Auto;C:/b.sfc|Auto;C:/c.gb",
                                                 "Auto;C:/b.sfc"}));
  EXPECT_EQ(places(5).back(), "");
}

// The forms the command line and the dialog store under Wine: one game,
// whichever of them was used last.
TEST_F(RecentSameGame, CommandLineAndDialogFormsAreOneEntry) {
  fill({"Auto;/path/game.sfc", "Auto;/path/other.sfc", ";Z:/path/game.sfc"});
  RecentGames::prune(document, [](const string&) { return true; }, looseKey);
  // Pruning keeps the earlier copy in its own spelling, whereas adding below replaces it with the
  // spelling just opened.
  EXPECT_EQ(places(3), (std::vector<std::string>{"Auto;/path/game.sfc", "Auto;/path/other.sfc", ""}));
  RecentGames::add(document, ";Z:/path/game.sfc", looseKey);
  EXPECT_EQ(places(3), (std::vector<std::string>{";Z:/path/game.sfc", "Auto;/path/other.sfc", ""}));
  RecentGames::add(document, "Auto;/path/game.sfc", looseKey);
  EXPECT_EQ(places(3), (std::vector<std::string>{"Auto;/path/game.sfc", "Auto;/path/other.sfc", ""}));
}

TEST_F(RecentSameGame, EntriesOfTheSameNameShowTheirFolders) {
  // Other is the only entry of its name and gets no folder. For the pairs, the folder shown is
  // that of the first medium: E:/three, not the E:/ that holds the second.
  fill({"Auto;C:/one/Game.sfc", "Auto;D:/two/Game.sfc", "Auto;C:/one/Other.sfc", "Auto;/Game.sfc/",
        "Auto;C:/one/Pair.sfc|Auto;C:/one/Link.gb", "Auto;E:/three/Pair.sfc|Auto;E:/Link.gb"});
  std::vector<std::string> labels;
  for(auto& entry : RecentGames::entries(document)) labels.push_back(entry.label.data());
  // Each folder as the system writes it.
#if defined(_WIN32)
  std::string root = std::filesystem::current_path().string().substr(0, 2) + "\\";
  EXPECT_EQ(labels, (std::vector<std::string>{"Game (C:\\one)", "Game (D:\\two)", "Other", "Game (" + root + ")",
                                              "Pair + Link (C:\\one)", "Pair + Link (E:\\three)"}));
#else
  EXPECT_EQ(labels, (std::vector<std::string>{"Game (C:/one)", "Game (D:/two)", "Other", "Game (/)",
                                              "Pair + Link (C:/one)", "Pair + Link (E:/three)"}));
#endif
}

#if !defined(_WIN32)
struct RecentKeys : tarquil::test::ScratchFolder {};

TEST_F(RecentKeys, OneFileGivesOneKeyHoweverItIsNamed) {
  put("x.sfc", "x");
  put("y.sfc", "y");
  folder("sub");
  folder("Game.sfc");
  // The link gives the file a second name that cannot be matched by tidying the path's text; it
  // has to be resolved on disk.
  std::filesystem::create_symlink(std::string(at("x.sfc").data()), std::string(at("link.sfc").data()));
  struct Pair {
    const char* a;
    const char* b;
    bool same;
  };
  // The last pair names one missing file in two ways and still gets two keys, since nothing on
  // disk can be resolved and each path stays as given.
  const Pair pairs[] = {
    {"x.sfc", "sub/../x.sfc", true},
    {"x.sfc", "./x.sfc", true},
    {"x.sfc", "link.sfc", true},
    {"Game.sfc/", "sub/../Game.sfc/", true},
    {"x.sfc", "y.sfc", false},
    {"x.sfc", "X.sfc", false},  // this file system tells case apart
    {"gone.sfc", "sub/../gone.sfc", false},
  };
  for(auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.a) + " / " + pair.b);
    EXPECT_EQ(RecentGames::locationKey(at(pair.a)) == RecentGames::locationKey(at(pair.b)), pair.same);
  }
  // The closing slash must survive in the key, because it marks an entry as a folder.
  EXPECT_TRUE(RecentGames::locationKey(at("Game.sfc/")).endsWith("/"));
  EXPECT_EQ(RecentGames::locationKey(at("gone.sfc")), at("gone.sfc"));
}
#endif

}

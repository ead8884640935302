/*
 * Runs a small cheat database, held as indented text, through CheatDatabaseLookup: converting
 * codes, finding a game by its hashes and reading the file from disk. The matching tests pass the
 * text straight to find, whose result is either empty or a title with its cheats, their codes
 * already converted. The file test writes the same text to a scratch folder and checks both the
 * outcome of reading it and the message key for that outcome.
 */
#include <gtest/gtest.h>

#include <frontend/tools/cheat-database.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using molv::string;

const char* const database =
  "cartridge\n"
  "  sha256: 1111111111111111111111111111111111111111111111111111111111111111\n"
  "  name: First Game\n"
  "  cheat\n"
  "    description: Infinite lives\n"
  "    code: 7e0dbe/09\n"
  "  cheat\n"
  "    description:  Compare and two pieces \n"
  "    code: 7e0dbe/00/09 + 7e0dbf/01\n"
  "  cheat\n"
  "    description: Game Genie\n"
  "    code: dd62-6dad\n"
  "  other: ignored\n"
  "cartridge\n"
  "  sha256: ABCDEF0000000000000000000000000000000000000000000000000000000000\n"
  "  name: Upper case\n"
  "cartridge\n"
  "  sha256: 2222222222222222222222222222222222222222222222222222222222222222\n"
  "  name: Game Boy Game\n"
  "  cheat\n"
  "    description: Moon jump\n"
  "    code: c134/ff\n"
  "cartridge\n"
  "  sha256: 3333333333333333333333333333333333333333333333333333333333333333\n"
  "  name: No Cheats\n";

// Sixty-four copies of one digit, the length of a SHA-256 in hex, so key('1') equals the first
// entry's hash.
auto key(char digit) -> string {
  string text;
  for(uint32_t n = 0; n < 64; n++) text.append(digit);
  return text;
}

TEST(CheatDatabaseCodes, SlashesBecomeOurForm) {
  struct Row {
    const char* database;
    // Within a piece the first slash becomes "=", the second "?", and later ones stay, as a/b/c/d
    // shows. Counting starts afresh after each "+", so both pieces of 7e0dbe/09+7e0dbf/01 get
    // their "=". Blanks are dropped, and a code without slashes passes unchanged.
    const char* ours;
  } rows[] = {
    {"7e0dbe/09", "7e0dbe=09"},
    {"7e0dbe/00/09", "7e0dbe=00?09"},
    {"7e0dbe/09+7e0dbf/01", "7e0dbe=09+7e0dbf=01"},
    {" 7e0dbe/09 +\t7e0dbf/00/01\n", "7e0dbe=09+7e0dbf=00?01"},
    {"dd62-6dad", "dd62-6dad"},
    {"a/b/c/d", "a=b?c/d"},
    {"", ""},
  };
  for(auto& row : rows) {
    SCOPED_TRACE(row.database);
    EXPECT_EQ(std::string(CheatDatabaseLookup::convertCode(row.database).data()), row.ours);
  }
}

TEST(CheatDatabaseMatching, ByTheFirstTwoHashes) {
  auto game = CheatDatabaseLookup::find(database, {key('1')});
  ASSERT_TRUE(game);
  EXPECT_EQ(std::string(game->title.data()), "First Game");
  ASSERT_EQ(game->cheats.size(), 3u);
  // Found cheats arrive switched off, whatever the entry holds.
  EXPECT_TRUE(game->cheats[0] == (Cheat{"Infinite lives", "7e0dbe=09", false}));
  EXPECT_TRUE(game->cheats[1] == (Cheat{"Compare and two pieces", "7e0dbe=00?09+7e0dbf=01", false}));
  // The Game Genie letters are kept as they are; the lookup does not decode them.
  EXPECT_TRUE(game->cheats[2] == (Cheat{"Game Genie", "dd62-6dad", false}));

  // A Super Game Boy's Game Boy game is the second key.
  game = CheatDatabaseLookup::find(database, {key('9'), key('2')});
  ASSERT_TRUE(game);
  EXPECT_EQ(std::string(game->title.data()), "Game Boy Game");
  // The third key is never looked at.
  EXPECT_FALSE(CheatDatabaseLookup::find(database, {key('8'), key('9'), key('1')}));

  game = CheatDatabaseLookup::find(database, {key('3')});
  ASSERT_TRUE(game);
  // An entry without cheats still counts as a match, so an empty list differs from no result.
  EXPECT_EQ(game->cheats.size(), 0u);
}

TEST(CheatDatabaseMatching, NoMatch) {
  // This is the lower-case spelling of a hash the database holds in upper case. Matching respects
  // case, so it finds nothing.
  string upper = "abcdef0000000000000000000000000000000000000000000000000000000000";
  EXPECT_FALSE(CheatDatabaseLookup::find(database, {upper}));
  // A missing key reads "none": only an entry holding that text matches it.
  EXPECT_FALSE(CheatDatabaseLookup::find(database, {}));
  EXPECT_TRUE(CheatDatabaseLookup::find("cartridge\n  sha256: none\n  name: Odd\n", {}));
  EXPECT_FALSE(CheatDatabaseLookup::find("", {key('1')}));
  EXPECT_FALSE(CheatDatabaseLookup::find(string{" ", database}, {key('1')}));  // broken: indented root
}

// The database is read only as a plain file within its bound: a larger one
// is refused unread, with a message; a missing one says nothing.
TEST(CheatDatabaseFile, ReadWithinItsBound) {
  auto folder = std::filesystem::path(::testing::TempDir()) / "tarquil-cheat-database-file";
  // Clears anything an interrupted run left behind; a folder that isn't there is no error.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto file = folder / "Cheat Codes.qel";
  { std::ofstream(file, std::ios::binary) << database; }
  using molv::file::problem;
  struct Row {
    const char* what;
    uint64_t size;  // 0: as written
    problem expected;
    const char* key;
  } rows[] = {
    {"as written", 0, problem::none, ""},
    {"just within the bound", CheatDatabaseLookup::MaximumSize, problem::none, ""},
    {"a byte beyond", CheatDatabaseLookup::MaximumSize + 1, problem::tooLarge, "Tools.CheatEditor.databaseTooLarge"},
    {"a gibibyte", 1ull << 30, problem::tooLarge, "Tools.CheatEditor.databaseTooLarge"},
  };
  for(auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Resizing changes the file for the following rows too, so the row with size 0 has to come
    // first. Growth adds zero bytes, which count towards the size read back.
    if(row.size) std::filesystem::resize_file(file, row.size);
    // A fresh string for each row, so text from an earlier read can't hide what a refused one
    // leaves.
    string text;
    EXPECT_EQ(CheatDatabaseLookup::read(file.string().c_str(), text), row.expected);
    EXPECT_STREQ(CheatDatabaseLookup::messageKey(row.expected), row.key);
    if(row.expected != problem::none) EXPECT_EQ(text.size(), 0u);
    else EXPECT_EQ(text.size(), row.size ? row.size : std::strlen(database));
  }
  string text;
  EXPECT_EQ(CheatDatabaseLookup::read((folder / "none.qel").string().c_str(), text), problem::missing);
  EXPECT_STREQ(CheatDatabaseLookup::messageKey(problem::missing), "");
  // A folder exists but is no plain file, so it is unreadable rather than missing, and that does
  // have a message.
  EXPECT_EQ(CheatDatabaseLookup::read(folder.string().c_str(), text), problem::unreadable);
  EXPECT_STREQ(CheatDatabaseLookup::messageKey(problem::unreadable), "Tools.CheatEditor.databaseUnreadable");
  std::filesystem::remove_all(folder);
}

}

/*
 * Loads a game manifest into Game and checks the identity strings, the memory and oscillator
 * lists, the matching of board memories to the game's and the file names formed from them. The
 * shared manifest text feeds most tests: load parses it into document and fills the record, and
 * memory() then searches memoryList with the criteria of a board node. The matching and naming
 * tests are parameterized and parse their own small node texts.
 */
#include <gtest/gtest.h>

#include <emulator/game.hpp>

#include <ostream>
#include <string>

namespace {

using Emulator::Game;
using molv::Markup::Node;

// Built from pointer and length, so the comparison doesn't depend on a terminator, and a failure
// prints readable text.
auto str(const molv::string& text) -> std::string { return {text.data(), text.size()}; }

// Values given both as attributes and as nested nodes.
const char* manifest =
  "game\n"
  "  sha256:   0123abcd\n"
  "  label:    Example Game\n"
  "  name:     Example\n"
  "  title:    EXAMPLE\n"
  "  region:   SNS-XE-USA\n"
  "  revision: SNS-XE-0\n"
  "  board:    SHVC-1A3B-13\n"
  "    memory type=ROM size=0x100000 content=Program\n"
  "    memory\n"
  "      type: RAM\n"
  "      size: 0x2000\n"
  "      content: Save\n"
  "    memory type=RAM size=0x800 content=Internal\n"
  "      volatile\n"
  "    memory type=ROM size=0x2000 content=Program architecture=uPD7725\n"
  "    memory type=RAM size=0x200 content=Data architecture=uPD7725\n"
  "    memory type=RTC size=0x10 content=Time manufacturer=Epson\n"
  "    oscillator\n"
  "      frequency: 7600000\n"
  "    oscillator\n";

TEST(GameManifest, ReadsIdentityMemoriesAndOscillators) {
  Game game;
  game.load(manifest);
  EXPECT_EQ(str(game.sha256), "0123abcd");
  EXPECT_EQ(str(game.label), "Example Game");
  EXPECT_EQ(str(game.name), "Example");
  EXPECT_EQ(str(game.title), "EXAMPLE");
  EXPECT_EQ(str(game.region), "SNS-XE-USA");
  EXPECT_EQ(str(game.revision), "SNS-XE-0");
  EXPECT_EQ(str(game.board), "SHVC-1A3B-13");

  // The list keeps the order of the manifest, so the index used below is the position of the
  // memory node.
  ASSERT_EQ(game.memoryList.size(), 6u);
  auto& rom = game.memoryList[0];
  EXPECT_EQ(str(rom.type), "ROM");
  EXPECT_EQ(rom.size, 0x100000u);
  EXPECT_EQ(str(rom.content), "Program");
  // A memory counts as non-volatile unless its node has a volatile child; in this manifest only
  // the Internal one does.
  EXPECT_TRUE(rom.nonVolatile);
  auto& save = game.memoryList[1];
  EXPECT_EQ(str(save.type), "RAM");
  // Given as a nested node in hexadecimal: 0x2000 is 8192. It reads the same as an attribute
  // would.
  EXPECT_EQ(save.size, 8192u);
  EXPECT_TRUE(save.nonVolatile);
  auto& internal = game.memoryList[2];
  EXPECT_EQ(internal.size, 2048u);
  EXPECT_FALSE(internal.nonVolatile);
  EXPECT_EQ(str(game.memoryList[5].manufacturer), "Epson");

  ASSERT_EQ(game.oscillatorList.size(), 2u);
  EXPECT_EQ(game.oscillatorList[0].frequency, 7600000u);
  // An oscillator without a frequency is still listed, with 0.
  EXPECT_EQ(game.oscillatorList[1].frequency, 0u);

  // The document stays for the loaders' own queries.
  EXPECT_EQ(game.document.find("game/board/memory(type=ROM)").size(), 2u);
}

// load clears the strings and the document on text that doesn't parse, but it adds to the lists
// and doesn't empty them. A caller that wants fresh lists needs a fresh Game.
TEST(GameManifest, BadTextGivesEmptyRecordAndListsAreAppended) {
  Game game;
  game.load(manifest);
  // No text at all, a first line that is indented, and a quote that is never closed.
  for(const char* text : {"", "  game\n", "game label=\"open\n"}) {
    game.load(text);
    EXPECT_FALSE(game.document) << text;
    // Lengths can't be negative, so a sum of 0 proves that all seven strings are empty.
    EXPECT_EQ(game.sha256.size() + game.label.size() + game.name.size() + game.title.size() +
              game.region.size() + game.revision.size() + game.board.size(), 0u) << text;
    EXPECT_EQ(game.memoryList.size(), 6u) << text;
  }
  game.load(manifest);
  // Six from the first load, none from the three bad texts and six from this one.
  EXPECT_EQ(game.memoryList.size(), 12u);
  EXPECT_EQ(game.oscillatorList.size(), 4u);
}

TEST(GameManifest, FreshRecordIsEmpty) {
  Game game;
  EXPECT_FALSE(game.document);
  EXPECT_TRUE(game.memoryList.empty());
  // An empty node matches nothing, unlike a memory node without criteria, which matches the first
  // entry of a filled list.
  EXPECT_FALSE(game.memory(Node{}));
}

struct MatchCase {
  const char* board;  // a board database memory node
  int match;          // index into the game's memories, -1 for none
};

auto PrintTo(const MatchCase& c, std::ostream* os) -> void { *os << c.board; }

class GameMemoryMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(GameMemoryMatch, PairsBoardMemoriesWithTheGames) {
  Game game;
  game.load(manifest);
  auto board = molv::qel::unserialize(GetParam().board, "");
  // If the text has no memory node, the lookup gives an empty node and the search finds nothing.
  auto found = game.memory(board["memory"]);
  if(GetParam().match < 0) {
    EXPECT_FALSE(found);
    // Leaves before found is dereferenced below.
    return;
  }
  ASSERT_TRUE(found);
  auto& expected = game.memoryList[GetParam().match];
  // Type, size, content and architecture together differ for each of the six memories, so equal
  // values identify the entry without comparing addresses.
  EXPECT_EQ(str(found->type), str(expected.type));
  EXPECT_EQ(found->size, expected.size);
  EXPECT_EQ(str(found->content), str(expected.content));
  EXPECT_EQ(str(found->architecture), str(expected.architecture));
}

// The criteria a node gives must all agree, those it omits are ignored, and the first entry that
// fits wins. Adding size=0x2000 therefore moves the Program match from entry 0 to entry 3.
INSTANTIATE_TEST_SUITE_P(Cases, GameMemoryMatch, ::testing::Values(
  MatchCase{"memory content=Program", 0},                       // first Program, whatever type and size
  MatchCase{"memory type=ROM content=Program", 0},
  MatchCase{"memory type=ROM size=0x2000 content=Program", 3},
  MatchCase{"memory type=RAM content=Save", 1},
  MatchCase{"memory type=RAM content=Data architecture=uPD7725", 4},
  MatchCase{"memory type=RAM content=Data", 4},                 // the node asks no architecture
  MatchCase{"memory type=RAM content=Data architecture=upd7725", -1},  // case-sensitive
  MatchCase{"memory type=RAM content=Save size=0x4000", -1},
  MatchCase{"memory type=RTC content=Time manufacturer=Sharp", -1},
  MatchCase{"memory", 0},                                       // no criteria match anything
  MatchCase{"other type=ROM", -1}                               // the query finds no memory node
));

// An architecture asked for by the board must be present in the game's memory; a missing one is a
// mismatch and not a wildcard.
TEST(GameMemoryMatch, DataWithoutArchitectureIsNotTheChipsData) {
  Game game;
  game.load("game\n  board\n    memory type=RAM size=0x2000 content=Data\n");
  auto board = molv::qel::unserialize("memory type=RAM content=Data architecture=uPD7725\n", "");
  EXPECT_FALSE(game.memory(board["memory"]));
}

struct NameCase {
  const char* node;
  const char* name;
};

auto PrintTo(const NameCase& c, std::ostream* os) -> void { *os << c.name; }

class GameMemoryName : public ::testing::TestWithParam<NameCase> {};

// The name is content, a dot and type in lower case, with the architecture and a dot in front when
// there is one. The manufacturer plays no part, and with content and type both empty just the dot
// remains.
TEST_P(GameMemoryName, FormsTheFileName) {
  auto document = molv::qel::unserialize(GetParam().node, "");
  EXPECT_EQ(str(Game::Memory{document["memory"]}.name()), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameMemoryName, ::testing::Values(
  NameCase{"memory type=ROM content=Program", "program.rom"},
  NameCase{"memory type=RAM content=Save", "save.ram"},
  NameCase{"memory type=ROM content=Boot architecture=SM83", "sm83.boot.rom"},
  NameCase{"memory type=RAM content=Data architecture=uPD7725", "upd7725.data.ram"},
  NameCase{"memory type=RTC content=Time manufacturer=Epson", "time.rtc"},
  NameCase{"memory type=Flash content=\"Dr\xc3\x84g\"", "dr\xc3\x84g.flash"},  // only A-Z is lowered
  NameCase{"memory", "."}
));

}

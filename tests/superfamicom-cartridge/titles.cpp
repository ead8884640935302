/*
 * Checks the texts a cartridge reports about itself: its title, and the lists of titles, hashes
 * and manifests for the game and its slots. Most tests skip loading and write labels, hashes and
 * chip flags straight into the cartridge, then call the accessor. This works only from a blank
 * state, which SetUp() makes by clearing the game, the slots and the flags. The last test loads a
 * real board, since manifests need parsed documents.
 */
#include "host.hpp"

namespace {

using cartridge_test::manifest;
using cartridge_test::memory;

struct CartridgeTitles : cartridge_test::Cartridge {
  auto SetUp() -> void override {
    Cartridge::SetUp();
    for(auto game : {&cartridge.game, &cartridge.slotGameBoy, &cartridge.slotBSMemory,
                     &cartridge.slotSufamiTurboA, &cartridge.slotSufamiTurboB}) *game = {};
    cartridge.has = {};
  }

  // Copies the strings into standard types, so that a list can be compared in one step and printed
  // when it differs.
  static auto list(const molv::vector<molv::string>& values) -> std::vector<std::string> {
    std::vector<std::string> result;
    for(auto& value : values) result.push_back(value.data());
    return result;
  }
};

TEST_F(CartridgeTitles, TitleNamesTheMediaThatArePlayed) {
  struct Case {
    const char *game, *gameBoy, *bsMemory, *sufamiA, *sufamiB;
    bool mcc, hle;
    const char* expected;
  };
  // A Game Boy label replaces everything else. Sufami Turbo labels replace the base cartridge's,
  // joined by " + " if both are there. A BS Memory label replaces the base when MCC is set and is
  // appended otherwise. The "[HLE] " mark belongs to the base game's own label, so "B" in the last
  // case goes without it.
  const Case cases[] = {
    {"Base", "", "", "", "", false, false, "Base"},
    {"", "", "", "", "", false, false, ""},
    {"Super Game Boy", "Tetris", "", "", "", false, false, "Tetris"},
    {"Super Game Boy", "Tetris", "Pack", "", "", false, false, "Tetris"},
    {"Base", "", "Pack", "", "", false, false, "Base + Pack"},
    {"Satellaview", "", "Pack", "", "", true, false, "Pack"},
    {"Satellaview", "", "", "", "", true, false, "Satellaview"},
    {"Sufami Turbo", "", "", "A", "B", false, false, "A + B"},
    {"Sufami Turbo", "", "", "A", "", false, false, "A"},
    {"Sufami Turbo", "", "", "", "B", false, false, "B"},
    {"Pilotwings", "", "", "", "", false, true, "[HLE] Pilotwings"},
    {"Sufami Turbo", "", "", "", "B", false, true, "B"},
  };
  for(auto& test : cases) {
    cartridge.game.label = test.game;
    cartridge.slotGameBoy.label = test.gameBoy;
    cartridge.slotBSMemory.label = test.bsMemory;
    cartridge.slotSufamiTurboA.label = test.sufamiA;
    cartridge.slotSufamiTurboB.label = test.sufamiB;
    cartridge.has.MCC = test.mcc;
    cartridge.has.DSP1 = test.hle;
    EXPECT_EQ(std::string(cartridge.title().data()), test.expected) << test.game;
  }
}

TEST_F(CartridgeTitles, EveryBuiltInProgramMarksTheTitle) {
  cartridge.game.label = "Game";
  // Pointers to members let one loop go through the flags. They are cleared on each pass, so every
  // flag has to produce the mark by itself.
  for(auto flag : {&SuperFamicom::Cartridge::Has::Cx4, &SuperFamicom::Cartridge::Has::DSP1, &SuperFamicom::Cartridge::Has::DSP2,
                   &SuperFamicom::Cartridge::Has::DSP4, &SuperFamicom::Cartridge::Has::ST0010}) {
    cartridge.has = {};
    cartridge.has.*flag = true;
    EXPECT_EQ(std::string(cartridge.title().data()), "[HLE] Game");
  }
  cartridge.has = {};
  cartridge.has.NECDSP = true;  // the real chip running its own program
  EXPECT_EQ(std::string(cartridge.title().data()), "Game");
}

TEST_F(CartridgeTitles, TitlesAndHashesListTheGameAlwaysAndFilledSlotsInOrder) {
  // The game's entry is there even when it is empty, so the first element is always the base
  // cartridge.
  EXPECT_EQ(list(cartridge.titles()), (std::vector<std::string>{""}));
  EXPECT_EQ(list(cartridge.hashes()), (std::vector<std::string>{""}));

  cartridge.game.label = "Base";
  cartridge.game.sha256 = "00";
  cartridge.slotSufamiTurboB.label = "B";
  cartridge.slotSufamiTurboB.sha256 = "bb";
  cartridge.slotGameBoy.label = "GB";
  // Titles and hashes are filtered separately, each by its own field. This slot therefore shows up
  // among the hashes but not among the titles, and the two lists cannot be matched by index.
  cartridge.slotBSMemory.sha256 = "55";  // a hash without a label
  EXPECT_EQ(list(cartridge.titles()), (std::vector<std::string>{"Base", "GB", "B"}));
  EXPECT_EQ(list(cartridge.hashes()), (std::vector<std::string>{"00", "55", "bb"}));
}

TEST_F(CartridgeTitles, ManifestsAreTheGameWithItsBoardThenEachSlotDocument) {
  serve(manifest("LOROM", memory("ROM", 0x8000, "Program")));
  ASSERT_TRUE(load());
  auto game = std::string(molv::qel::serialize(cartridge.game.document, "").data());
  auto board = std::string(molv::qel::serialize(cartridge.board, "").data());
  EXPECT_NE(game.find("board:"), std::string::npos);
  // The manifest names only the board's id. Finding the address range shows that the board text
  // comes from the database entry.
  EXPECT_NE(board.find("00-7d,80-ff:8000-ffff"), std::string::npos);
  // Game and board form a single element joined by a newline; they are not two entries.
  EXPECT_EQ(list(cartridge.manifests()), (std::vector<std::string>{game + "\n" + board}));

  // The slot is filled from text directly, without asking for a medium. Its document becomes an
  // element of its own, with no board added.
  cartridge.slotSufamiTurboA.load("game\n  label: A\n");
  auto slot = std::string(molv::qel::serialize(cartridge.slotSufamiTurboA.document, "").data());
  EXPECT_EQ(list(cartridge.manifests()), (std::vector<std::string>{game + "\n" + board, slot}));
}

}

#include "fixture.hpp"

#include <molv/encode/zip.hpp>
#include <molv/hash/sha256.hpp>

#include <cstdlib>

namespace {

using namespace tarquil::test;

struct Opening : ProgramCore {
  std::string cputest = readAll(testdata("snes/cpu-spc-suite/cputest.sfc"));

  auto cputestDigest() -> std::string {
    molv::Hash::SHA256 hash;
    hash.input(cputest.data(), cputest.size());
    return hash.digest().data();
  }
  // Runs frames until the suite's test counter moves.
  auto runs() -> bool {
    for(int frame = 0; frame < 120; frame++) {
      console.run();
      if(console.read(0x7e0010) | console.read(0x7e0011)) return true;
    }
    return false;
  }
};

TEST_F(Opening, AGameFromTheCommandLineRuns) {
  put("cputest.sfc", cputest);
  queue(at("cputest.sfc"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_TRUE(program.gameQueue.size() == 0);
  EXPECT_TRUE(runs());
  EXPECT_FALSE(program.verified());
  EXPECT_EQ(shell.messages.back(), "Game opened [NTSC]");
  EXPECT_EQ(shell.recent.back(), std::string("Auto;") + at("cputest.sfc").data());
  EXPECT_NE(shell.titles.back().find(" \xe2\x80\x94 tarquil"), std::string::npos);
  // The nineteen core options, in order, before the load.
  ASSERT_GE(console.options.size(), 19u);
  EXPECT_EQ(console.options[0], "System/Serialization/Method=Fast");
  EXPECT_EQ(console.options[5], "Hacks/PPU/Fast=true");
  EXPECT_EQ(console.options[9], "Hacks/PPU/Mode7/Scale=1");
  EXPECT_EQ(console.options[18], "Hacks/SuperFX/Overclock=100");

  program.closeGame();
  EXPECT_FALSE(console.loaded());
  EXPECT_EQ(shell.messages.back(), "Game closed");
  EXPECT_EQ(program.games.superFamicom.location.size(), 0u);
}

TEST_F(Opening, ADatabaseAndAPatchAreReported) {
  put("cputest.sfc", cputest);
  // An IPS patch that changes one byte the program never runs.
  std::string ips = std::string("PATCH") + std::string("\x07\xff\xf0\x00\x01", 5) + "X" + "EOF";
  put("cputest.ips", ips);
  // The database knows the patched image (its manifest as the heuristics
  // wrote it, which names the image's hash).
  queue(at("cputest.sfc"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_FALSE(program.verified());
  std::string known = program.games.superFamicom.manifest.data();
  ASSERT_NE(known.find("sha256"), std::string::npos);
  program.closeGame();
  folder("Database");
  put("Database/Super Famicom.qel", "database\n  revision: 2026-12-28\n\n" + known);
  shell.questions.clear();
  queue(at("cputest.sfc"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_TRUE(program.verified());
  EXPECT_TRUE(program.patched());
  EXPECT_EQ(shell.messages.back(), "Verified game opened and patch applied [NTSC]");
  // The question about copier headers was asked once, captioned by the patch.
  EXPECT_EQ(shell.questions, (std::vector<std::string>{"cputest.ips"}));
  std::string manifest = program.games.superFamicom.manifest.data();
  EXPECT_NE(manifest.find("  title: "), std::string::npos);
  EXPECT_EQ(program.games.superFamicom.program[0x7fff0], 'X');
  EXPECT_TRUE(runs());
}

TEST_F(Opening, ArchivesAndGameFolders) {
  {
    molv::Encode::ZIP zip(at("game.zip"));
    std::string text = "readme";
    zip.append("readme.txt", (const uint8_t*)text.data(), text.size());
    zip.append("Game.SMC", (const uint8_t*)cputest.data(), cputest.size());
  }
  queue(at("game.zip"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_TRUE(runs());
  program.closeGame();

  folder("Folder.sfc");
  put("Folder.sfc/program.rom", cputest);
  queue(at("Folder.sfc/"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_TRUE(runs());
}

TEST_F(Opening, CopierHeadersAndSizes) {
  struct Case {
    uint32_t size;
    bool loads;
    uint32_t program;
  };
  for(auto item : {Case{0x8200, true, 0x8000}, Case{0x8000, true, 0x8000}, Case{0x80000, true, 0x80000},
                   Case{0x7e00, false, 0}}) {
    SCOPED_TRACE(item.size);
    std::string image(item.size, '\0');
    image[0] = 0x55;
    put("image.sfc", image);
    program.games.reset();
    EXPECT_EQ(program.loadSuperFamicom(at("image.sfc")), item.loads);
    EXPECT_EQ(program.games.superFamicom.program.size(), item.program);
    if(item.size == 0x8200) {
      EXPECT_EQ(program.games.superFamicom.program[0], 0);
    }
    if(item.size == 0x8000) {
      EXPECT_EQ(program.games.superFamicom.program[0], 0x55);
    }
  }
}

TEST_F(Opening, AFailedLoadLeavesNothingForTheNextOne) {
  put("cputest.sfc", cputest);
  queue("C:/missing/game.sfc");
  queue("leftover");
  program.openGame();
  EXPECT_FALSE(console.loaded());
  EXPECT_EQ(program.gameQueue.size(), 0u);  // the leftover entry is gone

  // The dialog path: cancelled (empty) fails; then the real game opens
  // fresh, its records not those of the failed attempt.
  program.openGame();
  ASSERT_EQ(shell.dialogs.size(), 1u);
  EXPECT_EQ(shell.dialogs[0].filters.size(), 2u);
  EXPECT_NE(std::string(shell.dialogs[0].filters[0].data()).find("|*.sfc:*.smc:*.zip:*.7z"), std::string::npos);
  shell.dialogPath = at("cputest.sfc");
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_EQ(program.games.gameBoy.location.size(), 0u);
  EXPECT_FALSE(program.patched());
  EXPECT_EQ(settings.path.recent.superFamicom, at());
}

TEST_F(Opening, UnverifiedGamesCanBeRefused) {
  put("cputest.sfc", cputest);
  settings.emulator.warnOnUnverifiedGames = true;
  shell.answer = false;
  queue(at("cputest.sfc"));
  program.openGame();
  EXPECT_FALSE(console.loaded());
  EXPECT_EQ(shell.messages.back(), "Game.GameOpeningCancelled");
  EXPECT_EQ(program.lock, 0u);

  shell.answer = true;  // run it, and stop asking
  queue(at("cputest.sfc"));
  program.openGame();
  EXPECT_TRUE(console.loaded());
  EXPECT_FALSE(settings.emulator.warnOnUnverifiedGames);
}

TEST_F(Opening, QueueEntriesSplitAtTheirFirstSemicolon) {
  put("a;b.sfc", cputest);
  queue(at("a;b.sfc"), "PAL");
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_EQ(program.games.superFamicom.option, "PAL");
  EXPECT_EQ(program.games.superFamicom.location, at("a;b.sfc"));
  program.closeGame();
  program.gameQueue.append("no-separator");
  program.openGame();
  EXPECT_FALSE(console.loaded());
}

}

#if !defined(_WIN32)
namespace {

using namespace tarquil::test;

// A .7z made by the archiver at test time: its first file is the game.
TEST_F(ProgramCore, SevenZipGamesOpen) {
  if(std::system("command -v 7zz >/dev/null 2>&1") != 0) GTEST_SKIP() << "7zz is not installed";
  auto cputest = readAll(testdata("snes/cpu-spc-suite/cputest.sfc"));
  put("cputest.sfc", cputest);
  std::string command = "cd '" + std::string(at().data()) + "' && 7zz a -bd -y game.7z cputest.sfc >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  queue(at("game.7z"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_EQ(program.games.superFamicom.program.size(), cputest.size());
}

}
#endif

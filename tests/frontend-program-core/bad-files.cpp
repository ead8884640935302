// Files that cannot be games, opened while a game runs: each one says why,
// the running game keeps running and the recent list stays as it was. A
// file beside the running game is named by its name alone, any other by
// its whole path.

#include "fixture.hpp"

#include <molv/encode/zip.hpp>
#include <molv/path.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace tarquil::test;

// A path inside the running game's folder as the messages name it: from
// there, with the host's separators.
auto beside(const char* path) -> std::string {
  std::string shown = path;
#if defined(_WIN32)
  std::replace(shown.begin(), shown.end(), '/', '\\');
#endif
  return shown;
}

struct BadFile {
  const char* what;
  const char* location;  // queued as is; a folder without its "/"
  const char* key;
  const char* shown;     // the path in the message, from the game's folder
};

struct BadFiles : ProgramCore {
  std::string cputest = readAll(testdata("snes/cpu-spc-suite/cputest.sfc"));

  void SetUp() override {
    ProgramCore::SetUp();
    put("cputest.sfc", cputest);
    queue(at("cputest.sfc"));
    program.openGame();
    ASSERT_TRUE(console.loaded());
    shell.messages.clear();
    shell.recent.clear();
  }
  auto zip(const char* name, std::vector<std::pair<const char*, std::string>> entries) -> void {
    molv::Encode::ZIP archive(at(name));
    for(auto& [entry, bytes] : entries) archive.append(entry, (const uint8_t*)bytes.data(), bytes.size());
  }
  // The running game is the one opened, still loaded, and still runs.
  auto stillRuns() -> bool {
    if(!console.loaded() || program.games.superFamicom.location != at("cputest.sfc")) return false;
    if(program.games.superFamicom.program.size() != cputest.size()) return false;
    for(int frame = 0; frame < 2; frame++) console.run();
    return console.loaded();
  }
  // Opened while the game runs, the file is refused with one message, and
  // nothing else happens.
  auto refused(const BadFile& item) -> void {
    shell.errors.clear();
    queue(at(item.location));
    program.openGame();
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0], std::string(item.key) + ": " + beside(item.shown));
    EXPECT_TRUE(program.gameQueue.size() == 0);
    EXPECT_TRUE(stillRuns());
    EXPECT_TRUE(shell.messages.empty()) << shell.messages[0];  // not even "Game closed"
    EXPECT_TRUE(shell.recent.empty());
  }
};

TEST_F(BadFiles, EachSaysWhyAndTheRunningGameKeepsRunning) {
  put("empty.sfc", "");
  put("small.sfc", std::string(600, '\x5a'));
  put("text.smc", "This is a text file, not a game.\r\nNothing more.\r\n");
  // 64 MiB of zeros, without writing them: the check reads no byte.
  put("zeros.sfc", "");
  std::filesystem::resize_file(std::string(at("zeros.sfc").data()), 64ull << 20);
  zip("whole.zip", {{"Game.sfc", cputest}});
  auto whole = readAll(at("whole.zip").data());
  put("truncated.zip", whole.substr(0, whole.size() / 2));
  zip("nogame.zip", {{"readme.txt", "no game here"}, {"notes.doc", std::string(0x9000, 'x')}});
  zip("tiny.zip", {{"tiny.sfc", std::string(0x100, '\0')}});
  put("garbage.7z", std::string("7z\xbc\xaf\x27\x1c") + std::string(200, '\x11'));
  folder("nothing");
  put("nothing/readme.txt", "no game here");

  const BadFile cases[] = {
    {"an empty .sfc", "empty.sfc", "Program.Open.Empty", "empty.sfc"},
    {"too small for a cartridge", "small.sfc", "Program.Open.TooSmall", "small.sfc"},
    {"a text file named .smc", "text.smc", "Program.Open.TooSmall", "text.smc"},
    {"64 MiB of zeros", "zeros.sfc", "Program.Open.TooLarge", "zeros.sfc"},
    {"a truncated .zip", "truncated.zip", "Program.Open.DamagedArchive", "truncated.zip"},
    {"a .zip with no game", "nogame.zip", "Program.Open.NoGameInArchive", "nogame.zip"},
    {"a .zip whose game is too small", "tiny.zip", "Program.Open.TooSmall", "tiny.zip"},
    {"a .7z that is no archive", "garbage.7z", "Program.Open.DamagedArchive", "garbage.7z"},
    {"a folder without a game", "nothing", "Program.Open.NoGameInFolder", "nothing/"},
    {"a file that is not there", "missing.sfc", "Program.Open.Unreadable", "missing.sfc"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    refused(item);
  }
}

// One text too small to be a game, alone in an archive of either kind: the
// archive holds no game.
TEST_F(BadFiles, ATextAloneInAnArchiveSaysTheArchiveHoldsNoGame) {
  put("note.txt", "hello\n");
  zip("note.zip", {{"note.txt", "hello\n"}});
  refused({"a .zip of a 6-byte text", "note.zip", "Program.Open.NoGameInArchive", "note.zip"});
  if(std::system("command -v 7zz >/dev/null 2>&1") != 0) GTEST_SKIP() << "7zz is not installed";
  std::string command = "cd '" + std::string(at().data()) + "' && 7zz a -bd -y note.7z note.txt >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  refused({"a .7z of a 6-byte text", "note.7z", "Program.Open.NoGameInArchive", "note.7z"});
  // A game's name keeps the size's own message, as in a .zip.
  put("tiny.sfc", std::string(0x100, '\0'));
  command = "cd '" + std::string(at().data()) + "' && 7zz a -bd -y tiny.7z tiny.sfc >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  refused({"a .7z whose game is too small", "tiny.7z", "Program.Open.TooSmall", "tiny.7z"});
}

// A Game Boy image with its logo where the boot code looks for it; the
// rest is filler.
auto gameBoyImage() -> std::string {
  static const unsigned char logo[] = {0xce, 0xed, 0x66, 0x66, 0xcc, 0x0d, 0x00, 0x0b, 0x03, 0x73, 0x00, 0x83,
                                       0x00, 0x0c, 0x00, 0x0d, 0x00, 0x08, 0x11, 0x1f, 0x88, 0x89, 0x00, 0x0e,
                                       0xdc, 0xcc, 0x6e, 0xe6, 0xdd, 0xdd, 0xd9, 0x99, 0xbb, 0xbb, 0x67, 0x63,
                                       0x6e, 0x0e, 0xec, 0xcc, 0xdd, 0xdc, 0x99, 0x9f, 0xbb, 0xb9, 0x33, 0x3e};
  std::string image(0x8000, '\0');
  image.replace(0x104, sizeof(logo), (const char*)logo, sizeof(logo));
  image.replace(0x134, 4, "TEST");
  return image;
}

// Handed a Game Boy game, the console's loader says how to play it, by
// its name or, named as the console's, by its header.
TEST_F(BadFiles, AGameBoyGameSaysHowItPlays) {
  auto image = gameBoyImage();
  put("game.gb", image);
  put("GAME.GBC", image);
  put("named.sfc", image);
  put("noname", image);
  put("blank.gb", std::string(0x8000, '\xff'));  // no logo, but a Game Boy name
  zip("game.zip", {{"readme.txt", "x"}, {"Game.gb", image}});
  folder("Folder.gb");
  put("Folder.gb/program.rom", image);
  // The logo one byte further on is no Game Boy header.
  put("shifted.sfc", std::string(1, '\0') + image);
  const BadFile cases[] = {
    {"a .gb", "game.gb", "Program.Open.GameBoyGame", "game.gb"},
    {"a .gbc in capitals", "GAME.GBC", "Program.Open.GameBoyGame", "GAME.GBC"},
    {"a .gb without a logo", "blank.gb", "Program.Open.GameBoyGame", "blank.gb"},
    {"a Game Boy image named .sfc", "named.sfc", "Program.Open.GameBoyGame", "named.sfc"},
    {"a Game Boy image without an extension", "noname", "Program.Open.GameBoyGame", "noname"},
    {"a .zip holding a .gb", "game.zip", "Program.Open.GameBoyGame", "game.zip"},
    {"a Game Boy game folder", "Folder.gb", "Program.Open.GameBoyGame", "Folder.gb/"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    refused(item);
  }
  // A .7z is judged by the image its check decoded.
  if(std::system("command -v 7zz >/dev/null 2>&1") == 0) {
    std::string command = "cd '" + std::string(at().data()) + "' && 7zz a -bd -y named.7z named.sfc >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    refused({"a .7z holding a Game Boy image", "named.7z", "Program.Open.GameBoyGame", "named.7z"});
  }
  // The logo elsewhere is no Game Boy header: the console takes the image
  // as its own, as before.
  shell.errors.clear();
  queue(at("shifted.sfc"));
  program.openGame();
  EXPECT_TRUE(shell.errors.empty()) << shell.errors[0];
  EXPECT_EQ(program.games.superFamicom.location, at("shifted.sfc"));
}

TEST_F(BadFiles, TheDialogsChoiceIsCheckedBeforeTheGameCloses) {
  put("empty.sfc", "");
  shell.dialogPath = at("empty.sfc");
  program.openGame();
  EXPECT_EQ(shell.dialogs.size(), 1u);  // asked once, ahead of the load
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0], "Program.Open.Empty: empty.sfc");
  EXPECT_TRUE(stillRuns());

  // Cancelled: nothing is said and nothing changes.
  shell.errors.clear();
  shell.dialogPath = "";
  program.openGame();
  EXPECT_TRUE(shell.errors.empty());
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_TRUE(stillRuns());

  // A good choice replaces the game, with the option the dialog gave.
  put("other.sfc", cputest);
  shell.dialogPath = at("other.sfc");
  program.openGame();
  EXPECT_EQ(program.games.superFamicom.location, at("other.sfc"));
  ASSERT_EQ(shell.recent.size(), 1u);
  EXPECT_EQ(shell.recent[0], std::string("Auto;") + at("other.sfc").data());
  // The dialog offers the cartridge's own region choices.
  auto& options = shell.dialogs.back().options;
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[1], "NTSC");
  EXPECT_EQ(options[2], "PAL");
}

// A file in a folder inside the running game's is named from the game's
// folder; one outside it, or any with no game running, by its whole path.
TEST_F(BadFiles, AFileAwayFromTheGamesFolderIsNamedWhole) {
  folder("inner");
  put("inner/empty.sfc", "");
  refused({"in a folder beside the game", "inner/empty.sfc", "Program.Open.Empty", "inner/empty.sfc"});

  auto outside = (std::filesystem::temp_directory_path() / "tarquil-bad-files-outside.sfc").generic_string();
  { std::ofstream{outside}; }
  auto whole = [](const std::string& path) {
    return std::string("Program.Open.Empty: ") + molv::Path::shown(path.c_str()).data();
  };
  shell.errors.clear();
  queue(outside.c_str());
  program.openGame();
  std::filesystem::remove(outside);
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0], whole(outside));
  EXPECT_TRUE(stillRuns());

  put("empty.sfc", "");
  program.closeGame();
  shell.errors.clear();
  queue(at("empty.sfc"));
  program.openGame();
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0], whole(at("empty.sfc").data()));
}

TEST_F(BadFiles, AGameFolderNamedWithoutItsSlashOpens) {
  folder("Folder.sfc");
  put("Folder.sfc/program.rom", cputest);
  queue(at("Folder.sfc"));
  program.openGame();
  EXPECT_TRUE(shell.errors.empty());
  EXPECT_EQ(program.games.superFamicom.location, at("Folder.sfc/"));
  EXPECT_TRUE(console.loaded());
}

TEST_F(BadFiles, AFileThatPassesTheCheckButDoesNotLoadIsReportedOnce) {
  // A chip cartridge whose firmware nobody has: the core's own message says
  // what is missing, and nothing more is said.
  put("shogi.sfc", withoutFirmware(cputest));
  queue(at("shogi.sfc"));
  program.openGame();
  EXPECT_FALSE(console.loaded());
  ASSERT_EQ(shell.errors.size(), 1u) << shell.errors[1];
  EXPECT_EQ(shell.errors[0].find("Missing required data"), 0u);

  // A game folder whose manifest asks for more ROM than the console can
  // address: the core refuses it without a word of its own.
  shell.errors.clear();
  folder("Board.sfc");
  put("Board.sfc/program.rom", cputest);
  put("Board.sfc/manifest.qel", "game\n  board: SHVC-1A3B-13\n    memory\n      type: ROM\n"
                                "      size: 0x40000000\n      content: Program\n");
  queue(at("Board.sfc/"));
  program.openGame();
  EXPECT_FALSE(console.loaded());
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0], std::string("Program.Open.Failed: ") + molv::Path::shown(at("Board.sfc/")).data());
}

}

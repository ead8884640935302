/*
 * Checks which file the program hands out for an id and a name: 0 for its built-in data, 1 for the
 * Super Famicom game, 3 for the BS Memory pack. The tests fill the game records by hand and call
 * open directly, so no game is loaded and the console never runs. Depending on the record, a name
 * leads to firmware held in memory, the Firmware folder, the saves folder or the game's own place.
 * Failed saves are read back from the recording shell, as errors and as status text.
 */
#include "fixture.hpp"

#include <molv/path.hpp>

namespace {

using namespace tarquil::test;
using Mode = molv::vfs::file::mode;

struct Files : ProgramCore {
  // A refused open gives the largest 64-bit value, so an equality check can tell it from an empty
  // file's 0.
  auto size(const molv::shared_pointer<molv::vfs::file>& file) -> uint64_t { return file ? file->size() : ~0ull; }
  auto firmware(uint64_t bytes) -> void {
    program.games.superFamicom.firmware.resize(bytes);
    program.games.superFamicom.location = "C:/Games/Quest.sfc";
  }
  // The program picks a file by this text: architecture uPD96050, content Data and identifier
  // ST010 turn a request for upd96050.data.rom into Firmware/st010.data.rom, with the identifier
  // in lower case.
  auto manifestNaming(const char* architecture, const char* content, const char* identifier) -> void {
    molv::string text{"game\n  board\n    memory type=ROM content=", content, " architecture=", architecture,
                      "\n      identifier: ", identifier, "\n"};
    program.games.superFamicom.document = molv::qel::unserialize(text, "");
  }
};

TEST_F(Files, SystemFilesAreBuiltIn) {
  EXPECT_GT(size(program.open(0, "boards.qel", Mode::read)), 30000u);
  EXPECT_EQ(size(program.open(0, "ipl.rom", Mode::read)), 64u);
  EXPECT_FALSE(program.open(0, "boards.qel", Mode::write));
  EXPECT_FALSE(program.open(0, "other", Mode::read, true));
  // One error in all: only the open marked as required speaks up, and the refused write before it
  // stays silent.
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0], "Missing required dataother");
  EXPECT_FALSE(program.open(9, "program.rom", Mode::read));
}

TEST_F(Files, FirmwareBehindTheImageByItsExactSize) {
  struct Case {
    uint64_t firmware;
    const char* name;
    uint64_t size;
  };
  // Where two names share a firmware size, they are its two parts: 0x28000 is 0x20000 of program
  // plus 0x8000 of data, and 0xd000 is 0xc000 plus 0x1000.
  const Case cases[] = {
    {0x28000, "arm6.program.rom", 0x20000}, {0x28000, "arm6.data.rom", 0x8000},
    {0xc00, "hg51bs169.data.rom", 0xc00},   {0x100, "lr35902.boot.rom", 0x100},
    {0x2000, "upd7725.program.rom", 0x1800}, {0x2000, "upd7725.data.rom", 0x800},
    {0xd000, "upd96050.program.rom", 0xc000}, {0xd000, "upd96050.data.rom", 0x1000},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    firmware(item.firmware);
    EXPECT_EQ(size(program.open(1, item.name, Mode::read)), item.size);
    // One byte more and the manifest and the data folder decide: nothing here.
    firmware(item.firmware + 1);
    EXPECT_FALSE(program.open(1, item.name, Mode::read));
  }
}

TEST_F(Files, FirmwareFromTheDataFolderByIdentifier) {
  folder("Firmware");
  put("Firmware/st010.data.rom", std::string(0x1000, 'd'));
  put("Firmware/st010.program.rom", std::string(0xc000, 'p'));
  // With no firmware in the record no exact size can match, so the manifest has to decide.
  firmware(0);
  manifestNaming("uPD96050", "Data", "ST010");
  EXPECT_EQ(size(program.open(1, "upd96050.data.rom", Mode::read)), 0x1000u);
  EXPECT_FALSE(program.open(1, "upd96050.program.rom", Mode::read));  // the manifest names only the data
  manifestNaming("uPD96050", "Data", "../st010");
  EXPECT_FALSE(program.open(1, "upd96050.data.rom", Mode::read));
}

TEST_F(Files, SavesRvxAndTracksOfAFileGame) {
  folder("saves");
  settings.path.saves = at("saves/");
  folder("games");
  program.games.superFamicom.location = at("games/Quest.sfc");
  // The file handle is gone when this returns, before the caller looks for the file on disk.
  auto write = [&](const char* name) {
    auto file = program.open(1, name, Mode::write);
    if(file) file->write(1);
    return bool(file);
  };
  EXPECT_TRUE(write("save.ram"));
  EXPECT_TRUE(present("saves/Quest.srm"));
  EXPECT_TRUE(write("time.rtc"));
  EXPECT_TRUE(present("saves/Quest.rtc"));
  EXPECT_TRUE(write("rvx1/data.rom"));
  EXPECT_TRUE(present("games/Quest.rvx"));
  EXPECT_TRUE(write("rvx1/track-3.pcm"));
  EXPECT_TRUE(present("games/Quest-3.pcm"));
  // Tracks put the rest of their name behind the game's, as -3.pcm gives Quest-3.pcm; here that
  // would give Quest/../../x.pcm, which climbs out of the games folder.
  EXPECT_FALSE(write("rvx1/track/../../x.pcm"));
  EXPECT_FALSE(write("program.rom"));  // a ROM is never written
  EXPECT_TRUE(program.open(1, "upd7725.data.ram", Mode::read));  // the same .srm
}

TEST_F(Files, FolderGamesReadOnlyInsideTheirFolder) {
  folder("Game.sfc");
  put("Game.sfc/save.ram", "s");
  // This file really exists one level up, so ../secret is refused for its name and not for want of
  // a file.
  put("secret", "x");
  program.games.superFamicom.location = at("Game.sfc/");
  EXPECT_EQ(size(program.open(1, "save.ram", Mode::read)), 1u);
  for(auto name : {"../secret", "a/../../secret", "/etc/passwd", "C:/x", "a\\b", "bad\x01name"}) {
    EXPECT_FALSE(program.open(1, name, Mode::read)) << name;
  }
  EXPECT_TRUE(safeFolderName("rvx1/track-1.pcm"));
}

TEST_F(Files, BSMemoryFlashWritesStayInTheCopy) {
  program.games.bsMemory.program = {1, 2, 3};
  program.games.bsMemory.location = "C:/Games/pack.bs";
  auto flash = program.open(3, "program.flash", Mode::write);
  ASSERT_TRUE(flash);
  flash->write(9);
  EXPECT_EQ(program.games.bsMemory.program[0], 1);
  // Each open starts from the record's image, so this reads 1 although the first handle, still
  // open, has written 9.
  EXPECT_EQ(program.open(3, "program.flash", Mode::read)->read(), 1);
  EXPECT_FALSE(program.open(3, "metadata.qel", Mode::read));
}

}

namespace {

// A save that cannot reach the disk (here its name is taken by a folder) is
// told once, with the file's path (the saves folder is not the game's),
// and stays on the status row until a write of the same file goes through.
TEST_F(Files, AFailedSaveIsToldOnceAndClearedByAGoodWrite) {
  folder("saves");
  settings.path.saves = at("saves/");
  program.games.superFamicom.location = at("games/Quest.sfc");
  auto save = [&](const char* name) {
    if(auto file = program.open(1, name, Mode::write)) file->write(7);
  };
  // The shell only keeps the last text it was given, so the status must be updated before it is
  // read.
  auto status = [&] {
    program.updateStatus();
    return shell.statusLeft;
  };
  std::string srm = molv::Path::shown(at("saves/Quest.srm")).data();
  std::string rtc = molv::Path::shown(at("saves/Quest.rtc")).data();
  folder("saves/Quest.srm");
  save("save.ram");
  save("upd7725.data.ram");  // the same file: told once
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0], "Unable to write [" + srm + "] to disk");
  EXPECT_EQ(status(), "Unable to write [" + srm + "] to disk");

  folder("saves/Quest.rtc");
  save("time.rtc");
  ASSERT_EQ(shell.errors.size(), 2u);
  EXPECT_EQ(shell.errors[1], "Unable to write [" + rtc + "] to disk");
  // Both paths share one message, joined by a comma in the order they failed, while the error
  // above named only the new one.
  EXPECT_EQ(status(), "Unable to write [" + srm + ", " + rtc + "] to disk");

  // This removes a folder only when it is empty; with the name free again, the next save can
  // create its file.
  std::filesystem::remove(native("saves/Quest.srm"));
  save("save.ram");
  EXPECT_EQ(contents("saves/Quest.srm"), "\x07");
  // The good write takes only its own path off the list.
  EXPECT_EQ(status(), "Unable to write [" + rtc + "] to disk");
  std::filesystem::remove(native("saves/Quest.rtc"));
  save("time.rtc");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(shell.errors.size(), 2u);
}

// Beside the game, the failing save goes by its name alone.
TEST_F(Files, AFailedSaveBesideTheGameIsNamedAlone) {
  folder("games");
  // No saves folder is set here, so the save lands next to the game.
  program.games.superFamicom.location = at("games/Quest.sfc");
  folder("games/Quest.srm");
  if(auto file = program.open(1, "save.ram", Mode::write)) file->write(7);
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0], "Unable to write [Quest.srm] to disk");
  std::filesystem::remove(native("games/Quest.srm"));
  if(auto file = program.open(1, "save.ram", Mode::write)) file->write(7);
  program.updateStatus();
  EXPECT_EQ(shell.statusLeft, "");
}

}

#include "fixture.hpp"

#include "../frontend-program/bps-writer.hpp"

#include <molv/encode/zip.hpp>
#include <molv/hash/sha256.hpp>
#include <shellkit/about.hpp>

#include <algorithm>
#include <cstdio>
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
  // The title carries the version the About box shows.
  EXPECT_NE(shell.titles.back().find(" \xe2\x80\x94 " + shellkit::aboutInstruction()), std::string::npos);
  // The nineteen core options, in order, before the load, with the
  // settings' defaults.
  const std::vector<std::string> defaults = {
    "System/Serialization/Method=Fast", "Hacks/Hotfixes=true", "Hacks/Entropy=Low", "Hacks/CPU/Overclock=100",
    "Hacks/CPU/FastMath=false", "Hacks/PPU/Fast=true", "Hacks/PPU/Deinterlace=true", "Hacks/PPU/NoSpriteLimit=false",
    "Hacks/PPU/NoVRAMBlocking=false", "Hacks/PPU/Mode7/Scale=1", "Hacks/PPU/Mode7/Perspective=true",
    "Hacks/PPU/Mode7/Supersample=false", "Hacks/PPU/Mode7/Mosaic=true", "Hacks/DSP/Fast=true", "Hacks/DSP/Cubic=false",
    "Hacks/DSP/EchoShadow=false", "Hacks/Coprocessor/DelayedSync=true", "Hacks/Coprocessor/PreferHLE=false",
    "Hacks/SuperFX/Overclock=100"};
  ASSERT_GE(console.options.size(), defaults.size());
  EXPECT_EQ(std::vector<std::string>(console.options.begin(), console.options.begin() + defaults.size()), defaults);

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

namespace {

using namespace tarquil::test;

// Forwards everything to the program, noting each file the core asks for.
struct RecordingPlatform : Emulator::Platform {
  explicit RecordingPlatform(Emulator::Platform& inner) : inner(inner) {}
  auto path(uint32_t id) -> molv::string override { return inner.path(id); }
  auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool required)
    -> molv::shared_pointer<molv::vfs::file> override {
    opened.push_back(std::to_string(id) + ":" + name.data());
    return inner.open(id, name, mode, required);
  }
  auto load(uint32_t id, const molv::string& name, const molv::string& type, const molv::vector<molv::string>& options)
    -> Load override {
    return inner.load(id, name, type, options);
  }
  auto videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale) -> void override {
    inner.videoFrame(data, pitch, width, height, scale);
  }
  auto audioFrame(const double* samples, uint32_t channels) -> void override { inner.audioFrame(samples, channels); }
  auto inputPoll(uint32_t port, uint32_t device, uint32_t input) -> int16_t override {
    return inner.inputPoll(port, device, input);
  }
  auto notify(const molv::string& text) -> void override { inner.notify(text); }
  auto asked(const std::string& entry) const -> bool {
    return std::find(opened.begin(), opened.end(), entry) != opened.end();
  }
  Emulator::Platform& inner;
  std::vector<std::string> opened;
};

// The suite programs from disk, from a .zip and with an IPS or a BPS patch
// beside them: the core asks for its files, the window title names the
// game, a patch reaches the image, and the program runs.
TEST_F(ProgramCore, TestROMsOpenInEveryForm) {
  RecordingPlatform recorder(program);
  Emulator::platform = &recorder;
  enum class Form { File, Zip, IPS, BPS };
  constexpr uint32_t TitleEnd = 0x7fd4;  // the last byte of a LoROM header's title
  for(auto rom : {"snes/cpu-spc-suite/cputest.sfc", "snes/opcode-screens/CPUADC.sfc", "snes/opcode-screens/CPUBRA.sfc",
                  "snes/opcode-screens/CPUMOV.sfc"}) {
    auto image = readAll(testdata(rom));
    ASSERT_GT(image.size(), TitleEnd) << rom;
    std::string patched = image;
    patched[TitleEnd] = 'Z';
    for(auto form : {Form::File, Form::Zip, Form::IPS, Form::BPS}) {
      SCOPED_TRACE(std::string(rom) + " form " + std::to_string(int(form)));
      std::string name = "game" + std::to_string(int(form));
      molv::string location = at((name + ".sfc").c_str());
      if(form == Form::Zip) {
        location = at((name + ".zip").c_str());
        molv::Encode::ZIP zip(location);
        zip.append("game.sfc", (const uint8_t*)image.data(), image.size());
      } else {
        put((name + ".sfc").c_str(), image);
      }
      if(form == Form::IPS) {
        std::string ips = "PATCH" + std::string("\x00\x7f\xd4\x00\x01Z", 6) + "EOF";
        put((name + ".ips").c_str(), ips);
      }
      if(form == Form::BPS) {
        tarquil::test::bps::BPS bps;
        bps.sourceSize = bps.targetSize = image.size();
        bps.sourceRead(TitleEnd).targetRead("Z").sourceRead(image.size() - TitleEnd - 1);
        put((name + ".bps").c_str(), bps.build(image, patched));
      }
      recorder.opened.clear();
      queue(location);
      program.openGame();
      ASSERT_TRUE(console.loaded());
      bool isPatched = form == Form::IPS || form == Form::BPS;
      EXPECT_EQ(program.patched(), isPatched);
      for(auto entry : {"1:manifest.qel", "1:program.rom", "0:ipl.rom"}) EXPECT_TRUE(recorder.asked(entry)) << entry;

      // The game is named after its file (or archive); the patch reached the image.
      EXPECT_EQ(std::string(console.title().data()), name);
      ASSERT_FALSE(shell.titles.empty());
      EXPECT_EQ(shell.titles.back().rfind(name + " \xe2\x80\x94 tarquil", 0), 0u) << shell.titles.back();
      EXPECT_EQ(program.games.superFamicom.program[TitleEnd], isPatched ? 'Z' : image[TitleEnd]);

      bool ran = false;
      for(int frame = 0; frame < 60 && !ran; frame++) {
        console.run();
        for(uint32_t address = 0x7e0000; address < 0x7e2000 && !ran; address++) ran = console.read(address) != 0;
      }
      EXPECT_TRUE(ran) << "the program wrote nothing to work RAM";
      program.closeGame();
    }
  }
}

// A failed load fills the records (the board's firmware is missing, so the
// console refuses it); the next game must find none of it.
TEST_F(ProgramCore, AFailedConsoleLoadLeavesNoRecords) {
  auto image = readAll(testdata("snes/cpu-spc-suite/cputest.sfc"));
  put("shogi.sfc", withoutFirmware(image));
  put("cputest.sfc", image);
  queue(at("shogi.sfc"));
  program.openGame();
  EXPECT_FALSE(console.loaded());

  queue(at("cputest.sfc"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  auto& record = program.games.superFamicom;
  EXPECT_EQ(record.location, at("cputest.sfc"));
  EXPECT_EQ(std::string(record.manifest.data()).find("ST011"), std::string::npos);
  EXPECT_EQ(record.firmware.size(), 0u);
  EXPECT_EQ(std::string(console.title().data()).find("SHOUGI"), std::string::npos);
}

// A folder game whose manifest names its save RAM outside the folder: the
// name is refused, so nothing is read or written beside the folder.
TEST_F(ProgramCore, AFolderManifestCannotReachOutsideTheFolder) {
  auto image = readAll(testdata("snes/cpu-spc-suite/cputest.sfc"));
  folder("Game.sfc");
  put("Game.sfc/program.rom", image);
  put("...save.ram", "outside");
  char size[16];
  std::snprintf(size, sizeof size, "0x%zx", image.size());
  put("Game.sfc/manifest.qel", std::string("game\n  sha256: 00\n  label: Game\n  name: Game\n  title: Game\n"
                                           "  board: SHVC-1A3B-13\n"
                                           "    memory\n      type: ROM\n      size: ") + size +
                                 "\n      content: Program\n"
                                 "    memory\n      type: RAM\n      size: 0x2000\n      content: Save\n"
                                 "      architecture: ../..\n");
  queue(at("Game.sfc/"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  for(int frame = 0; frame < 5; frame++) console.run();
  program.closeGame();
  EXPECT_EQ(readAll(at("...save.ram").data()), "outside");
}

}

#if !defined(_WIN32)
namespace {

using namespace tarquil::test;

// A .7z's first file is the game.
TEST_F(ProgramCore, SevenZipGamesOpen) {
  auto cputest = sevenZipGame();
  if(cputest.empty()) GTEST_SKIP() << "7zz is not installed";
  queue(at("game.7z"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_EQ(program.games.superFamicom.program.size(), cputest.size());
}

// The check before the load decodes the archive, and the load takes what
// the check decoded: spoiled after the check, the archive is never read
// again. An open that fails its check keeps nothing for the next one.
TEST_F(ProgramCore, ASevenZipGameIsDecodedOnce) {
  auto cputest = sevenZipGame();
  if(cputest.empty()) GTEST_SKIP() << "7zz is not installed";
  auto archive = readAll(at("game.7z").data());
  console.beforeLoad = [&] { put("game.7z", std::string(archive.size(), '\x5a')); };
  queue(at("game.7z"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  auto& image = program.games.superFamicom.program;
  EXPECT_EQ(std::string((const char*)image.data(), image.size()), cputest);
  EXPECT_TRUE(shell.errors.empty());

  // The spoiled archive fails its own check; the game decoded before is
  // not what a later load of that name gets.
  console.beforeLoad = nullptr;
  program.closeGame();
  queue(at("game.7z"));
  program.openGame();
  EXPECT_FALSE(console.loaded());
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_NE(shell.errors[0].find("DamagedArchive"), std::string::npos) << shell.errors[0];
  EXPECT_EQ(program.readGameFile(at("game.7z")).size(), 0u);
}

}
#endif

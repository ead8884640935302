#include "running.hpp"

namespace {

using namespace tarquil::test;

struct Movies : RunningGame {
  // Plays passes with the pad's button held on every third frame; returns
  // what the game saw of the pad, frame by frame.
  auto play(uint32_t count) -> std::vector<uint32_t> {
    std::vector<uint32_t> seen;
    for(uint32_t n = 0; n < count; n++) {
      setPad(n % 3 == 0);
      program.main();
      seen.push_back(pad());
    }
    return seen;
  }
  auto u32(const std::string& bytes, size_t offset) -> uint32_t {
    uint32_t value = 0;
    for(uint32_t n = 0; n < 4; n++) value |= uint32_t(uint8_t(bytes[offset + n])) << n * 8;
    return value;
  }
};

TEST_F(Movies, RecordedPlayReplaysFromItsState) {
  open();
  passes(3);
  program.movieRecord(false);
  EXPECT_EQ(lastMessage(), "Movie recording started");
  EXPECT_EQ(shell.menuModes.back(), 2u);
  uint32_t start = counter();
  auto recorded = play(12);
  // Every poll of the recording is in its log.
  auto polls = uint32_t(program.movie.log.size());
  ASSERT_GT(polls, 12u);
  EXPECT_NE(std::count(recorded.begin(), recorded.end(), 0u), 12);  // the button reached the game

  shell.savePath = at("run");  // the extension is added
  program.movieStop();
  EXPECT_EQ(lastMessage(), "Movie recorded");
  EXPECT_EQ(shell.fileDialogs.back(), "Movies.SaveMovie");
  EXPECT_EQ(shell.menuModes.back(), 0u);
  std::string file = contents("run.vkv");
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(file.substr(0, 4), "VKV1");
  uint32_t size = u32(file, 4);
  EXPECT_EQ(file.substr(8, 4), "VKT1");  // a synchronized state of the core
  EXPECT_EQ(file.size(), 8 + size + 2 * polls);

  // Played back with the pad left alone, the game sees the recorded pad.
  passes(5);
  shell.openPath = at("run.vkv");
  program.moviePlay();
  EXPECT_EQ(lastMessage(), "Movie playback started");
  EXPECT_EQ(counter(), start);
  std::vector<uint32_t> replayed;
  for(uint32_t n = 0; n < 12; n++) {
    setPad(0);
    program.main();
    replayed.push_back(pad());
  }
  EXPECT_EQ(replayed, recorded);
  // The last logged poll stopped the playback in its own call.
  EXPECT_EQ(program.movie.mode, 0u);
  EXPECT_EQ(lastMessage(), "Movie playback stopped");
  setPad(1);
  passes(2);
  EXPECT_NE(pad(), 0u);  // live input again
}

TEST_F(Movies, ResetAndRecordStartsFromPowerOn) {
  open();
  passes(5);
  program.movieRecord(true);
  EXPECT_EQ(console.options.back(), "Hacks/Entropy=None");
  EXPECT_LE(counter(), 1u);
  auto recorded = play(6);
  shell.savePath = at("reset.vkv");
  program.movieStop();
  std::string file = contents("reset.vkv");
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(u32(file, 4), 0u);

  passes(4);
  shell.openPath = at("reset.vkv");
  program.moviePlay();
  EXPECT_LE(counter(), 1u);  // powered on afresh
  std::vector<uint32_t> replayed;
  for(uint32_t n = 0; n < 6; n++) {
    setPad(0);
    program.main();
    replayed.push_back(pad());
  }
  EXPECT_EQ(replayed, recorded);
}

// A game that keeps a count of pad presses in battery RAM ($700000) and
// shows it, with the frame count, as its backdrop: what it finds there at
// power-on shapes every picture after.
auto saveRamGame() -> std::string {
  Headless::LoROMBuilder rom;
  rom.chipset = 0x02;
  rom.ramSize = 0x01;
  Headless::putCounterStart(rom);
  rom.put(Headless::NmiBody, {
    0xa5, 0x12, 0xf0, 0x09,  // lda $12; beq +9
    0xaf, 0x00, 0x00, 0x70, 0x1a, 0x8f, 0x00, 0x00, 0x70,  // lda $700000; inc; sta $700000
    0x9c, 0x21, 0x21,        // stz $2121
    0xa5, 0x10, 0x8d, 0x22, 0x21,  // lda $10; sta $2122
    0xaf, 0x00, 0x00, 0x70, 0x29, 0x7f, 0x8d, 0x22, 0x21,  // lda $700000; and #$7f; sta $2122
    0xc2, 0x20, 0x68, 0x40,  // rep #$20; pla; rti
  });
  auto image = rom.build(0x8000, 0x8100);
  return std::string((const char*)image.data(), image.size());
}

TEST_F(Movies, ASaveRamGameReplaysPictureByPicture) {
  put("Saver.sfc", saveRamGame());
  program.gameQueue.append(molv::string{"Auto;", at("Saver.sfc")});
  program.openGame();
  ASSERT_TRUE(console.loaded());
  setPad(1);
  passes(4);
  ASSERT_NE(console.read(0x700000), 0u) << "the presses reach save RAM";

  auto picture = [&] {
    auto& frame = program.lastFrame;
    std::vector<uint16_t> pixels;
    for(uint32_t y = 0; y < frame.height; y++) {
      auto row = frame.data + frame.pitch / 2 * y;
      pixels.insert(pixels.end(), row, row + frame.width);
    }
    return pixels;
  };
  auto frames = [&](uint32_t count, bool live) {
    std::vector<std::vector<uint16_t>> pictures;
    for(uint32_t n = 0; n < count; n++) {
      setPad(live && n % 4 < 2);
      program.main();
      pictures.push_back(picture());
    }
    return pictures;
  };

  for(bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset and record" : "record");
    program.movieRecord(reset);
    ASSERT_EQ(program.movie.mode, 2u);
    auto recorded = frames(16, true);
    shell.savePath = at("saver.vkv");
    program.movieStop();
    ASSERT_EQ(lastMessage(), "Movie recorded");
    std::string file = contents("saver.vkv");
    ASSERT_GE(file.size(), 12u);
    EXPECT_EQ(file.substr(8, 4), "VKT1") << "the movie starts from a state that holds the save RAM";

    setPad(1);
    passes(3);  // the save RAM moves on past where the recording began
    shell.openPath = at("saver.vkv");
    program.moviePlay();
    ASSERT_EQ(program.movie.mode, 1u);
    auto replayed = frames(16, false);
    ASSERT_EQ(replayed.size(), recorded.size());
    for(size_t n = 0; n < recorded.size(); n++) {
      ASSERT_FALSE(recorded[n].empty());
      EXPECT_TRUE(replayed[n] == recorded[n]) << "frame " << n;
    }
    program.movieStop();
  }
}

// Both dialogs start beside the game; the save dialog offers the game's
// name as the movie's, the open dialog no name.
TEST_F(Movies, TheDialogsStartBesideTheGame) {
  open();
  program.movieRecord(false);
  program.movieStop();
  shell.openPath = "";
  program.moviePlay();
  ASSERT_EQ(shell.movieDialogs.size(), 2u);
  for(auto& dialog : shell.movieDialogs) {
    EXPECT_EQ(std::string(dialog.folder.data()), std::string(at().data()));
    ASSERT_EQ(dialog.filters.size(), 1u);
    EXPECT_EQ(std::string(dialog.filters[0].data()), "Movies.Movies|*.vkv");
  }
  EXPECT_EQ(std::string(shell.movieDialogs[0].name.data()), "Counter.vkv");
  EXPECT_EQ(shell.movieDialogs[1].name.size(), 0u);
}

// However the recording ends, and whether the game is a file or a folder,
// the movie is offered the game's name.
TEST_F(Movies, AStoppedRecordingIsOfferedTheGamesName) {
  struct Case {
    const char* what;
    bool folderGame;
    bool byClosing;
  };
  for(auto item : {Case{"Stop", false, false}, Case{"the game closed", false, true},
                   Case{"Stop in a game folder", true, false}}) {
    SCOPED_TRACE(item.what);
    std::filesystem::remove_all(native("Counter.sfc"));
    open(item.folderGame);
    shell.movieDialogs.clear();
    program.movieRecord(false);
    ASSERT_EQ(program.movie.mode, 2u);
    if(item.byClosing) program.closeGame();
    else program.movieStop();
    ASSERT_EQ(shell.movieDialogs.size(), 1u);
    EXPECT_EQ(std::string(shell.movieDialogs[0].title.data()), "Movies.SaveMovie");
    EXPECT_EQ(std::string(shell.movieDialogs[0].name.data()), "Counter.vkv");
    if(console.loaded()) program.closeGame();
  }
}

TEST_F(Movies, BadFilesAreRefusedWithoutTouchingTheGame) {
  open();
  passes(2);
  auto synchronized = console.serialize(true);
  auto unsynchronized = console.serialize(false);
  auto movie = [](const char* signature, const molv::serializer& state, uint32_t claimed, const std::string& log) {
    std::string bytes = signature;
    for(uint32_t n = 0; n < 4; n++) bytes += char(claimed >> n * 8);
    bytes.append((const char*)state.data(), state.size());
    return bytes + log;
  };
  molv::serializer none;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
    {"other signature", movie("VKV2", synchronized, synchronized.size(), "")},
    {"other signature, power-on", movie("XXXX", none, 0, "ab")},
    {"state cut short", movie("VKV1", synchronized, synchronized.size() + 1, "")},
    {"unsynchronized state", movie("VKV1", unsynchronized, unsynchronized.size(), "ab")},
    {"shorter than its header", "VKV1\x01"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    put("bad.vkv", item.bytes);
    shell.openPath = at("bad.vkv");
    passes(1);
    uint32_t before = counter();
    shell.messages.clear();
    program.moviePlay();
    EXPECT_EQ(lastMessage(), "Movie format is not supported");
    EXPECT_EQ(program.movie.mode, 0u);
    EXPECT_EQ(counter(), before);
  }
  // A file that cannot be opened says nothing.
  shell.messages.clear();
  shell.openPath = at("missing.vkv");
  program.moviePlay();
  EXPECT_TRUE(shell.messages.empty());
}

TEST_F(Movies, AnOddTrailingByteIsIgnored) {
  open();
  std::string file = "VKV1";
  file += std::string(4, '\0');
  file += std::string("\x01\x00\x02\x00\x03", 5);
  put("odd.vkv", file);
  shell.openPath = at("odd.vkv");
  program.moviePlay();
  ASSERT_EQ(program.movie.mode, 1u);
  EXPECT_EQ(program.movie.log.size(), 2u);
  EXPECT_EQ(program.inputPoll(0, 1, 0), 1);
  EXPECT_EQ(program.inputPoll(0, 1, 0), 2);
  EXPECT_EQ(program.movie.mode, 0u);
}

TEST_F(Movies, BlockedInputIsLoggedAsZero) {
  open();
  passes(2);
  settings.input.defocus = "Block";
  program.setFocused(false);
  setPad(1);
  program.movieRecord(false);
  passes(4);
  ASSERT_GT(program.movie.log.size(), 0u);
  EXPECT_EQ(std::count(program.movie.log.begin(), program.movie.log.end(), 0), int64_t(program.movie.log.size()));
  program.movieStop();

  // Playing back unfocused still returns the logged values.
  put("one.vkv", std::string("VKV1\0\0\0\0\x01\x00\x01\x00", 12));
  shell.openPath = at("one.vkv");
  program.moviePlay();
  EXPECT_EQ(program.inputPoll(0, 1, 0), 1);
}

TEST_F(Movies, WhatStopsOrRefusesARecording) {
  open();
  passes(2);
  // Nothing to start from: no recording.
  console.emptyStates = true;
  program.movieRecord(false);
  EXPECT_EQ(program.movie.mode, 0u);
  EXPECT_EQ(lastMessage(), "Movie could not be recorded");
  console.emptyStates = false;

  // Record while recording does nothing.
  program.movieRecord(false);
  ASSERT_EQ(program.movie.mode, 2u);
  passes(2);
  auto logged = program.movie.log.size();
  program.movieRecord(true);
  EXPECT_EQ(program.movie.log.size(), logged);

  // A state load stops the movie (no file chosen: not recorded).
  ASSERT_TRUE(program.saveState("Quick/Slot 1"));
  ASSERT_TRUE(program.loadState("Quick/Slot 1"));
  EXPECT_EQ(program.movie.mode, 0u);
  EXPECT_NE(std::find(shell.messages.begin(), shell.messages.end(), "Movie not recorded"), shell.messages.end());

  // So does a reset; a file that cannot be written is reported.
  program.movieRecord(false);
  shell.savePath = at("no/such/folder/run.vkv");
  program.reset();
  EXPECT_EQ(program.movie.mode, 0u);
  EXPECT_NE(std::find(shell.messages.begin(), shell.messages.end(), "Movie could not be recorded"),
            shell.messages.end());
  EXPECT_FALSE(present("no"));

  // Closing the game while recording offers the save.
  program.movieRecord(false);
  shell.fileDialogs.clear();
  program.closeGame();
  EXPECT_EQ(shell.fileDialogs, (std::vector<std::string>{"Movies.SaveMovie"}));
}

}

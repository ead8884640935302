#pragma once

// The program core on a running game: a test game that counts frames in
// work RAM, copies the first pad to work RAM and shows the count as the
// backdrop colour; a shell with a frame buffer, a sound counter, scripted
// input and file dialogs; and a console whose states can be made to fail.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <superfamicom/interface/interface.hpp>

#include "../frontend-program-core/fixture.hpp"
#include "../headless/rom-builder.hpp"

namespace tarquil::test {

// $7E0010: frames counted by the NMI; $7E0012: the first pad as the
// auto-read left it; the backdrop shows the count.
inline auto counterGame() -> std::string {
  Headless::LoROMBuilder rom;
  Headless::putCounterStart(rom);
  rom.put(Headless::NmiBody, {
    0x9c, 0x21, 0x21,        // stz $2121
    0xa5, 0x10, 0x8d, 0x22, 0x21,  // lda $10; sta $2122
    0xa5, 0x11, 0x29, 0x7f, 0x8d, 0x22, 0x21,  // lda $11; and #$7f; sta $2122
    0xc2, 0x20, 0x68, 0x40,  // rep #$20; pla; rti
  });
  auto image = rom.build(0x8000, 0x8100);
  return std::string((const char*)image.data(), image.size());
}

struct PlayShell : RecordingShell {
  auto translate(const molv::string& key) -> molv::string override {
    static const std::map<std::string, std::string> english = {
      {"States.Saved", "Saved [|]"}, {"States.Loaded", "Loaded"}, {"States.NotFound", "[|] not found"},
      {"States.incompatibleFormat", "[|] is in incompatible format"},
      {"States.UnableToWriteToDisk", "Unable to write [|] to disk"}, {"States.FailedToSave", "Failed to save [|]"},
      {"Tools.SaveState.Slot", "Slot"}, {"Rewind.HistoryExhausted", "Rewind history exhausted"},
      {"Common.Fps", "fps"}, {"Program.CapturedScreenshot", "Captured screenshot"},
      {"Movies.formatNotSupported", "Movie format is not supported"},
      {"Movies.playbackStopped", "Movie playback stopped"}, {"Movies.playbackStarted", "Movie playback started"},
      {"Movies.recordingStarted", "Movie recording started"}, {"Movies.MovieRecorded", "Movie recorded"},
      {"Movies.MovieNotRecorded", "Movie not recorded"}, {"Movies.cantRecord", "Movie could not be recorded"},
    };
    auto found = english.find(key.data());
    return found != english.end() ? molv::string{found->second.c_str()} : RecordingShell::translate(key);
  }

  auto focused() -> bool override { return focus; }
  auto paused() -> bool override { return pause; }
  auto frameAdvance() -> bool override { return advance; }
  auto fastForwarding() -> bool override { return fastForward; }
  auto rewinding() -> bool override { return rewind; }
  auto seconds() -> uint64_t override { return clock; }

  auto videoSize(uint32_t& width, uint32_t& height) -> void override { width = 1280, height = 960; }
  auto videoAcquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool override {
    acquired = {width, height};
    if(!hasBuffer) return false;
    buffer.assign(size_t(width) * height, 0);
    data = buffer.data(), pitch = width * 4;
    return true;
  }
  auto videoOutput(uint32_t width, uint32_t height) -> void override { outputs++, output = {width, height}; }
  auto audioOutput(const double* samples) -> void override {
    audioFrames++;
    if(samples[0] != 0.0 || samples[1] != 0.0) loudFrames++;
  }
  auto inputValue(uint32_t port, uint32_t device, uint32_t input) -> int16_t override {
    (void)port, (void)device, (void)input;
    polls++;
    // Every button of every pad follows the script.
    return pad;
  }
  auto saveFile(const FileDialog& dialog) -> molv::string override {
    fileDialogs.push_back(dialog.title.data());
    movieDialogs.push_back(dialog);
    return savePath;
  }
  auto openFile(const FileDialog& dialog) -> molv::string override {
    fileDialogs.push_back(dialog.title.data());
    movieDialogs.push_back(dialog);
    return openPath;
  }
  auto movieMenus(uint32_t mode) -> void override { menuModes.push_back(mode); }
  auto updateStateMenus() -> void override { stateMenus++; }
  auto stateEvent(const molv::string& name) -> void override { stateEvents.push_back(name.data()); }

  bool focus = true, pause = false, advance = false, fastForward = false, rewind = false;
  uint64_t clock = 0;
  bool hasBuffer = true;
  std::vector<uint32_t> buffer;
  std::pair<uint32_t, uint32_t> acquired, output;
  uint32_t outputs = 0, audioFrames = 0, loudFrames = 0, polls = 0, stateMenus = 0;
  int16_t pad = 0;
  molv::string savePath, openPath;
  std::vector<std::string> fileDialogs, stateEvents;
  std::vector<FileDialog> movieDialogs;
  std::vector<uint32_t> menuModes;
};

// The real console, whose states can be made to come out empty or be
// refused, and whose frame skip can be set.
struct TestConsole : LoggingConsole {
  auto serialize(bool synchronize) -> molv::serializer override {
    if(emptyStates) return {};
    return LoggingConsole::serialize(synchronize);
  }
  auto unserialize(molv::serializer& state, bool madeHere) -> bool override {
    if(refuseStates) return false;
    return LoggingConsole::unserialize(state, madeHere);
  }
  auto frameSkip() -> uint32_t override { return skip; }
  bool emptyStates = false, refuseStates = false;
  uint32_t skip = 0;
};

struct RunningGame : ScratchFolder {
  PlayShell shell;
  TestConsole console;
  ProgramBinding binding;

  void SetUp() override {
    ScratchFolder::SetUp();
    settings = Settings{};
    settings.emulator.hack.entropy = "None";
    settings.emulator.autoSaveMemory.enable = false;
    program.runner = Runner{};
    program.movie = {};
    program.lastFrame = {};
    program.mute = 0;
    binding.bind(shell, console, at());
  }
  void TearDown() override {
    program.movie = {};
    binding.unbind(console);
    program.runner = Runner{};
    program.lastFrame = {};
    program.writePng = {};
    ScratchFolder::TearDown();
  }

  // Opens the counter game as a file (or a game folder) in the scratch folder.
  auto open(bool asFolder = false) -> void {
    if(asFolder) {
      folder("Counter.sfc");
      put("Counter.sfc/program.rom", counterGame());
      program.gameQueue.append(molv::string{"Auto;", at("Counter.sfc/")});
    } else {
      put("Counter.sfc", counterGame());
      program.gameQueue.append(molv::string{"Auto;", at("Counter.sfc")});
    }
    program.openGame();
    ASSERT_TRUE(console.loaded());
  }
  auto counter() -> uint32_t { return console.read(0x7e0010) | console.read(0x7e0011) << 8; }
  auto pad() -> uint32_t { return console.read(0x7e0012) | console.read(0x7e0013) << 8; }
  // The count the last picture shows: its backdrop colour, whose red and
  // blue the picture holds the other way round from colour memory.
  auto shown() -> uint32_t {
    uint32_t v = program.lastFrame.data[program.lastFrame.pitch / 2 * 100 + 10];
    return (v >> 10 & 31) | (v & 0x3e0) | (v & 31) << 10;
  }
  // How far the picture is ahead of the machine, in frames.
  auto ahead() -> uint32_t { return (shown() - counter()) & 0x7fff; }
  auto passes(uint32_t count) -> void {
    for(uint32_t n = 0; n < count; n++) program.main();
  }
  auto lastMessage() -> std::string { return shell.messages.empty() ? "" : shell.messages.back(); }
};

}

#pragma once

// The program core on a running game: a test game that counts frames in
// work RAM, copies the first pad to work RAM and shows the count as the
// backdrop colour; the fake drivers, with every controller input on the
// fake pad's button; a shell with scripted file dialogs; and a console
// whose states can be made to fail.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/input-manager.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/decode/zip.hpp>
#include <superfamicom/interface/interface.hpp>

#include "../frontend-program-core/fake-drivers.hpp"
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

// The member names of the state archive at path, in its order; none when it
// cannot be read.
inline auto archiveMembers(const molv::string& path) -> std::vector<std::string> {
  molv::Decode::ZIP zip;
  std::vector<std::string> names;
  if(!zip.open(path)) return names;
  for(auto& file : zip.file) names.push_back(file.name.data());
  return names;
}

struct PlayShell : RecordingShell {
  auto translate(const molv::string& key) -> molv::string override {
    static const std::map<std::string, std::string> english = {
      {"States.Saved", "Saved [|]"}, {"States.Loaded", "Loaded [|]"}, {"States.NotFound", "[|] not found"},
      {"States.NoGameOpen", "No game is open"}, {"Tools.LoadState.SelectedStateSlot", "Selected state slot"},
      {"States.incompatibleFormat", "[|] is in incompatible format"},
      {"States.UnableToWriteToDisk", "Unable to write [|] to disk"}, {"States.FailedToSave", "Failed to save [|]"},
      {"States.savedDamagedArchiveKept", "Saved [|]: the damaged state archive was kept as |"},
      {"States.notLoadedDamagedArchive", "[|] not loaded: the state archive | is damaged"},
      {"States.notSavedDamagedArchiveKept", "[|] not saved: the damaged state archive was kept as |"},
      {"States.NotFoundKept", "[|] not found: a damaged state archive was kept as |"},
      {"States.tryAgainArchiveBusy", "Try [|] again: the state archive | is in use by another program"},
      {"States.nothingDoneLockUnusable", "Nothing was done with [|]: the state archive's lock file | |"},
      {"States.lock.folder", "is a folder"}, {"States.lock.pipe", "is a named pipe"},
      {"States.lock.socket", "is a socket"}, {"States.lock.device", "is a device"},
      {"States.lock.deadLink", "is a link to nothing"},
      {"States.lock.cannotMake", "cannot be made: its folder is missing or not writable"},
      {"States.lock.cannotOpen", "cannot be opened"}, {"States.lock.cannotLock", "cannot be locked on this drive"},
      {"States.nameTaken", "A state named [|] already exists"},
      {"Rewind.HistoryExhausted", "Rewind history exhausted"},
      {"Common.Fps", "fps"}, {"Program.CapturedScreenshot", "Captured screenshot"},
      {"Program.CapturedScreenshotIn", "Captured screenshot [|] in |"},
      {"Movies.formatNotSupported", "Movie format is not supported"},
      {"Movies.playbackStopped", "Movie playback stopped"}, {"Movies.playbackStarted", "Movie playback started"},
      {"Movies.recordingStarted", "Movie recording started"}, {"Movies.MovieRecorded", "Movie recorded"},
      {"Movies.MovieNotRecorded", "Movie not recorded"}, {"Movies.cantRecord", "Movie could not be recorded"},
    };
    if(key == "Tools.SaveState.Slot") return slotWord.c_str();
    auto found = english.find(key.data());
    return found != english.end() ? molv::string{found->second.c_str()} : RecordingShell::translate(key);
  }

  auto focused() -> bool override { return focus; }
  auto seconds() -> uint64_t override { return clock; }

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

  bool focus = true;
  std::string slotWord = "Slot";
  uint64_t clock = 0;
  uint32_t stateMenus = 0;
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
  auto serialize(molv::serializer& into, bool synchronize) -> bool override {
    if(emptyStates) return false;
    return LoggingConsole::serialize(into, synchronize);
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
  FakeVideo fakeVideo;
  FakeAudio fakeAudio;
  FakeInput fakeInput;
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
    program.hurried = false;
    binding.bind(shell, console, at());
    // No sizes told in an earlier test.
    program.setScalingInfo(false);
    program.setFocused(true);
    program.setRunMode(RunMode::Normal);
    program.video = &fakeVideo;
    program.audio = &fakeAudio;
    program.input = &fakeInput;
    fakeVideo.create("Fake");
    fakeVideo.last->format = "ARGB24";
    fakeAudio.create("Fake");
    fakeInput.create("Fake");
  }
  void TearDown() override {
    program.movie = {};
    binding.unbind(console);
    program.runner = Runner{};
    program.lastFrame = {};
    program.writePng = {};
    restoreDrivers();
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
    // Every controller input but the turbo ones reads the fake pad's button.
    inputManager.host = &program.inputHost;
    inputManager.window = &program.windowState;
    inputManager.initialize();
    // The clock stands still: without an interval every pass polls.
    inputManager.pollInterval = 0;
    inputManager.poll();
    for(auto& port : inputManager.ports) {
      for(auto& device : port.devices) {
        for(auto& mapping : device.mappings) {
          if(mapping.name.beginsWith("Turbo ")) continue;
          mapping.setAssignment("0x7/3/0", 0);
          mapping.bind();
        }
      }
    }
    setPad(0);
  }
  // The fake pad's button, which every controller input follows.
  auto setPad(int16_t value) -> void {
    fakeInput.last->held = value;
    (*fakeInput.last->joypad)[3][0].value = value;
  }
  auto video() -> FakeVideoDriver& { return *fakeVideo.last; }
  auto sound() -> FakeAudioDriver& { return *fakeAudio.last; }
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

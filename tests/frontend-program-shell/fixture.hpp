/*
 * Gives each test a program wired to recorders and fakes, and undoes the wiring afterwards. The
 * program calls out through its shell pointer; the recorder answers from plain fields that a test
 * sets beforehand and keeps what it is told in fields the test reads later. The program outlives a
 * single test, so SetUp clears the state an earlier one may have left. A test that needs other
 * answers derives from the recorder and points the program at its own shell.
 */
#pragma once

// The program with the real console, the fake drivers behind the three
// front objects, a private mixer, and a shell that records the windows' side:
// status labels, errors, run mode, full screen, the clock.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/input-manager.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <superfamicom/interface/interface.hpp>

#include "../frontend-program-core/fake-drivers.hpp"
#include "../frontend-program-running/running.hpp"

namespace tarquil::test {

struct ShellRecorder : RecordingShell {
  auto translate(const molv::string& key) -> molv::string override {
    // The "|" marks where the driver's name goes: with "Broken Video" the text reads "Failed to
    // initialize [Broken Video] video driver". A key that is not listed gets the base shell's
    // answer.
    static const std::map<std::string, std::string> english = {
      {"Program.Unloaded", "Unloaded"}, {"Program.Paused", "Paused"}, {"Tools.RunMode.FrameAdvance", "Frame Advance"},
      {"Settings.Drivers.Video.failedToInitialize", "Failed to initialize [|] video driver"},
      {"Settings.Drivers.Audio.failedToInitialize", "Failed to initialize [|] audio driver"},
      {"Settings.Drivers.Input.failedToInitialize", "Failed to initialize [|] input driver"},
    };
    auto found = english.find(key.data());
    return found != english.end() ? molv::string{found->second.c_str()} : RecordingShell::translate(key);
  }
  auto milliseconds() -> uint64_t override { return clock; }
  // Counts the questions so a test can tell how often the focus was asked for; the comma operator
  // then returns the focus, not the count.
  auto focused() -> bool override { return focusAsked++, focus; }
  auto showRunMode(RunMode to) -> void override { mode = to; }
  // Each call appends, so a label sent twice shows up as an extra entry.
  auto setStatusLeft(const molv::string& text) -> void override { lefts.push_back(text.data()); }
  auto setStatusRight(const molv::string& text) -> void override { rights.push_back(text.data()); }
  auto mainWindowActive() -> bool override { return active; }
  auto pseudoFullScreen() -> bool override { return pseudo; }
  auto setPseudoFullScreen(bool on) -> void override { pseudo = on; }
  auto speedMultiplier() -> molv::string override { return multiplier; }
  auto hideMainWindow() -> void override { hides++; }
  auto exit() -> void override { exits++; }
  auto viewport() -> uintptr_t override { return 0x1234; }
  auto createMainWindow() -> void override { windows++; }
  auto showWarning(const molv::string& text, const molv::string& caption) -> void override {
    warnings.push_back(std::string(caption.data()) + ": " + text.data());
  }
  auto showDriverSettings() -> void override { driverPanels++; }
  // The callback is kept, not run, so a test decides when a pass happens.
  auto onMain(const molv::function<void()>& callback) -> void override { mainLoop = callback; }

  // Time stands still until a test moves it, which makes limits exact to the millisecond.
  uint64_t clock = 1000;
  bool focus = true, active = true, pseudo = false;
  RunMode mode = RunMode::Normal;
  molv::string multiplier = "1.0";
  uint32_t hides = 0, exits = 0, windows = 0, driverPanels = 0, focusAsked = 0;
  std::vector<std::string> lefts, rights, warnings;
  molv::function<void()> mainLoop;
};

struct ProgramShellFixture : ProgramCore {
  ShellRecorder recorder;
  FakeVideo fakeVideo;
  FakeAudio fakeAudio;
  FakeInput fakeInput;
  Emulator::Audio fakeMixer;

  void SetUp() override {
    ProgramCore::SetUp();
    // The pointers are set before setFocused() and setRunMode() below, so whatever those calls
    // report lands in this test's recorder.
    program.shell = &recorder;
    program.video = &fakeVideo;
    program.audio = &fakeAudio;
    program.input = &fakeInput;
    program.mixer = &fakeMixer;
    program.mute = 0;
    program.lock = 0;
    program.quitRequested = false;
    program.runner.frameAdvanceLock = false;
    program.statusMessage = {};
    program.statusTime = 0;
    program.startFullScreen = program.resetDrivers = false;
    program.setFocused(true);
    program.setRunMode(RunMode::Normal);
    inputManager.host = &program.inputHost;
    inputManager.window = &program.windowState;
  }
  void TearDown() override {
    restoreDrivers();
    // The private mixer is destroyed with the fixture, so the program goes back to the global one
    // first.
    program.mixer = &Emulator::audio;
    ProgramCore::TearDown();
  }
  auto openTestGame() -> void {
    put("game.sfc", counterGame());
    queue(at("game.sfc"));
    program.openGame();
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(console.loaded());
  }
};

}

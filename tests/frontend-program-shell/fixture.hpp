#pragma once

// The program with the real console, fake drivers behind the three front
// objects, a private mixer, and a shell that records the windows' side:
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

#include "../frontend-program-running/running.hpp"

namespace tarquil::test {

// A video driver of any name; "Broken..." ones never come up.
struct FakeVideoDriver : kestrin::VideoDriver {
  FakeVideoDriver(kestrin::Video& owner, const molv::string& name) : VideoDriver(owner), name(name) {
    format = "RGB30";
  }
  auto driver() -> molv::string override { return name; }
  auto ready() -> bool override { return !name.beginsWith("Broken"); }
  auto hasFullScreen() -> bool override { return true; }
  auto hasContext() -> bool override { return true; }
  auto hasExclusive() -> bool override { return true; }
  auto hasFormats() -> molv::vector<molv::string> override { return {"RGB30", "ARGB24"}; }
  auto size(uint32_t& width, uint32_t& height) -> void override { width = 1280, height = 960; }
  auto acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool override {
    buffer.assign(size_t(width) * height, 0);
    data = buffer.data(), pitch = width * 4;
    return true;
  }
  auto output(uint32_t width, uint32_t height) -> void override { outputs.push_back({width, height}); }
  molv::string name;
  std::vector<uint32_t> buffer;
  std::vector<std::pair<uint32_t, uint32_t>> outputs;
};

struct FakeVideo : kestrin::Video {
  auto construct(const molv::string& name) -> kestrin::VideoDriver* override {
    if(name == "None") return nullptr;
    return last = new FakeVideoDriver(*this, name);
  }
  FakeVideoDriver* last = nullptr;
};

// An audio driver with its own lists; "Broken..." ones never come up, a
// "Stubborn" one plays at 44,100 Hz whatever rate it is given.
struct FakeAudioDriver : kestrin::AudioDriver {
  FakeAudioDriver(kestrin::Audio& owner, const molv::string& name) : AudioDriver(owner), name(name) {
    device = name == "Other" ? "Speakers" : "Headphones";
    frequency = name == "Other" ? 96000 : 44100;
    latency = name == "Other" ? 40 : 20;
  }
  auto driver() -> molv::string override { return name; }
  auto ready() -> bool override { return !name.beginsWith("Broken"); }
  auto hasBlocking() -> bool override { return true; }
  auto hasDevices() -> molv::vector<molv::string> override { return {"Headphones", "Speakers"}; }
  auto hasFrequencies() -> molv::vector<uint32_t> override { return {44100, 48000, 96000}; }
  auto hasLatencies() -> molv::vector<uint32_t> override { return {20, 40, 60}; }
  auto setFrequency(uint32_t) -> bool override {
    if(name == "Stubborn") frequency = 44100;
    return true;
  }
  auto output(const double frame[]) -> void override { frames.push_back({frame[0], frame[1]}); }
  molv::string name;
  std::vector<std::pair<double, double>> frames;
};

struct FakeAudio : kestrin::Audio {
  auto construct(const molv::string& name) -> kestrin::AudioDriver* override {
    if(name == "None") return nullptr;
    return last = new FakeAudioDriver(*this, name);
  }
  auto fake() -> FakeAudioDriver* { return driver() == "None" ? nullptr : last; }
  FakeAudioDriver* last = nullptr;
};

// An input driver whose poll reports a change of its one key and returns
// its device; "Broken..." ones never come up.
struct FakeInputDriver : kestrin::InputDriver {
  FakeInputDriver(kestrin::Input& owner, const molv::string& name) : InputDriver(owner), name(name) {
    auto pad = new molv::HID::Joypad;
    pad->setID(7);
    for(auto name : {"0", "1"}) (*pad)[3].append(name);
    joypad = molv::shared_pointer<molv::HID::Device>{(molv::HID::Device*)pad};
  }
  auto driver() -> molv::string override { return name; }
  auto ready() -> bool override { return !name.beginsWith("Broken"); }
  auto hasContext() -> bool override { return true; }
  auto acquired() -> bool override { return captured; }
  auto acquire() -> bool override { return captured = true; }
  auto release() -> bool override { return !(captured = false); }
  auto poll() -> molv::vector<molv::shared_pointer<molv::HID::Device>> override {
    polls++;
    auto& button = (*joypad)[3][0];
    if(button.value == 0) owner.doChange(joypad, 3, 0, 0, 1);
    button.value = 1;
    return {joypad};
  }
  auto rumble(uint64_t deviceId, bool enable) -> bool override {
    rumbles.push_back({deviceId, enable});
    return true;
  }
  molv::string name;
  molv::shared_pointer<molv::HID::Device> joypad;
  bool captured = false;
  uint32_t polls = 0;
  std::vector<std::pair<uint64_t, bool>> rumbles;
};

struct FakeInput : kestrin::Input {
  auto construct(const molv::string& name) -> kestrin::InputDriver* override {
    if(name == "None") return nullptr;
    return last = new FakeInputDriver(*this, name);
  }
  auto fake() -> FakeInputDriver* { return driver() == "None" ? nullptr : last; }
  FakeInputDriver* last = nullptr;
};

struct ShellRecorder : RecordingShell {
  auto translate(const molv::string& key) -> molv::string override {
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
  auto focused() -> bool override { return focus; }
  auto paused() -> bool override { return mode == RunMode::Pause; }
  auto frameAdvance() -> bool override { return mode == RunMode::FrameAdvance; }
  auto setRunMode(RunMode to) -> void override { mode = to; }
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
  auto onMain(const molv::function<void()>& callback) -> void override { mainLoop = callback; }
  auto audioOutput(const double* samples) -> void override { sound.push_back({samples[0], samples[1]}); }

  uint64_t clock = 1000;
  std::vector<std::pair<double, double>> sound;
  bool focus = true, active = true, pseudo = false;
  RunMode mode = RunMode::Normal;
  molv::string multiplier = "1.0";
  uint32_t hides = 0, exits = 0, windows = 0, driverPanels = 0;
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
    inputManager.host = &program.inputHost;
  }
  void TearDown() override {
    hotkeyState = Hotkeys{};
    inputManager.host = nullptr;
    inputManager.ports.reset();
    inputManager.hotkeys.reset();
    inputManager.devices.reset();
    program.video = &kestrin::video;
    program.audio = &kestrin::audio;
    program.input = &kestrin::input;
    program.mixer = &Emulator::audio;
    ProgramCore::TearDown();
  }
  auto openTestGame() -> void {
    put("game.sfc", counterGame());
    queue(at("game.sfc"));
    program.openGame();
    ASSERT_TRUE(console.loaded());
  }
};

}

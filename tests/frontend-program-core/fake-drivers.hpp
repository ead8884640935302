#pragma once

// Drivers behind the program's three front objects: a video driver with a
// frame buffer, an audio driver that keeps every frame, an input driver
// with one pad; and the program's real drivers put back after a test.

#include <algorithm>
#include <string>
#include <vector>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/input-manager.hpp>
#include <frontend/program/program.hpp>
#include <kestrin/audio.hpp>
#include <kestrin/input.hpp>
#include <kestrin/video.hpp>
#include <molv/hid.hpp>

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
  auto hasBlocking() -> bool override { return true; }
  auto hasFormats() -> molv::vector<molv::string> override { return {"RGB30", "ARGB24"}; }
  auto size(uint32_t& width, uint32_t& height) -> void override { width = 1280, height = 960; }
  // Without a buffer the acquire fails; the size asked for is kept.
  auto acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool override {
    acquired = {width, height};
    if(!hasBuffer) return false;
    buffer.assign(size_t(width) * height, 0);
    data = buffer.data(), pitch = width * 4;
    return true;
  }
  auto output(uint32_t width, uint32_t height) -> void override { outputs.push_back({width, height}); }
  molv::string name;
  bool hasBuffer = true;
  std::pair<uint32_t, uint32_t> acquired;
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
// "Stubborn" one plays at 44,100 Hz whatever rate it is given, a "Levelled"
// one reports its fill level (empty unless told) and takes rate control.
struct FakeAudioDriver : kestrin::AudioDriver {
  FakeAudioDriver(kestrin::Audio& owner, const molv::string& name) : AudioDriver(owner), name(name) {
    device = name == "Other" ? "Speakers" : "Headphones";
    frequency = name == "Other" ? 96000 : 44100;
    latency = name == "Other" ? 40 : 20;
  }
  auto driver() -> molv::string override { return name; }
  auto ready() -> bool override { return !name.beginsWith("Broken"); }
  auto hasBlocking() -> bool override { return true; }
  auto hasDynamic() -> bool override { return name == "Levelled"; }
  auto level() -> double override { return fill; }
  auto hasDevices() -> molv::vector<molv::string> override { return {"Headphones", "Speakers"}; }
  auto hasFrequencies() -> molv::vector<uint32_t> override { return {44100, 48000, 96000}; }
  auto hasLatencies() -> molv::vector<uint32_t> override { return {20, 40, 60}; }
  auto setFrequency(uint32_t) -> bool override {
    if(name == "Stubborn") frequency = 44100;
    return true;
  }
  auto output(const double frame[]) -> void override { frames.push_back({frame[0], frame[1]}); }
  auto loudFrames() const -> uint32_t {
    return uint32_t(std::count_if(frames.begin(), frames.end(), [](auto& f) { return f.first != 0.0 || f.second != 0.0; }));
  }
  molv::string name;
  std::vector<std::pair<double, double>> frames;
  double fill = 0.0;
};

struct FakeAudio : kestrin::Audio {
  auto construct(const molv::string& name) -> kestrin::AudioDriver* override {
    if(name == "None") return nullptr;
    return last = new FakeAudioDriver(*this, name);
  }
  auto fake() -> FakeAudioDriver* { return driver() == "None" ? nullptr : last; }
  FakeAudioDriver* last = nullptr;
};

// An input driver with one pad whose first button its poll sets to held
// (reporting the change); "Broken..." ones never come up.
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
    if(button.value != held) owner.doChange(joypad, 3, 0, button.value, held);
    button.value = held;
    return {joypad};
  }
  auto rumble(uint64_t deviceId, bool enable) -> bool override {
    rumbles.push_back({deviceId, enable});
    return true;
  }
  molv::string name;
  molv::shared_pointer<molv::HID::Device> joypad;
  int16_t held = 1;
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

// The program's real driver front objects again; no mappings, hotkeys
// or held keys outlive the test.
inline auto restoreDrivers() -> void {
  hotkeyState = Hotkeys{};
  inputManager.host = nullptr;
  inputManager.ports.reset();
  inputManager.hotkeys.reset();
  inputManager.devices.reset();
  program.video = &kestrin::video;
  program.audio = &kestrin::audio;
  program.input = &kestrin::input;
}

}

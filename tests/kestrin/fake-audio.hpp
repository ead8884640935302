#pragma once
// An audio driver that records what reaches it and answers as scripted, and a
// front object that builds it for the name "Fake" and records the names it was
// asked to build.

#include <string>
#include <vector>

#include <kestrin/audio.hpp>

namespace kestrin::test {

struct FakeAudioDriver : AudioDriver {
  using AudioDriver::AudioDriver;

  auto create() -> bool override { return createResult; }
  auto driver() -> molv::string override { return "Fake"; }
  auto hasBlocking() -> bool override { return true; }
  auto hasDynamic() -> bool override { return reportsLevel && rateControl; }
  auto hasLevel() -> bool override { return reportsLevel; }
  auto hasChannels() -> molv::vector<uint32_t> override { return {1, 2, 4}; }
  auto hasFrequencies() -> molv::vector<uint32_t> override { return {44100, 48000}; }
  auto hasLatencies() -> molv::vector<uint32_t> override { return {0, 40}; }
  auto hasDevices() -> molv::vector<molv::string> override { return {"Default", "Speakers"}; }

  auto setBlocking(bool value) -> bool override { calls.push_back(value ? "blocking on" : "blocking off"); return answer; }
  auto setDynamic(bool value) -> bool override { calls.push_back(value ? "dynamic on" : "dynamic off"); return answer; }
  auto setChannels(uint32_t) -> bool override { calls.push_back("channels"); return answer; }
  auto setFrequency(uint32_t) -> bool override { calls.push_back("frequency"); return answer; }
  auto setLatency(uint32_t) -> bool override { calls.push_back("latency"); return answer; }
  auto setDevice(molv::string) -> bool override { calls.push_back("device"); return answer; }

  auto clear() -> void override { calls.push_back("clear"); }
  auto level() -> double override { return scriptedLevel; }
  auto output(const double frame[]) -> void override {
    lastFrame = frame;
    frames.emplace_back(frame, frame + channels);
  }

  bool createResult = true;
  bool reportsLevel = true;  // level() tells the fill
  bool rateControl = true;   // and the driver supports rate control
  bool answer = true;
  double scriptedLevel = 0.5;
  std::vector<std::string> calls;
  std::vector<std::vector<double>> frames;
  const double* lastFrame = nullptr;
};

struct FakeAudio : Audio {
  auto construct(const molv::string& name) -> AudioDriver* override {
    names.push_back(name);
    if(name == "Fake" || fakeEveryName) return fake = new FakeAudioDriver(*this);
    return Audio::construct(name);
  }

  // A fake driver with rate control on at 48 kHz and two resamplers.
  auto dynamicFake() -> FakeAudioDriver& {
    create("Fake");
    setChannels(2);
    setDynamic(true);
    fake->calls.clear();
    return *fake;
  }

  std::vector<molv::string> names;
  FakeAudioDriver* fake = nullptr;
  bool fakeEveryName = false;  // keeps the platform's own drivers out
};

}

#pragma once

// The audio front object and the audio driver interface. The bare interface
// is the "None" driver: it supports nothing, accepts every call and plays
// nothing. With dynamic rate control on, the front object resamples every
// channel by the driver's fill level before the driver sees the frame.
// Steering does the same with dynamic rate control off, for a driver that
// reports a level (with or without rate control of its own): the program asks for it while video sync paces the
// emulation and audio sync is on, where a display slower or faster than the
// console would otherwise drain or overfill the queue.

#include <cstdint>

#include <molv/dsp/cubic-resampler.hpp>
#include <molv/string.hpp>
#include <molv/unique-pointer.hpp>
#include <molv/vector.hpp>

namespace kestrin {

struct Audio;

struct AudioDriver {
  explicit AudioDriver(Audio& owner) : owner(owner) {}
  virtual ~AudioDriver() = default;

  virtual auto create() -> bool { return true; }
  virtual auto driver() -> molv::string { return "None"; }
  virtual auto ready() -> bool { return true; }

  virtual auto hasExclusive() -> bool { return false; }
  virtual auto hasContext() -> bool { return false; }
  virtual auto hasDevices() -> molv::vector<molv::string> { return {"Default"}; }
  virtual auto hasBlocking() -> bool { return false; }
  virtual auto hasDynamic() -> bool { return false; }
  // Whether level() tells the real fill, which steering needs.
  virtual auto hasLevel() -> bool { return hasDynamic(); }
  virtual auto hasChannels() -> molv::vector<uint32_t> { return {2}; }
  virtual auto hasFrequencies() -> molv::vector<uint32_t> { return {48000}; }
  virtual auto hasLatencies() -> molv::vector<uint32_t> { return {0}; }

  virtual auto setExclusive(bool) -> bool { return true; }
  virtual auto setContext(uintptr_t) -> bool { return true; }
  virtual auto setDevice(molv::string) -> bool { return true; }
  virtual auto setBlocking(bool) -> bool { return true; }
  virtual auto setDynamic(bool) -> bool { return true; }
  virtual auto setChannels(uint32_t) -> bool { return true; }
  virtual auto setFrequency(uint32_t) -> bool { return true; }
  virtual auto setLatency(uint32_t) -> bool { return true; }

  virtual auto clear() -> void {}
  // Fill of the output buffer, 0.0 empty to 1.0 full.
  virtual auto level() -> double { return 0.5; }
  // One frame, `channels` samples, full scale -1.0 .. 1.0.
  virtual auto output(const double frame[]) -> void { (void)frame; }

  Audio& owner;
  bool exclusive = false;
  uintptr_t context = 0;
  molv::string device = "Default";
  bool blocking = false;
  bool dynamic = false;
  uint32_t channels = 2;
  uint32_t frequency = 48000;
  uint32_t latency = 0;  // milliseconds; frames per block for waveOut
};

struct Audio {
  // Frames handed on by rate control carry at most this many samples.
  static constexpr uint32_t MaximumChannels = 8;

  static auto hasDrivers() -> molv::vector<molv::string>;
  static auto preferredDriver() -> molv::string { return "WASAPI"; }
  static auto defaultDriver() -> molv::string { return "waveOut"; }

  Audio();
  virtual ~Audio();
  Audio(const Audio&) = delete;
  auto operator=(const Audio&) -> Audio& = delete;

  // Replaces the driver (an empty name takes the preferred one, an unknown
  // name the "None" driver) and returns the new driver's create result.
  auto create(molv::string name) -> bool;

  auto driver() -> molv::string { return _driver->driver(); }
  auto ready() -> bool { return _driver->ready(); }

  auto hasExclusive() -> bool { return _driver->hasExclusive(); }
  auto hasContext() -> bool { return _driver->hasContext(); }
  auto hasDevices() -> molv::vector<molv::string> { return _driver->hasDevices(); }
  auto hasBlocking() -> bool { return _driver->hasBlocking(); }
  auto hasDynamic() -> bool { return _driver->hasDynamic(); }
  auto hasChannels() -> molv::vector<uint32_t> { return _driver->hasChannels(); }
  auto hasFrequencies() -> molv::vector<uint32_t> { return _driver->hasFrequencies(); }
  auto hasLatencies() -> molv::vector<uint32_t> { return _driver->hasLatencies(); }

  auto exclusive() const -> bool { return _driver->exclusive; }
  auto context() const -> uintptr_t { return _driver->context; }
  auto device() const -> molv::string { return _driver->device; }
  auto blocking() const -> bool { return _driver->blocking; }
  auto dynamic() const -> bool { return _driver->dynamic; }
  auto channels() const -> uint32_t { return _driver->channels; }
  auto frequency() const -> uint32_t { return _driver->frequency; }
  auto latency() const -> uint32_t { return _driver->latency; }

  auto setExclusive(bool exclusive) -> bool;
  auto setContext(uintptr_t context) -> bool;
  auto setDevice(molv::string device) -> bool;
  auto setBlocking(bool blocking) -> bool;
  auto setDynamic(bool dynamic) -> bool;
  // Asked for once per picture; a change resets the resamplers.
  auto setSteering(bool steering) -> void;
  auto setChannels(uint32_t channels) -> bool;
  auto setFrequency(uint32_t frequency) -> bool;
  auto setLatency(uint32_t latency) -> bool;

  auto clear() -> void;
  auto level() -> double { return _driver->level(); }
  // One frame of `count` samples from the mixer.
  auto output(const double frame[], uint32_t count) -> void;
  auto resetResamplers() -> void;

  auto resamplers() const -> const molv::vector<molv::DSP::CubicResampler>& { return _resamplers; }

protected:
  // The driver for an exact name, or null when the name is not known here.
  virtual auto construct(const molv::string& name) -> AudioDriver*;

private:
  auto updateSteering() -> void;

  molv::unique_pointer<AudioDriver> _driver;
  bool _steer = false;     // asked for by the program
  bool _steering = false;  // asked for and the driver reports a level
  molv::vector<molv::DSP::CubicResampler> _resamplers;
};

// The program's one audio front object.
extern Audio audio;

// The platform's drivers by name; null for a name it does not know.
auto constructAudioDriver(Audio& owner, const molv::string& name) -> AudioDriver*;

}

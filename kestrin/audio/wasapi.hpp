#pragma once

// "WASAPI": Windows Core Audio on a render endpoint chosen by name, in shared
// mode (the mixer's format) or exclusive mode (the device's own format, the
// feeding thread under the "Pro Audio" scheduler class). Frames are queued
// until a device buffer's worth is ready, then written when the device's
// buffer event says there is room. The level counts the queue and what the
// device still holds (its padding at the last write, less what it has played
// since) against three device buffers: half full, the device still holds
// half a buffer when the queue has gathered the next one.

#include <kestrin/audio.hpp>
#include <kestrin/timed-wait.hpp>

#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

namespace kestrin {

struct AudioWASAPI : AudioDriver {
  struct Device {
    molv::string id;    // endpoint ID
    molv::string name;  // friendly name, made unique within the list
  };

  static constexpr uint32_t QueueFrames = 65536;
  static constexpr uint32_t QueueChannels = 8;

  explicit AudioWASAPI(Audio& owner);
  ~AudioWASAPI() override;

  auto create() -> bool override;
  auto driver() -> molv::string override { return "WASAPI"; }
  auto ready() -> bool override { return isReady; }

  auto hasExclusive() -> bool override { return true; }
  auto hasDevices() -> molv::vector<molv::string> override;
  auto hasBlocking() -> bool override { return true; }
  auto hasChannels() -> molv::vector<uint32_t> override { return {channels}; }
  auto hasFrequencies() -> molv::vector<uint32_t> override { return {frequency}; }
  auto hasLatencies() -> molv::vector<uint32_t> override { return {0, 20, 40, 60, 80, 100}; }
  auto hasLevel() -> bool override { return true; }

  auto setExclusive(bool) -> bool override { return initialize(); }
  auto setDevice(molv::string) -> bool override { return initialize(); }
  auto setFrequency(uint32_t) -> bool override { return initialize(); }
  auto setLatency(uint32_t) -> bool override { return initialize(); }

  auto clear() -> void override;
  auto level() -> double override;
  auto output(const double frame[]) -> void override;

  auto initialize() -> bool;
  auto teardown() -> void;
  auto enumerate() -> void;
  // Hands the device as many queued frames as it has room for; how many.
  auto write() -> uint32_t;
  // After a device error: opens the stream again, or reports not ready.
  auto recover(HRESULT result) -> void;

  molv::vector<Device> devices;
  bool isReady = false;
  uint32_t mode = 0;       // 1 integer PCM, 3 IEEE float
  uint32_t precision = 0;  // bits per sample
  uint32_t queueRead = 0;
  uint32_t queueWrite = 0;
  uint32_t queueCount = 0;
  IMMDeviceEnumerator* enumerator = nullptr;
  IMMDevice* audioDevice = nullptr;
  IAudioClient* audioClient = nullptr;
  IAudioRenderClient* renderClient = nullptr;
  HANDLE eventHandle = nullptr;
  HANDLE taskHandle = nullptr;
  int64_t devicePeriod = 0;     // 100 ns units
  int64_t bufferDuration = 0;   // 100 ns units, as the client was initialised
  uint32_t bufferSize = 0;      // frames
  uint32_t waitLimit = 0;       // milliseconds a blocking output waits for the device
  uint32_t missedWaits = 0;     // blocking writes in a row that found no room
  uint32_t padding = 0;         // frames the device held after the last write
  int64_t paddingTime = 0;      // when, in microseconds
  double queue[QueueFrames][QueueChannels];
};

}

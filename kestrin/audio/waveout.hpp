#pragma once

// "waveOut": 16-bit stereo at 44,100, 48,000 or 96,000 Hz (44,100 Hz when the
// device refuses the rate asked for) through the multimedia waveOut
// functions, in 32 prepared blocks of `latency` frames each. A block is
// filled only while the device is done with it; the system's callback counts
// finished blocks, which gives the fill level that steers the rate.

#include <kestrin/audio.hpp>

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

namespace kestrin {

struct AudioWaveOut : AudioDriver {
  struct Device {
    uint32_t id;  // waveOut device index
    molv::string name;
  };

  static constexpr uint32_t BlockCount = 32;
  static constexpr uint32_t FallbackFrequency = 44100;
  // Blocks filled before the first is written.
  static constexpr uint32_t PrimeBlocks = BlockCount / 4;

  explicit AudioWaveOut(Audio& owner) : AudioDriver(owner) {}
  ~AudioWaveOut() override { teardown(); }

  auto create() -> bool override;
  auto driver() -> molv::string override { return "waveOut"; }
  auto ready() -> bool override { return handle != nullptr; }

  auto hasDevices() -> molv::vector<molv::string> override;
  auto hasBlocking() -> bool override { return true; }
  auto hasDynamic() -> bool override { return true; }
  auto hasFrequencies() -> molv::vector<uint32_t> override { return {44100, 48000, 96000}; }
  auto hasLatencies() -> molv::vector<uint32_t> override { return {512, 384, 320, 256, 192, 160, 128, 96, 80, 64, 48, 40, 32}; }

  auto setDynamic(bool) -> bool override { return initialize(); }
  auto setFrequency(uint32_t) -> bool override { return initialize(); }
  auto setLatency(uint32_t) -> bool override { return initialize(); }

  auto clear() -> void override;
  auto level() -> double override;
  auto output(const double frame[]) -> void override;

  auto initialize() -> bool;
  auto teardown() -> void;
  auto devices() -> molv::vector<Device>;
  // Whether the device is done with the current block, waiting for it (on
  // the callback's event) a bounded time when the caller wants to be paced.
  auto available() -> bool;
  static auto CALLBACK callback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) -> void;

  HWAVEOUT handle = nullptr;
  molv::vector<WAVEHDR> headers;
  uint32_t frameCount = 0;  // frames per block
  uint32_t blockCount = BlockCount;
  uint32_t frameIndex = 0;
  uint32_t blockIndex = 0;
  std::atomic<int32_t> blockQueue{0};  // blocks held or written and not finished
  bool stalled = false;  // the device finished nothing through a whole wait
  bool primed = false;  // the first blocks have been written
  HANDLE blockDone = nullptr;  // set by the callback for every finished block
};

}

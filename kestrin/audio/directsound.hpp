#pragma once

// "DirectSound 7.0": 16-bit stereo into a looping secondary buffer of 8
// blocks; output assembles one block at a time and, when blocking, waits for
// the play cursor to leave a block before writing it, sleeping until it
// should have. The level is how far the written blocks, and the frames
// gathered since, reach ahead of the play cursor, looked at once a block.

#include <kestrin/audio.hpp>
#include <kestrin/timed-wait.hpp>

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>

namespace kestrin {

struct AudioDirectSound : AudioDriver {
  explicit AudioDirectSound(Audio& owner) : AudioDriver(owner) {}
  ~AudioDirectSound() override { teardown(); }

  auto create() -> bool override;
  auto driver() -> molv::string override { return "DirectSound 7.0"; }
  auto ready() -> bool override { return isReady; }

  auto hasBlocking() -> bool override { return true; }
  auto hasFrequencies() -> molv::vector<uint32_t> override { return {44100, 48000, 96000}; }
  auto hasLatencies() -> molv::vector<uint32_t> override { return {40, 60, 80, 100}; }
  auto hasLevel() -> bool override { return true; }

  auto setFrequency(uint32_t) -> bool override { return initialize(); }
  auto setLatency(uint32_t) -> bool override { return initialize(); }

  auto clear() -> void override;
  auto level() -> double override;
  auto output(const double frame[]) -> void override;

  auto initialize() -> bool;
  auto teardown() -> void;
  // Waits for the play cursor to leave the block about to be written.
  auto wait() -> void;
  auto playCursor(DWORD& cursor) -> bool;

  bool isReady = false;
  IDirectSound* sound = nullptr;
  IDirectSoundBuffer* primary = nullptr;
  IDirectSoundBuffer* secondary = nullptr;
  molv::vector<uint32_t> staging;
  uint32_t offset = 0;
  uint32_t period = 0;  // frames per block
  uint32_t rings = 8;
  uint32_t ringRead = 0;
  uint32_t ringWrite = 0;
  uint32_t ringDistance = 0;
  bool stalled = false;  // the play cursor stood still through a whole wait
  uint32_t ahead = 0;    // frames written past the play cursor at the last block
  TimedWait cursorWait;
};

}

#pragma once

// Emulator::Audio: the one mixer. Every registered stream is resampled to the
// output rate; whenever all of them have output ready, one frame is summed,
// scaled by the master volume, clamped to -1..+1, balanced and handed to the
// platform. It all runs inside the producers' writes, on the emulation thread.

#include <cstdint>

#include <emulator/stream.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/vector.hpp>

namespace Emulator {

struct Interface;

struct Audio {
  Audio() = default;
  Audio(const Audio&) = delete;
  auto operator=(const Audio&) -> Audio& = delete;
  ~Audio();

  // Drops every stream handle of the mixer; the system's power calls it
  // before the sound chips create their streams.
  auto reset(Interface* owner) -> void;
  // Retunes every stream to the new output rate, dropping their queued output.
  auto setFrequency(double frequency) -> void;
  auto setVolume(double volume) -> void { this->volume = volume; }
  // -1 left only .. +1 right only.
  auto setBalance(double balance) -> void { this->balance = balance; }

  auto createStream(uint32_t channels, double frequency) -> molv::shared_pointer<Stream>;
  // Mixes and hands over frames while every stream has output ready.
  auto process() -> void;

  Interface* owner = nullptr;  // the interface of the last reset; stored only
  molv::vector<molv::shared_pointer<Stream>> streams;
  uint32_t channels = 0;       // the widest stream created since the last reset
  double frequency = 48000.0;
  double volume = 1.0;
  double balance = 0.0;
};

extern Audio audio;

}

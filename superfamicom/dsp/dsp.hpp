#pragma once

// SuperFamicom::DSP: the console's sound generator as the rest of the system
// sees it. It owns the 64 KiB APU RAM that the SMP reads and writes directly,
// the engine, a clock that ties the engine to the SMP's time, the stream that
// carries its samples to the mixer, and the optional echo shadow. It has no
// thread: the SMP runs it from inside its memory cycles while clock < 0.

#include <cstdint>

#include <emulator/stream.hpp>
#include <molv/serializer.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>
#include <superfamicom/dsp/core.hpp>

namespace SuperFamicom {

struct DSP {
  static constexpr uint32_t SampleSlots = 8192;
  static constexpr uint32_t StateSize = 65536 + SampleSlots * 2 + 8 + DSPCore::StateBlockSize;  // 82568

  DSP();

  auto read(uint8_t address) const -> uint8_t;              // address 0-0x7f
  auto write(uint8_t address, uint8_t data) -> void;
  auto load() -> bool { return true; }
  auto power(bool reset) -> void;
  // One step (a whole sample with "Hacks/DSP/Fast") and its output.
  auto main() -> void;
  // Runs main's steps while clock < 0, several in one engine call.
  auto catchUp() -> void;
  // FLG's mute bit.
  auto mute() const -> bool { return core.registers[DSPCore::Register::FLG] & DSPCore::Flag::Mute; }
  auto serialize(molv::serializer& s) -> void;

  // What the DSP reads of the console's system object and cartridge, which
  // point these at their fields; left null they read as the console's
  // standard APU clock, no run-ahead and no game title.
  struct Links {
    const double* apuFrequency = nullptr;
    const bool* runAhead = nullptr;
    const molv::string* gameTitle = nullptr;
  } links;

  static constexpr double StandardAPUFrequency = 24'606'720.0;
  auto apuFrequency() const -> double { return links.apuFrequency ? *links.apuFrequency : StandardAPUFrequency; }

  molv::shared_pointer<Emulator::Stream> stream;
  uint8_t apuRAM[65536];
  int64_t clock = 0;  // lead over the SMP in SMP clock units; each engine step adds 2
  DSPCore core;
  int16_t sampleBuffer[SampleSlots];
  uint8_t echoShadow[65536];

private:
  // Hands the samples of the last engine run to the stream.
  auto emitSamples() -> void;
};

extern DSP dsp;

}

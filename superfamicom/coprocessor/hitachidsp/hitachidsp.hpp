#pragma once

// The Hitachi DSP of the Cx4 boards: the HG51B core on the cartridge bus,
// with its program cache, DMA, wait states, suspend and the interrupt to
// the S-CPU. The game's own ROM holds its program; the data ROM is a file
// or the built-in table.

#include <cstdint>

#include <molv/vector.hpp>
#include <processor/hg51b/hg51b.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct HitachiDSP : Processor::HG51B, Thread {
  static constexpr uint32_t DefaultFrequency = 20'000'000;

  ReadableMemory rom;
  WritableMemory ram;
  uint32_t Frequency = DefaultFrequency;
  uint32_t Roms = 1;
  bool Mapping = false;

  // The 1,024 words the chip holds when no data ROM file is given.
  static auto builtinDataROM(uint32_t (&words)[1024]) -> void;

  static auto Enter() -> void;
  auto main() -> void;

  auto step(uint32_t clocks) -> void override;
  auto isROM(uint32_t address) -> bool override;
  auto isRAM(uint32_t address) -> bool override;
  auto read(uint32_t address) -> uint8_t override;
  auto write(uint32_t address, uint8_t data) -> void override;
  auto halt() -> void override;

  // The S-CPU's windows; addresses are the window offsets.
  auto readROM(uint32_t address, uint8_t data) -> uint8_t;
  auto writeROM(uint32_t address, uint8_t data) -> void;
  auto readRAM(uint32_t address, uint8_t data) -> uint8_t;
  auto writeRAM(uint32_t address, uint8_t data) -> void;
  auto readDRAM(uint32_t address, uint8_t data) -> uint8_t;
  auto writeDRAM(uint32_t address, uint8_t data) -> void;
  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;

  auto status() const -> uint8_t;
  auto busy() const -> bool;
  auto power() -> void;
  auto unload() -> void;
  auto firmware() const -> molv::vector<uint8_t>;
  auto serialize(molv::serializer& s) -> void;
};

extern HitachiDSP hitachidsp;

}

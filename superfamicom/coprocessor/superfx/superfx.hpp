#pragma once

// SuperFamicom::SuperFX: the cartridge's Super FX chip around the GSU core.
// It owns the game ROM and the cartridge RAM and shares them with the S-CPU
// through two views that shut the S-CPU out while the GSU holds the bus. It
// implements the core's bus, ROM and RAM buffers, instruction cache, pixel
// caches and clock, answers the S-CPU at $3000-$34FF, and runs the core on a
// cooperative thread of its own.

#include <cstdint>

#include <molv/serializer.hpp>
#include <processor/gsu/gsu.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct SuperFX : Processor::GSU, Thread {
  // The S-CPU's view of the ROM: while the GSU runs on the ROM bus every
  // byte reads from a small table, so interrupt vectors point at $01xx.
  struct CPUROM : Memory {
    auto data() -> uint8_t* override;
    auto size() const -> uint32_t override;
    auto read(uint32_t address, uint8_t data) -> uint8_t override;
    auto write(uint32_t address, uint8_t data) -> void override;
  };
  // The S-CPU's view of the RAM: open bus while the GSU runs on the RAM bus.
  struct CPURAM : Memory {
    auto data() -> uint8_t* override;
    auto size() const -> uint32_t override;
    auto read(uint32_t address, uint8_t data) -> uint8_t override;
    auto write(uint32_t address, uint8_t data) -> void override;
  };

  // Thread.
  static auto Enter() -> void;
  auto main() -> void;
  auto synchronizeCPU() -> void;

  // The core's operations.
  auto step(uint32_t clocks) -> void override;
  auto stop() -> void override;
  auto color(uint8_t source) -> uint8_t override;
  auto plot(uint8_t x, uint8_t y) -> void override;
  auto rpix(uint8_t x, uint8_t y) -> uint8_t override;
  auto pipe() -> uint8_t override;
  auto syncROMBuffer() -> void override;
  auto readROMBuffer() -> uint8_t override;
  auto syncRAMBuffer() -> void override;
  auto readRAMBuffer(uint16_t address) -> uint8_t override;
  auto writeRAMBuffer(uint16_t address, uint8_t data) -> void override;
  auto flushCache() -> void override;
  auto read(uint32_t address, uint8_t data = 0) -> uint8_t override;
  auto write(uint32_t address, uint8_t data) -> void override;
  auto peek(uint32_t address) -> uint8_t override;

  auto readOpcode(uint16_t address) -> uint8_t;
  auto updateROMBuffer() -> void;
  auto readCache(uint16_t offset) -> uint8_t;
  auto writeCache(uint16_t offset, uint8_t data) -> void;
  auto flushPixelCache(PixelCache& cache) -> void;

  // The S-CPU's registers at $3000-$34FF (address AND 0x3ff decodes them).
  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;

  auto power() -> void;
  auto unload() -> void;
  // The core, the thread's frequency and clock, then the RAM bytes.
  auto serialize(molv::serializer& s) -> void;

  ReadableMemory rom;
  WritableMemory ram;
  uint32_t Frequency = 0;  // base clock, set by the loader
  CPUROM cpurom;
  CPURAM cpuram;
  uint32_t romMask = 0;
  uint32_t ramMask = 0;

private:
  // The screen address of plane 0 of the row holding pixel (x, y).
  auto rowAddress(uint8_t x, uint8_t y) const -> uint32_t;
  auto bitsPerPixel() const -> uint32_t { return 2u << (scmr.md - scmr.md / 2); }
  auto accessClocks() const -> uint32_t { return clsr ? 5 : 6; }
  // Waits, handing over to the S-CPU, until the GSU owns the bus.
  auto waitFor(const bool& owned) -> void;
};

extern SuperFX superfx;

}

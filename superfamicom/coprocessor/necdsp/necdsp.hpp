#pragma once

// SuperFamicom::NECDSP: a uPD7725 or uPD96050 running its game's firmware on
// a cooperative thread of its own, one instruction per chip clock, with its
// status and data registers and its data RAM on the S-CPU's bus.

#include <cstdint>

#include <molv/serializer.hpp>
#include <molv/vector.hpp>
#include <processor/upd96050/upd96050.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct NECDSP : Processor::uPD96050, Thread {
  static auto threadEntry() -> void;
  auto main() -> void;
  auto step(uint32_t clocks) -> void;
  auto synchronizeCPU() -> void;

  // The ports: bit 0 of the address picks status (1) or data (0).
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto readRAM(uint32_t address, uint8_t data) -> uint8_t;
  auto writeRAM(uint32_t address, uint8_t data) -> void;

  auto power() -> void;
  // The program and data ROMs as the firmware files hold them, for the
  // cartridge's hash: 8192 bytes (uPD7725) or 53248 (uPD96050).
  auto firmware() const -> molv::vector<uint8_t>;
  // The core's block, then the thread's frequency and clock.
  auto serialize(molv::serializer& s) -> void;

  uint32_t Frequency = 7'600'000;
};

extern NECDSP necdsp;

}

#pragma once

// The competition boards: SuperFamicom::DIP, the switch register that sets
// the contest length, and SuperFamicom::Event, the controller that switches
// between the menu program and the level ROMs, counts the contest down at
// 1 Hz and raises the time-up flag.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct DIP {
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto power() -> void {}
  auto serialize(molv::serializer& s) -> void { s.integer(value); }

  uint8_t value = 0;
};

struct Event : Thread {
  enum Board : uint32_t { None = 0, CampusChallenge92 = 1, PowerFest94 = 2 };

  static auto threadEntry() -> void;
  auto main() -> void;

  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto readMCU(uint32_t address, uint8_t data) -> uint8_t;
  auto writeMCU(uint32_t address, uint8_t data) -> void;

  auto power() -> void;
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void;

  // The byte of ROM k at an offset folded into its size; data for an empty ROM.
  auto fold(uint32_t k, uint32_t offset, uint8_t data) -> uint8_t;

  ReadableMemory rom[4];
  uint32_t board = None;
  uint32_t timer = 0;
  uint8_t status = 0;
  uint8_t select = 0;
  bool timerActive = false, scoreActive = false;
  uint32_t timerSecondsLeft = 0, scoreSecondsLeft = 0;
};

extern DIP dip;
extern Event event;

}

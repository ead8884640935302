#pragma once
// A flat 64 KiB memory in place of the Game Boy's bus, for the processor
// alone: every access is logged with the clock it happened on.

#include <cstdint>
#include <memory>
#include <vector>

#include <gb/Core/gb.h>

namespace tarquil::test {

struct FlatBus {
  enum class Kind : uint8_t { Read, Write };
  struct Access {
    uint32_t time;
    Kind kind;
    uint16_t address;
    uint8_t value;
  };

  FlatBus();
  ~FlatBus();

  std::unique_ptr<GB_machine> machine;
  uint8_t memory[0x10000] = {};
  std::vector<Access> accesses;
  uint32_t time = 0;  // processor clocks
  unsigned logged = 0;
  // IF (0xFF0F) and IE (0xFFFF) as the machine keeps them, rather than as
  // plain memory (the suite keeps IE apart from its memory).
  bool interruptRegisters = false;

  // One processor step, with the clock and the log started afresh.
  void step();
};

// The bus the processor is attached to now.
extern FlatBus* flatBus;

}  // namespace tarquil::test

#pragma once

// A SPC700 on a flat 64 KiB memory that logs every bus cycle.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <processor/spc700/spc700.hpp>

namespace tarquil::test {

struct FlatBus : Processor::SPC700 {
  enum class Kind : uint8_t { Read, Write, Idle };
  struct Cycle {
    Kind kind;
    uint16_t address;
    uint8_t data;
    friend bool operator==(const Cycle&, const Cycle&) = default;
  };

  FlatBus() { cycles.reserve(64); }

  auto idle() -> void override { cycles.push_back({Kind::Idle, 0, 0}); }
  auto read(uint16_t address) -> uint8_t override {
    cycles.push_back({Kind::Read, address, memory[address]});
    return memory[address];
  }
  auto write(uint16_t address, uint8_t data) -> void override {
    cycles.push_back({Kind::Write, address, data});
    memory[address] = data;
  }
  // SLEEP and STOP loop until this says so: true once the log holds syncAfter cycles.
  auto synchronizing() -> bool override { return cycles.size() >= syncAfter; }
  auto readDisassembler(uint16_t address) -> uint8_t override {
    disassemblerReads.push_back(address);
    return memory[address];
  }

  // Places bytes at an address (wrapping at $10000).
  auto poke(uint16_t address, std::initializer_list<uint8_t> bytes) -> void {
    for(uint8_t byte : bytes) memory[address++] = byte;
  }

  uint8_t memory[0x10000] = {};
  std::vector<Cycle> cycles;
  std::vector<uint16_t> disassemblerReads;
  size_t syncAfter = SIZE_MAX;
};

}

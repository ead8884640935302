#pragma once

// A 65816 on a flat 16 MiB memory that logs every call the core makes into
// its host: bus cycles, lastCycle and the two idle hooks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <processor/wdc65816/wdc65816.hpp>

namespace tarquil::test {

struct FlatBus : Processor::WDC65816 {
  enum class Kind : uint8_t { Idle, Read, Write, Last, Branch, Jump };
  struct Cycle {
    Kind kind;
    uint32_t address;
    uint8_t data;
    friend bool operator==(const Cycle&, const Cycle&) = default;
  };

  FlatBus() : memory(1 << 24) { log.reserve(64); }

  auto idle() -> void override { log.push_back({Kind::Idle, 0, 0}); }
  auto idleBranch() -> void override { log.push_back({Kind::Branch, 0, 0}); }
  auto idleJump() -> void override { log.push_back({Kind::Jump, 0, 0}); }
  auto read(uint32_t address) -> uint8_t override {
    if(address >> 24) outOfRange = true;
    uint8_t data = memory[address & 0xffffff];
    log.push_back({Kind::Read, address, data});
    busAddress = address;
    busData = data;
    return data;
  }
  auto write(uint32_t address, uint8_t data) -> void override {
    if(address >> 24) outOfRange = true;
    log.push_back({Kind::Write, address, data});
    memory[address & 0xffffff] = data;
    busAddress = address;
    busData = data;
  }
  auto lastCycle() -> void override {
    log.push_back({Kind::Last, 0, 0});
    if(onLastCycle) onLastCycle();
  }
  auto interruptPending() -> bool override { return pending; }
  // The WAI and STP loops run until this says so: true once the log holds syncAfter entries.
  auto synchronizing() -> bool override { return log.size() >= syncAfter; }
  auto readDisassembler(uint32_t address) -> uint8_t override {
    disassemblerReads.push_back(address);
    return memory[address & 0xffffff];
  }

  // Bytes from an address on, continuing into the next bank.
  auto poke(uint32_t address, std::initializer_list<uint8_t> bytes) -> void {
    for(uint8_t byte : bytes) memory[address++ & 0xffffff] = byte;
  }

  // Only the bus activity: reads, writes and internal cycles.
  auto busCycles() const -> std::vector<Cycle> {
    std::vector<Cycle> cycles;
    for(auto& entry : log) {
      if(entry.kind == Kind::Idle || entry.kind == Kind::Read || entry.kind == Kind::Write) cycles.push_back(entry);
    }
    return cycles;
  }

  // The log as text: "r008000:a9" a read, "w0001ff:12" a write, "i" an
  // internal cycle, "L" lastCycle, "B" idleBranch, "J" idleJump.
  auto trace() const -> std::string {
    std::string text;
    for(auto& entry : log) {
      if(!text.empty()) text += ' ';
      char item[16];
      switch(entry.kind) {
      case Kind::Idle: text += 'i'; break;
      case Kind::Last: text += 'L'; break;
      case Kind::Branch: text += 'B'; break;
      case Kind::Jump: text += 'J'; break;
      case Kind::Read:
      case Kind::Write:
        std::snprintf(item, sizeof item, "%c%06x:%02x", entry.kind == Kind::Read ? 'r' : 'w', entry.address, entry.data);
        text += item;
        break;
      }
    }
    return text;
  }

  std::vector<uint8_t> memory;
  std::vector<Cycle> log;
  std::vector<uint32_t> disassemblerReads;
  std::function<void()> onLastCycle;
  bool pending = false;
  bool outOfRange = false;  // a bus address above 24 bits
  size_t syncAfter = SIZE_MAX;
};

}

#pragma once

// An ARM7TDMI on a recording bus: every access is logged with its kind, and
// reads come from a sparse memory the test fills.

#include <cstdint>
#include <map>
#include <vector>

#include <processor/arm7tdmi/arm7tdmi.hpp>

namespace tarquil::test {

struct TestCore final : Processor::ARM7TDMI {
  struct Access {
    bool write;
    uint32_t mode;
    uint32_t address;
    uint32_t data;
  };
  std::vector<Access> log;
  std::map<uint32_t, uint8_t> memory;  // byte-addressed, zero where unset
  uint32_t idles = 0;

  auto byte(uint32_t address) const -> uint8_t {
    auto found = memory.find(address);
    return found == memory.end() ? 0 : found->second;
  }
  auto value(uint32_t mode, uint32_t address) const -> uint32_t {
    if(mode & Byte) return byte(address);
    if(mode & Half) { address &= ~1u; return byte(address) | byte(address + 1) << 8; }
    address &= ~3u;
    return byte(address) | byte(address + 1) << 8 | byte(address + 2) << 16 | uint32_t(byte(address + 3)) << 24;
  }
  auto poke(uint32_t address, uint32_t word, uint32_t bytes = 4) -> void {
    for(uint32_t i = 0; i < bytes; i++) memory[address + i] = uint8_t(word >> i * 8);
  }

  auto step(uint32_t) -> void override {}
  auto sleep() -> void override { idles++; }
  // When set, a read at the address the script expects next returns the
  // script's value instead of memory.
  const std::vector<Access>* script = nullptr;

  auto get(uint32_t mode, uint32_t address) -> uint32_t override {
    uint32_t data = value(mode, address);
    if(script && log.size() < script->size()) {
      auto& expected = (*script)[log.size()];
      if(!expected.write && expected.address == address) data = expected.data & (mode & Byte ? 0xff : mode & Half ? 0xffff : ~0u);
      // An odd signed halfword read answered with the byte the hardware reads.
      if(!expected.write && (mode & Signed) && (mode & Half) && (address & 1)) data = expected.data << 8;
    }
    log.push_back({false, mode, address, data});
    return data;
  }
  auto set(uint32_t mode, uint32_t address, uint32_t word) -> void override {
    log.push_back({true, mode, address, word});
    uint32_t bytes = mode & Byte ? 1 : mode & Half ? 2 : 4;
    if(bytes == 2) address &= ~1u;
    if(bytes == 4) address &= ~3u;
    poke(address, word, bytes);
  }
  auto peek(uint32_t mode, uint32_t address) -> uint32_t override { return value(mode, address); }

  using ARM7TDMI::fetch;
  using ARM7TDMI::idle;

  // Finishes a refill the step left pending, so that the next fetches are
  // the jump target's.
  auto refill() -> void {
    if(!pipeline.reload) return;
    pipeline.reload = false;
    auto& r15 = processor.r[15];
    bool thumb = processor.cpsr.T;
    r15.value &= thumb ? ~1u : ~3u;
    pipeline.fetch.address = r15.value;
    pipeline.fetch.instruction = get(Prefetch | Nonsequential | (thumb ? Half : Word), pipeline.fetch.address);
    fetch();
  }
};

}

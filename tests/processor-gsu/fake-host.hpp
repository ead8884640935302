/*
 * Gives the GSU tests a host that answers the core's callbacks from one flat memory and records
 * what it was asked to do. A test places bytes, sets registers and calls run, which hands one
 * opcode at a time to the core. The core then calls back for operands, pixels and buffer accesses.
 * All of these share the memory array, while the counters and logs only grow until a test clears
 * them.
 */
#pragma once

// A GSU on a flat 24-bit memory that logs every clock step, plot, pixel read
// and RAM buffer access, with the chip's loop in miniature: opcode from the
// pipeline, fetch at r15, execute, advance r15 unless the instruction moved it.

#include <cstdint>
#include <string>
#include <vector>

#include <processor/gsu/gsu.hpp>

namespace tarquil::test {

struct FakeGSU final : Processor::GSU {
  // 16 MiB, one byte for each 24-bit address, so a masked address cannot run past the end.
  std::vector<uint8_t> memory = std::vector<uint8_t>(0x100'0000);
  std::vector<uint32_t> steps;
  std::vector<std::string> log;
  uint32_t stops = 0;
  uint32_t flushes = 0;
  uint32_t peeks = 0;
  uint8_t pixel = 0;  // what rpix answers

  FakeGSU() { power(); }

  auto poke(uint32_t address, std::vector<uint8_t> bytes) -> void {
    for(auto byte : bytes) memory[address++ & 0xffffff] = byte;
  }
  auto clocks() const -> uint32_t {
    uint32_t sum = 0;
    for(auto n : steps) sum += n;
    return sum;
  }

  // One turn of the chip's loop.
  auto run() -> void {
    uint8_t opcode = pipeline;
    // The next byte is loaded before the opcode runs, so r15 is one ahead of it. After a jump this
    // byte is still executed before the target's first opcode.
    pipeline = fetch(r[15]);
    // Cleared so that a set flag after the instruction means the instruction itself wrote r15.
    // Then r15 is left at the target and not advanced.
    r[15].modified = false;
    instruction(opcode);
    if(r[15].modified) r[15].modified = false;
    else r[15] = uint16_t(r[15] + 1);
  }
  auto run(uint32_t count) -> void {
    while(count--) run();
  }

  auto fetch(uint16_t address) -> uint8_t { return memory[uint32_t(pbr) << 16 | address]; }

  auto step(uint32_t clocks) -> void override { steps.push_back(clocks); }
  auto stop() -> void override { stops++; }
  auto color(uint8_t source) -> uint8_t override { return source; }
  auto plot(uint8_t x, uint8_t y) -> void override { log.push_back("plot " + std::to_string(x) + "," + std::to_string(y)); }
  auto rpix(uint8_t x, uint8_t y) -> uint8_t override {
    log.push_back("rpix " + std::to_string(x) + "," + std::to_string(y));
    return pixel;
  }
  // Hands out the byte already in the pipeline and loads the one after it.
  auto pipe() -> uint8_t override {
    uint8_t result = pipeline;
    r[15] = uint16_t(r[15] + 1);
    pipeline = fetch(r[15]);
    // Advancing past an operand is not a jump. With the flag left set, run would skip its own
    // increment and fetch the same byte twice.
    r[15].modified = false;
    return result;
  }
  auto syncROMBuffer() -> void override { log.push_back("syncrom"); }
  auto readROMBuffer() -> uint8_t override { return romdr; }
  auto syncRAMBuffer() -> void override { log.push_back("syncram"); }
  auto readRAMBuffer(uint16_t address) -> uint8_t override {
    log.push_back("ld " + std::to_string(address));
    // The RAM buffer calls carry only 16 bits of address, so they land in bank 0x70 of the flat
    // memory.
    return memory[0x700000 | address];
  }
  auto writeRAMBuffer(uint16_t address, uint8_t data) -> void override {
    log.push_back("st " + std::to_string(address) + "=" + std::to_string(data));
    memory[0x700000 | address] = data;
  }
  auto flushCache() -> void override { flushes++; }
  auto read(uint32_t address, uint8_t) -> uint8_t override { return memory[address & 0xffffff]; }
  auto write(uint32_t address, uint8_t data) -> void override { memory[address & 0xffffff] = data; }
  auto peek(uint32_t address) -> uint8_t override {
    // Counted so that tests can tell how many operand bytes the disassembler looked at; read and
    // fetch do not count.
    peeks++;
    return memory[address & 0xffffff];
  }
};

}

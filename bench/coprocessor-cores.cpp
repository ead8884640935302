// The ARM7TDMI and HG51B cores: building their decode tables (what the
// first power-on of a cartridge with the chip costs) and instructions per
// second.

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <processor/arm7tdmi/arm7tdmi.hpp>
#include <processor/hg51b/hg51b.hpp>

namespace {

struct ARM final : Processor::ARM7TDMI {
  auto step(uint32_t) -> void override {}
  auto sleep() -> void override { cycles++; }
  auto get(uint32_t mode, uint32_t address) -> uint32_t override {
    cycles++;
    uint32_t word = memory[address >> 2 & 0x3ff];
    return mode & Word ? word : mode & Half ? word >> (address & 2) * 8 & 0xffff : word >> (address & 3) * 8 & 0xff;
  }
  auto set(uint32_t, uint32_t, uint32_t) -> void override { cycles++; }
  uint32_t memory[0x400] = {};
  uint64_t cycles = 0;
};

struct HG final : Processor::HG51B {
  auto isROM(uint32_t) -> bool override { return true; }
  auto isRAM(uint32_t) -> bool override { return false; }
  auto read(uint32_t) -> uint8_t override { return 0; }
  auto write(uint32_t, uint8_t) -> void override {}
};

auto ARMTables(benchmark::State& state) -> void {
  for(auto _ : state) {
    auto core = std::make_unique<ARM>();
    core->power();
    benchmark::DoNotOptimize(core.get());
  }
}
BENCHMARK(ARMTables)->Unit(benchmark::kMillisecond);

auto HG51BTable(benchmark::State& state) -> void {
  for(auto _ : state) {
    auto core = std::make_unique<HG>();
    core->power();
    benchmark::DoNotOptimize(core.get());
  }
}
BENCHMARK(HG51BTable)->Unit(benchmark::kMillisecond);

// A loop of data processing, loads and a branch back.
auto ARMInstructions(benchmark::State& state) -> void {
  auto core = std::make_unique<ARM>();
  const uint32_t program[] = {
    0xe2811001,  // add r1,r1,#1
    0xe0010392,  // mul r1,r2,r3
    0xe1a02161,  // mov r2,r1,ror #2
    0xe5903010,  // ldr r3,[r0,#0x10]
    0xe0234002,  // eor r4,r3,r2
    0xeafffff9,  // b 0
  };
  for(uint32_t n = 0; n < std::size(program); n++) core->memory[n] = program[n];
  core->power();
  int64_t instructions = 0;
  for(auto _ : state) {
    for(int n = 0; n < 1000; n++) core->stepInstruction();
    instructions += 1000;
  }
  state.counters["instructions/s"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(ARMInstructions);

auto HG51BInstructions(benchmark::State& state) -> void {
  auto core = std::make_unique<HG>();
  core->power();
  // add, xor, shift and a jump back, run from an already loaded page.
  const uint16_t program[] = {0x8401, 0xac55, 0xc401, 0x9860, 0x0800};
  for(uint32_t n = 0; n < std::size(program); n++) core->programRAM[0][n] = program[n];
  core->halted = false;
  int64_t instructions = 0;
  for(auto _ : state) {
    for(int n = 0; n < 1000; n++) core->executeInstruction();
    instructions += 1000;
  }
  state.counters["instructions/s"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(HG51BInstructions);

}

// The SPC700 core alone on a flat 64 KiB memory with free bus cycles:
// instructions per second.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include <processor/spc700/spc700.hpp>

namespace {

struct Bench : Processor::SPC700 {
  auto idle() -> void override { cycles++; }
  auto read(uint16_t address) -> uint8_t override { cycles++; return memory[address]; }
  auto write(uint16_t address, uint8_t data) -> void override { cycles++; memory[address] = data; }
  // SLEEP and STOP hand back at once instead of looping.
  auto synchronizing() -> bool override { return true; }

  auto run(benchmark::State& state) -> void {
    int64_t instructions = 0;
    for(auto _ : state) {
      for(int n = 0; n < 1000; n++) {
        instruction();
        waiting = stopped = false;
      }
      instructions += 1000;
    }
    benchmark::DoNotOptimize(cycles);
    state.counters["instructions/s"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
    state.counters["cycles/instruction"] = double(cycles) / double(instructions);
  }

  uint8_t memory[0x10000] = {};
  uint64_t cycles = 0;
};

// A sound-driver-like loop: table stores, ALU work on the direct page, a
// multiply, a 16-bit add and a counted branch.
void loopProgram(benchmark::State& state) {
  auto cpu = std::make_unique<Bench>();
  cpu->power();
  const std::vector<uint8_t> code = {
    0xcd, 0x00,        // start: mov x,#$00
    0xd5, 0x00, 0x03,  // loop:  mov $0300+x,a
    0x84, 0x20,        //        adc a,$20
    0x3d,              //        inc x
    0x7a, 0x20,        //        addw ya,$20
    0xcf,              //        mul ya
    0xda, 0x22,        //        movw $22,ya
    0x6e, 0x30, 0xf2,  //        dbnz $30,loop
    0x2f, 0xee,        //        bra start
  };

  for(size_t n = 0; n < code.size(); n++) cpu->memory[0x0200 + n] = code[n];
  cpu->r.pc = 0x0200;
  cpu->run(state);
}
BENCHMARK(loopProgram);

// Random opcodes and operands: every instruction kind in proportion to its
// share of the opcode space.
void randomStream(benchmark::State& state) {
  auto cpu = std::make_unique<Bench>();
  cpu->power();
  std::mt19937 random(1);
  for(auto& byte : cpu->memory) byte = uint8_t(random());
  cpu->r.pc = 0x0200;
  cpu->run(state);
}
BENCHMARK(randomStream);

}

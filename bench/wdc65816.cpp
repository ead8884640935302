// The 65816 core alone on a flat memory: instructions per second over a loop
// that mixes addressing modes, both widths, the stack, a call and branches.

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <processor/wdc65816/wdc65816.hpp>

namespace {

struct FlatMemory final : Processor::WDC65816 {
  FlatMemory() : memory(1 << 24) {}

  auto idle() -> void override { cycles++; }
  auto read(uint32_t address) -> uint8_t override {
    cycles++;
    busAddress = address;
    return busData = memory[address];
  }
  auto write(uint32_t address, uint8_t byte) -> void override {
    cycles++;
    busAddress = address;
    memory[address] = busData = byte;
  }
  auto lastCycle() -> void override {}
  auto interruptPending() -> bool override { return false; }
  auto synchronizing() -> bool override { return false; }

  std::vector<uint8_t> memory;
  uint64_t cycles = 0;
};

// Native mode, 16-bit accumulator, 8-bit index registers.
const uint8_t program[] = {
  0xa5, 0x10,        // 8000 lda $10
  0x69, 0x34, 0x12,  // 8002 adc #$1234
  0x9d, 0x00, 0x02,  // 8005 sta $0200,x
  0xb1, 0x20,        // 8008 lda ($20),y
  0x59, 0x00, 0x10,  // 800a eor $1000,y
  0x06, 0x30,        // 800d asl $30
  0xe8,              // 800f inx
  0x88,              // 8010 dey
  0x48,              // 8011 pha
  0x68,              // 8012 pla
  0x20, 0x30, 0x80,  // 8013 jsr $8030
  0xe2, 0x20,        // 8016 sep #$20
  0xa9, 0x12,        // 8018 lda #$12
  0x8f, 0x00, 0x20, 0x7e,  // 801a sta $7e2000
  0xc2, 0x20,        // 801e rep #$20
  0xc9, 0x00, 0x00,  // 8020 cmp #$0000
  0xd0, 0x02,        // 8023 bne $8027
  0xea,              // 8025 nop
  0xea,              // 8026 nop
  0x80, 0xd7,        // 8027 bra $8000
};
const uint8_t subroutine[] = {
  0xda,              // 8030 phx
  0xfa,              // 8031 plx
  0x60,              // 8032 rts
};

void InstructionMix(benchmark::State& state) {
  auto cpu = std::make_unique<FlatMemory>();
  cpu->power();
  for(unsigned n = 0; n < sizeof program; n++) cpu->memory[0x8000 + n] = program[n];
  for(unsigned n = 0; n < sizeof subroutine; n++) cpu->memory[0x8030 + n] = subroutine[n];
  cpu->memory[0x20] = 0x00;
  cpu->memory[0x21] = 0x30;
  cpu->r.pc = 0x008000;
  cpu->r.e = false;
  cpu->r.p.m = false;
  cpu->r.p.x = true;
  cpu->r.s = 0x01ff;
  constexpr int batch = 1000;
  for(auto _ : state) {
    for(int n = 0; n < batch; n++) cpu->instruction();
  }
  benchmark::DoNotOptimize(cpu->cycles);
  state.SetItemsProcessed(state.iterations() * batch);
  state.counters["cycles/instruction"] = double(cpu->cycles) / double(state.iterations() * batch);
}

BENCHMARK(InstructionMix);

}

// Emulated frames per second of S-CPU work alone: a small native-mode
// program (a 16-bit table loop through ROM and work RAM, the multiplier, an
// NMI with a 512-byte DMA each frame, one HDMA channel on every line and
// the automatic joypad reading) runs through the S-CPU with nothing else
// attached.

#include <cstring>
#include <initializer_list>
#include <vector>

#include <benchmark/benchmark.h>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace {

using namespace SuperFamicom;

struct Program {
  std::vector<uint8_t> rom = std::vector<uint8_t>(0x8000, 0x00);
  uint32_t at = 0x8000;

  auto emit(std::initializer_list<uint8_t> bytes) -> void {
    for(auto byte : bytes) rom[at++ & 0x7fff] = byte;
  }
  auto branchTo(uint8_t opcode, uint32_t target) -> void {
    emit({opcode, uint8_t(target - (at + 2))});
  }
  auto word(uint32_t address, uint16_t value) -> void {
    rom[address & 0x7fff] = uint8_t(value);
    rom[(address + 1) & 0x7fff] = uint8_t(value >> 8);
  }

  Program() {
    word(0xfffc, 0x8000);
    word(0xffea, 0x9000);  // native NMI
    emit({0x18, 0xfb});                                   // CLC; XCE
    emit({0xe2, 0x20});                                   // SEP #$20
    emit({0x9c, 0x00, 0x43, 0xa9, 0x05, 0x8d, 0x01, 0x43});  // HDMA 0: mode 0 to $2105
    emit({0x9c, 0x02, 0x43, 0xa9, 0xb0, 0x8d, 0x03, 0x43, 0x9c, 0x04, 0x43});  // table $00:B000
    emit({0xa9, 0x01, 0x8d, 0x0c, 0x42});                 // HDMAEN
    emit({0xa9, 0x81, 0x8d, 0x00, 0x42});                 // NMI and joypad reading
    emit({0xc2, 0x30});                                   // REP #$30
    uint32_t outer = at;
    emit({0xa2, 0x00, 0x00});                             // LDX #0
    uint32_t inner = at;
    emit({0xbd, 0x00, 0xa0});                             // LDA $A000,X
    emit({0x7f, 0x00, 0x20, 0x7e});                       // ADC $7E2000,X
    emit({0x9f, 0x00, 0x20, 0x7e});                       // STA $7E2000,X
    emit({0xe8, 0xe8, 0xe0, 0x00, 0x04});                 // INX; INX; CPX #$0400
    branchTo(0xd0, inner);                                // BNE
    emit({0xe2, 0x20, 0xad, 0x00, 0x00});                 // SEP #$20; LDA $0000
    emit({0x8d, 0x02, 0x42, 0x8d, 0x03, 0x42});           // WRMPYA, WRMPYB
    emit({0xea, 0xea, 0xea, 0xea, 0xad, 0x16, 0x42});     // wait; LDA RDMPYL
    emit({0x85, 0x10, 0xc2, 0x20});                       // STA $10; REP #$20
    branchTo(0x80, outer);                                // BRA

    at = 0x9000;
    emit({0xe2, 0x20, 0xad, 0x10, 0x42});                 // SEP #$20; LDA RDNMI
    emit({0x9c, 0x81, 0x21, 0x9c, 0x82, 0x21});           // work-RAM port to $7F:0000,
    emit({0xa9, 0x01, 0x8d, 0x83, 0x21});                 // clear of the stack
    emit({0xa9, 0x80, 0x8d, 0x11, 0x43, 0x9c, 0x10, 0x43});  // DMA 1 to $2180
    emit({0x9c, 0x12, 0x43, 0xa9, 0xa0, 0x8d, 0x13, 0x43, 0x9c, 0x14, 0x43});  // from $00:A000
    emit({0x9c, 0x15, 0x43, 0xa9, 0x02, 0x8d, 0x16, 0x43});  // 512 bytes
    emit({0xa9, 0x02, 0x8d, 0x0b, 0x42});                 // MDMAEN
    emit({0x40});                                         // RTI

    for(uint32_t n = 0; n < 0x1000; n++) rom[0x2000 + n] = uint8_t(n * 7);  // $A000
    at = 0xb000;
    for(int block = 0; block < 7; block++) emit({0x20, uint8_t(block)});  // 224 lines
    emit({0x00});
  }
};

struct Console {
  Console() {
    configuration.reset();
    SuperFamicom::system = {};
    bus.reset();
    bus.map([this](uint32_t address, uint8_t) -> uint8_t { return program.rom[address & 0x7fff]; },
            [](uint32_t, uint8_t) {}, "00-3f,80-bf:8000-ffff", 0, 0, 0);
    cpu.load();
    cpu.power(false);
    scheduler.mode = Scheduler::Mode::Run;
    scheduler.active = cpu.thread;
  }
  auto frame() -> void {
    scheduler.enter();
  }
  Program program;
};

auto scpuFrames(benchmark::State& state) -> void {
  Console console;
  for(int n = 0; n < 5; n++) console.frame();
  for(auto _ : state) console.frame();
  benchmark::DoNotOptimize(cpu.wram[0x10]);
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(scpuFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}

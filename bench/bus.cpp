// Bus reads per second through a ROM window and a work-RAM window, mapped as
// the console maps them (plain memory: a load per access) and with handlers
// only (the two table loads and the handler call of every other window).

#include <benchmark/benchmark.h>

#include <superfamicom/memory/bus.hpp>
#include <superfamicom/memory/memory.hpp>

namespace {

using namespace SuperFamicom;

struct Console {
  explicit Console(bool plain) {
    bus.reset();
    rom.allocate(0x100000, 0xea);
    ram.allocate(0x20000, 0x00);
    Bus::Plain romPlain, ramPlain;
    if(plain) romPlain = {rom.data(), rom.size(), false}, ramPlain = {ram.data(), ram.size(), true};
    bus.map({&ReadableMemory::read, &rom}, {&ReadableMemory::write, &rom}, "00-7d,80-ff:8000-ffff", rom.size(), 0, 0x8000, romPlain);
    bus.map({&WritableMemory::read, &ram}, {&WritableMemory::write, &ram}, "00-3f,80-bf:0000-1fff", 0x2000, 0, 0, ramPlain);
    bus.map({&WritableMemory::read, &ram}, {&WritableMemory::write, &ram}, "7e-7f:0000-ffff", 0x20000, 0, 0, ramPlain);
  }
  Bus bus;
  ReadableMemory rom;
  WritableMemory ram;
};

// state.range(0): 1 plain memory, 0 handlers only.
Console& console(const benchmark::State& state) {
  static Console plain{true}, handlers{false};
  return state.range(0) ? plain : handlers;
}

// Sequential reads through program ROM, as instruction fetches go.
auto busReadSequential(benchmark::State& state) -> void {
  auto& bus = console(state).bus;
  uint32_t address = 0x808000;
  uint8_t data = 0;
  for(auto _ : state) {
    for(int n = 0; n < 1024; n++) {
      data = bus.read(address, data);
      address = (address + 1) | 0x808000;
      address &= 0x80ffff;
    }
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(busReadSequential)->ArgName("plain")->Arg(1)->Arg(0);

// Reads scattered over ROM, work RAM and open bus.
auto busReadScattered(benchmark::State& state) -> void {
  auto& bus = console(state).bus;
  uint32_t address = 0x123456;
  uint8_t data = 0;
  for(auto _ : state) {
    for(int n = 0; n < 1024; n++) {
      data = bus.read(address & 0xffffff, data);
      address = address * 1103515245u + 12345u;
    }
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(busReadScattered)->ArgName("plain")->Arg(1)->Arg(0);

auto busWriteRam(benchmark::State& state) -> void {
  auto& bus = console(state).bus;
  uint32_t address = 0x7e0000;
  for(auto _ : state) {
    for(int n = 0; n < 1024; n++) {
      bus.write(address, uint8_t(n));
      address = 0x7e0000 | ((address + 1) & 0x1ffff);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(busWriteRam)->ArgName("plain")->Arg(1)->Arg(0);

}

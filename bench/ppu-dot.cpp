// Frames per second of the dot-based PPU on a busy scene: mode 0 with four
// scrolled backgrounds of 64 x 64 tiles, 128 objects of 16 and 32 pixels
// (more rows than a line can fetch), a window and colour math on the sub
// screen. The host thread plays the S-CPU and stays so far ahead that the
// picture thread never yields inside a frame: what is measured is the dot
// schedule itself.
//
// Every frame also counts the heap allocations made while it runs; the
// renderer allocates nothing, so "allocs/frame" must read 0.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include <tests/support/allocation-counter.hpp>

#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

using tarquil::test::allocations;

namespace {

using namespace SuperFamicom;

struct Console {
  Console() {
    bus.reset();
    configuration.reset();
    SuperFamicom::system = System{};
    SuperFamicom::system.fastPPU = false;
    host.thread = lomvar_active();
    scheduler.reference = &host;
    ppu.links = {};
    ppu.power(false);
  }
  ~Console() {
    ppu.links = {};
    scheduler.reference = nullptr;
    configuration.reset();
  }

  auto write(uint32_t address, uint8_t data) -> void { ppu.writeIO(address, data); }
  auto random() -> uint32_t {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    return seed;
  }

  // Lines 0 to the end of the frame, run on the host with the picture clock
  // far behind, so no step hands control away.
  auto frame() -> void {
    do {
      ppu.clock = -(int64_t(1) << 40);
      ppu.main();
    } while(ppu.vcounter() != 0);
  }

  Thread host;
  uint32_t seed = 0x2545f491;
};

auto busyScene(Console& c) -> void {
  c.write(0x2115, 0x80);
  c.write(0x2116, 0);
  c.write(0x2117, 0);
  for(uint32_t n = 0; n < 0x8000; n++) {
    uint32_t word = c.random();
    c.write(0x2118, uint8_t(word));
    c.write(0x2119, uint8_t(word >> 8));
  }
  // Maps of 64 x 64 entries at $4000, $5000, $6000, $7000 (in the random
  // words above); characters at $0000-$3FFF.
  for(uint32_t layer = 0; layer < 4; layer++) {
    c.write(0x2107 + layer, uint8_t((0x40 + layer * 0x10) | 3));
    uint32_t h = c.random() & 0x3ff, v = c.random() & 0x3ff;
    c.write(0x210d + 2 * layer, uint8_t(h));
    c.write(0x210d + 2 * layer, uint8_t(h >> 8));
    c.write(0x210e + 2 * layer, uint8_t(v));
    c.write(0x210e + 2 * layer, uint8_t(v >> 8));
  }
  c.write(0x210b, 0x10);
  c.write(0x210c, 0x32);
  c.write(0x2105, 0x00);
  c.write(0x2101, 0x60);  // objects 16 x 16 / 32 x 32
  c.write(0x2102, 0);
  c.write(0x2103, 0);
  for(uint32_t n = 0; n < 128; n++) {
    c.write(0x2104, uint8_t(c.random()));
    c.write(0x2104, uint8_t(16 + c.random() % 170));
    c.write(0x2104, uint8_t(c.random()));
    c.write(0x2104, uint8_t(c.random()));
  }
  for(uint32_t n = 0; n < 32; n++) c.write(0x2104, uint8_t(c.random() & 0xaa));
  c.write(0x2121, 0);
  for(uint32_t n = 0; n < 512; n++) c.write(0x2122, uint8_t(c.random()));
  c.write(0x2126, 32);
  c.write(0x2127, 224);
  c.write(0x2123, 0x22);  // window 1 on backgrounds 1 and 2
  c.write(0x212e, 0x03);
  c.write(0x212c, 0x17);
  c.write(0x212d, 0x0c);
  c.write(0x2130, 0x02);  // add the sub screen
  c.write(0x2131, 0x53);  // halved, for backgrounds 1-2 and objects
  c.write(0x2100, 0x0f);
}

auto busyFrames(benchmark::State& state) -> void {
  Console console;
  busyScene(console);
  console.frame();
  uint64_t made = 0;
  for(auto _ : state) {
    uint64_t before = allocations.load(std::memory_order_relaxed);
    console.frame();
    made += allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = double(made) / double(state.iterations());
}
BENCHMARK(busyFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}

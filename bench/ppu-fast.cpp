// Frames per second of the fast PPU: a busy scene (four backgrounds, 128
// objects, windows and colour math) and HD Mode 7 at scale 4, each run
// through the scanline loop and the parallel flush with one thread and with
// the whole group. The host thread plays the S-CPU, as in the tests.
//
// Every frame also counts the heap allocations made while it runs; the
// renderer allocates nothing per line or per frame, so "allocs/frame" must
// read 0.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include <tests/support/allocation-counter.hpp>
#include <omp.h>

#include <emulator/platform.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu-fast/ppu.hpp>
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
    SuperFamicom::system.fastPPU = true;
    host.thread = lomvar_active();
    scheduler.reference = &host;
    ppu.links = {};
    ppu.links.cpuCounter = &cpuBeam;
    cpuBeam.reset();
    ppu.power(false);
  }
  ~Console() {
    ppu.links = {};
    scheduler.reference = nullptr;
    configuration.reset();
  }

  auto write(uint32_t address, uint8_t data) -> void { ppufast.writeIO(address, data); }
  auto write16(uint32_t address, uint16_t data) -> void {
    write(address, uint8_t(data));
    write(address, uint8_t(data >> 8));
  }
  auto vram(uint16_t address, uint32_t count, auto&& word) -> void {
    write(0x2115, 0x80);
    write(0x2116, uint8_t(address));
    write(0x2117, uint8_t(address >> 8));
    for(uint32_t n = 0; n < count; n++) {
      uint16_t w = word(n);
      write(0x2118, uint8_t(w));
      write(0x2119, uint8_t(w >> 8));
    }
  }
  auto next() -> uint32_t {
    seed = seed * 1103515245 + 12345;
    return seed >> 8;
  }

  // One frame from line 0: the S-CPU's flush at the first blank line, the
  // hand-over, then the rest of the frame.
  auto frame() -> void {
    do ppufast.main(); while(ppufast.counter.vcounter() != ppu.vblankLine);
    PPUfast::Line::flush();
    ppu.refresh();
    do ppufast.main(); while(ppufast.counter.vcounter() != 0);
  }

  Thread host;
  PPUcounter cpuBeam;
  uint32_t seed = 1;
};

// Mode 0: four 2-bit backgrounds with scrolled 64x64 maps of every tile,
// palette, flip and priority; 128 objects of 16x16 and 32x32 spread over
// lines 20-180 (over the per-line tile limit); a window on backgrounds 1
// and 3; the sub screen added and halved for backgrounds 1-2 and objects.
auto busyScene(Console& console) -> void {
  auto& c = console;
  c.vram(0x0000, 0x8000, [&](uint32_t) { return uint16_t(c.next()); });  // tiles and objects
  for(uint32_t layer = 0; layer < 4; layer++) {
    uint16_t map = uint16_t(0x4000 + layer * 0x1000);
    c.vram(map, 4096, [&](uint32_t) { return uint16_t(c.next() & 0xffff); });
    c.write(0x2107 + layer, uint8_t(map >> 8 | 3));
    c.write16(0x210d + 2 * layer, uint16_t(c.next() & 0x3ff));
    c.write16(0x210e + 2 * layer, uint16_t(c.next() & 0x3ff));
  }
  c.write(0x210b, 0x10);
  c.write(0x210c, 0x32);
  c.write(0x2105, 0x00);
  c.write(0x2101, 0x60 | 0x00);  // objects 16x16 / 32x32 from 0x0000
  c.write(0x2102, 0x00);
  c.write(0x2103, 0x00);
  for(uint32_t n = 0; n < 128; n++) {
    c.write(0x2104, uint8_t(c.next()));
    c.write(0x2104, uint8_t(20 + c.next() % 160));
    c.write(0x2104, uint8_t(c.next()));
    c.write(0x2104, uint8_t(c.next()));
  }
  for(uint32_t n = 0; n < 32; n++) c.write(0x2104, uint8_t(c.next() & 0xaa));  // sizes, x bit 8 clear
  c.write(0x2121, 0);
  for(uint32_t n = 0; n < 512; n++) c.write(0x2122, uint8_t(c.next()));
  c.write(0x2126, 40);
  c.write(0x2127, 200);
  c.write(0x2123, 0x02 | 0x20);
  c.write(0x212e, 0x05);
  c.write(0x212c, 0x13);
  c.write(0x212d, 0x0c);
  c.write(0x2130, 0x02);
  c.write(0x2131, 0x40 | 0x13);
  c.write(0x2100, 0x0f);
}

// Mode 7 with a perspective floor: the matrix shrinks down the screen.
auto mode7Scene(Console& console) -> void {
  auto& c = console;
  c.vram(0x0000, 0x8000, [&](uint32_t) { return uint16_t(c.next()); });
  c.write(0x2121, 0);
  for(uint32_t n = 0; n < 512; n++) c.write(0x2122, uint8_t(c.next()));
  c.write(0x2105, 0x07);
  c.write16(0x211f, 128);
  c.write16(0x2120, 112);
  c.write(0x212c, 0x11);
  c.write(0x2100, 0x0f);
}

auto perspectiveLine(Console& c, uint32_t line) -> void {
  uint16_t scale = uint16_t(16384 / (line + 16));
  c.write16(0x211b, scale);
  c.write16(0x211e, scale);
}

// Runs |frame| once per iteration, counting the allocations made inside it.
template<typename F>
auto measure(benchmark::State& state, F&& frame) -> void {
  frame();  // the first frame settles the worker group
  uint64_t made = 0;
  for(auto _ : state) {
    uint64_t before = allocations.load(std::memory_order_relaxed);
    frame();
    made += allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = double(omp_get_max_threads());
  state.counters["allocs/frame"] = double(made) / double(state.iterations());
}

// First argument: worker threads, 0 for the runtime's default group.
auto setThreads(benchmark::State& state) -> int {
  int previous = omp_get_max_threads();
  if(state.range(0)) omp_set_num_threads(int(state.range(0)));
  return previous;
}

auto busyFrames(benchmark::State& state) -> void {
  int previous = setThreads(state);
  Console console;
  busyScene(console);
  measure(state, [&] { console.frame(); });
  omp_set_num_threads(previous);
}
BENCHMARK(busyFrames)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

auto hdMode7Frames(benchmark::State& state) -> void {
  int previous = setThreads(state);
  Console console;
  configuration.hacks.ppu.mode7.scale = uint32_t(state.range(1));
  mode7Scene(console);
  auto frame = [&] {
    do { perspectiveLine(console, ppufast.counter.vcounter()); ppufast.main(); }
    while(ppufast.counter.vcounter() != ppu.vblankLine);
    PPUfast::Line::flush();
    ppu.refresh();
    do ppufast.main(); while(ppufast.counter.vcounter() != 0);
  };
  measure(state, frame);
  omp_set_num_threads(previous);
}
BENCHMARK(hdMode7Frames)->Args({1, 1})->Args({0, 1})->Args({1, 4})->Args({2, 4})->Args({4, 4})->Args({8, 4})->Args({0, 4})
  ->Unit(benchmark::kMillisecond)->UseRealTime();

}

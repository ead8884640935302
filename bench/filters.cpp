// Frames per second of every software filter at the fast renderer's size
// (256 x 224) and the dot-based renderer's (512 x 448; the filters with a
// smaller limit draw that through "None", as the frame path would). The
// first frame builds the filter's tables; every later frame counts the heap
// allocations made while it runs, so "allocs/frame" must read 0.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include <tests/support/allocation-counter.hpp>

#include <frontend/filter/filter.hpp>

using tarquil::test::allocations;

namespace {

// 8-bit channels, as the video drivers take them.
auto palette() -> const std::vector<uint32_t>& {
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t(32768);
    for(uint32_t c = 0; c < 32768; c++) {
      auto widen = [&](uint32_t shift) { uint32_t f = c >> shift & 31; return f << 3 | f >> 2; };
      t[c] = widen(10) << 16 | widen(5) << 8 | widen(0);
    }
    return t;
  }();
  return table;
}

// A game-like picture: flat areas, 8 x 8 tiles of a few colours with edges
// and diagonals, and some noise, so that every branch of the edge filters runs.
auto picture(uint32_t width, uint32_t height) -> std::vector<uint16_t> {
  static const uint16_t colours[] = {0x0000, 0x7fff, 0x001f, 0x03e0, 0x7c00, 0x4210, 0x2d6b, 0x1234};
  std::vector<uint16_t> pixels(uint64_t(width) * height);
  uint32_t seed = 1;
  for(uint32_t y = 0; y < height; y++) {
    for(uint32_t x = 0; x < width; x++) {
      uint32_t tile = (x / 8) * 7 + (y / 8) * 13;
      uint16_t value;
      if(y < height / 4) value = 0x5ad6;  // sky
      else if((x % 8) + (y % 8) < 8 - tile % 3) value = colours[tile % 8];
      else value = colours[(tile + 3) % 8];
      seed = seed * 1103515245 + 12345;
      if((seed >> 24) < 8) value = uint16_t(seed >> 9 & 0x7fff);
      pixels[uint64_t(y) * width + x] = value;
    }
  }
  return pixels;
}

auto frames(benchmark::State& state) -> void {
  auto& entry = Filter::list[state.range(0)];
  uint32_t width = uint32_t(state.range(1)), height = uint32_t(state.range(2));
  auto input = picture(width, height);
  uint32_t outWidth = width, outHeight = height;
  entry.size(outWidth, outHeight);
  std::vector<uint32_t> output(uint64_t(outWidth) * outHeight);
  auto frame = [&] {
    entry.render(palette().data(), output.data(), outWidth * 4, input.data(), width * 2, width, height);
  };
  frame();  // tables
  uint64_t made = 0;
  for(auto _ : state) {
    uint64_t before = allocations.load(std::memory_order_relaxed);
    frame();
    made += allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(output.data());
  }
  state.SetLabel(entry.name);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = double(made) / double(state.iterations());
}

auto everyFilter(benchmark::internal::Benchmark* b) -> void {
  for(int64_t n = 0; n < int64_t(Filter::Count); n++) {
    b->Args({n, 256, 224});
    b->Args({n, 512, 448});
  }
}
BENCHMARK(frames)->Apply(everyFilter)->Unit(benchmark::kMicrosecond);

}

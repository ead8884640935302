// The per-pass costs of the main loop's features on a real test ROM with
// the fast renderer: one run-ahead pass of four frames (five emulated, one
// snapshot and one restore), one rewind snapshot, and a plain frame for
// scale. realtime is how many times faster than the console's 60.1 Hz a
// pass of that kind runs. Every figure is taken with the fast renderer's
// flush on one thread and again with the default group.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <omp.h>
#include <string>

#include <frontend/program/runner.hpp>
#include <frontend/settings/settings.hpp>
#include <headless/host.hpp>
#include <molv/file.hpp>

namespace {

constexpr double FrameRate = 21477272.0 / (262 * 1364 - 2);
const int defaultThreads = omp_get_max_threads();

auto testROM(const char* relative) -> std::string {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / ".." / "shared" / "testdata" / relative).string();
}

struct Game {
  Game(benchmark::State& state) {
    omp_set_num_threads(state.range(0) == 1 ? 1 : defaultThreads);
    host.keepFrames = false;
    host.keepSamples = false;
    auto image = molv::file::read(testROM("snes/cpu-spc-suite/cputest.sfc").c_str());
    if(!image.size() || !host.insert(image, "bench.sfc") || !host.configure("Hacks/PPU/Fast", "true") ||
       !host.boot()) {
      state.SkipWithError("the test ROM does not load");
      return;
    }
    host.run(30);
    settings = Settings{};
    runner.emulator = &host.interface();
    ready = true;
  }
  ~Game() {
    settings = Settings{};
    omp_set_num_threads(defaultThreads);
  }

  Headless::Host host;
  Runner runner;
  bool ready = false;
};

auto report(benchmark::State& state) -> void {
  state.counters["realtime"] =
    benchmark::Counter(double(state.iterations()) / FrameRate, benchmark::Counter::kIsRate);
}

void PlainFrame(benchmark::State& state) {
  Game game(state);
  if(!game.ready) return;
  for(auto _ : state) game.runner.frame();
  report(state);
}

void RunAheadPass(benchmark::State& state) {
  Game game(state);
  if(!game.ready) return;
  settings.emulator.runAhead.frames = uint32_t(state.range(1));
  for(auto _ : state) game.runner.frame();
  report(state);
}

void RewindSnapshot(benchmark::State& state) {
  Game game(state);
  if(!game.ready) return;
  settings.rewind.frequency = 1;
  settings.rewind.length = 320;
  game.runner.rewindReset();
  for(auto _ : state) game.runner.rewindRun();
  state.counters["stateKiB"] = double(game.runner.rewind.history[0].size()) / 1024.0;
}

// threads 1: one thread; 0: the default group.
BENCHMARK(PlainFrame)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(RunAheadPass)->ArgNames({"threads", "frames"})->Args({1, 4})->Args({0, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(RewindSnapshot)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}

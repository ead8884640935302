// Frames through the audio front object per second: straight to the driver,
// and with dynamic rate control at a moving fill level (the driver here only
// sums what it gets, so the figure is the front object's own cost).

#include <benchmark/benchmark.h>

#include <kestrin/audio.hpp>

namespace {

struct Sink : kestrin::AudioDriver {
  using AudioDriver::AudioDriver;
  auto hasDynamic() -> bool override { return true; }
  auto level() -> double override {
    fill += 0.0001;
    if(fill > 1.0) fill = 0.0;
    return fill;
  }
  auto output(const double frame[]) -> void override { sum += frame[0] - frame[1]; }
  double fill = 0.0;
  double sum = 0.0;
};

struct Front : kestrin::Audio {
  auto construct(const molv::string&) -> kestrin::AudioDriver* override { return sink = new Sink(*this); }
  Sink* sink = nullptr;
};

auto run(benchmark::State& state, bool dynamic) -> void {
  Front audio;
  audio.create("Sink");
  audio.setChannels(2);
  audio.setDynamic(dynamic);
  double frame[2] = {0.25, -0.25};
  for(auto _ : state) {
    frame[0] = -frame[0];
    audio.output(frame, 2);
  }
  benchmark::DoNotOptimize(audio.sink->sum);
  state.SetItemsProcessed(state.iterations());
}

auto audioOutputDirect(benchmark::State& state) -> void { run(state, false); }
auto audioOutputRateControl(benchmark::State& state) -> void { run(state, true); }
BENCHMARK(audioOutputDirect);
BENCHMARK(audioOutputRateControl);

}

// Samples through the mixer per second: the S-DSP's stereo stream at
// 32,040 Hz resampled to 48 kHz and mixed, with and without the anti-alias
// sections that a low output rate installs.

#include <benchmark/benchmark.h>

#include <emulator/audio.hpp>
#include <emulator/platform.hpp>

namespace {

struct Sink : Emulator::Platform {
  auto audioFrame(const double* samples, uint32_t channels) -> void override {
    for(uint32_t c = 0; c < channels; c++) sum += samples[c];
  }
  double sum = 0.0;
};

auto mix(benchmark::State& state, double output) -> void {
  Sink sink;
  auto* previous = Emulator::platform;
  Emulator::platform = &sink;
  Emulator::audio.reset(nullptr);
  Emulator::audio.setFrequency(output);
  auto stream = Emulator::audio.createStream(2, 32040.0);
  double frame[2] = {0.25, -0.25};
  for(auto _ : state) {
    frame[0] = -frame[0];
    stream->write(frame);
  }
  benchmark::DoNotOptimize(sink.sum);
  state.SetItemsProcessed(state.iterations());
  Emulator::audio.reset(nullptr);
  Emulator::audio.setFrequency(48000.0);
  Emulator::platform = previous;
}

auto streamWrite48000(benchmark::State& state) -> void { mix(state, 48000.0); }
BENCHMARK(streamWrite48000);

auto streamWriteAntiAliased(benchmark::State& state) -> void { mix(state, 16000.0); }
BENCHMARK(streamWriteAntiAliased);

}

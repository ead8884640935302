// The sound engine with eight voices playing, noise, pitch modulation and a
// running echo: stereo samples per second (the console needs 32,040).

#include <benchmark/benchmark.h>

#include <emulator/audio.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <tests/superfamicom-dsp/engine.hpp>

namespace {

// Whole samples, as with "Hacks/DSP/Fast".
void samplesFast(benchmark::State& state) {
  dsptest::Engine e;
  e.busyScene();
  int16_t output[2];
  for(auto _ : state) {
    e.core->setOutput(output, 2);
    e.core->run(32);
    benchmark::DoNotOptimize(output);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(samplesFast);

// One step per call, as the SMP drives it without the fast option.
void samplesStepped(benchmark::State& state) {
  dsptest::Engine e;
  e.busyScene();
  int16_t output[2];
  for(auto _ : state) {
    e.core->setOutput(output, 2);
    for(int step = 0; step < 32; step++) e.core->run(1);
    benchmark::DoNotOptimize(output);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(samplesStepped);

// The console object: engine, output area and the mixer stream at 48 kHz.
void samplesThroughTheMixer(benchmark::State& state) {
  using SuperFamicom::dsp;
  Emulator::audio.reset(nullptr);
  dsp.power(false);
  dsptest::busyScene(dsp.apuRAM, [](uint8_t address, uint8_t data) { dsp.write(address, data); });
  for(auto _ : state) dsp.main();
  state.SetItemsProcessed(state.iterations());
  Emulator::audio.reset(nullptr);
}
BENCHMARK(samplesThroughTheMixer);

}

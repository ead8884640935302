// The sound CPU with its wait states, timers and the S-DSP running inside
// its memory cycles: SPC700 cycles per second and the speed against the
// console's own (about 1.025 million cycles per second), with the S-DSP's
// whole-sample and per-step engines.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include <emulator/audio.hpp>
#include <lomvar/lomvar.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/smp/ipl.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/configuration.hpp>

namespace {

using namespace SuperFamicom;

// A driver-like loop: poll a timer, walk a table, talk to the DSP.
void soundDriver(benchmark::State& state) {
  configuration.hacks.dsp.fast = state.range(0) != 0;
  // The benchmark thread stands in for the S-CPU: hand-overs return at once.
  Thread host;
  host.thread = lomvar_active();
  host.frequency = 21'477'272;
  scheduler.reference = &host;

  for(uint32_t n = 0; n < 64; n++) smp.bootROM[n] = IPLROM[n];
  Emulator::audio.reset(nullptr);
  dsp.power(false);
  smp.power(false);
  const std::vector<uint8_t> code = {
    0x8f, 0x10, 0xfa,  //        mov $fa,#$10
    0x8f, 0x81, 0xf1,  //        mov $f1,#$81
    0xe4, 0xfd,        // loop:  mov a,$fd
    0xcd, 0x00,        //        mov x,#$00
    0xf5, 0x00, 0x03,  // table: mov a,$0300+x
    0xc4, 0xf2,        //        mov $f2,a
    0xe4, 0xf3,        //        mov a,$f3
    0x3d,              //        inc x
    0xc8, 0x20,        //        cmp x,#$20
    0xd0, 0xf4,        //        bne table
    0x2f, 0xee,        //        bra loop
  };
  for(uint32_t n = 0; n < code.size(); n++) dsp.apuRAM[0x0200 + n] = uint8_t(code[n]);
  for(uint32_t n = 0; n < 0x20; n++) dsp.apuRAM[0x0300 + n] = uint8_t(n * 0x10 + 7);
  smp.r.pc = 0x0200;

  int64_t start = smp.clock;
  for(auto _ : state) {
    for(int n = 0; n < 1000; n++) smp.main();
    smp.clock -= 1'000'000'000'000;  // keep clear of the lead limit
    start -= 1'000'000'000'000;
  }
  double cycles = double(smp.clock - start) / (2.0 * host.frequency);
  state.counters["cycles/s"] = benchmark::Counter(cycles, benchmark::Counter::kIsRate);
  state.counters["x realtime"] = benchmark::Counter(cycles / (smp.frequency / 2.0), benchmark::Counter::kIsRate);
  scheduler.reference = nullptr;
  Emulator::audio.reset(nullptr);
}

}

BENCHMARK(soundDriver)->ArgName("fastDSP")->Arg(1)->Arg(0);

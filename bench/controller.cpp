// The automatic joypad read as the S-CPU performs it once a frame: both
// latches pulsed, then sixteen reads of each port. Frames per second; the
// console needs 60. The host answers through the default platform.

#include <benchmark/benchmark.h>

#include <superfamicom/controller/gamepad.hpp>
#include <superfamicom/controller/mouse.hpp>
#include <superfamicom/controller/super-multitap.hpp>

namespace {

using namespace SuperFamicom;

template<typename Device>
void automaticRead(benchmark::State& state) {
  Gamepad port1(PortID::ControllerPort1);
  Device port2(PortID::ControllerPort2);
  for(auto _ : state) {
    port1.latch(true);
    port2.latch(true);
    port1.latch(false);
    port2.latch(false);
    uint32_t joy = 0;
    for(int n = 0; n < 16; n++) joy = joy << 2 | port1.data() << 1 | (port2.data() & 1);
    benchmark::DoNotOptimize(joy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(automaticRead<Gamepad>);
BENCHMARK(automaticRead<Mouse>);
BENCHMARK(automaticRead<SuperMultitap>);

}

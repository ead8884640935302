// Cooperative switches per second: the host and one thread hand control back
// and forth, two switches per round.

#include <benchmark/benchmark.h>

#include <lomvar/lomvar.hpp>

namespace {

lomvar_thread host;

auto bounce() -> void {
  for(;;) lomvar_switch(host);
}

auto switchPingPong(benchmark::State& state) -> void {
  host = lomvar_active();
  lomvar_thread thread = lomvar_create(0x8000, bounce);
  for(auto _ : state) lomvar_switch(thread);
  state.SetItemsProcessed(state.iterations() * 2);
  lomvar_delete(thread);
}
BENCHMARK(switchPingPong);

// A ring of four threads, as the CPU, SMP, PPU and a coprocessor pass control.
lomvar_thread ring[4];
int position;

auto pass() -> void {
  for(;;) {
    position = (position + 1) % 5;
    lomvar_switch(position == 4 ? host : ring[position]);
  }
}

auto switchRing(benchmark::State& state) -> void {
  host = lomvar_active();
  for(auto& thread : ring) thread = lomvar_create(0x8000, pass);
  for(auto _ : state) {
    position = 0;
    lomvar_switch(ring[0]);
  }
  state.SetItemsProcessed(state.iterations() * 5);
  for(auto& thread : ring) lomvar_delete(thread);
}
BENCHMARK(switchRing);

}

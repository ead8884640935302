// Game Boy save states: any bytes either load or are refused, and a machine
// that took them runs on without reaching outside itself.

#include "../target.hpp"

#include <memory>

#include "../console.hpp"
#include "../gameboy.hpp"

namespace {
  void ignore(GB_machine*, const char*, uint32_t) {}
}

TARQUIL_FUZZ_TARGET("gb-state") {
  if(size < 1) return;
  auto gb = std::make_unique<GB_machine>();
  Fuzz::gameBoyMachine(gb.get(), data[0]);
  GB_on_log(gb.get(), ignore);
  // The run on is most of an input: one accepted state in Fuzz::FrameEvery
  // runs its 20,000 steps, the others 2,000.
  if(GB_state_from_bytes(gb.get(), data + 1, size - 1) == 0) {
    uint32_t steps = Fuzz::frameTurn() ? 20000 : 2000;
    for(uint32_t n = 0; n < steps; n++) GB_step_machine(gb.get());
  }
  GB_release_machine(gb.get());
}

// The sound CPU's thread and its hand-overs to the S-CPU.

#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/smp/smp.hpp>

namespace SuperFamicom {

constinit SMP smp;

auto SMP::synchronizing() -> bool {
  return scheduler.synchronizing();
}

// Between two instructions (or two turns of a SLEEP or STOP loop) is the
// SMP's only clean stopping point for a synchronized save state.
auto SMP::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    smp.main();
  }
}

auto SMP::main() -> void {
  if(waiting) return waitInstruction();
  if(stopped) return stopInstruction();
  instruction();
}

// Each hand-over also bounds the timer steps still to run.
auto SMP::handOverToCPU() -> void {
  updateTimers();
  Scheduler::resumeCPU();
}

}

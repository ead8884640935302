// The sound CPU's thread and its hand-overs to the S-CPU.

#include <superfamicom/cpu/cpu.hpp>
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
  // A save that runs this thread to its stopping point may enter it again
  // before the S-CPU has got here: a port used ahead of the S-CPU would miss
  // its writes or show this side's too early. A halted S-CPU makes no way
  // during a save, so the port goes ahead of it as before.
  if(!scheduler.synchronizing()) return Scheduler::resumeCPU();
  while(clock >= 0 && scheduler.synchronizing()) {
    if(cpu.waiting || cpu.stopped) return Scheduler::resumeCPU();
    scheduler.wait(*scheduler.reference);
  }
}

}

/*
 * Defines the shared scheduler and the chips' hand-back to the S-CPU.
 */
#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

constinit Scheduler scheduler;

auto Scheduler::resumeCPU() -> void {
  // The reference must be set before this first runs.
  scheduler.resume(*scheduler.reference);
}

}

// The work at every line start, and the three ways the S-CPU lets the
// components behind it catch up.

#include <algorithm>

#include <superfamicom/cpu/step.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

namespace {
  // The settings offer 100-400 %; more would overflow the budget.
  constexpr uint32_t MaximumOverclock = 400;
  // One non-interlaced frame of master clocks.
  constexpr double NTSCFrameClocks = 262.0 * 1364.0;
  constexpr double PALFrameClocks = 312.0 * 1364.0;
}

// Only a component that is behind runs; one that was never started has no
// thread to run.
auto CPU::resume(Thread& component) -> void {
  if(component.clock >= 0 || !component.thread) return;
  scheduler.resume(component);
}

// During a save the SMP may stop at its report point still behind; the
// S-CPU goes on only once it has caught up.
auto CPU::synchronizeSMP() -> void {
  auto* smp = peers->smp;
  if(!smp || !smp->thread) return;
  while(smp->clock < 0) scheduler.resume(*smp);
}

auto CPU::synchronizePPU() -> void {
  if(auto* ppu = peers->ppu) resume(*ppu);
}

auto CPU::synchronizeCoprocessors() -> void {
  for(auto* coprocessor : coprocessors) resume(*coprocessor);
}

auto CPU::scanline() -> void {
  synchronizeSMP();
  synchronizePPU();
  synchronizeCoprocessors();

  uint32_t phase = clockCounter & 7;
  if(beam.vcounter == 0) {
    hdmaSetupRaised = false;
    autoReadStep = 0;
    hdmaSetupClock = version == 1 ? 20 - phase : 12 + phase;
  }
  if(version == 2) refreshPosition = 538 - phase;
  refreshState = 0;
  if(beam.vcounter < vblankLine()) {
    hdmaLineClock = 1104;
    hdmaLineRaised = false;
  }

  if(beam.vcounter == (system.region == System::NTSC ? 261u : 311u)) grantOverclock();

  if(beam.vcounter == vblankLine()) {
    peers->latchPointer();
    synchronizePPU();
    if(system.fastPPU) peers->flushLines();
    scheduler.leave(Scheduler::Event::Frame);
  }
}

// The whole extra time of a frame is spent at the start of its last line.
auto CPU::grantOverclock() -> void {
  overclockSpent = 0;
  overclockBudget = 0;
  double factor = std::min(configuration.hacks.cpu.overclock, MaximumOverclock) / 100.0;
  if(factor > 1.0) {
    double base = system.region == System::NTSC ? NTSCFrameClocks : PALFrameClocks;
    overclockBudget = uint32_t(factor * base - base);
  }
}

}

// The S-CPU's three kinds of cycle. A pending transfer takes the bus first;
// a read samples the bus four clocks before the end of its cycle, a write
// lands only after the whole cycle.

#include <superfamicom/cpu/step.hpp>

namespace SuperFamicom {

auto CPU::idle() -> void {
  cycleClocks = 6;
  if(transferPending()) serviceDMA();
  step<6, false>();
  samplingBlocked = false;
  stepMathUnit();
  if(waiting) [[unlikely]] skipWaitCycles();
}

// Inside WAI every idle cycle is the same 6 clocks, and most of them change
// nothing but the counters: no transfer, no math unit, no timer, no pending
// edge, and no line end, refresh, HDMA position or controller-reading tick
// (one in the vertical blank) among their clock steps. Up to the first cycle
// that could do more, the cycles are counted off at once; each would have
// been this idle cycle, and the wait loop's interrupt check between them
// would have found nothing. The cycle that reaches such an event runs here
// too, so that one call gets through to the line end.
namespace {
  // x / 6 for every 32-bit x; GCC emits a hardware divide for these two.
  constexpr auto sixths(uint32_t x) -> uint32_t { return uint32_t(uint64_t(x) * 0xaaaaaaabull >> 34); }
  static_assert(sixths(0xffffffffu) == 0xffffffffu / 6 && sixths(11) == 1 && sixths(12) == 2);
}

auto CPU::skipWaitCycles() -> void {
  for(;;) {
    if(scheduler.synchronizing() || transferPending() || overclockBudget || coprocessors.size()) return;
    if(peers->icd || peers->rvx1 || multiplyCounter || divideCounter || irq || nmiEdge || irqEdge) return;
    if(nmiFlagGuard || timerIrqEnabled || timerFlagGuard || timerMatched) return;
    if(vblankPolled != (beam.vcounter >= vblankLine())) return;

    // Every step of the cycles skipped must end below each of these.
    uint32_t limit = beam.lineClocks;
    if(!refreshState && refreshPosition < limit) limit = refreshPosition;
    if(!hdmaSetupRaised && hdmaSetupClock < limit) limit = hdmaSetupClock;
    if(!hdmaLineRaised && hdmaLineClock < limit) limit = hdmaLineClock;
    if(beam.hcounter >= limit) return;
    uint32_t cycles = sixths(limit - 1 - beam.hcounter);
    // The controller reading runs when the clock counter passes a multiple of
    // 256, its own clock steps being 2, but does nothing before the vertical
    // blank (vblankPolled equals it here).
    if(vblankPolled) {
      uint32_t toTick = 256 - (clockCounter & 0xff);
      uint32_t byTick = sixths(toTick - 1);
      if(byTick < cycles) cycles = byTick;
    }
    if(cycles) {
      uint32_t clocks = cycles * 6;
      clockCounter += clocks;
      beam.hcounter += clocks;
      if(auto* ppu = peers->ppu) ppu->clock -= clocks;
      if(auto* smp = peers->smp) smp->clock -= int64_t(smp->frequency) * clocks;
    }

    // The next cycle reaches the refresh, an HDMA position or a controller-
    // reading tick. Short of the line end (where the other components catch
    // up, so the wait loop goes on there) it runs here as idle() runs it;
    // the wait loop's checks before it would find nothing, as above.
    if(beam.hcounter + 6 >= beam.lineClocks) return;
    step<6, false>();
    samplingBlocked = false;
    stepMathUnit();
  }
}

auto CPU::read(uint32_t address) -> uint8_t {
  address &= 0xffffff;
  cycleClocks = waitStates(address, fastRomSelected);
  if(transferPending()) serviceDMA();
  busAddress = address;
  // Plain memory reads the same at any clock of a cycle in which nothing
  // but the counters would move: the cycle then goes in one step.
  if(const uint8_t* byte = bus.plainByte(address); byte && quietStep(cycleClocks)) [[likely]] {
    uint8_t data = *byte;
    clockCounter += cycleClocks;
    beam.hcounter += cycleClocks;
    lowerPeerClocks(cycleClocks);
    samplingBlocked = false;
    stepMathUnit();
    if(!internalRegister(address)) busData = data;
    return data;
  }
  return readInSteps(address);
}

// The cycle's clocks up to the sampling point, the read, the rest.
auto CPU::readInSteps(uint32_t address) -> uint8_t {
  switch(cycleClocks) {
  case 6: step<2, true>(); break;
  case 8: step<4, true>(); break;
  default: step<8, true>(); break;
  }
  samplingBlocked = false;
  uint8_t data = bus.read(address, busData);
  step<4, false>();
  stepMathUnit();
  if(!internalRegister(address)) busData = data;
  return data;
}

auto CPU::write(uint32_t address, uint8_t data) -> void {
  address &= 0xffffff;
  stepMathUnit();
  cycleClocks = waitStates(address, fastRomSelected);
  if(transferPending()) serviceDMA();
  busAddress = address;
  switch(cycleClocks) {
  case 6: step<6, true>(); break;
  case 8: step<8, true>(); break;
  default: step<12, true>(); break;
  }
  busData = data;
  samplingBlocked = false;
  bus.write(address, data);
}

auto CPU::readDisassembler(uint32_t address) -> uint8_t {
  return bus.read(address & 0xffffff, busData);
}

}

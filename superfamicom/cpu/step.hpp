#pragma once

// The S-CPU's clock step and the per-cycle helpers around it; private to the
// S-CPU's own sources. Every bus cycle passes through here, so the common
// path is a few additions and compares: the line work, the refresh and the
// transfers are the rare branches.

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

inline auto CPU::stepMathUnit() -> void {
  if(multiplyCounter) {
    multiplyCounter--;
    if(rddiv & 1) rdmpy = uint16_t(rdmpy + aluShift);
    rddiv >>= 1;
    aluShift <<= 1;
  }
  if(divideCounter) {
    divideCounter--;
    rddiv = uint16_t(rddiv << 1);
    aluShift >>= 1;
    if(rdmpy >= aluShift) {
      rdmpy = uint16_t(rdmpy - aluShift);
      rddiv |= 1;
    }
  }
}

// Every 4 master clocks. The flags rise on an edge of their condition and
// stay guarded against a clearing read until the next poll; an enabled NMI
// follows its flag by one poll.
inline auto CPU::pollInterruptTimers() -> void {
  if(nmiFlagGuard) {
    nmiFlagGuard = false;
    if(nmiEnabled) nmiEdge = true;
  }
  bool vblank = beam.vcounter >= vblankLine();
  if(vblank != vblankPolled) [[unlikely]] {
    vblankPolled = vblank;
    nmiFlag = vblank;
    if(vblank) nmiFlagGuard = true;
  }
  // With the timers off and nothing left matched or guarded the compare
  // changes nothing.
  if(timerIrqEnabled || timerFlagGuard || timerMatched) retestTimer();
}

inline auto CPU::tick() -> void {
  clockCounter += 2;
  PPUcounter::tick();
  // The timers are compared at positions 2, 6, 10, ... of every line.
  if(beam.hcounter & 2) pollInterruptTimers();
  if(!(clockCounter & 0xff)) [[unlikely]] autoJoypadTick();
}

// Whether the next clocks' ticks would only count: no line end, no
// controller-reading tick, and nothing for the interrupt poll to change.
// Before the vertical blank the controller-reading tick does nothing, so
// its boundary only counts once vblankPolled (then equal to the vertical
// blank) is set.
inline auto CPU::quietTicks(uint32_t clocks) const -> bool {
  if(beam.hcounter + clocks >= beam.lineClocks) return false;
  if(nmiFlagGuard | timerIrqEnabled | timerFlagGuard | timerMatched) return false;
  if(vblankPolled && (clockCounter & 0xff) + clocks >= 0x100) return false;
  return vblankPolled == (beam.vcounter >= vblankLine());
}

// The common case has no chip with a clock and no overclocking: a few
// additions and compares, with everything else out of line, so the call
// costs no register saving.
template<uint32_t clocks, bool synchronize>
inline auto CPU::step() -> void {
  static_assert(clocks >= 2 && clocks <= 12 && clocks % 2 == 0);
  if(coprocessors.size() || overclockBudget) [[unlikely]] return stepFully(clocks, synchronize);
  advance(clocks);
  if(lineEventDue(beam.hcounter)) [[unlikely]] lineEvents();
}

// Whether the next clocks, in steps of any size, would only count: the
// plain step, quiet ticks, and no refresh or HDMA position reached by
// their end (and so none at a step inside).
inline auto CPU::quietStep(uint32_t clocks) const -> bool {
  return !coprocessors.size() && !overclockBudget && quietTicks(clocks) && !lineEventDue(beam.hcounter + clocks);
}

// The beam, the PPU and the SMP move on by the clocks.
inline auto CPU::advance(uint32_t clocks) -> void {
  if(quietTicks(clocks)) [[likely]] return countClocks(clocks);
  ticks(clocks);
  lowerPeerClocks(clocks);
}

// Clocks in which nothing but the counters moves, in one step.
inline auto CPU::countClocks(uint32_t clocks) -> void {
  clockCounter += clocks;
  beam.hcounter += clocks;
  lowerPeerClocks(clocks);
}

// Every bus cycle ends so, however its clocks went: its sampling point is
// behind it and the math unit moves on by one step.
inline auto CPU::endCycle() -> void {
  samplingBlocked = false;
  stepMathUnit();
}

inline auto CPU::lowerPeerClocks(uint32_t clocks) -> void {
  if(auto* ppu = peers->ppu) ppu->clock -= clocks;
  if(auto* smp = peers->smp) smp->clock -= int64_t(smp->frequency) * clocks;
}

// The memory refresh or an HDMA start position has been reached by |hcounter|.
inline auto CPU::lineEventDue(uint32_t hcounter) const -> bool {
  return (!refreshState && hcounter >= refreshPosition) || (!hdmaSetupRaised && hcounter >= hdmaSetupClock) ||
         (!hdmaLineRaised && hcounter >= hdmaLineClock);
}

// Whether the service check has anything to look at.
inline auto CPU::transferPending() const -> bool {
  return transferActive || dmaRequested || hdmaRequested;
}

// The length of a bus cycle at a 24-bit address.
inline auto waitStates(uint32_t address, bool fastRom) -> uint32_t {
  if(address & 0x408000) return address & 0x800000 && fastRom ? 6 : 8;
  if((address + 0x6000) & 0x4000) return 8;
  if((address - 0x4000) & 0x7e00) return 6;
  return 12;
}

// The S-CPU's own registers at $4000-$43FF of the system banks drive no
// value onto the external data bus.
inline auto internalRegister(uint32_t address) -> bool {
  return (address & 0x40fc00) == 0x004000;
}

}

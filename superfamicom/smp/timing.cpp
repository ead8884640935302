// What each bus cycle of the sound CPU costs, and how that time is shared
// between the SMP's clock, the S-DSP's clock and the three timers.

#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/smp/memory.hpp>

namespace SuperFamicom {

namespace {
  // By wait select: SMP clock units per cycle (2 is one SPC700 cycle), and
  // the timer step. Selects 2 and 3 stretch a cycle beyond its timer step.
  constexpr uint32_t cycleCost[4] = {2, 4, 10, 20};
  constexpr uint32_t timerStep[4] = {2, 4, 8, 16};

  // The S-CPU's rate: the SMP gains this much per clock unit it runs.
  inline auto cpuFrequency() -> int64_t { return scheduler.reference->frequency; }
}

// Nothing but a timer register, TEST, CONTROL or a state sees the timers,
// so their steps are summed and run at the next of those.
auto SMP::updateTimers() -> void {
  if(!timerClocks) return;
  bool running = timersRunning();
  timer0.step(timerClocks, running);
  timer1.step(timerClocks, running);
  timer2.step(timerClocks, running);
  timerClocks = 0;
}

// Idle cycles leave the S-DSP behind; it catches up at the next access.
auto SMP::idle() -> void {
  uint32_t select = internalWaitSelect;
  clock += cpuFrequency() * cycleCost[select];
  dsp.clock -= cycleCost[select];
  timerClocks += timerStep[select];
}

auto SMP::synchronizeDSP() -> void {
  if(dsp.clock < 0) dsp.catchUp();
}

// Inlined into every access: the cost in SMP clock units and the timer
// step; true when the S-DSP is behind or the lead over the S-CPU too long,
// which settleMemory then sees to. Timer steps sum the same before or after
// a hand-over, as only the SMP's own accesses change whether they run.
[[gnu::always_inline]] inline auto SMP::chargeMemory(uint32_t cost, uint32_t clocks) -> bool {
  timerClocks += clocks;
  clock += cpuFrequency() * cost;
  dsp.clock -= cost;
  return dsp.clock < 0 || clock > MaximumLead;
}

// Out of line, so that the accesses' common path saves no registers. The
// S-DSP's catch-up leaves the SMP's clock alone.
[[gnu::noinline]] auto SMP::settleMemory() -> void {
  synchronizeDSP();
  if(clock > MaximumLead) {
    updateTimers();
    Scheduler::resumeCPU();
  }
}

// The I/O page and the mapped boot ROM are internal to the chip.
auto SMP::memorySelect(uint16_t address) const -> uint32_t {
  if((address & 0xfff0) == 0x00f0) return internalWaitSelect;
  if(address >= 0xffc0 && bootROMEnable) return internalWaitSelect;
  return ramWaitSelect;
}

[[gnu::always_inline]] inline auto SMP::readCharged(uint16_t address) -> uint8_t {
  if((address & 0xfff0) == 0x00f0) return readIO(address);
  return memoryByte(address);
}

[[gnu::noinline]] auto SMP::readSettled(uint16_t address) -> uint8_t {
  settleMemory();
  return readCharged(address);
}

auto SMP::read(uint16_t address) -> uint8_t {
  if((address & 0xfffc) == 0x00f4) return readPort(address);
  uint32_t select = memorySelect(address);
  if(chargeMemory(cycleCost[select], timerStep[select])) [[unlikely]] return readSettled(address);
  return readCharged(address);
}

// A port is sampled in the middle of its cycle: the S-CPU first runs up to
// that moment, so a byte it writes meanwhile is the one read.
auto SMP::readPort(uint16_t address) -> uint8_t {
  uint32_t select = internalWaitSelect;
  if(chargeMemory(cycleCost[select] / 2, timerStep[select] / 2)) settleMemory();
  synchronizeCPU();
  uint8_t data = inputPorts[address & 3];
  if(chargeMemory(cycleCost[select] / 2, timerStep[select] / 2)) settleMemory();
  return data;
}

auto SMP::write(uint16_t address, uint8_t data) -> void {
  uint32_t select = memorySelect(address);
  if(chargeMemory(cycleCost[select], timerStep[select])) settleMemory();
  // Every write reaches the RAM underneath, registers and boot ROM included.
  if(ramWritable && !ramDisable) dsp.apuRAM[address] = data;
  if((address & 0xfff0) == 0x00f0) writeIO(address, data);
}

}

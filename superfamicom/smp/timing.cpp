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

// Inlined into every access; the lead test uses the new clock before the
// S-DSP runs (which leaves the SMP's clock alone).
[[gnu::always_inline]] inline auto SMP::chargeMemory(uint32_t cost, uint32_t clocks) -> void {
  int64_t ahead = clock + cpuFrequency() * cost;
  clock = ahead;
  dsp.clock -= cost;
  synchronizeDSP();
  if(ahead > MaximumLead) [[unlikely]] {
    updateTimers();
    Scheduler::resumeCPU();
  }
  timerClocks += clocks;
}

// The I/O page and the mapped boot ROM are internal to the chip.
auto SMP::memorySelect(uint16_t address) const -> uint32_t {
  if((address & 0xfff0) == 0x00f0) return internalWaitSelect;
  if(address >= 0xffc0 && bootROMEnable) return internalWaitSelect;
  return ramWaitSelect;
}

auto SMP::read(uint16_t address) -> uint8_t {
  if((address & 0xfffc) == 0x00f4) return readPort(address);
  uint32_t select = memorySelect(address);
  chargeMemory(cycleCost[select], timerStep[select]);
  if((address & 0xfff0) == 0x00f0) return readIO(address);
  return memoryByte(address);
}

// A port is sampled in the middle of its cycle: the S-CPU first runs up to
// that moment, so a byte it writes meanwhile is the one read.
auto SMP::readPort(uint16_t address) -> uint8_t {
  uint32_t select = internalWaitSelect;
  chargeMemory(cycleCost[select] / 2, timerStep[select] / 2);
  synchronizeCPU();
  uint8_t data = inputPorts[address & 3];
  chargeMemory(cycleCost[select] / 2, timerStep[select] / 2);
  return data;
}

auto SMP::write(uint16_t address, uint8_t data) -> void {
  uint32_t select = memorySelect(address);
  chargeMemory(cycleCost[select], timerStep[select]);
  // Every write reaches the RAM underneath, registers and boot ROM included.
  if(ramWritable && !ramDisable) dsp.apuRAM[address] = data;
  if((address & 0xfff0) == 0x00f0) writeIO(address, data);
}

}

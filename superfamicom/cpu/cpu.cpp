// The S-CPU object, its thread entry and the instruction loop.

#include <superfamicom/cpu/step.hpp>

namespace SuperFamicom {

namespace {
  // A console with nothing attached, until the system binds its components.
  CPUPeers unattached;
}

CPU cpu;

CPU::CPU() : peers(&unattached) {
  scheduler.reference = this;
}

auto CPU::synchronizing() -> bool {
  return scheduler.synchronizing();
}

auto CPU::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    cpu.main();
  }
}

auto CPU::main() -> void {
  if(waiting) return waitInstruction();
  if(stopped) return stopInstruction();
  if(!interruptDue) return instruction();

  // One interrupt per call; interruptDue stays set until a call finds none.
  if(nmiDue) {
    nmiDue = false;
    vector = r.e ? 0xfffa : 0xffea;
    return interrupt();
  }
  if(irqDue) {
    irqDue = false;
    vector = r.e ? 0xfffe : 0xffee;
    return interrupt();
  }
  if(resetDue) {
    resetDue = false;
    for(uint32_t n = 0; n < 22; n++) step<6, false>();
    vector = 0xfffc;
    return resetSequence();
  }
  interruptDue = false;
}

// The interrupt sequence as the reset line runs it: the three (native mode:
// four) stack cycles are reads, so a reset leaves work RAM untouched, while
// S still moves down as for an interrupt.
auto CPU::resetSequence() -> void {
  read(r.pc);
  idle();
  for(uint32_t n = r.e ? 3 : 4; n; n--) {
    read(r.s);
    r.s = r.e ? uint16_t((r.s & 0xff00) | uint8_t(r.s - 1)) : uint16_t(r.s - 1);
  }
  r.p.i = true;
  r.p.d = false;
  uint8_t low = read(vector);
  lastCycle();
  uint8_t high = read(uint16_t(vector + 1));
  data = low | high << 8;
  r.pc = uint16_t(data);
  idleJump();
}

}

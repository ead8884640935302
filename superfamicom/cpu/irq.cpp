// NMI and timer IRQ: the poll every four master clocks, the sampling at
// instruction boundaries and the register side of both flags.

#include <superfamicom/cpu/step.hpp>

namespace SuperFamicom {

// The H/V compare looks at the beam 10 clocks back; nothing matches at the
// very start of a frame.
auto CPU::retestTimer() -> void {
  timerFlagGuard = false;
  if(timerFlag && timerIrqEnabled) irqEdge = true;
  if(!timerIrqEnabled) {
    timerMatched = false;
    return;
  }
  bool matches = (!vTimerEnabled || vcounterBefore(10) == vTimerLine)
              && (!hTimerEnabled || hcounterBefore(10) == hTimerPosition)
              && (vcounterBefore(6) || hcounterBefore(6));
  if(!matches) {
    timerMatched = false;
  } else if(!timerMatched) {
    timerMatched = true;
    timerFlag = true;
    timerFlagGuard = true;
  }
}

auto CPU::lastCycle() -> void {
  if(samplingBlocked) return;
  if(nmiEdge) {
    nmiEdge = false;
    nmiDue = true;
    interruptDue = true;
    waiting = false;
  }
  if(irqEdge || irq) {
    irqEdge = false;
    waiting = false;
    if(!r.p.i) {
      irqDue = true;
      interruptDue = true;
    }
  }
}

auto CPU::writeInterruptEnable(uint8_t data) -> void {
  hTimerEnabled = data & 0x10;
  vTimerEnabled = data & 0x20;
  if(hTimerEnabled) {
    timerIrqEnabled = true;
  } else if(vTimerEnabled) {
    timerIrqEnabled = true;
    if(timerFlag) irqEdge = true;
  } else {
    timerIrqEnabled = false;
    timerFlag = false;
    irqEdge = false;
  }
  // Enabling NMI while its flag is still set raises one at once.
  if(!nmiEnabled && data & 0x80) {
    nmiEnabled = true;
    if(nmiFlag) nmiEdge = true;
  } else {
    nmiEnabled = data & 0x80;
  }
  samplingBlocked = true;
}

auto CPU::readNMIFlag() -> bool {
  bool flag = nmiFlag;
  if(!nmiFlagGuard) nmiFlag = false;
  return flag;
}

auto CPU::readIRQFlag() -> bool {
  bool flag = timerFlag;
  if(!timerFlagGuard) {
    timerFlag = false;
    irqEdge = false;
  }
  return flag;
}

}

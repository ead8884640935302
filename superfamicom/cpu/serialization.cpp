// The S-CPU's block of a save state: the core, the thread's rate and clock,
// the beam counter, work RAM, the status and register fields and the eight
// channels, always 131,427 bytes in this order.

#include <superfamicom/cpu/step.hpp>

namespace SuperFamicom {

auto CPU::serialize(molv::serializer& s) -> void {
  WDC65816::serialize(s);
  Thread::serialize(s);
  PPUcounter::serialize(s);
  s.array(wram);

  s.integer(version);
  s.integer(clockCounter);
  s.integer(dmaClocks);
  s.integer(cycleClocks);
  s.boolean(samplingBlocked);
  s.integer(refreshPosition);
  s.integer(refreshState);
  s.integer(hdmaSetupClock);
  s.boolean(hdmaSetupRaised);
  s.integer(hdmaLineClock);
  s.boolean(hdmaLineRaised);
  s.boolean(vblankPolled);
  s.boolean(nmiFlag);
  s.boolean(nmiEdge);
  s.boolean(nmiDue);
  s.boolean(nmiFlagGuard);
  s.boolean(timerMatched);
  s.boolean(timerFlag);
  s.boolean(irqEdge);
  s.boolean(irqDue);
  s.boolean(timerFlagGuard);
  s.boolean(resetDue);
  s.boolean(interruptDue);
  s.boolean(transferActive);
  s.boolean(dmaRequested);
  s.boolean(hdmaRequested);
  s.boolean(hdmaLineRequest);
  s.boolean(autoReadBusy);
  s.boolean(autoReadLatched);
  s.integer(autoReadStep);

  s.integer(wramPortAddress);
  s.boolean(hTimerEnabled);
  s.boolean(vTimerEnabled);
  s.boolean(timerIrqEnabled);
  s.boolean(nmiEnabled);
  s.boolean(autoReadEnabled);
  s.integer(ioPort);
  s.integer(wrmpya);
  s.integer(wrmpyb);
  s.integer(wrdiv);
  s.integer(wrdivb);
  s.integer(hTimerPosition);
  s.integer(vTimerLine);
  s.integer(fastRomSelected);
  s.integer(rddiv);
  s.integer(rdmpy);
  s.integer(joy1);
  s.integer(joy2);
  s.integer(joy3);
  s.integer(joy4);
  s.integer(multiplyCounter);
  s.integer(divideCounter);
  s.integer(aluShift);

  for(auto& channel : channels) {
    s.integer(channel.dmaEnabled);
    s.integer(channel.hdmaEnabled);
    s.integer(channel.direction);
    s.integer(channel.indirect);
    s.integer(channel.spareBit);
    s.integer(channel.decrementAddress);
    s.integer(channel.fixedAddress);
    s.integer(channel.transferMode);
    s.integer(channel.bbusAddress);
    s.integer(channel.abusAddress);
    s.integer(channel.abusBank);
    s.integer(channel.transferSize);
    s.integer(channel.indirectBank);
    s.integer(channel.tableAddress);
    s.integer(channel.lineCounter);
    s.integer(channel.spareRegister);
    s.integer(channel.hdmaTerminated);
    s.integer(channel.doTransfer);
  }

  // A damaged state must not leave the math unit counting for ever, nor the
  // controller reading off its 256-clock grid; no console has another chip
  // version than these two.
  if(s.mode() == molv::serializer::Load) {
    if(multiplyCounter > 8) multiplyCounter = 8;
    if(divideCounter > 16) divideCounter = 16;
    clockCounter &= ~1u;
    if(version < 1 || version > 2) s.refuse();
  }
}

}

// Power, status byte, the hardware interrupt sequence and the WAI/STP loops.

#include <processor/wdc65816/instruction-steps.hpp>

namespace Processor {

auto WDC65816::readDisassembler(uint32_t) -> uint8_t {
  return 0;
}

auto WDC65816::power() -> void {
  r.pc = 0;
  r.a = 0;
  r.x = 0;
  r.y = 0;
  r.s = 0x01ff;
  r.d = 0;
  r.b = 0;
  r.p = {};
  r.p.i = true;
  r.p.x = true;
  r.p.m = true;
  r.e = true;
  irq = false;
  waiting = false;
  stopped = false;
  vector = 0xfffc;
  busAddress = 0;
  busData = 0;
}

auto WDC65816::packP() const -> uint8_t {
  return r.p.c << 0 | r.p.z << 1 | r.p.i << 2 | r.p.d << 3 | r.p.x << 4 | r.p.m << 5 | r.p.v << 6 | r.p.n << 7;
}

auto WDC65816::assignP(uint8_t p) -> void {
  r.p.c = p & 0x01;
  r.p.z = p & 0x02;
  r.p.i = p & 0x04;
  r.p.d = p & 0x08;
  r.p.x = p & 0x10;
  r.p.m = p & 0x20;
  r.p.v = p & 0x40;
  r.p.n = p & 0x80;
  if(r.e) {
    r.p.x = true;
    r.p.m = true;
  }
  if(r.p.x) {
    r.x &= 0x00ff;
    r.y &= 0x00ff;
  }
}

auto WDC65816::interrupt() -> void {
  read(r.pc);
  idle();
  if(!r.e) push(bank(r.pc));
  push(high(r.pc));
  push(low(r.pc));
  // In emulation mode bit 4 tells BRK (set) from a hardware interrupt (clear).
  push(r.e ? packP() & ~0x10 : packP());
  r.p.i = true;
  r.p.d = false;
  data = read(vector);
  lastCycle();
  setHigh(data, read(uint16_t(vector + 1)));
  r.pc = uint16_t(data);
  idleJump();
}

// The host re-enters the wait at its next step while `waiting` is set, so a
// wait cut short by synchronisation survives a save state.
auto WDC65816::waitInstruction() -> void {
  waiting = true;
  while(!synchronizing()) {
    lastCycle();
    idle();
    if(!waiting) break;
  }
  idle();
}

auto WDC65816::stopInstruction() -> void {
  stopped = true;
  while(!synchronizing()) {
    lastCycle();
    idle();
    if(!stopped) break;
  }
}

}

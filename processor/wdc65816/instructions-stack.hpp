#pragma once

// Pushes and pulls. The 6502's own stack instructions (PHA ... PLP) wrap
// within page 1 in emulation mode; PHD, PLD, PEA, PEI and PER move the whole
// of S and then put it back into page 1.

#include <processor/wdc65816/instruction-steps.hpp>

namespace Processor {

template<typename T, WDC65816::Register reg>
inline auto WDC65816::instructionPush() -> void {
  idle();
  if constexpr(sizeof(T) == 2) push(high(r.*reg));
  lastCycle();
  push(low(r.*reg));
}

inline auto WDC65816::instructionPushStatus() -> void {
  idle();
  lastCycle();
  push(packP());
}

inline auto WDC65816::instructionPushProgramBank() -> void {
  idle();
  lastCycle();
  push(bank(r.pc));
}

inline auto WDC65816::instructionPushDataBank() -> void {
  idle();
  lastCycle();
  push(r.b);
}

inline auto WDC65816::instructionPushDirectPage() -> void {
  idle();
  push16(high(r.d));
  lastCycle();
  push16(low(r.d));
  fixStack();
}

inline auto WDC65816::instructionPushEffectiveAbsolute() -> void {
  data = fetch();
  setHigh(data, fetch());
  push16(high(data));
  lastCycle();
  push16(low(data));
  fixStack();
}

inline auto WDC65816::instructionPushEffectiveIndirect() -> void {
  operand = fetch();
  idleIfDL();
  data = read(uint16_t(r.d + operand));
  setHigh(data, read(uint16_t(r.d + operand + 1)));
  push16(high(data));
  lastCycle();
  push16(low(data));
  fixStack();
}

// PER pushes its displacement added to the address of the next instruction.
inline auto WDC65816::instructionPushEffectiveRelative() -> void {
  data = fetch();
  setHigh(data, fetch());
  idle();
  data = uint16_t(data + r.pc);
  push16(high(data));
  lastCycle();
  push16(low(data));
  fixStack();
}

template<typename T, WDC65816::Register reg>
inline auto WDC65816::instructionPull() -> void {
  idle();
  idle();
  if constexpr(sizeof(T) == 1) {
    lastCycle();
    assign<T>(r.*reg, pull());
  } else {
    const uint8_t lowByte = pull();
    lastCycle();
    r.*reg = uint16_t(lowByte | pull() << 8);
  }
  r.p.z = T(r.*reg) == 0;
  r.p.n = negative(T(r.*reg));
}

inline auto WDC65816::instructionPullDirectPage() -> void {
  idle();
  idle();
  const uint8_t lowByte = pull16();
  lastCycle();
  r.d = uint16_t(lowByte | pull16() << 8);
  r.p.z = r.d == 0;
  r.p.n = negative(r.d);
  fixStack();
}

inline auto WDC65816::instructionPullDataBank() -> void {
  idle();
  idle();
  lastCycle();
  r.b = pull();
  r.p.z = r.b == 0;
  r.p.n = negative(r.b);
}

inline auto WDC65816::instructionPullStatus() -> void {
  idle();
  idle();
  lastCycle();
  assignP(pull());
}

}

#pragma once

// Register transfers, flag instructions, block moves and the remaining
// single-purpose instructions.

#include <processor/wdc65816/instruction-steps.hpp>

namespace Processor {

template<typename T, WDC65816::Register from, WDC65816::Register to>
inline auto WDC65816::instructionTransfer() -> void {
  idleOrRead();
  const T value = T(r.*from);
  assign<T>(r.*to, value);
  r.p.z = value == 0;
  r.p.n = negative(value);
}

inline auto WDC65816::instructionTransferCS() -> void {
  idleOrRead();
  r.s = r.a;
  fixStack();
}

template<typename T>
inline auto WDC65816::instructionTransferSX() -> void {
  idleOrRead();
  const T value = T(r.s);
  assign<T>(r.x, value);
  r.p.z = value == 0;
  r.p.n = negative(value);
}

inline auto WDC65816::instructionTransferXS() -> void {
  idleOrRead();
  if(r.e) r.s = uint16_t((r.s & 0xff00) | uint8_t(r.x));
  else r.s = r.x;
}

template<WDC65816::Flag flag, bool value>
inline auto WDC65816::instructionSetFlag() -> void {
  idleOrRead();
  r.p.*flag = value;
}

// REP and SEP.
template<bool set>
inline auto WDC65816::instructionStatusBits() -> void {
  const uint8_t mask = fetch();
  lastCycle();
  idle();
  assignP(set ? packP() | mask : packP() & ~mask);
}

inline auto WDC65816::instructionExchangeCE() -> void {
  idleOrRead();
  const bool carry = r.p.c;
  r.p.c = r.e;
  r.e = carry;
  if(r.e) {
    r.p.m = true;
    r.p.x = true;
    r.x &= 0x00ff;
    r.y &= 0x00ff;
    r.s = uint16_t(0x0100 | uint8_t(r.s));
  }
}

inline auto WDC65816::instructionExchangeBA() -> void {
  idle();
  lastCycle();
  idle();
  r.a = uint16_t(r.a >> 8 | r.a << 8);
  r.p.z = uint8_t(r.a) == 0;
  r.p.n = negative(uint8_t(r.a));
}

inline auto WDC65816::instructionNoOperation() -> void {
  idleOrRead();
}

// WDM: a reserved two-byte instruction that does nothing.
inline auto WDC65816::instructionReserved() -> void {
  lastCycle();
  fetch();
}

// MVN and MVP move one byte per execution and step back over their own
// three bytes until A has counted down past zero, so that interrupts are
// taken between the bytes. T is the width of X and Y.
template<typename T, int step>
inline auto WDC65816::instructionBlockMove() -> void {
  operand = fetch();
  address = fetch();
  r.b = uint8_t(operand);
  data = read(uint32_t(address) << 16 | r.x);
  write(uint32_t(operand) << 16 | r.y, uint8_t(data));
  idle();
  assign<T>(r.x, T(r.x + step));
  assign<T>(r.y, T(r.y + step));
  lastCycle();
  idle();
  if(r.a) r.pc = withOffset(r.pc, r.pc - 3);
  r.a--;
}

}

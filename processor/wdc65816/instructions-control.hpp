#pragma once

// Branches, jumps, calls, returns and the software interrupts.

#include <processor/wdc65816/instruction-steps.hpp>

namespace Processor {

// flag == nullptr is BRA. The page-crossing cycle exists only in emulation mode.
template<WDC65816::Flag flag, bool value>
inline auto WDC65816::instructionBranch() -> void {
  if constexpr(flag != nullptr) {
    if(r.p.*flag != value) {
      lastCycle();
      fetch();
      return;
    }
  }
  operand = fetch();
  address = withOffset(r.pc, r.pc + int8_t(operand));
  if(r.e && high(address) != high(r.pc)) idle();
  lastCycle();
  idle();
  r.pc = address;
  idleBranch();
}

inline auto WDC65816::instructionBranchLong() -> void {
  operand = fetch();
  setHigh(operand, fetch());
  address = withOffset(r.pc, r.pc + operand);
  lastCycle();
  idle();
  r.pc = address;
  idleBranch();
}

inline auto WDC65816::instructionJumpAbsolute() -> void {
  data = fetch();
  lastCycle();
  setHigh(data, fetch());
  r.pc = withOffset(r.pc, data);
  idleJump();
}

inline auto WDC65816::instructionJumpLong() -> void {
  data = fetch();
  setHigh(data, fetch());
  lastCycle();
  setBank(data, fetch());
  r.pc = data;
  idleJump();
}

inline auto WDC65816::instructionJumpIndirect() -> void {
  address = fetch();
  setHigh(address, fetch());
  data = read(address);
  lastCycle();
  setHigh(data, read(uint16_t(address + 1)));
  r.pc = withOffset(r.pc, data);
  idleJump();
}

// The pointer of JMP (a,X) and JSR (a,X) lies in the program bank.
inline auto WDC65816::instructionJumpIndexedIndirect() -> void {
  address = fetch();
  setHigh(address, fetch());
  idle();
  data = read(withOffset(r.pc, address + r.x));
  lastCycle();
  setHigh(data, read(withOffset(r.pc, address + r.x + 1)));
  r.pc = withOffset(r.pc, data);
  idleJump();
}

inline auto WDC65816::instructionJumpIndirectLong() -> void {
  operand = fetch();
  setHigh(operand, fetch());
  data = read(operand);
  setHigh(data, read(uint16_t(operand + 1)));
  lastCycle();
  setBank(data, read(uint16_t(operand + 2)));
  r.pc = data;
  idleJump();
}

// JSR pushes the address of its own last byte; RTS adds the 1 back.
inline auto WDC65816::instructionCallAbsolute() -> void {
  data = fetch();
  setHigh(data, fetch());
  idle();
  r.pc = withOffset(r.pc, r.pc - 1);
  push(high(r.pc));
  lastCycle();
  push(low(r.pc));
  r.pc = withOffset(r.pc, data);
  idleJump();
}

inline auto WDC65816::instructionCallLong() -> void {
  data = fetch();
  setHigh(data, fetch());
  push16(bank(r.pc));
  idle();
  setBank(data, fetch());
  r.pc = withOffset(r.pc, r.pc - 1);
  push16(high(r.pc));
  lastCycle();
  push16(low(r.pc));
  r.pc = data;
  fixStack();
  idleJump();
}

// The return address goes onto the stack between the two operand fetches,
// while PC points at the instruction's last byte.
inline auto WDC65816::instructionCallIndexedIndirect() -> void {
  address = fetch();
  push16(high(r.pc));
  push16(low(r.pc));
  setHigh(address, fetch());
  idle();
  data = read(withOffset(r.pc, address + r.x));
  lastCycle();
  setHigh(data, read(withOffset(r.pc, address + r.x + 1)));
  r.pc = withOffset(r.pc, data);
  fixStack();
  idleJump();
}

inline auto WDC65816::instructionReturnInterrupt() -> void {
  idle();
  idle();
  assignP(pull());
  data = pull();
  if(r.e) {
    lastCycle();
    setHigh(data, pull());
    r.pc = withOffset(r.pc, data);
  } else {
    setHigh(data, pull());
    lastCycle();
    setBank(data, pull());
    r.pc = data;
  }
  idleJump();
}

inline auto WDC65816::instructionReturnShort() -> void {
  idle();
  idle();
  data = pull();
  setHigh(data, pull());
  lastCycle();
  idle();
  r.pc = withOffset(r.pc, data + 1);
  idleJump();
}

inline auto WDC65816::instructionReturnLong() -> void {
  idle();
  idle();
  data = pull16();
  setHigh(data, pull16());
  lastCycle();
  setBank(data, pull16());
  r.pc = withOffset(data, data + 1);
  fixStack();
  idleJump();
}

// BRK and COP: a signature byte instead of the hardware sequence's dummy
// cycles, P pushed whole, and no idleJump.
template<uint16_t nativeVector, uint16_t emulationVector>
inline auto WDC65816::instructionSoftwareInterrupt() -> void {
  fetch();
  if(!r.e) push(bank(r.pc));
  push(high(r.pc));
  push(low(r.pc));
  push(packP());
  r.p.i = true;
  r.p.d = false;
  const uint16_t at = r.e ? emulationVector : nativeVector;
  data = read(at);
  lastCycle();
  setHigh(data, read(uint16_t(at + 1)));
  r.pc = uint16_t(data);
}

}

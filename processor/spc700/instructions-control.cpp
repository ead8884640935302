// Branches, jumps, calls and returns. Pushed return addresses point at the
// next instruction, high byte first.

#include <processor/spc700/spc700.hpp>

namespace Processor {

// A taken branch spends two internal cycles before PC moves.
auto SPC700::takeBranch(uint8_t displacement) -> void {
  idle();
  idle();
  // The caller has already fetched the whole instruction, so the signed displacement counts from
  // the one after it: $fe moves PC back by two. The cast wraps PC at 16 bits.
  r.pc = uint16_t(r.pc + int8_t(displacement));
}

auto SPC700::instructionBranch(bool take) -> void {
  // The displacement is fetched even when the branch is not taken; otherwise PC would be left
  // pointing at it and it would run as an opcode.
  uint8_t displacement = fetch();
  if(take) takeBranch(displacement);
}

auto SPC700::instructionBranchBit(uint8_t bit, bool value) -> void {
  uint8_t address = fetch();
  uint8_t data = load(address);
  idle();
  uint8_t displacement = fetch();
  if(bool(data >> bit & 1) == value) takeBranch(displacement);
}

auto SPC700::instructionBranchNotDirect() -> void {
  uint8_t address = fetch();
  uint8_t data = load(address);
  idle();
  uint8_t displacement = fetch();
  if(data != r.a) takeBranch(displacement);
}

auto SPC700::instructionBranchNotDirectIndexed() -> void {
  uint8_t address = fetch();
  idle();
  uint8_t data = load(uint8_t(address + r.x));
  idle();
  uint8_t displacement = fetch();
  if(data != r.a) takeBranch(displacement);
}

auto SPC700::instructionBranchNotDirectDecrement() -> void {
  uint8_t address = fetch();
  uint8_t data = uint8_t(load(address) - 1);
  // The new value is stored before the displacement is fetched, and no flag changes. A byte of 0
  // wraps to $ff and branches, so a loop starting from 0 runs 256 times.
  store(address, data);
  uint8_t displacement = fetch();
  if(data != 0) takeBranch(displacement);
}

auto SPC700::instructionBranchNotYDecrement() -> void {
  dummyRead();
  idle();
  uint8_t displacement = fetch();
  if(--r.y != 0) takeBranch(displacement);
}

auto SPC700::instructionJumpAbsolute() -> void {
  r.pc = fetchAddress();
}

auto SPC700::instructionJumpIndirectX() -> void {
  uint16_t address = fetchAddress();
  idle();
  // X is added to the pointer's address, not to the target: operand $1000 with X = 4 takes the new
  // PC from $1004 and $1005.
  address += r.x;
  uint8_t lo = read(address);
  uint8_t hi = read(uint16_t(address + 1));
  r.pc = uint16_t(lo | hi << 8);
}

auto SPC700::instructionCallAbsolute() -> void {
  uint16_t address = fetchAddress();
  idle();
  // fetchAddress has moved PC past the operand, so it is already the return address, and
  // instructionReturnSubroutine loads it back without adjustment.
  push(uint8_t(r.pc >> 8));
  push(uint8_t(r.pc));
  idle();
  idle();
  r.pc = address;
}

auto SPC700::instructionCallPage() -> void {
  uint8_t address = fetch();
  idle();
  push(uint8_t(r.pc >> 8));
  push(uint8_t(r.pc));
  idle();
  r.pc = uint16_t(0xff00 | address);
}

// TCALL n reads its target from $ffde - 2n.
auto SPC700::instructionCallTable(uint8_t vector) -> void {
  dummyRead();
  idle();
  push(uint8_t(r.pc >> 8));
  push(uint8_t(r.pc));
  idle();
  // Entries are two bytes apart and run downward: vector 1 reads $ffdc and vector 15 reads $ffc0.
  uint16_t address = uint16_t(0xffde - vector * 2);
  uint8_t lo = read(address);
  uint8_t hi = read(uint16_t(address + 1));
  r.pc = uint16_t(lo | hi << 8);
}

// BRK shares TCALL 0's vector and pushes the flags as they were.
auto SPC700::instructionBreak() -> void {
  dummyRead();
  push(uint8_t(r.pc >> 8));
  push(uint8_t(r.pc));
  push(uint8_t(r.p));
  idle();
  uint8_t lo = read(0xffde);
  uint8_t hi = read(0xffdf);
  r.p.i = false;
  r.p.b = true;
  r.pc = uint16_t(lo | hi << 8);
}

auto SPC700::instructionReturnSubroutine() -> void {
  dummyRead();
  idle();
  uint8_t lo = pull();
  uint8_t hi = pull();
  r.pc = uint16_t(lo | hi << 8);
}

auto SPC700::instructionReturnInterrupt() -> void {
  dummyRead();
  idle();
  // The flags were pushed last and so come off first, followed by the low and high bytes of PC.
  r.p = pull();
  uint8_t lo = pull();
  uint8_t hi = pull();
  r.pc = uint16_t(lo | hi << 8);
}

}

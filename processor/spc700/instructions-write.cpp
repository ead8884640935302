// Read-modify-write kinds, stores and register transfers. Every store but
// MOV dp,dp and MOV (X)+,A reads its destination once before writing it.

#include <processor/spc700/spc700.hpp>

namespace Processor {

// The operation receives a copy of the register and sets the flags itself; the register changes
// only through the assignment.
auto SPC700::instructionImpliedModify(fpb op, uint8_t& reg) -> void {
  dummyRead();
  reg = (this->*op)(reg);
}

auto SPC700::instructionDirectModify(fpb op) -> void {
  uint8_t address = fetch();
  uint8_t data = load(address);
  store(address, (this->*op)(data));
}

auto SPC700::instructionDirectIndexedModify(fpb op) -> void {
  // The wrapped offset is computed once, so the read and the write reach the same byte: $f0 with X
  // = $20 modifies offset $10.
  uint8_t address = uint8_t(fetch() + r.x);
  idle();
  uint8_t data = load(address);
  store(address, (this->*op)(data));
}

auto SPC700::instructionAbsoluteModify(fpb op) -> void {
  uint16_t address = fetchAddress();
  uint8_t data = read(address);
  write(address, (this->*op)(data));
}

auto SPC700::instructionDirectWrite(uint8_t data) -> void {
  uint8_t address = fetch();
  // The value is dropped, but the read is a bus cycle the host sees; removing it would shorten the
  // instruction.
  load(address);
  store(address, data);
}

auto SPC700::instructionDirectIndexedWrite(uint8_t data, uint8_t index) -> void {
  uint8_t address = uint8_t(fetch() + index);
  idle();
  load(address);
  store(address, data);
}

auto SPC700::instructionAbsoluteWrite(uint8_t data) -> void {
  uint16_t address = fetchAddress();
  read(address);
  write(address, data);
}

auto SPC700::instructionAbsoluteIndexedWrite(uint8_t index) -> void {
  uint16_t address = fetchAddress();
  idle();
  // The index carries into the high byte and wraps at 16 bits, and the read and write below share
  // the result.
  address += index;
  read(address);
  write(address, r.a);
}

auto SPC700::instructionIndirectXWrite() -> void {
  dummyRead();
  load(r.x);
  store(r.x, r.a);
}

auto SPC700::instructionIndirectXIncrementWrite() -> void {
  dummyRead();
  idle();
  // The old X is the offset and no flag changes, unlike instructionIndirectXIncrementRead, which
  // sets Z and N through aluLD.
  store(r.x++, r.a);
}

auto SPC700::instructionIndexedIndirectWrite() -> void {
  uint8_t pointer = uint8_t(fetch() + r.x);
  idle();
  uint8_t lo = load(pointer);
  uint8_t hi = load(uint8_t(pointer + 1));
  uint16_t address = uint16_t(lo | hi << 8);
  read(address);
  write(address, r.a);
}

auto SPC700::instructionIndirectIndexedWrite() -> void {
  uint8_t pointer = fetch();
  uint8_t lo = load(pointer);
  uint8_t hi = load(uint8_t(pointer + 1));
  idle();
  // The pointer itself comes from the direct page, but the address it forms ignores the page flag,
  // hence read and write here instead of load and store.
  uint16_t address = uint16_t((lo | hi << 8) + r.y);
  read(address);
  write(address, r.a);
}

auto SPC700::instructionDirectWriteImmediate() -> void {
  // The immediate precedes the offset: operand bytes $12 $34 store $12 at offset $34.
  uint8_t data = fetch();
  uint8_t address = fetch();
  load(address);
  store(address, data);
}

auto SPC700::instructionDirectDirectTransfer() -> void {
  uint8_t source = fetch();
  // The source is read between the two operand fetches, and the copy leaves the flags alone.
  uint8_t data = load(source);
  uint8_t target = fetch();
  store(target, data);
}

auto SPC700::instructionTransfer(uint8_t from, uint8_t& to) -> void {
  dummyRead();
  to = from;
  r.p.z = to == 0;
  r.p.n = to & 0x80;
}

// MOV SP,X is the one transfer that leaves the flags alone.
auto SPC700::instructionTransferToStack() -> void {
  dummyRead();
  // Only the low byte of the stack address changes; the next push writes to $0100 + X.
  r.s = r.x;
}

}

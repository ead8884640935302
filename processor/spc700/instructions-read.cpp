// Instruction kinds that read an operand into a register, and the memory to
// memory forms that combine two operands.

#include <processor/spc700/spc700.hpp>

namespace Processor {

// The operation gets the register's old value as a, and its return value becomes the new one.
// aluCMP therefore fits here too, since it hands a back and changes only flags.
auto SPC700::instructionImmediateRead(fps op, uint8_t& reg) -> void {
  uint8_t data = fetch();
  reg = (this->*op)(reg, data);
}

auto SPC700::instructionDirectRead(fps op, uint8_t& reg) -> void {
  uint8_t address = fetch();
  uint8_t data = load(address);
  reg = (this->*op)(reg, data);
}

auto SPC700::instructionDirectIndexedRead(fps op, uint8_t& reg, uint8_t index) -> void {
  uint8_t address = fetch();
  idle();
  // The sum is cut to eight bits before load adds the page, so indexing stays inside the direct
  // page: $f0 with index $20 reads offset $10.
  uint8_t data = load(uint8_t(address + index));
  reg = (this->*op)(reg, data);
}

auto SPC700::instructionAbsoluteRead(fps op, uint8_t& reg) -> void {
  uint16_t address = fetchAddress();
  uint8_t data = read(address);
  reg = (this->*op)(reg, data);
}

auto SPC700::instructionAbsoluteIndexedRead(fps op, uint8_t index) -> void {
  uint16_t address = fetchAddress();
  idle();
  // Unlike direct-page indexing, this carries into the high byte: $12f0 with index $20 reads
  // $1310.
  uint8_t data = read(uint16_t(address + index));
  r.a = (this->*op)(r.a, data);
}

auto SPC700::instructionIndirectXRead(fps op) -> void {
  dummyRead();
  uint8_t data = load(r.x);
  r.a = (this->*op)(r.a, data);
}

// [dp+X]: the pointer's second byte wraps inside the page.
auto SPC700::instructionIndexedIndirectRead(fps op) -> void {
  uint8_t pointer = uint8_t(fetch() + r.x);
  idle();
  uint8_t lo = load(pointer);
  uint8_t hi = load(uint8_t(pointer + 1));
  uint8_t data = read(uint16_t(lo | hi << 8));
  r.a = (this->*op)(r.a, data);
}

auto SPC700::instructionIndirectIndexedRead(fps op) -> void {
  uint8_t pointer = fetch();
  uint8_t lo = load(pointer);
  uint8_t hi = load(uint8_t(pointer + 1));
  idle();
  // Y is added to the pointer's contents, whereas instructionIndexedIndirectRead adds X to the
  // place the pointer is read from. The sum may cross a page and wraps at 16 bits.
  uint8_t data = read(uint16_t((lo | hi << 8) + r.y));
  r.a = (this->*op)(r.a, data);
}

auto SPC700::instructionIndirectXIncrementRead() -> void {
  dummyRead();
  // The old X is the offset; the increment wraps from $ff to $00.
  uint8_t data = load(r.x++);
  idle();
  r.a = aluLD(r.a, data);
}

// The source is loaded before the destination byte is even fetched. That order is part of the bus
// timing and must survive any tidying. The result goes to memory, so no register but the flags and
// PC changes.
auto SPC700::instructionDirectDirectModify(fps op) -> void {
  uint8_t source = fetch();
  uint8_t b = load(source);
  uint8_t target = fetch();
  uint8_t a = load(target);
  store(target, (this->*op)(a, b));
}

// The compares end with an internal cycle where the others write.
auto SPC700::instructionDirectDirectCompare() -> void {
  uint8_t source = fetch();
  uint8_t b = load(source);
  uint8_t target = fetch();
  uint8_t a = load(target);
  aluCMP(a, b);
  idle();
}

// The immediate comes before the destination offset in the instruction: operand bytes $12 $34
// combine $12 into offset $34.
auto SPC700::instructionDirectImmediateModify(fps op) -> void {
  uint8_t b = fetch();
  uint8_t target = fetch();
  uint8_t a = load(target);
  store(target, (this->*op)(a, b));
}

auto SPC700::instructionDirectImmediateCompare() -> void {
  uint8_t b = fetch();
  uint8_t target = fetch();
  uint8_t a = load(target);
  aluCMP(a, b);
  idle();
}

auto SPC700::instructionIndirectXYModify(fps op) -> void {
  dummyRead();
  // The operand at Y is read first, yet it is b; the byte at X is a, the left side of a
  // subtraction and the place the result goes.
  uint8_t b = load(r.y);
  uint8_t a = load(r.x);
  store(r.x, (this->*op)(a, b));
}

auto SPC700::instructionIndirectXYCompare() -> void {
  dummyRead();
  uint8_t b = load(r.y);
  uint8_t a = load(r.x);
  aluCMP(a, b);
  idle();
}

}

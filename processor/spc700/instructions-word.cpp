// Sixteen-bit direct-page words and the bit instructions. A direct-page word's
// second byte is at offset + 1 within the same page.

#include <processor/spc700/spc700.hpp>

namespace Processor {

auto SPC700::instructionDirectWordCompare() -> void {
  uint8_t address = fetch();
  uint8_t lo = load(address);
  uint8_t hi = load(uint8_t(address + 1));
  aluCPW(r.ya(), uint16_t(lo | hi << 8));
}

auto SPC700::instructionDirectWordRead(fpw op) -> void {
  uint8_t address = fetch();
  uint8_t lo = load(address);
  idle();
  uint8_t hi = load(uint8_t(address + 1));
  r.setYA((this->*op)(r.ya(), uint16_t(lo | hi << 8)));
}

// The low byte is written back before the high byte is read; its carry or
// borrow reaches the high byte.
auto SPC700::instructionDirectWordModify(int delta) -> void {
  uint8_t address = fetch();
  int word = load(address) + delta;
  store(address, uint8_t(word));
  word += load(uint8_t(address + 1)) << 8;
  store(uint8_t(address + 1), uint8_t(word >> 8));
  r.p.z = uint16_t(word) == 0;
  r.p.n = word & 0x8000;
}

auto SPC700::instructionDirectWordWrite() -> void {
  uint8_t address = fetch();
  load(address);
  store(address, r.a);
  store(uint8_t(address + 1), r.y);
}

auto SPC700::instructionDirectBit(uint8_t bit, bool value) -> void {
  uint8_t address = fetch();
  uint8_t data = load(address);
  uint8_t mask = uint8_t(1 << bit);
  store(address, value ? uint8_t(data | mask) : uint8_t(data & ~mask));
}

// m.b operands: a 13-bit absolute address and the bit number in the top three bits.
auto SPC700::instructionAbsoluteBit(uint8_t opcode) -> void {
  uint16_t operand = fetchAddress();
  uint8_t bit = uint8_t(operand >> 13);
  uint16_t address = operand & 0x1fff;
  uint8_t data = read(address);
  bool value = data >> bit & 1;
  switch(opcode) {
  case 0x0a: idle(); r.p.c = r.p.c | value; break;    // OR1 C,m.b
  case 0x2a: idle(); r.p.c = r.p.c | !value; break;   // OR1 C,/m.b
  case 0x4a: r.p.c = r.p.c & value; break;            // AND1 C,m.b
  case 0x6a: r.p.c = r.p.c & !value; break;           // AND1 C,/m.b
  case 0x8a: idle(); r.p.c = r.p.c ^ value; break;    // EOR1 C,m.b
  case 0xaa: r.p.c = value; break;                    // MOV1 C,m.b
  case 0xca:                                          // MOV1 m.b,C
    idle();
    data = uint8_t((data & ~(1 << bit)) | r.p.c << bit);
    write(address, data);
    break;
  case 0xea:                                          // NOT1 m.b
    write(address, uint8_t(data ^ 1 << bit));
    break;
  }
}

auto SPC700::instructionTestSetBits(bool set) -> void {
  uint16_t address = fetchAddress();
  uint8_t data = read(address);
  r.p.z = r.a == data;
  r.p.n = (r.a - data) & 0x80;
  read(address);
  write(address, set ? uint8_t(data | r.a) : uint8_t(data & ~r.a));
}

}

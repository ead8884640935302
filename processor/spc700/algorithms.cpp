/*
 * Computes the results of the processor's arithmetic, logic, shift and load operations and leaves
 * their outcome in the flags of r.p. Operands come in as arguments and results go back by return
 * value, so the caller chooses where a result is stored. The byte and word compares return a
 * unchanged, which lets a caller assign the result back without altering its operand. Add,
 * subtract and rotate take C as an input, while the word adders set it themselves before chaining
 * two byte additions through it.
 */
#include <processor/spc700/spc700.hpp>

namespace Processor {

auto SPC700::aluADC(uint8_t a, uint8_t b) -> uint8_t {
  int result = a + b + r.p.c;
  r.p.c = result > 0xff;
  r.p.z = uint8_t(result) == 0;
  // The exclusive-or of operands and sum leaves the carry into each bit, so bit 4 is the carry out
  // of the low nibble: $0f + $01 = $10 sets H.
  r.p.h = (a ^ b ^ result) & 0x10;
  // V is set when both operands share a sign that the result lacks, as in $7f + $01 = $80.
  r.p.v = ~(a ^ b) & (a ^ result) & 0x80;
  r.p.n = result & 0x80;
  return uint8_t(result);
}

auto SPC700::aluAND(uint8_t a, uint8_t b) -> uint8_t {
  a &= b;
  r.p.z = a == 0;
  r.p.n = a & 0x80;
  return a;
}

auto SPC700::aluCMP(uint8_t a, uint8_t b) -> uint8_t {
  int result = a - b;
  r.p.c = result >= 0;
  r.p.z = uint8_t(result) == 0;
  r.p.n = result & 0x80;
  return a;
}

auto SPC700::aluEOR(uint8_t a, uint8_t b) -> uint8_t {
  a ^= b;
  r.p.z = a == 0;
  r.p.n = a & 0x80;
  return a;
}

auto SPC700::aluLD(uint8_t, uint8_t b) -> uint8_t {
  r.p.z = b == 0;
  r.p.n = b & 0x80;
  return b;
}

auto SPC700::aluOR(uint8_t a, uint8_t b) -> uint8_t {
  a |= b;
  r.p.z = a == 0;
  r.p.n = a & 0x80;
  return a;
}

// Subtraction is addition of the complement; C set means no borrow.
auto SPC700::aluSBC(uint8_t a, uint8_t b) -> uint8_t {
  // With C set, 5 - 3 becomes $05 + $fc + 1 = $102: the result is 2 and C stays set.
  return aluADC(a, uint8_t(~b));
}

auto SPC700::aluASL(uint8_t a) -> uint8_t {
  r.p.c = a & 0x80;
  a <<= 1;
  r.p.z = a == 0;
  r.p.n = a & 0x80;
  return a;
}

auto SPC700::aluDEC(uint8_t a) -> uint8_t {
  a--;
  r.p.z = a == 0;
  r.p.n = a & 0x80;
  return a;
}

auto SPC700::aluINC(uint8_t a) -> uint8_t {
  a++;
  r.p.z = a == 0;
  r.p.n = a & 0x80;
  return a;
}

auto SPC700::aluLSR(uint8_t a) -> uint8_t {
  r.p.c = a & 0x01;
  a >>= 1;
  r.p.z = a == 0;
  r.p.n = false;
  return a;
}

auto SPC700::aluROL(uint8_t a) -> uint8_t {
  // The old carry is saved first because the next line replaces it with the bit shifted out.
  bool carry = r.p.c;
  r.p.c = a & 0x80;
  a = uint8_t(a << 1 | carry);
  r.p.z = a == 0;
  r.p.n = a & 0x80;
  return a;
}

auto SPC700::aluROR(uint8_t a) -> uint8_t {
  bool carry = r.p.c;
  r.p.c = a & 0x01;
  a = uint8_t(carry << 7 | a >> 1);
  r.p.z = a == 0;
  r.p.n = carry;
  return a;
}

// The word forms run the byte adder twice; the low half starts from a fixed
// carry (0 for addition, 1 for subtraction), never from C.
auto SPC700::aluADW(uint16_t a, uint16_t b) -> uint16_t {
  r.p.c = false;
  uint8_t lo = aluADC(uint8_t(a), uint8_t(b));
  uint8_t hi = aluADC(uint8_t(a >> 8), uint8_t(b >> 8));
  uint16_t result = uint16_t(lo | hi << 8);
  // The second aluADC left Z describing the high byte alone, so $0001 + $0000 would look like
  // zero; N, V, H and C rightly stay those of the high half.
  r.p.z = result == 0;
  return result;
}

auto SPC700::aluCPW(uint16_t a, uint16_t b) -> uint16_t {
  int result = a - b;
  r.p.c = result >= 0;
  r.p.z = uint16_t(result) == 0;
  r.p.n = result & 0x8000;
  return a;
}

auto SPC700::aluLDW(uint16_t, uint16_t b) -> uint16_t {
  r.p.z = b == 0;
  r.p.n = b & 0x8000;
  return b;
}

auto SPC700::aluSBW(uint16_t a, uint16_t b) -> uint16_t {
  r.p.c = true;
  uint8_t lo = aluSBC(uint8_t(a), uint8_t(b));
  uint8_t hi = aluSBC(uint8_t(a >> 8), uint8_t(b >> 8));
  uint16_t result = uint16_t(lo | hi << 8);
  r.p.z = result == 0;
  return result;
}

}

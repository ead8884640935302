/*
 * Executes the ARM instruction set and holds the arithmetic helpers that Thumb code shares. A
 * data-processing handler first forms its operand with a shift helper, which leaves a carry in
 * shifterCarry, and then passes it to aluOperation, where the logic operations pick that carry up.
 * Transfers compute an address, access memory and then update registers in an order that settles
 * what happens when base and data register coincide. armInitialize ties each handler to its decode
 * slots and sends what remains to the undefined exception.
 */
#include <processor/arm7tdmi/arm7tdmi.hpp>

#include <bit>

namespace Processor {

// Codes 0 to 13 come in pairs, an even code and its opposite. Code 15 falls out of the switch and
// returns false, so an instruction carrying it fails its condition.
auto ARM7TDMI::conditionPassed(uint32_t cond) const -> bool {
  auto& f = processor.cpsr;
  switch(cond & 15) {
  case  0: return f.Z;
  case  1: return !f.Z;
  case  2: return f.C;
  case  3: return !f.C;
  case  4: return f.N;
  case  5: return !f.N;
  case  6: return f.V;
  case  7: return !f.V;
  case  8: return f.C && !f.Z;
  case  9: return !f.C || f.Z;
  // N alone would give the wrong answer when a signed comparison overflows. 0x80000000 compared
  // with 1 leaves 0x7fffffff with N clear and V set; they differ, so the first value counts as
  // less.
  case 10: return f.N == f.V;
  case 11: return f.N != f.V;
  case 12: return !f.Z && f.N == f.V;
  case 13: return f.Z || f.N != f.V;
  case 14: return true;
  }
  return false;
}

// A zero amount returns x and takes the carry from the current C, so a logic operation leaves C as
// it was. Otherwise the carry is the last bit shifted out. Amounts of 32 and more are handled
// apart because C++ does not define such a shift of a 32-bit value; at exactly 32 the carry is
// still bit 0 of x.
auto ARM7TDMI::LSL(uint32_t x, uint8_t a) -> uint32_t {
  if(a == 0) { shifterCarry = processor.cpsr.C; return x; }
  if(a > 32) { shifterCarry = false; return 0; }
  shifterCarry = x >> (32 - a) & 1;
  return a == 32 ? 0 : x << a;
}

auto ARM7TDMI::LSR(uint32_t x, uint8_t a) -> uint32_t {
  if(a == 0) { shifterCarry = processor.cpsr.C; return x; }
  if(a > 32) { shifterCarry = false; return 0; }
  // The last bit to leave is bit a - 1, so a shift by 32 returns 0 with bit 31 as the carry.
  shifterCarry = x >> (a - 1) & 1;
  return a == 32 ? 0 : x >> a;
}

auto ARM7TDMI::ASR(uint32_t x, uint8_t a) -> uint32_t {
  if(a == 0) { shifterCarry = processor.cpsr.C; return x; }
  // Past 32 the sign has filled the whole word, so both the result and the carry come from bit 31.
  if(a > 32) { shifterCarry = x >> 31; return uint32_t(int32_t(x) >> 31); }
  shifterCarry = x >> (a - 1) & 1;
  return uint32_t(int32_t(x) >> (a == 32 ? 31 : a));
}

auto ARM7TDMI::ROR(uint32_t x, uint8_t a) -> uint32_t {
  if(a == 0) { shifterCarry = processor.cpsr.C; return x; }
  // A nonzero multiple of 32 leaves x as it is but still sets the carry from bit 31, unlike an
  // amount of zero, which keeps C.
  x = std::rotr(x, a & 31);
  shifterCarry = x >> 31;
  return x;
}

// A 33-bit rotation by one place: the old C enters at bit 31 and bit 0 leaves. C itself is not
// written here, only shifterCarry, so the old value is still there to be read.
auto ARM7TDMI::RRX(uint32_t x) -> uint32_t {
  shifterCarry = x & 1;
  return uint32_t(processor.cpsr.C) << 31 | x >> 1;
}

auto ARM7TDMI::addWithCarry(uint32_t a, uint32_t b, bool carry) -> uint32_t {
  // The sum is formed in 64 bits so that bit 32 is the carry out.
  uint64_t sum = uint64_t(a) + b + carry;
  uint32_t result = uint32_t(sum);
  if(flagsChange()) {
    auto& f = processor.cpsr;
    f.Z = result == 0;
    f.N = result >> 31;
    // Signed overflow means that both operands have the same sign and the result has the other.
    // 0x7fffffff + 1 = 0x80000000 sets V, while C stays clear.
    f.V = ((a ^ result) & ~(a ^ b)) >> 31;
    f.C = sum >> 32;
  }
  return result;
}

auto ARM7TDMI::setLogicFlags(uint32_t result) -> uint32_t {
  if(flagsChange()) {
    auto& f = processor.cpsr;
    // C comes from the shifter, not from the logic operation, and V is left alone.
    f.C = shifterCarry;
    f.Z = result == 0;
    f.N = result >> 31;
  }
  return result;
}

auto ARM7TDMI::multiply(uint32_t product, uint32_t multiplicand, uint32_t multiplier) -> uint32_t {
  idle();
  // The multiplier sets the time: each further test adds a cycle unless the bits above that byte
  // are all zeros or all ones. 0x1234 fails only the first test, so it costs two idle cycles in
  // all; 0xffffffff costs one. C and V are not changed.
  if(multiplier >> 8 && multiplier >> 8 != 0xffffff) idle();
  if(multiplier >> 16 && multiplier >> 16 != 0xffff) idle();
  if(multiplier >> 24 && multiplier >> 24 != 0xff) idle();
  product += multiplicand * multiplier;
  if(flagsChange()) {
    processor.cpsr.Z = product == 0;
    processor.cpsr.N = product >> 31;
  }
  return product;
}

auto ARM7TDMI::aluOperation(uint32_t op, uint32_t d, uint32_t n, uint32_t operand2) -> void {
  uint32_t rn = reg(n);
  bool C = processor.cpsr.C;
  switch(op) {
  case  0: reg(d) = setLogicFlags(rn & operand2); break;
  case  1: reg(d) = setLogicFlags(rn ^ operand2); break;
  case  2: reg(d) = subtractWithCarry(rn, operand2, 1); break;
  case  3: reg(d) = subtractWithCarry(operand2, rn, 1); break;
  case  4: reg(d) = addWithCarry(rn, operand2, 0); break;
  case  5: reg(d) = addWithCarry(rn, operand2, C); break;
  case  6: reg(d) = subtractWithCarry(rn, operand2, C); break;
  case  7: reg(d) = subtractWithCarry(operand2, rn, C); break;
  // Operations 8 to 11 keep only the flags. The decode table sends them here only with bit 20 set;
  // without it the same bit patterns belong to status transfers, bx and others.
  case  8: setLogicFlags(rn & operand2); break;
  case  9: setLogicFlags(rn ^ operand2); break;
  case 10: subtractWithCarry(rn, operand2, 1); break;
  case 11: addWithCarry(rn, operand2, 0); break;
  case 12: reg(d) = setLogicFlags(rn | operand2); break;
  case 13: reg(d) = setLogicFlags(operand2); break;
  case 14: reg(d) = setLogicFlags(rn & ~operand2); break;
  case 15: reg(d) = setLogicFlags(~operand2); break;
  }
  // With r15 as destination and bit 20 set, this is a return from an exception: the saved status
  // replaces the flags just computed. It follows the register write because restoring M changes
  // which bank reg() and spsr() select.
  if(exceptionMode() && d == 15 && (opcode >> 20 & 1) && hasSPSR()) {
    processor.cpsr = ProgramStatus(spsr());
  }
}

auto ARM7TDMI::shiftImmediate(uint32_t word) -> uint32_t {
  uint32_t x = reg(word & 15);
  uint8_t amount = word >> 7 & 31;
  switch(word >> 5 & 3) {
  case 0: return LSL(x, amount);
  // A constant amount of zero stands for 32 here, as it does for ASR below; passing it on would
  // make the helper return x unshifted.
  case 1: return LSR(x, amount ? amount : 32);
  case 2: return ASR(x, amount ? amount : 32);
  }
  return amount ? ROR(x, amount) : RRX(x);
}

auto ARM7TDMI::armBranch(uint32_t word) -> void {
  // r15 reads 8 bytes ahead, so taking off 4 gives the address of the next instruction, the point
  // to return to. The link is saved before r15 is overwritten below.
  if(word >> 24 & 1) reg(14) = processor.r[15] - 4;
  int32_t offset = int32_t(word << 8) >> 8;
  reg(15) = processor.r[15] + uint32_t(offset) * 4;
}

auto ARM7TDMI::armBranchExchange(uint32_t word) -> void {
  uint32_t value = reg(word & 15);
  // Bit 0 of the target selects Thumb. T has to change before r15 is written, so that the write
  // hook of r15 already runs in the new state.
  processor.cpsr.T = value & 1;
  reg(15) = value;
}

auto ARM7TDMI::armDataImmediate(uint32_t word) -> void {
  uint32_t operand = ROR(word & 0xff, (word >> 8 & 15) * 2);
  aluOperation(word >> 21 & 15, word >> 12 & 15, word >> 16 & 15, operand);
}

auto ARM7TDMI::armDataImmediateShift(uint32_t word) -> void {
  aluOperation(word >> 21 & 15, word >> 12 & 15, word >> 16 & 15, shiftImmediate(word));
}

auto ARM7TDMI::armDataRegisterShift(uint32_t word) -> void {
  uint32_t s = word >> 8 & 15, m = word & 15;
  // Only the low byte of the register counts, so 0x100 acts as a shift by zero. As shift amount or
  // as shifted value, r15 reads 4 bytes further ahead than usual in this form.
  uint8_t amount = uint8_t(reg(s) + (s == 15 ? 4 : 0));
  uint32_t x = reg(m) + (m == 15 ? 4 : 0);
  uint32_t operand = 0;
  switch(word >> 5 & 3) {
  case 0: operand = LSL(x, amount); break;
  case 1: operand = LSR(x, amount); break;
  case 2: operand = ASR(x, amount); break;
  case 3: operand = ROR(x, amount); break;
  }
  aluOperation(word >> 21 & 15, word >> 12 & 15, word >> 16 & 15, operand);
}

// The shape shared by the single, halfword and signed transfers.
auto ARM7TDMI::armSingleTransfer(uint32_t word, uint32_t offset, uint32_t size, bool isLoad) -> void {
  bool P = word >> 24 & 1, U = word >> 23 & 1, W = word >> 21 & 1;
  uint32_t n = word >> 16 & 15, d = word >> 12 & 15;
  uint32_t base = reg(n);
  // Read before the write-back, so a store whose data register is also its base stores the old
  // base.
  uint32_t value = reg(d);
  uint32_t updated = U ? base + offset : base - offset;
  // Pre-indexed forms use the adjusted address, post-indexed forms the plain base. With base 0x100
  // and offset +4 they access 0x104 and 0x100; when the base is written back, both leave 0x104 in
  // it.
  uint32_t address = P ? updated : base;
  if(isLoad) value = load(size | Nonsequential, address);
  else store(size | Nonsequential, address, value);
  // The base is written first and the loaded value second, so if both name the same register the
  // loaded value stays.
  if(!P || W) reg(n) = updated;
  if(isLoad) reg(d) = value;
}

auto ARM7TDMI::armSignedImmediate(uint32_t word) -> void {
  uint32_t offset = (word >> 4 & 0xf0) | (word & 15);
  armSingleTransfer(word, offset, Signed | (word >> 5 & 1 ? Half : Byte), true);
}

auto ARM7TDMI::armSignedRegister(uint32_t word) -> void {
  armSingleTransfer(word, reg(word & 15), Signed | (word >> 5 & 1 ? Half : Byte), true);
}

auto ARM7TDMI::armHalfImmediate(uint32_t word) -> void {
  uint32_t offset = (word >> 4 & 0xf0) | (word & 15);
  armSingleTransfer(word, offset, Half, word >> 20 & 1);
}

auto ARM7TDMI::armHalfRegister(uint32_t word) -> void {
  armSingleTransfer(word, reg(word & 15), Half, word >> 20 & 1);
}

auto ARM7TDMI::armTransferImmediate(uint32_t word) -> void {
  armSingleTransfer(word, word & 0xfff, word >> 22 & 1 ? Byte : Word, word >> 20 & 1);
}

auto ARM7TDMI::armTransferRegister(uint32_t word) -> void {
  uint32_t offset = shiftImmediate(word);
  armSingleTransfer(word, offset, word >> 22 & 1 ? Byte : Word, word >> 20 & 1);
}

auto ARM7TDMI::armSwap(uint32_t word) -> void {
  uint32_t size = word >> 22 & 1 ? Byte : Word;
  uint32_t n = word >> 16 & 15;
  // The loaded word waits in a local until the store is done. If source and destination are the
  // same register, memory still receives the old contents.
  uint32_t value = load(size | Nonsequential, reg(n));
  store(size | Nonsequential, reg(n), reg(word & 15));
  reg(word >> 12 & 15) = value;
}

auto ARM7TDMI::armBlockTransfer(uint32_t word) -> void {
  bool P = word >> 24 & 1, U = word >> 23 & 1, S = word >> 22 & 1, W = word >> 21 & 1, L = word >> 20 & 1;
  uint32_t n = word >> 16 & 15;
  uint16_t list = uint16_t(word);
  uint32_t count = std::popcount(list);
  uint32_t base = reg(n);
  // The lowest register always goes to the lowest address, so a downward transfer starts at the
  // bottom and counts up. With base 0x1000 and three registers, ia starts at 0x1000, ib at 0x1004,
  // da at 0xff8 and db at 0xff4. An empty list moves nothing and leaves the base unchanged.
  uint32_t address = base;
  if(U) address += P ? 4 : 0;
  else address = base - 4 * count + (P ? 0 : 4);
  uint32_t written = U ? base + 4 * count : base - 4 * count;

  // A load updates the base before the loop, so a base that is itself in the list ends with the
  // loaded value.
  if(W && L) reg(n) = written;
  uint8_t mode = processor.cpsr.M;
  // With S set, the transfer uses the user registers, except for a load that includes r15, where S
  // asks for the status to be restored instead.
  bool userBank = S && (!L || !(list >> 15 & 1));
  if(userBank) processor.cpsr.M = USR;

  // A stored base that is not the first register in the list is read after
  // the first transfer, when the hardware has already written the new base.
  bool first = true;
  for(uint32_t i = 0; i < 16; i++) {
    if(!(list >> i & 1)) continue;
    uint32_t kind = Word | (first ? Nonsequential : Sequential);
    if(L) {
      reg(i) = get(kind, address);
    } else {
      uint32_t value = reg(i);
      if(i == n && W && !first) value = written;
      write(kind, address, value);
    }
    first = false;
    address += 4;
  }

  // The real mode has to return before spsr() and the final write-back are used, or they would
  // work on the user bank.
  if(userBank) processor.cpsr.M = mode;
  if(L) {
    idle();
    if(S && (list >> 15 & 1) && exceptionMode() && hasSPSR()) processor.cpsr = ProgramStatus(spsr());
  } else {
    pipeline.nonsequential = true;
    if(W) reg(n) = written;
  }
}

auto ARM7TDMI::armStatusToRegister(uint32_t word) -> void {
  bool R = word >> 22 & 1;
  if(R) {
    // Without an SPSR in the current mode, the destination register keeps its value.
    if(!hasSPSR()) return;
    reg(word >> 12 & 15) = uint32_t(spsr());
  } else {
    reg(word >> 12 & 15) = uint32_t(processor.cpsr);
  }
}

auto ARM7TDMI::armRegisterToStatus(uint32_t word, uint32_t operand) -> void {
  bool R = word >> 22 & 1;
  uint32_t mask = word >> 16 & 15;
  ProgramStatus* target = &processor.cpsr;
  if(R) {
    if(!hasSPSR()) return;
    target = &spsr();
    if(mask & 1) {
      target->M = operand & 0x1f; target->T = operand >> 5 & 1;
      target->F = operand >> 6 & 1; target->I = operand >> 7 & 1;
    }
  } else if(mask & 1 && privileged()) {
    target->M = operand & 0x1f; target->T = operand >> 5 & 1;
    target->F = operand >> 6 & 1; target->I = operand >> 7 & 1;
    // Entering Thumb this way moves r15 on by 2. The addition goes to value directly, so the write
    // hook of r15 does not run.
    if(operand >> 5 & 1) processor.r[15].value += 2;
  }
  if(mask & 8) {
    target->V = operand >> 28 & 1; target->C = operand >> 29 & 1;
    target->Z = operand >> 30 & 1; target->N = operand >> 31 & 1;
  }
}

auto ARM7TDMI::armRegisterToStatusImmediate(uint32_t word) -> void {
  uint32_t rotate = (word >> 8 & 15) * 2;
  uint32_t operand = std::rotr(word & 0xff, int(rotate));
  if(rotate) shifterCarry = operand >> 31;
  armRegisterToStatus(word, operand);
}

auto ARM7TDMI::armRegisterToStatusRegister(uint32_t word) -> void {
  armRegisterToStatus(word, reg(word & 15));
}

auto ARM7TDMI::armMultiply(uint32_t word) -> void {
  bool A = word >> 21 & 1;
  if(A) idle();
  uint32_t accumulate = A ? uint32_t(reg(word >> 12 & 15)) : 0;
  reg(word >> 16 & 15) = multiply(accumulate, reg(word & 15), reg(word >> 8 & 15));
}

auto ARM7TDMI::armMultiplyLong(uint32_t word) -> void {
  bool isSigned = word >> 22 & 1, A = word >> 21 & 1, S = word >> 20 & 1;
  uint32_t hi = word >> 16 & 15, lo = word >> 12 & 15;
  // Both factors are read before either result register is written, so they may overlap with the
  // destinations.
  uint32_t rm = reg(word & 15), rs = reg(word >> 8 & 15);
  idle();
  idle();
  if(A) idle();
  if(isSigned) {
    if(rs >> 8 && rs >> 8 != 0xffffff) idle();
    if(rs >> 16 && rs >> 16 != 0xffff) idle();
    if(rs >> 24 && rs >> 24 != 0xff) idle();
  } else {
    // Only leading zeros shorten an unsigned multiply. For rs = 0xffffffff the signed form adds no
    // cycles here and the unsigned form adds three.
    if(rs >> 8) idle();
    if(rs >> 16) idle();
    if(rs >> 24) idle();
  }
  uint64_t product = isSigned ? uint64_t(int64_t(int32_t(rm)) * int64_t(int32_t(rs))) : uint64_t(rm) * rs;
  if(A) product += uint64_t(reg(hi)) << 32 | reg(lo);
  // The high half is written first, so if both halves name the same register it ends with the low
  // half.
  reg(hi) = uint32_t(product >> 32);
  reg(lo) = uint32_t(product);
  if(S) {
    // Z looks at all 64 bits: a product of 0x100000000 has a zero low half but leaves Z clear.
    processor.cpsr.Z = product == 0;
    processor.cpsr.N = product >> 63;
  }
}

auto ARM7TDMI::armSoftwareInterrupt(uint32_t) -> void {
  enterException(SVC, 0x08);
}

auto ARM7TDMI::armUndefined(uint32_t) -> void {
  enterException(UND, 0x04);
}

auto ARM7TDMI::armInitialize() -> void {
  using Execute = void (ARM7TDMI::*)(uint32_t);
  using Text = molv::string (ARM7TDMI::*)(uint32_t);
  auto bind = [&](uint32_t index, Execute execute, Text text) {
    armExecuteTable[index] = {execute, this};
    armTextTable[index] = {text, this};
  };
  // Binds every index whose bits 27-20 and 7-4 match pattern under mask.
  auto bindAll = [&](uint32_t pattern, uint32_t mask, Execute execute, Text text) {
    // Bits missing from the mask may take either value. Pattern 0x109 under 0xfbf leaves out index
    // bit 6, which is bit 22 of the instruction, and so fills 0x109 and 0x149, the word and byte
    // swaps.
    for(uint32_t index = 0; index < 4096; index++) {
      if((index & mask) == pattern) bind(index, execute, text);
    }
  };
  // Comparisons without the flag bit would have no effect, and the instruction set uses those
  // slots for other instructions. The data-processing loops skip them; otherwise the first loop
  // below would overwrite bx at 0x121.
  auto isCompare = [](uint32_t index) { return (index >> 5 & 0xc) == 0x8 && !(index >> 4 & 1); };

  bindAll(0xa00, 0xe00, &ARM7TDMI::armBranch, &ARM7TDMI::armTextBranch);
  bind(0x121, &ARM7TDMI::armBranchExchange, &ARM7TDMI::armTextBranchExchange);
  for(uint32_t index = 0x200; index < 0x400; index++) {
    if(!isCompare(index)) bind(index, &ARM7TDMI::armDataImmediate, &ARM7TDMI::armTextDataImmediate);
  }
  for(uint32_t index = 0; index < 0x200; index++) {
    if(isCompare(index)) continue;
    // Index bit 0 is bit 4 of the instruction and index bit 3 is bit 7. Slots with both set are
    // left free for the multiplies, swaps and halfword transfers bound further down.
    if((index & 1) == 0) bind(index, &ARM7TDMI::armDataImmediateShift, &ARM7TDMI::armTextDataImmediateShift);
    else if((index & 9) == 1) bind(index, &ARM7TDMI::armDataRegisterShift, &ARM7TDMI::armTextDataRegisterShift);
  }
  bindAll(0x05d, 0xe5d, &ARM7TDMI::armSignedImmediate, &ARM7TDMI::armTextSigned);
  bindAll(0x01d, 0xe5d, &ARM7TDMI::armSignedRegister, &ARM7TDMI::armTextSigned);
  bindAll(0x109, 0xfbf, &ARM7TDMI::armSwap, &ARM7TDMI::armTextSwap);
  bindAll(0x04b, 0xe4f, &ARM7TDMI::armHalfImmediate, &ARM7TDMI::armTextHalf);
  bindAll(0x00b, 0xe4f, &ARM7TDMI::armHalfRegister, &ARM7TDMI::armTextHalf);
  bindAll(0x400, 0xe00, &ARM7TDMI::armTransferImmediate, &ARM7TDMI::armTextTransfer);
  bindAll(0x800, 0xe00, &ARM7TDMI::armBlockTransfer, &ARM7TDMI::armTextBlockTransfer);
  bindAll(0x600, 0xe01, &ARM7TDMI::armTransferRegister, &ARM7TDMI::armTextTransfer);
  bindAll(0x100, 0xfbf, &ARM7TDMI::armStatusToRegister, &ARM7TDMI::armTextStatusToRegister);
  bindAll(0x320, 0xfb0, &ARM7TDMI::armRegisterToStatusImmediate, &ARM7TDMI::armTextRegisterToStatus);
  bindAll(0x120, 0xfbf, &ARM7TDMI::armRegisterToStatusRegister, &ARM7TDMI::armTextRegisterToStatus);
  bindAll(0x009, 0xfcf, &ARM7TDMI::armMultiply, &ARM7TDMI::armTextMultiply);
  bindAll(0x089, 0xf8f, &ARM7TDMI::armMultiplyLong, &ARM7TDMI::armTextMultiplyLong);
  bindAll(0xf00, 0xf00, &ARM7TDMI::armSoftwareInterrupt, &ARM7TDMI::armTextSoftwareInterrupt);
  // This has to come last, as it fills only slots that are still empty. The range 0xc00 to 0xeff,
  // for example, ends up here whole and raises the undefined exception.
  for(uint32_t index = 0; index < 4096; index++) {
    if(!armExecuteTable[index]) bind(index, &ARM7TDMI::armUndefined, &ARM7TDMI::armTextUndefined);
  }
}

}

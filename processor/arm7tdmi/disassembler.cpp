/*
 * Turns instruction words into text without executing them. disassemble() makes sure the tables
 * exist, records the address and, for ARM, the condition suffix, and then calls the text handler
 * found for the word. The handlers depend on that recorded state for suffixes, branch targets and
 * literal addresses, so they give wrong text if called without it. ARM has a handler for each
 * instruction class, whereas Thumb runs through one chain of pattern tests. Literals and the
 * second half of a long branch are read through peek.
 */
#include <processor/arm7tdmi/arm7tdmi.hpp>

#include <bit>

using molv::hex;
using molv::string;

namespace Processor {

namespace {

const char* const registerNames[16] = {
  "r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "sp", "lr", "pc",
};
// Entry 14 is the condition that holds in any case; its empty name makes an unconditional
// instruction print as the bare mnemonic.
const char* const conditionNames[16] = {
  "eq", "ne", "cs", "cc", "mi", "pl", "vs", "vc", "hi", "ls", "ge", "lt", "gt", "le", "", "nv",
};
const char* const armDataNames[16] = {
  "and", "eor", "sub", "rsb", "add", "adc", "sbc", "rsc", "tst", "teq", "cmp", "cmn", "orr", "mov", "bic", "mvn",
};
const char* const thumbALUNames[16] = {
  "and", "eor", "lsl", "lsr", "asr", "adc", "sbc", "ror", "tst", "neg", "cmp", "cmn", "orr", "mul", "bic", "mvn",
};
const char* const thumbShiftNames[3] = {"lsl", "lsr", "asr"};
const char* const thumbImmediateNames[4] = {"mov", "cmp", "add", "sub"};
// Only three names, because the fourth operation code of this group is bx. thumbText has to rule
// out code 3 before it indexes here.
const char* const thumbHighNames[3] = {"add", "cmp", "mov"};
// Ordered by bits 11-9 of the instruction, which is why the signed loads stand between the others.
// 0x5600 has 011 there and prints as ldsb.
const char* const thumbRegisterNames[8] = {"str", "strh", "strb", "ldsb", "ldr", "ldrh", "ldrb", "ldsh"};
const char* const shiftNames[4] = {"lsl", "lsr", "asr", "ror"};

// The mask lets callers pass a shifted instruction word without isolating the four-bit field
// first.
auto R(uint32_t n) -> const char* { return registerNames[n & 15]; }

// Text for a shift by a constant. An amount of zero is a special encoding: no shift at all for
// lsl, a shift by 32 for lsr and asr, and rrx in place of ror. shiftImmediate applies the same
// rules when executing.
auto shiftText(uint32_t word) -> string {
  uint32_t amount = word >> 7 & 31, type = word >> 5 & 3;
  switch(type) {
  case 0: return amount ? string{" lsl #", amount} : string{};
  case 1: return string{" lsr #", amount ? amount : 32u};
  case 2: return string{" asr #", amount ? amount : 32u};
  }
  return amount ? string{" ror #", amount} : string{" rrx"};
}

// A capital letter means the flag is set. A status of 0x600000d3 prints as nZCv/IFt/13.
auto flagText(const ARM7TDMI::ProgramStatus& p) -> string {
  return string{p.N ? "N" : "n", p.Z ? "Z" : "z", p.C ? "C" : "c", p.V ? "V" : "v", "/",
    p.I ? "I" : "i", p.F ? "F" : "f", p.T ? "T" : "t", "/", hex(p.M, 2)};
}

}

// Describes the instruction in the execute slot, not the one being fetched. The current T flag
// picks the instruction set, so the text fits the slot only while T still matches it.
auto ARM7TDMI::disassemble() -> string {
  return disassemble(pipeline.execute.address, processor.cpsr.T);
}

auto ARM7TDMI::disassemble(uint32_t address) -> string {
  return disassemble(address, processor.cpsr.T);
}

auto ARM7TDMI::disassemble(uint32_t address, bool thumb) -> string {
  // The tables may not exist yet if nothing has run, so they are requested before each lookup.
  decodeTables();
  disassemblerAddress = address;
  string text;
  if(thumb) {
    uint16_t word = uint16_t(peek(Half | Nonsequential, address & ~1u));
    text = thumbTextTable[word]();
  } else {
    uint32_t word = peek(Word | Nonsequential, address & ~3u);
    // The suffix has to be set before the handler is called, since the handlers take it from the
    // member and not from the word.
    conditionSuffix = conditionNames[word >> 28];
    // Bits 27-20 become index bits 11-4 and bits 7-4 become index bits 3-0. For 0xe12fff1e that is
    // 0x120 | 0x1 = 0x121, the slot of bx.
    text = armTextTable[(word >> 16 & 0xff0) | (word >> 4 & 0xf)](word);
  }
  return string{hex(address, 8), "  ", text};
}

auto ARM7TDMI::registerDump() -> string {
  string text;
  // Goes through reg(), so the dump shows the registers of the current mode and not the other
  // banks.
  for(uint32_t n = 0; n < 16; n++) text.append(registerNames[n], ":", hex(reg(n).value, 8), " ");
  text.append("cpsr:", flagText(processor.cpsr));
  if(hasSPSR()) text.append(" spsr:", flagText(spsr()));
  return text;
}

auto ARM7TDMI::armTextBranch(uint32_t word) -> string {
  // Shifting left by 8 drops the condition and opcode bits, and the arithmetic shift back extends
  // the sign of the 24-bit offset. For 0xeafffffe at 0x100 the offset is -2, so the target is
  // 0x100 + 8 - 8 = 0x100, a branch to itself.
  int32_t offset = int32_t(word << 8) >> 8;
  return {"b", word >> 24 & 1 ? "l" : "", conditionSuffix, " 0x", hex(disassemblerAddress + 8 + uint32_t(offset) * 4, 8)};
}

auto ARM7TDMI::armTextBranchExchange(uint32_t word) -> string {
  return {"bx", conditionSuffix, " ", R(word)};
}

// Mnemonic, condition and the Rd/Rn part of the data-processing forms.
auto ARM7TDMI::armTextOperands(uint32_t word) -> string {
  uint32_t op = word >> 21 & 15;
  const char* S = word >> 20 & 1 ? "s" : "";
  string text{armDataNames[op], conditionSuffix};
  // The two moves have no first operand, so Rn is left out. The four comparisons below have no
  // destination and exist only to set flags, so they show neither Rd nor the s.
  if(op == 13 || op == 15) text.append(S, " ", R(word >> 12));
  else if(op >= 8 && op <= 11) text.append(" ", R(word >> 16));
  else text.append(S, " ", R(word >> 12), ",", R(word >> 16));
  return text;
}

auto ARM7TDMI::armTextDataImmediate(uint32_t word) -> string {
  // An eight-bit value rotated right by twice the four-bit count. Low bits 0x4ff mean 0xff rotated
  // by 8, which prints as 0xff000000.
  uint32_t value = std::rotr(word & 0xff, int((word >> 8 & 15) * 2));
  return {armTextOperands(word), ",#0x", hex(value, 8)};
}

auto ARM7TDMI::armTextDataImmediateShift(uint32_t word) -> string {
  return {armTextOperands(word), ",", R(word), shiftText(word)};
}

auto ARM7TDMI::armTextDataRegisterShift(uint32_t word) -> string {
  return {armTextOperands(word), ",", R(word), " ", shiftNames[word >> 5 & 3], " ", R(word >> 8)};
}

// "[Rn" ... "]" with the offset text, write-back mark and, for the forms
// that name one, the literal at a pc-relative address.
auto ARM7TDMI::armTextIndexed(uint32_t word, const string& offset, uint32_t literalSize, uint32_t literalOffset) -> string {
  bool P = word >> 24 & 1, U = word >> 23 & 1, W = word >> 21 & 1;
  uint32_t n = word >> 16 & 15;
  string text{",[", R(n)};
  if(!P) text.append("]");
  text.append(offset);
  if(P) text.append("]");
  // Post-indexed forms write the base back whether or not W is set, so they carry the mark too.
  if(!P || W) text.append("!");
  // A literalSize of zero turns this lookup off. Register offsets pass zero because their address
  // depends on a run-time value.
  if(literalSize && n == 15) {
    // The processor reads r15 as the instruction's address plus 8. A load at 0x100 with offset
    // +0x10 from pc therefore shows the word at 0x100 + 8 + 0x10 = 0x118.
    uint32_t address = disassemblerAddress + 8 + (U ? literalOffset : 0u - literalOffset);
    uint32_t value = peek(literalSize | Nonsequential, address);
    if(literalSize == Byte) text.append(" =0x", hex(value & 0xff, 2));
    if(literalSize == Half) text.append(" =0x", hex(value & 0xffff, 4));
    if(literalSize == Word) text.append(" =0x", hex(value, 8));
  }
  return text;
}

auto ARM7TDMI::armTextSigned(uint32_t word) -> string {
  bool H = word >> 5 & 1, immediate = word >> 22 & 1;
  const char* sign = word >> 23 & 1 ? "+" : "-";
  string head{"ldr", conditionSuffix, H ? "sh" : "sb", " ", R(word >> 12)};
  if(!immediate) return {head, armTextIndexed(word, string{",", sign, R(word)}, 0, 0)};
  // The eight-bit offset is split around the opcode bits: bits 11-8 give the high half and bits
  // 3-0 the low half, so 1 and 4 make 0x14.
  uint32_t offset = (word >> 4 & 0xf0) | (word & 15);
  string part = offset ? string{",", sign, "0x", hex(offset, 2)} : string{};
  return {head, armTextIndexed(word, part, H ? Half : Byte, offset)};
}

auto ARM7TDMI::armTextSwap(uint32_t word) -> string {
  return {"swp", conditionSuffix, word >> 22 & 1 ? "b" : "", " ", R(word >> 12), ",", R(word), ",[", R(word >> 16), "]"};
}

auto ARM7TDMI::armTextHalf(uint32_t word) -> string {
  bool immediate = word >> 22 & 1;
  const char* sign = word >> 23 & 1 ? "+" : "-";
  string head{word >> 20 & 1 ? "ldr" : "str", conditionSuffix, "h ", R(word >> 12)};
  if(!immediate) return {head, armTextIndexed(word, string{",", sign, R(word)}, 0, 0)};
  uint32_t offset = (word >> 4 & 0xf0) | (word & 15);
  string part = offset ? string{",", sign, "0x", hex(offset, 2)} : string{};
  return {head, armTextIndexed(word, part, Half, offset)};
}

auto ARM7TDMI::armTextTransfer(uint32_t word) -> string {
  bool registerOffset = word >> 25 & 1, B = word >> 22 & 1;
  const char* sign = word >> 23 & 1 ? "+" : "-";
  string head{word >> 20 & 1 ? "ldr" : "str", conditionSuffix, B ? "b" : "", " ", R(word >> 12)};
  if(registerOffset) return {head, armTextIndexed(word, string{",", sign, R(word), shiftText(word)}, 0, 0)};
  uint32_t offset = word & 0xfff;
  // A zero offset is left out, so the operand prints as a plain [Rn].
  string part = offset ? string{",", sign, "0x", hex(offset, 3)} : string{};
  return {head, armTextIndexed(word, part, B ? Byte : Word, offset)};
}

auto ARM7TDMI::armTextBlockTransfer(uint32_t word) -> string {
  static const char* const modes[4] = {"da", "ia", "db", "ib"};
  string list;
  for(uint32_t i = 0; i < 16; i++) {
    if(!(word >> i & 1)) continue;
    if(list.size()) list.append(",");
    list.append(R(i));
  }
  // The index takes its low bit from bit 23 (up) and its high bit from bit 24 (before). Up without
  // before gives 1, ia; before without up gives 2, db.
  return {word >> 20 & 1 ? "ldm" : "stm", conditionSuffix, modes[(word >> 23 & 1) | (word >> 23 & 2)], " ", R(word >> 16),
    word >> 21 & 1 ? "!" : "", ",{", list, "}", word >> 22 & 1 ? "^" : ""};
}

auto ARM7TDMI::armTextStatusToRegister(uint32_t word) -> string {
  return {"mrs", conditionSuffix, " ", R(word >> 12), ",", word >> 22 & 1 ? "spsr" : "cpsr"};
}

auto ARM7TDMI::armTextRegisterToStatus(uint32_t word) -> string {
  string text{"msr", conditionSuffix, " ", word >> 22 & 1 ? "spsr:" : "cpsr:"};
  // Bits 16 to 19 each enable one byte of the status register, lowest first. Execution acts only
  // on c and f, while the text shows whichever bits are set.
  if(word >> 16 & 1) text.append("c");
  if(word >> 17 & 1) text.append("x");
  if(word >> 18 & 1) text.append("s");
  if(word >> 19 & 1) text.append("f");
  if(word >> 25 & 1) text.append(",#0x", hex(std::rotr(word & 0xff, int((word >> 8 & 15) * 2)), 8));
  else text.append(",", R(word));
  return text;
}

auto ARM7TDMI::armTextMultiply(uint32_t word) -> string {
  const char* S = word >> 20 & 1 ? "s" : "";
  // Multiplies keep the destination in bits 19-16 and the accumulator in bits 15-12, the reverse
  // of where data processing has Rd and Rn.
  string text{word >> 21 & 1 ? "mla" : "mul", conditionSuffix, S, " ", R(word >> 16), ",", R(word), ",", R(word >> 8)};
  if(word >> 21 & 1) text.append(",", R(word >> 12));
  return text;
}

auto ARM7TDMI::armTextMultiplyLong(uint32_t word) -> string {
  return {word >> 22 & 1 ? "s" : "u", word >> 21 & 1 ? "mlal" : "mull", conditionSuffix, word >> 20 & 1 ? "s" : "", " ",
    R(word >> 12), ",", R(word >> 16), ",", R(word), ",", R(word >> 8)};
}

auto ARM7TDMI::armTextSoftwareInterrupt(uint32_t word) -> string {
  return {"swi #0x", hex(word & 0xffffff, 6)};
}

auto ARM7TDMI::armTextUndefined(uint32_t) -> string {
  return "undefined";
}

auto ARM7TDMI::thumbText(uint16_t w) -> string {
  // Holds the instruction's own address, so each pc-relative form below has to add the 4 bytes by
  // which Thumb code sees r15 ahead.
  uint32_t PC = disassemblerAddress;
  const char *d3 = R(w & 7), *n3 = R(w >> 3 & 7), *m6 = R(w >> 6 & 7), *r8 = R(w >> 8 & 7);
  uint32_t imm8 = w & 0xff, imm5 = w >> 6 & 31;
  bool L = w >> 11 & 1;
  // Each name is added with a trailing comma, and extra must end in one too, because the last
  // character is cut off at the end. An empty list stays empty.
  auto list = [&](const char* extra) {
    string text;
    for(uint32_t i = 0; i < 8; i++) if(w >> i & 1) text.append(R(i), ",");
    if(extra) text.append(extra);
    if(text.size()) text.resize(text.size() - 1);
    return text;
  };
  if((w & 0xfc00) == 0x4000) return {thumbALUNames[w >> 6 & 15], " ", d3, ",", n3};
  if((w & 0xfc00) == 0x4400 && (w >> 8 & 3) != 3) {
    uint32_t op = w >> 8 & 3, d = (w >> 7 & 1) * 8 + (w & 7), m = w >> 3 & 15;
    // A move of r8 to itself, 0x46c0, changes nothing and is shown as nop.
    if(op == 2 && d == 8 && m == 8) return "nop";
    return {thumbHighNames[op], " ", R(d), ",", R(m)};
  }
  if((w & 0xf000) == 0xa000) return {"add ", r8, ",", L ? "sp" : "pc", ",#0x", hex(imm8 * 4, 3)};
  if((w & 0xfc00) == 0x1c00) return {w >> 9 & 1 ? "sub" : "add", " ", d3, ",", n3, ",#", uint32_t(w >> 6 & 7)};
  if((w & 0xfc00) == 0x1800) return {w >> 9 & 1 ? "sub" : "add", " ", d3, ",", n3, ",", m6};
  if((w & 0xff00) == 0xb000) return {w >> 7 & 1 ? "sub" : "add", " sp,#0x", hex((w & 0x7f) * 4, 3)};
  if((w & 0xff80) == 0x4700) return {"bx ", R(w >> 3 & 15)};
  if((w & 0xf800) == 0xf000) {
    // A long branch takes two halfwords: this one holds the sign-extended upper 11 bits and the
    // next the lower 11. At 0x100, 0xf000 followed by 0xf802 gives offset 2 and the target 0x100 +
    // 4 + 4 = 0x108.
    uint32_t next = peek(Half | Nonsequential, (PC & ~1u) + 2) & 0x7ff;
    int32_t high = int32_t(uint32_t(w & 0x7ff) << 21) >> 21;
    uint32_t offset = uint32_t(high) << 11 | next;
    return {"bl 0x", hex(PC + 4 + offset * 2, 8)};
  }
  if((w & 0xf800) == 0xf800) return "bl (suffix)";
  if((w & 0xf800) == 0xe000) {
    int32_t offset = int32_t(uint32_t(w & 0x7ff) << 21) >> 21;
    return {"b 0x", hex(PC + 4 + uint32_t(offset) * 2, 8)};
  }
  if((w & 0xf000) == 0xd000 && (w >> 8 & 15) != 15) {
    return {"b", conditionNames[w >> 8 & 15], " 0x", hex(PC + 4 + uint32_t(int32_t(int8_t(imm8))) * 2, 8)};
  }
  if((w & 0xe000) == 0x2000) return {thumbImmediateNames[w >> 11 & 3], " ", r8, ",#0x", hex(imm8, 2)};
  if((w & 0xf800) == 0x4800) {
    // The base is rounded down to a word because Thumb code may sit at a halfword address. At
    // 0x102 with imm8 = 1 it is 0x106 & ~3 = 0x104, and the literal lies at 0x108.
    uint32_t address = ((PC + 4) & ~3u) + imm8 * 4;
    return {"ldr ", r8, ",[pc,#0x", hex(address, 8), "] =0x", hex(peek(Word | Nonsequential, address), 8)};
  }
  if((w & 0xf000) == 0x7000) return {L ? "ldrb" : "strb", " ", d3, ",[", n3, ",#0x", hex(imm5, 2), "]"};
  if((w & 0xf000) == 0x8000) return {L ? "ldrh" : "strh", " ", d3, ",[", n3, ",#0x", hex(imm5 * 2, 2), "]"};
  if((w & 0xf000) == 0xc000) return {L ? "ldmia" : "stmia", " ", r8, "!,{", list(nullptr), "}"};
  if((w & 0xf000) == 0x5000) return {thumbRegisterNames[w >> 9 & 7], " ", d3, ",[", n3, ",", m6, "]"};
  if((w & 0xf000) == 0x9000) return {L ? "ldr" : "str", " ", r8, ",[sp,#0x", hex(imm8 * 4, 3), "]"};
  if((w & 0xf000) == 0x6000) return {L ? "ldr" : "str", " ", d3, ",[", n3, ",#0x", hex(imm5 * 4, 2), "]"};
  // Operation 3 of this range belongs to the add and subtract forms matched above; excluding it
  // keeps the index inside the three-name table.
  if((w & 0xe000) == 0x0000 && (w >> 11 & 3) != 3) return {thumbShiftNames[w >> 11 & 3], " ", d3, ",", n3, ",#", imm5};
  if((w & 0xff00) == 0xdf00) return {"swi #0x", hex(imm8, 2)};
  // The mask leaves out bit 11, which tells pop from push, and bit 8, which adds pc or lr to the
  // list.
  if((w & 0xf600) == 0xb400) {
    const char* extra = w >> 8 & 1 ? (L ? "pc," : "lr,") : nullptr;
    return {L ? "pop" : "push", " {", list(extra), "}"};
  }
  return "undefined";
}

}

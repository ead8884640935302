// One line of text for the instruction in the pipeline, its mnemonic chosen
// by the prefix bits. Operand bytes come through peek: disassembling never
// waits for the bus, spends clocks or switches threads.

#include <processor/gsu/gsu.hpp>

#include <cstdio>

#include <molv/string.hpp>

namespace Processor {

namespace {

// Operand forms of a text: what follows the opcode.
enum Operand : uint8_t { NoOperand, RegisterNumber, Constant, Branch, Byte, ShortAddress, Word };

// The text is a printf format, and the operand form decides which arguments disassembleOpcode
// passes to it. The two must agree in number and order: a Byte text needs a register and then a
// value.
struct Entry {
  const char* text;
  Operand operand;
};

// The four variants (prefix ALT2:ALT1 = 00, 01, 10, 11) of an opcode.
auto entry(uint8_t opcode, uint32_t alt) -> Entry {
  // ALT1 is bit 0 of alt and ALT2 is bit 1, so the last entry serves the case where both prefixes
  // are set.
  auto pick = [alt](Entry base, Entry alt1, Entry alt2, Entry alt3) { return alt == 0 ? base : alt == 1 ? alt1 : alt == 2 ? alt2 : alt3; };
  // The condition names follow what the core tests: 0x06 branches on S = OV.
  static constexpr const char* branches[16] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, "bra %+d", "bge %+d", "blt %+d",
    "bne %+d", "beq %+d", "bpl %+d", "bmi %+d", "bcc %+d", "bcs %+d", "bvc %+d", "bvs %+d",
  };
  switch(opcode) {
  case 0x00: return {"stop", NoOperand};
  case 0x01: return {"nop", NoOperand};
  case 0x02: return {"cache", NoOperand};
  case 0x03: return {"lsr", NoOperand};
  case 0x04: return {"rol", NoOperand};
  // The table is indexed by the opcode itself, so the null entries for 0 to 4 are never reached
  // from this case.
  case 0x05 ... 0x0f: return {branches[opcode], Branch};
  case 0x10 ... 0x1f: return {"to r%u", RegisterNumber};
  case 0x20 ... 0x2f: return {"with r%u", RegisterNumber};
  // ALT1 alone chooses between word and byte here, as in GSU::instruction, so the ALT2 column
  // repeats the plain one.
  case 0x30 ... 0x3b: return pick({"stw (r%u)", RegisterNumber}, {"stb (r%u)", RegisterNumber}, {"stw (r%u)", RegisterNumber}, {"stb (r%u)", RegisterNumber});
  case 0x3c: return {"loop", NoOperand};
  case 0x3d: return {"alt1", NoOperand};
  case 0x3e: return {"alt2", NoOperand};
  case 0x3f: return {"alt3", NoOperand};
  case 0x40 ... 0x4b: return pick({"ldw (r%u)", RegisterNumber}, {"ldb (r%u)", RegisterNumber}, {"ldw (r%u)", RegisterNumber}, {"ldb (r%u)", RegisterNumber});
  case 0x4c: return pick({"plot", NoOperand}, {"rpix", NoOperand}, {"plot", NoOperand}, {"rpix", NoOperand});
  case 0x4d: return {"swap", NoOperand};
  case 0x4e: return pick({"color", NoOperand}, {"cmode", NoOperand}, {"color", NoOperand}, {"cmode", NoOperand});
  case 0x4f: return {"not", NoOperand};
  case 0x50 ... 0x5f: return pick({"add r%u", RegisterNumber}, {"adc r%u", RegisterNumber}, {"add #%u", Constant}, {"adc #%u", Constant});
  // With both prefixes the operand is a register again, because the core takes the constant only
  // when ALT2 stands alone.
  case 0x60 ... 0x6f: return pick({"sub r%u", RegisterNumber}, {"sbc r%u", RegisterNumber}, {"sub #%u", Constant}, {"cmp r%u", RegisterNumber});
  case 0x70: return {"merge", NoOperand};
  case 0x71 ... 0x7f: return pick({"and r%u", RegisterNumber}, {"bic r%u", RegisterNumber}, {"and #%u", Constant}, {"bic #%u", Constant});
  case 0x80 ... 0x8f: return pick({"mult r%u", RegisterNumber}, {"umult r%u", RegisterNumber}, {"mult #%u", Constant}, {"umult #%u", Constant});
  case 0x90: return {"sbk", NoOperand};
  // The low nibble runs from 1 to 4 here and is the distance added to r15, so it prints as a
  // constant.
  case 0x91 ... 0x94: return {"link #%u", Constant};
  case 0x95: return {"sex", NoOperand};
  case 0x96: return pick({"asr", NoOperand}, {"div2", NoOperand}, {"asr", NoOperand}, {"div2", NoOperand});
  case 0x97: return {"ror", NoOperand};
  case 0x98 ... 0x9d: return pick({"jmp r%u", RegisterNumber}, {"ljmp r%u", RegisterNumber}, {"jmp r%u", RegisterNumber}, {"ljmp r%u", RegisterNumber});
  case 0x9e: return {"lob", NoOperand};
  case 0x9f: return pick({"fmult", NoOperand}, {"lmult", NoOperand}, {"fmult", NoOperand}, {"lmult", NoOperand});
  case 0xa0 ... 0xaf: return pick({"ibt r%u,#$%.2x", Byte}, {"lms r%u,(#$%.4x)", ShortAddress}, {"sms r%u,(#$%.4x)", ShortAddress}, {"lms r%u", RegisterNumber});
  case 0xb0 ... 0xbf: return {"from r%u", RegisterNumber};
  case 0xc0: return {"hib", NoOperand};
  case 0xc1 ... 0xcf: return pick({"or r%u", RegisterNumber}, {"xor r%u", RegisterNumber}, {"or #%u", Constant}, {"xor #%u", Constant});
  case 0xd0 ... 0xde: return {"inc r%u", RegisterNumber};
  // The core tests ALT2 first in this opcode, so ALT1 by itself still reads as getc.
  case 0xdf: return pick({"getc", NoOperand}, {"getc", NoOperand}, {"ramb", NoOperand}, {"romb", NoOperand});
  case 0xe0 ... 0xee: return {"dec r%u", RegisterNumber};
  case 0xef: return pick({"getb", NoOperand}, {"getbh", NoOperand}, {"getbl", NoOperand}, {"getbs", NoOperand});
  // Only 0xf0 to 0xff are left for the default.
  default: return pick({"iwt r%u,#$%.2x%.2x", Word}, {"lm r%u", RegisterNumber}, {"sm r%u", RegisterNumber}, {"lm r%u", RegisterNumber});
  }
}

}

auto GSU::disassembleOpcode(molv::string& output) -> uint32_t {
  uint32_t alt = (sfr & ALT1 ? 1 : 0) | (sfr & ALT2 ? 2 : 0);
  auto [text, operand] = entry(pipeline, alt);
  // The low nibble serves as a register number or as a constant, depending on the operand form.
  unsigned n = pipeline & 15;
  uint32_t address = uint32_t(pbr) << 16;
  // The opcode is already in the pipeline and r15 points at the byte after it, so offset 0 is the
  // first operand byte. The cast to 16 bits keeps the address in the program bank: with r15 at
  // 0xffff, offset 1 reads address 0 of the same bank.
  auto byte = [&](uint32_t offset) -> unsigned { return peek(address + uint16_t(r[15] + offset)); };

  char line[64];
  switch(operand) {
  case NoOperand: snprintf(line, sizeof line, "%s", text); break;
  case RegisterNumber:
  case Constant: snprintf(line, sizeof line, text, n); break;
  // Prints the signed displacement and not the target, so a byte of 0xfe shows as -2.
  case Branch: snprintf(line, sizeof line, text, int(int8_t(byte(0)))); break;
  case Byte: snprintf(line, sizeof line, text, n, byte(0)); break;
  // The operand byte counts words, so 0x81 shows as address 0x0102, the same doubling the core
  // applies.
  case ShortAddress: snprintf(line, sizeof line, text, n, byte(0) << 1); break;
  // The word is stored low byte first, so the second byte is printed ahead of the first.
  case Word: snprintf(line, sizeof line, text, n, byte(1), byte(0)); break;
  }
  output = line;
  while(output.size() < 20) output.append(" ");
  // Short lines have been padded by now, so the returned length is at least 20 and text added
  // after it lines up in a column.
  return output.size();
}

}

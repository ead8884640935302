/*
 * Turns one word of program memory into text without running it or changing a register. The top
 * two bits of the word select one of three layouts: an arithmetic word that packs several actions,
 * a branch, or an immediate load. An arithmetic word becomes several lines, one for each action it
 * requests, while the other two give a single line.
 */
#include <processor/upd96050/upd96050.hpp>

#include <molv/string/number.hpp>

namespace Processor {

namespace {

auto hex4(uint32_t value) -> molv::string { return molv::hex(value & 0xffff, 4); }

constexpr const char* destinations[16] = {
  "non", "a", "b", "tr", "dp", "rp", "dr", "sr", "sol", "som", "k", "klr", "klm", "l", "trb", "mem",
};

}

auto uPD96050::disassemble(uint16_t address) -> molv::string {
  // Only program words exist; the bank of a jump comes from the word's own
  // successor, as execution sees it, not from wherever the core stands now.
  uint32_t index = address & uint32_t(pc.mask & 0x3fff);
  // Until power runs, the mask of pc is all ones, so the 0x3fff above is what keeps this index
  // inside the 16384 words.
  uint32_t opcode = programROM[index];
  uint32_t type = opcode >> 22;
  molv::string text{hex4(address), "  "};

  if(type == 0 || type == 1) {
    static constexpr const char* alus[16] = {
      "nop     ", "or      ", "and     ", "xor     ", "sub     ", "add     ", "sbb     ", "adc     ",
      "dec     ", "inc     ", "cmp     ", "shr1    ", "shl1    ", "shl2    ", "shl4    ", "xchg    ",
    };
    static constexpr const char* operands[4] = {"ram,", "idb,", "m,", "n,"};
    static constexpr const char* sources[16] = {
      "trb,", "a,", "b,", "tr,", "dp,", "rp,", "ro,", "sgn,", "dr,", "drnf,", "sr,", "sim,", "sil,", "k,", "l,", "mem,",
    };
    uint32_t alu = opcode >> 16 & 15;
    text.append(alus[alu]);
    // Operations from 8 up work on the accumulator alone, so the operand field is not printed for
    // them.
    if(alu < 8) text.append(operands[opcode >> 20 & 3]);
    text.append(opcode >> 15 & 1 ? "b" : "a");
    text.append("\n      mov     ", sources[opcode >> 4 & 15], destinations[opcode & 15]);
    uint32_t dpl = opcode >> 13 & 3;
    if(dpl == 1) text.append("\n      dpinc");
    if(dpl == 2) text.append("\n      dpdec");
    if(dpl == 3) text.append("\n      dpclr");
    if(uint32_t dphm = opcode >> 9 & 15) text.append("\n      m", molv::hex(dphm));
    if(opcode >> 8 & 1) text.append("\n      rpdec");
    if(type == 1) text.append("\n      ret");
    return text;
  }

  if(type == 2) {
    uint32_t brch = opcode >> 13 & 0x1ff;
    // At index 0x1fff the successor is 0x2000, so bit 13 is set and the jump stays in the upper
    // half, as in execJP once exec has advanced pc.
    uint32_t jp = ((index + 1) & 0x2000) | (opcode & 3) << 11 | (opcode >> 2 & 0x7ff);
    // Remains for a code outside the table, on which execJP does not jump.
    const char* name = "??????  ";
    uint32_t target = jp;
    struct Branch {
      uint32_t code;
      const char* name;
    };
    static constexpr Branch conditions[] = {
      {0x080, "jnca    "}, {0x082, "jca     "}, {0x084, "jncb    "}, {0x086, "jcb     "},
      {0x088, "jnza    "}, {0x08a, "jza     "}, {0x08c, "jnzb    "}, {0x08e, "jzb     "},
      {0x090, "jnova0  "}, {0x092, "jova0   "}, {0x094, "jnovb0  "}, {0x096, "jovb0   "},
      {0x098, "jnova1  "}, {0x09a, "jova1   "}, {0x09c, "jnovb1  "}, {0x09e, "jovb1   "},
      {0x0a0, "jnsa0   "}, {0x0a2, "jsa0    "}, {0x0a4, "jnsb0   "}, {0x0a6, "jsb0    "},
      {0x0a8, "jnsa1   "}, {0x0aa, "jsa1    "}, {0x0ac, "jnsb1   "}, {0x0ae, "jsb1    "},
      {0x0b0, "jdpl0   "}, {0x0b1, "jdpln0  "}, {0x0b2, "jdplf   "}, {0x0b3, "jdplnf  "},
      {0x0b4, "jnsiak  "}, {0x0b6, "jsiak   "}, {0x0b8, "jnsoak  "}, {0x0ba, "jsoak   "},
      {0x0bc, "jnrqm   "}, {0x0be, "jrqm    "},
    };
    for(auto& condition : conditions) {
      if(condition.code == brch) name = condition.name;
    }
    // The real target is whatever so holds at run time, which the word cannot tell, so zero is
    // printed.
    if(brch == 0x000) name = "jmpso   ", target = 0;
    if(brch == 0x100) name = "ljmp    ", target = jp & 0x1fff;
    if(brch == 0x101) name = "hjmp    ", target = jp | 0x2000;
    if(brch == 0x140) name = "lcall   ", target = jp & 0x1fff;
    if(brch == 0x141) name = "hcall   ", target = jp | 0x2000;
    text.append(name, "$", hex4(target));
    return text;
  }

  // The shift leaves the type bits at positions 16 and 17, where hex4 masks them off: 0xc48d01
  // prints as a load of $1234 into a.
  text.append("ld      ", "$", hex4(opcode >> 6), ",", destinations[opcode & 15]);
  return text;
}

}

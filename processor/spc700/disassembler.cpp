// One line of text for the instruction at an address, with the registers and
// flags of the moment. Reads memory only through readDisassembler.

#include <processor/spc700/spc700.hpp>

#include <cstring>

#include <molv/string.hpp>

namespace Processor {

namespace {

// Upper-case runs are operand fields: DDD and EEE direct-page offsets from the
// first and second operand byte, AAAA an absolute word, II an immediate,
// RRRR a branch target, MMMM:B a 13-bit address and bit number.
constexpr const char* instructionTexts[256] = {
  /* 00 */ "nop", "jst $ffde", "set $DDD:0", "bbs $DDD:0=$RRRR", "ora $DDD", "ora $AAAA", "ora (x)", "ora ($DDD,x)",
  /* 08 */ "ora #$II", "orr $EEE=$DDD", "orc $MMMM:B", "asl $DDD", "asl $AAAA", "php", "tsb $AAAA", "brk",
  /* 10 */ "bpl $RRRR", "jst $ffdc", "clr $DDD:0", "bbc $DDD:0=$RRRR", "ora $DDD,x", "ora $AAAA,x", "ora $AAAA,y", "ora ($DDD),y",
  /* 18 */ "orr $EEE=#$II", "orr (x)=(y)", "dew $DDD", "asl $DDD,x", "asl", "dex", "cpx $AAAA", "jmp ($AAAA,x)",
  /* 20 */ "clp", "jst $ffda", "set $DDD:1", "bbs $DDD:1=$RRRR", "and $DDD", "and $AAAA", "and (x)", "and ($DDD,x)",
  /* 28 */ "and #$II", "and $EEE=$DDD", "orc !$MMMM:B", "rol $DDD", "rol $AAAA", "pha", "bne $DDD=$RRRR", "bra $RRRR",
  /* 30 */ "bmi $RRRR", "jst $ffd8", "clr $DDD:1", "bbc $DDD:1=$RRRR", "and $DDD,x", "and $AAAA,x", "and $AAAA,y", "and ($DDD),y",
  /* 38 */ "and $EEE=#$II", "and (x)=(y)", "inw $DDD", "rol $DDD,x", "rol", "inx", "cpx $DDD", "jsr $AAAA",
  /* 40 */ "sep", "jst $ffd6", "set $DDD:2", "bbs $DDD:2=$RRRR", "eor $DDD", "eor $AAAA", "eor (x)", "eor ($DDD,x)",
  /* 48 */ "eor #$II", "eor $EEE=$DDD", "and $MMMM:B", "lsr $DDD", "lsr $AAAA", "phx", "trb $AAAA", "jsp $ffII",
  /* 50 */ "bvc $RRRR", "jst $ffd4", "clr $DDD:2", "bbc $DDD:2=$RRRR", "eor $DDD,x", "eor $AAAA,x", "eor $AAAA,y", "eor ($DDD),y",
  /* 58 */ "eor $EEE=#$II", "eor (x)=(y)", "cpw $DDD", "lsr $DDD,x", "lsr", "tax", "cpy $AAAA", "jmp $AAAA",
  /* 60 */ "clc", "jst $ffd2", "set $DDD:3", "bbs $DDD:3=$RRRR", "cmp $DDD", "cmp $AAAA", "cmp (x)", "cmp ($DDD,x)",
  /* 68 */ "cmp #$II", "cmp $EEE=$DDD", "and !$MMMM:B", "ror $DDD", "ror $AAAA", "phy", "bne --$DDD=$RRRR", "rts",
  /* 70 */ "bvs $RRRR", "jst $ffd0", "clr $DDD:3", "bbc $DDD:3=$RRRR", "cmp $DDD,x", "cmp $AAAA,x", "cmp $AAAA,y", "cmp ($DDD),y",
  /* 78 */ "cmp $EEE=#$II", "cmp (x)=(y)", "adw $DDD", "ror $DDD,x", "ror", "txa", "cpy $DDD", "rti",
  /* 80 */ "sec", "jst $ffce", "set $DDD:4", "bbs $DDD:4=$RRRR", "adc $DDD", "adc $AAAA", "adc (x)", "adc ($DDD,x)",
  /* 88 */ "adc #$II", "adc $EEE=$DDD", "eor $MMMM:B", "dec $DDD", "dec $AAAA", "ldy #$II", "plp", "str $EEE=#$II",
  /* 90 */ "bcc $RRRR", "jst $ffcc", "clr $DDD:4", "bbc $DDD:4=$RRRR", "adc $DDD,x", "adc $AAAA,x", "adc $AAAA,y", "adc ($DDD),y",
  /* 98 */ "adc $EEE=#$II", "adc (x)=(y)", "sbw $DDD", "dec $DDD,x", "dec", "tsx", "div", "xcn",
  /* a0 */ "sei", "jst $ffca", "set $DDD:5", "bbs $DDD:5=$RRRR", "sbc $DDD", "sbc $AAAA", "sbc (x)", "sbc ($DDD,x)",
  /* a8 */ "sbc #$II", "sbc $EEE=$DDD", "ldc $MMMM:B", "inc $DDD", "inc $AAAA", "cpy #$II", "pla", "sta (x++)",
  /* b0 */ "bcs $RRRR", "jst $ffc8", "clr $DDD:5", "bbc $DDD:5=$RRRR", "sbc $DDD,x", "sbc $AAAA,x", "sbc $AAAA,y", "sbc ($DDD),y",
  /* b8 */ "sbc $EEE=#$II", "sbc (x)=(y)", "ldw $DDD", "inc $DDD,x", "inc", "txs", "das", "lda (x++)",
  /* c0 */ "cli", "jst $ffc6", "set $DDD:6", "bbs $DDD:6=$RRRR", "sta $DDD", "sta $AAAA", "sta (x)", "sta ($DDD,x)",
  /* c8 */ "cpx #$II", "stx $AAAA", "stc $MMMM:B", "sty $DDD", "sty $AAAA", "ldx #$II", "plx", "mul",
  /* d0 */ "bne $RRRR", "jst $ffc4", "clr $DDD:6", "bbc $DDD:6=$RRRR", "sta $DDD,x", "sta $AAAA,x", "sta $AAAA,y", "sta ($DDD),y",
  /* d8 */ "stx $DDD", "stx $DDD,y", "stw $DDD", "sty $DDD,x", "dey", "tya", "bne $DDD,x=$RRRR", "daa",
  /* e0 */ "clv", "jst $ffc2", "set $DDD:7", "bbs $DDD:7=$RRRR", "lda $DDD", "lda $AAAA", "lda (x)", "lda ($DDD,x)",
  /* e8 */ "lda #$II", "ldx $AAAA", "not $MMMM:B", "ldy $DDD", "ldy $AAAA", "cmc", "ply", "wai",
  /* f0 */ "beq $RRRR", "jst $ffc0", "clr $DDD:7", "bbc $DDD:7=$RRRR", "lda $DDD,x", "lda $AAAA,x", "lda $AAAA,y", "lda ($DDD),y",
  /* f8 */ "ldx $DDD", "ldx $DDD,y", "str $EEE=$DDD", "ldy $DDD,x", "iny", "tay", "bne --y=$RRRR", "stp",
};

// The comparison stops at the terminator of text, so a prefix longer than what is left simply
// fails to match and nothing past the end is read.
auto startsWith(const char* text, const char* prefix) -> bool {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}

// Copies the opcode's text from left to right, replacing each field run with an operand read from
// memory, then adds the registers. The argument p picks the page shown for direct-page operands,
// while the P letter at the end comes from r.p.p, so a caller wanting them to agree must pass that
// flag. A host that keeps the base readDisassembler supplies zero for each byte and sees nop at
// every address.
auto SPC700::disassemble(uint16_t address, bool p) -> molv::string {
  // The cast wraps the sum to 16 bits, so an instruction at $ffff takes its operands from $0000
  // onward.
  auto byte = [&](unsigned offset) { return readDisassembler(uint16_t(address + offset)); };
  // Offset $34 becomes $034 with p clear and $134 with p set; the sum cannot pass $1ff, so three
  // digits are enough.
  auto direct = [&](unsigned offset) { return molv::hex((p ? 0x100 : 0) + byte(offset), 3); };
  auto word = [&] { return unsigned(byte(1) | byte(2) << 8); };

  // The table has an entry for every byte value, so the opcode needs no range check.
  const char* cell = instructionTexts[byte(0)];
  // A branch target follows the last operand byte: the third when the text
  // also names a direct-page offset, else the second.
  unsigned length = std::strstr(cell, "DDD") ? 3 : 2;

  molv::string line;
  line.append("..", molv::hex(address, 4), " ");
  // Each pass consumes one whole field or one literal character. The fields start with different
  // capital letters and the rest of the text has no capitals, so the order of the tests does not
  // matter and no mnemonic is taken for a field.
  for(const char* c = cell; *c;) {
    if(startsWith(c, "DDD")) {
      line.append(direct(1));
      c += 3;
    } else if(startsWith(c, "EEE")) {
      // Two-operand forms store the source byte before the destination, but the text names the
      // destination first: opcode $09 followed by $10 $20 reads "orr $020=$010" when p is clear.
      line.append(direct(2));
      c += 3;
    } else if(startsWith(c, "AAAA")) {
      line.append(molv::hex(word(), 4));
      c += 4;
    } else if(startsWith(c, "II")) {
      line.append(molv::hex(byte(1), 2));
      c += 2;
    } else if(startsWith(c, "RRRR")) {
      // The displacement is signed and counts from the next instruction, as in takeBranch. A
      // two-byte branch at $0200 with displacement $fe gives $0200 + 2 - 2 = $0200, a branch to
      // itself; a three-byte one with $05 gives $0208.
      int target = address + int(length) + int8_t(byte(length - 1));
      line.append(molv::hex(uint16_t(target), 4));
      c += 4;
    } else if(startsWith(c, "MMMM:B")) {
      // The top three bits are the bit number, the split instructionAbsoluteBit also makes: $6123
      // prints as 0123:3.
      unsigned operand = word();
      line.append(molv::hex(operand & 0x1fff, 4), ":", molv::hex(operand >> 13, 1));
      c += 6;
    } else {
      line.append(*c++);
    }
  }
  while(line.size() < 30) line.append(' ');

  line.append("YA:", molv::hex(r.ya(), 4));
  line.append(" A:", molv::hex(r.a, 2));
  line.append(" X:", molv::hex(r.x, 2));
  line.append(" Y:", molv::hex(r.y, 2));
  line.append(" S:", molv::hex(r.s, 2));
  line.append(' ');
  // A capital letter means the flag is set. The letters run from PSW bit 7 down to bit 0, so a PSW
  // of $02 prints as nvpbhiZc.
  line.append(r.p.n ? 'N' : 'n', r.p.v ? 'V' : 'v', r.p.p ? 'P' : 'p', r.p.b ? 'B' : 'b');
  line.append(r.p.h ? 'H' : 'h', r.p.i ? 'I' : 'i', r.p.z ? 'Z' : 'z', r.p.c ? 'C' : 'c');
  return line;
}

}

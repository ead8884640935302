// The instruction at an address as one line of text: address, mnemonic and
// operand, the effective address the instruction would use with the current
// registers, then the registers and flags. It reads memory only through
// readDisassembler and never in the memory-mapped I/O area.

#include <processor/wdc65816/wdc65816.hpp>

#include <molv/string.hpp>

namespace Processor {

namespace {

// Each value selects both the printed form of the operand and the formula for its effective
// address in disassemble. Abs and Abp print alike but differ in bank: the first uses r.b, the
// second the bank of the instruction.
enum Mode : uint8_t {
  Imp,  // no operand
  Im8,  // #$nn always one byte
  ImM,  // #$nn or #$nnnn by m
  ImX,  // #$nn or #$nnnn by x
  Dp, DpX, DpY,  // $nn  $nn,x  $nn,y
  Sr,   // $nn,s
  Idp,  // ($nn)
  Idx,  // ($nn,x)
  Idy,  // ($nn),y
  Isy,  // ($nn,s),y
  Ild,  // [$nn]
  Ily,  // [$nn],y
  Abs,  // $nnnn in the data bank
  Abp,  // $nnnn in the program bank
  Abx, Aby,  // $nnnn,x  $nnnn,y
  Iab,  // ($nnnn)
  Iax,  // ($nnnn,x)
  Ial,  // [$nnnn]
  Lng, Lgx,  // $nnnnnn  $nnnnnn,x
  Rel, Rll,  // branch targets
  Blk,  // $nn=$nn
};

// Indexed by opcode with sixteen entries a row, so the row is the high hex digit and the column
// the low one. Opcode 0xa9 is row 10, column 9, which is ImM.
constexpr Mode modes[256] = {
  Im8, Idx, Im8, Sr,  Dp,  Dp,  Dp,  Ild, Imp, ImM, Imp, Imp, Abs, Abs, Abs, Lng,
  Rel, Idy, Idp, Isy, Dp,  DpX, DpX, Ily, Imp, Aby, Imp, Imp, Abs, Abx, Abx, Lgx,
  Abp, Idx, Lng, Sr,  Dp,  Dp,  Dp,  Ild, Imp, ImM, Imp, Imp, Abs, Abs, Abs, Lng,
  Rel, Idy, Idp, Isy, DpX, DpX, DpX, Ily, Imp, Aby, Imp, Imp, Abx, Abx, Abx, Lgx,
  Imp, Idx, Im8, Sr,  Blk, Dp,  Dp,  Ild, Imp, ImM, Imp, Imp, Abp, Abs, Abs, Lng,
  Rel, Idy, Idp, Isy, Blk, DpX, DpX, Ily, Imp, Aby, Imp, Imp, Lng, Abx, Abx, Lgx,
  Imp, Idx, Abs, Sr,  Dp,  Dp,  Dp,  Ild, Imp, ImM, Imp, Imp, Iab, Abs, Abs, Lng,
  Rel, Idy, Idp, Isy, DpX, DpX, DpX, Ily, Imp, Aby, Imp, Imp, Iax, Abx, Abx, Lgx,
  Rel, Idx, Rll, Sr,  Dp,  Dp,  Dp,  Ild, Imp, ImM, Imp, Imp, Abs, Abs, Abs, Lng,
  Rel, Idy, Idp, Isy, DpX, DpX, DpY, Ily, Imp, Aby, Imp, Imp, Abs, Abx, Abx, Lgx,
  ImX, Idx, ImX, Sr,  Dp,  Dp,  Dp,  Ild, Imp, ImM, Imp, Imp, Abs, Abs, Abs, Lng,
  Rel, Idy, Idp, Isy, DpX, DpX, DpY, Ily, Imp, Aby, Imp, Imp, Abx, Abx, Aby, Lgx,
  ImX, Idx, Im8, Sr,  Dp,  Dp,  Dp,  Ild, Imp, ImM, Imp, Imp, Abs, Abs, Abs, Lng,
  Rel, Idy, Idp, Isy, Idp, DpX, DpX, Ily, Imp, Aby, Imp, Imp, Ial, Abx, Abx, Lgx,
  ImX, Idx, Im8, Sr,  Dp,  Dp,  Dp,  Ild, Imp, ImM, Imp, Imp, Abs, Abs, Abs, Lng,
  Rel, Idy, Idp, Isy, Abs, DpX, DpX, Ily, Imp, Aby, Imp, Imp, Iax, Abx, Abx, Lgx,
};

// Three letters per opcode without separators, so one missing letter would shift every later name.
// Opcode 0xa9 starts at 169 * 3 = 507, where lda stands.
constexpr char mnemonics[] =
    "brkoracoporatsboraasloraphporaaslphdtsboraaslora"
    "bploraoraoratrboraasloraclcorainctastrboraaslora"
    "jsrandjslandbitandrolandplpandrolpldbitandroland"
    "bmiandandandbitandrolandsecanddectsabitandroland"
    "rtieorwdmeormvpeorlsreorphaeorlsrphkjmpeorlsreor"
    "bvceoreoreormvneorlsreorclieorphytadjmleorlsreor"
    "rtsadcperadcstzadcroradcplaadcrorrtljmpadcroradc"
    "bvsadcadcadcstzadcroradcseiadcplytdajmpadcroradc"
    "brastabrlstastystastxstadeybittxaphbstystastxsta"
    "bccstastastastystastxstatyastatxstxystzstastzsta"
    "ldyldaldxldaldyldaldxldatayldataxplbldyldaldxlda"
    "bcsldaldaldaldyldaldxldaclvldatsxtyxldyldaldxlda"
    "cpycmprepcmpcpycmpdeccmpinycmpdexwaicpycmpdeccmp"
    "bnecmpcmpcmppeicmpdeccmpcldcmpphxstpjmpcmpdeccmp"
    "cpxsbcsepsbccpxsbcincsbcinxsbcnopxbacpxsbcincsbc"
    "beqsbcsbcsbcpeasbcincsbcsedsbcplxxcejsrsbcincsbc";

}

auto WDC65816::disassemble() -> molv::string {
  // The live flags must be passed on because the bytes alone do not tell whether an immediate
  // operand is one or two bytes long.
  return disassemble(r.pc, r.e, r.p.m, r.p.x);
}

// m and x only set the length of immediates, and e only the style of two flag letters. Registers
// and flags printed are the current ones, so for an address not yet reached the effective address
// is only what today's values would give.
auto WDC65816::disassemble(uint32_t at, bool e, bool m, bool x) -> molv::string {
  // The I/O area of banks $00-$3f and $80-$bf reads as 0 without a bus access.
  auto byte = [&](uint32_t p) -> uint32_t {
    p &= 0xffffff;
    // Keeping bit 22 and the low 16 bits folds the I/O banks together: $802100 becomes $2100 and
    // reads as 0, while $7e2100 becomes $402100 and goes to memory.
    const uint32_t offset = p & 0x40ffff;
    if(offset >= 0x2000 && offset <= 0x5fff) return 0;
    return readDisassembler(p);
  };
  auto word = [&](uint32_t p) -> uint32_t { return byte(p) | byte(p + 1) << 8; };
  auto lword = [&](uint32_t p) -> uint32_t { return word(p) | byte(p + 2) << 16; };
  auto h2 = [](uint32_t v) { return molv::hex(v, 2); };
  auto h4 = [](uint32_t v) { return molv::hex(v, 4); };
  auto h6 = [](uint32_t v) { return molv::hex(v, 6); };

  at &= 0xffffff;
  const uint32_t pb = at & 0xff0000;
  const uint32_t db = uint32_t(r.b) << 16;
  const uint8_t opcode = byte(at);
  // Operand bytes wrap inside the program bank, so $00ffff is followed by $000000. All three are
  // fetched even for a shorter instruction, since the mode has not been looked up yet.
  const uint32_t b1 = byte(pb | uint16_t(at + 1));
  const uint32_t b2 = byte(pb | uint16_t(at + 2));
  const uint32_t b3 = byte(pb | uint16_t(at + 3));
  const uint32_t op8 = b1;
  const uint32_t op16 = b1 | b2 << 8;
  const uint32_t op24 = op16 | b3 << 16;
  auto low16 = [](uint32_t v) { return v & 0xffff; };
  auto low24 = [](uint32_t v) { return v & 0xffffff; };

  molv::string text;
  // Goes false for modes with no address to show, and the bracket column then stays blank.
  bool shown = true;
  uint32_t effective = 0;
  switch(modes[opcode]) {
  case Imp: shown = false; break;
  case Im8: text.append("#$", h2(op8)); shown = false; break;
  case ImM: text.append("#$", m ? h2(op8) : h4(op16)); shown = false; break;
  case ImX: text.append("#$", x ? h2(op8) : h4(op16)); shown = false; break;
  // Direct page and stack addresses lie in bank 0 and wrap at 16 bits: r.d $fff0 plus $20 gives
  // $0010.
  case Dp:  text.append("$", h2(op8)); effective = low16(r.d + op8); break;
  case DpX: text.append("$", h2(op8), ",x"); effective = low16(r.d + op8 + r.x); break;
  case DpY: text.append("$", h2(op8), ",y"); effective = low16(r.d + op8 + r.y); break;
  case Sr:  text.append("$", h2(op8), ",s"); effective = low16(r.s + op8); break;
  case Idp: text.append("($", h2(op8), ")"); effective = db | word(low16(r.d + op8)); break;
  case Idx: text.append("($", h2(op8), ",x)"); effective = db | word(low16(r.d + op8 + r.x)); break;
  // The index is added to the full 24-bit address and may carry into the next bank: pointer $ffff
  // in data bank $7e with y 1 gives $7f0000.
  case Idy: text.append("($", h2(op8), "),y"); effective = low24((db | word(low16(r.d + op8))) + r.y); break;
  case Isy: text.append("($", h2(op8), ",s),y"); effective = low24((db | word(low16(r.s + op8))) + r.y); break;
  case Ild: text.append("[$", h2(op8), "]"); effective = lword(low16(r.d + op8)); break;
  case Ily: text.append("[$", h2(op8), "],y"); effective = low24(lword(low16(r.d + op8)) + r.y); break;
  case Abs: text.append("$", h4(op16)); effective = db | op16; break;
  case Abp: text.append("$", h4(op16)); effective = pb | op16; break;
  case Abx: text.append("$", h4(op16), ",x"); effective = low24((db | op16) + r.x); break;
  case Aby: text.append("$", h4(op16), ",y"); effective = low24((db | op16) + r.y); break;
  // This pointer is read from bank 0, while the indexed form below reads its pointer from the
  // program bank. Both targets lie in the program bank.
  case Iab: text.append("($", h4(op16), ")"); effective = pb | word(op16); break;
  case Iax: text.append("($", h4(op16), ",x)"); effective = pb | word(pb | low16(op16 + r.x)); break;
  case Ial: text.append("[$", h4(op16), "]"); effective = lword(op16); break;
  case Lng: text.append("$", h6(op24)); effective = op24; break;
  case Lgx: text.append("$", h6(op24), ",x"); effective = low24(op24 + r.x); break;
  // The displacement counts from the next instruction: at $008010 the operand $fe means -2, so the
  // branch targets itself.
  case Rel: effective = pb | low16(at + 2 + int8_t(op8)); text.append("$", h4(effective)); break;
  // Needs no sign extension, because the cut to 16 bits makes $fffd act as -3.
  case Rll: effective = pb | low16(at + 3 + op16); text.append("$", h4(effective)); break;
  // The instruction stores the destination bank before the source bank, so the text reads as
  // destination=source.
  case Blk: text.append("$", h2(op8), "=$", h2(b2)); shown = false; break;
  }

  molv::string line;
  // Address, mnemonic and gaps take 12 columns and the longest operand takes 9, so the padding to
  // 23 leaves a gap before the bracket.
  line.append(h6(at), "  ", mnemonics[opcode * 3], mnemonics[opcode * 3 + 1], mnemonics[opcode * 3 + 2], " ", text);
  while(line.size() < 23) line.append(' ');
  // The bracket is eight characters wide and fills columns 23 to 30, so the registers line up with
  // or without it.
  if(shown) line.append("[", h6(effective), "]");
  while(line.size() < 31) line.append(' ');
  line.append(" A:", h4(r.a), " X:", h4(r.x), " Y:", h4(r.y));
  line.append(" S:", h4(r.s), " D:", h4(r.d), " B:", h2(r.b), " ");
  // Emulation mode shows M as 1/0 and X as the break flag B/b.
  line.append(r.p.n ? 'N' : 'n', r.p.v ? 'V' : 'v');
  if(e) line.append(r.p.m ? '1' : '0', r.p.x ? 'B' : 'b');
  else line.append(r.p.m ? 'M' : 'm', r.p.x ? 'X' : 'x');
  line.append(r.p.d ? 'D' : 'd', r.p.i ? 'I' : 'i', r.p.z ? 'Z' : 'z', r.p.c ? 'C' : 'c');
  return line;
}

}

/*
 * Carries out GSU instructions one opcode at a time, and also resets the core and saves or
 * restores its state. Prefix opcodes choose the source and destination registers and the ALT
 * variant for what follows, then return early so that the choice survives. Other instructions,
 * apart from branches, reach the end of the switch, where the prefix state is cleared. Operand
 * bytes are drawn through the one-byte pipeline, and data moves through the ROM and RAM buffers.
 */
#include <processor/gsu/gsu.hpp>

#include <molv/serializer.hpp>

namespace Processor {

auto GSU::power() -> void {
  for(auto& reg : r) reg.data = 0, reg.modified = false;
  sfr = 0;
  pbr = rombr = 0;
  rambr = false;
  cbr = 0;
  scbr = 0;
  scmr = {};
  colr = 0;
  por = {};
  bramr = false;
  vcr = 4;
  cfgr = {};
  clsr = false;
  // The pipeline starts with a NOP, so the first instruction executed does nothing while the first
  // real opcode is fetched behind it.
  pipeline = 0x01;
  ramaddr = 0;
  resetPrefix();
}

auto GSU::branch(bool taken) -> void {
  // The displacement is always fetched; the byte after it is already in the
  // pipeline when r15 moves, so it runs before the target.
  auto displacement = int8_t(pipe());
  if(taken) r[15] = uint16_t(r[15] + displacement);
}

auto GSU::loadWord(uint16_t address) -> uint16_t {
  uint16_t data = readRAMBuffer(address);
  // Flipping bit 0 keeps both bytes inside one aligned word: a load from 0x1001 takes its low byte
  // there and its high byte from 0x1000.
  return uint16_t(data | readRAMBuffer(address ^ 1) << 8);
}

auto GSU::storeWord(uint16_t address, uint16_t data) -> void {
  writeRAMBuffer(address, uint8_t(data));
  writeRAMBuffer(address ^ 1, uint8_t(data >> 8));
}

auto GSU::instruction(uint8_t opcode) -> void {
  const uint32_t n = opcode & 15;
  const bool alt1 = sfr & ALT1;
  const bool alt2 = sfr & ALT2;

  switch(opcode) {
  case 0x00:  // STOP
    // With cfgr.irq set, STOP raises no IRQ flag and does not call stop(), but G is cleared either
    // way.
    if(!cfgr.irq) {
      sfr |= IRQ;
      stop();
    }
    sfr &= ~G;
    pipeline = 0x01;
    break;
  case 0x01: break;  // NOP
  case 0x02:  // CACHE
    // The cache base is r15 rounded down to 16 bytes. When it hasn't moved the cache is kept, so a
    // loop that runs over CACHE again doesn't lose its contents.
    if(cbr != (r[15] & 0xfff0)) {
      cbr = r[15] & 0xfff0;
      flushCache();
    }
    break;
  case 0x03: {  // LSR
    uint16_t source = sr();
    // CY takes the bit shifted out. It comes from the copy in source, because dr() may name the
    // same register as sr().
    setFlag(CY, source & 1);
    uint16_t result = source >> 1;
    dr() = result;
    setFlag(S, false);
    setFlag(Z, result == 0);
    break;
  }
  case 0x04: {  // ROL
    uint16_t source = sr();
    uint16_t result = uint16_t(source << 1 | flag(CY));
    setFlag(CY, source & 0x8000);
    dr() = result;
    setSZ(result);
    break;
  }
  // Branches return instead of breaking, so a prefix set before the branch still applies to the
  // instruction that runs after it.
  case 0x05: branch(true); return;
  case 0x06: branch(flag(S) == flag(OV)); return;
  case 0x07: branch(flag(S) != flag(OV)); return;
  case 0x08: branch(!flag(Z)); return;
  case 0x09: branch(flag(Z)); return;
  case 0x0a: branch(!flag(S)); return;
  case 0x0b: branch(flag(S)); return;
  case 0x0c: branch(!flag(CY)); return;
  case 0x0d: branch(flag(CY)); return;
  case 0x0e: branch(!flag(OV)); return;
  case 0x0f: branch(flag(OV)); return;

  case 0x10 ... 0x1f:  // TO / MOVE
    // Without B this is a prefix that only selects the destination. After WITH has set B, it
    // copies the source register to r[n] and leaves the flags alone.
    if(!flag(B)) {
      dreg = n;
      return;
    }
    r[n] = uint16_t(sr());
    break;
  case 0x20 ... 0x2f:  // WITH
    // Selects one register as both source and destination. B then turns a following TO or FROM
    // into a move.
    sreg = dreg = n;
    sfr |= B;
    return;
  case 0x30 ... 0x3b: {  // STW / STB
    // The address is kept in ramaddr so that a later SBK can store back to the same place.
    ramaddr = r[n];
    uint16_t data = sr();
    writeRAMBuffer(ramaddr, uint8_t(data));
    if(!alt1) writeRAMBuffer(ramaddr ^ 1, uint8_t(data >> 8));
    break;
  }
  case 0x3c: {  // LOOP
    // The count is lowered before the test, so starting with r12 = 0 wraps to 0xffff and gives
    // 65536 passes. r13 holds the loop's start address.
    r[12] = uint16_t(r[12] - 1);
    setSZ(r[12]);
    if(!flag(Z)) r[15] = uint16_t(r[13]);
    break;
  }
  // Each ALT opcode adds its bits to those already set, so ALT1 followed by ALT2 acts like ALT3.
  // Dropping B makes a later TO or FROM a prefix again.
  case 0x3d: sfr &= ~B; sfr |= ALT1; return;
  case 0x3e: sfr &= ~B; sfr |= ALT2; return;
  case 0x3f: sfr &= ~B; sfr |= ALT1 | ALT2; return;
  case 0x40 ... 0x4b: {  // LDW / LDB
    ramaddr = r[n];
    dr() = readRAMBuffer(ramaddr);
    if(!alt1) dr() = uint16_t(dr() | readRAMBuffer(ramaddr ^ 1) << 8);
    break;
  }
  case 0x4c:  // PLOT / RPIX
    if(!alt1) {
      plot(uint8_t(r[1]), uint8_t(r[2]));
      // Stepping r1 lets repeated PLOTs run along a row without a separate INC.
      r[1] = uint16_t(r[1] + 1);
    } else {
      uint8_t color = rpix(uint8_t(r[1]), uint8_t(r[2]));
      dr() = color;
      setFlag(S, false);
      setFlag(Z, color == 0);
    }
    break;
  case 0x4d: {  // SWAP
    uint16_t source = sr();
    uint16_t result = uint16_t(source >> 8 | source << 8);
    dr() = result;
    setSZ(result);
    break;
  }
  case 0x4e:  // COLOR / CMODE
    if(!alt1) {
      colr = color(uint8_t(sr()));
    } else {
      uint16_t source = sr();
      por.obj = source & 0x10;
      por.freezehigh = source & 0x08;
      por.highnibble = source & 0x04;
      por.dither = source & 0x02;
      por.transparent = source & 0x01;
    }
    break;
  case 0x4f: {  // NOT
    uint16_t result = uint16_t(~sr());
    dr() = result;
    setSZ(result);
    break;
  }
  case 0x50 ... 0x5f: {  // ADD / ADC / ADD # / ADC #
    uint32_t source = sr();
    uint32_t operand = alt2 ? n : uint32_t(r[n]);
    uint32_t sum = source + operand + (alt1 && flag(CY));
    // Signed overflow happens when both operands share a sign and the sum has the other one:
    // 0x7fff + 1 gives 0x8000 with OV and S set and CY clear.
    setFlag(OV, ~(source ^ operand) & (operand ^ sum) & 0x8000);
    setFlag(S, sum & 0x8000);
    setFlag(CY, sum > 0xffff);
    setFlag(Z, uint16_t(sum) == 0);
    dr() = uint16_t(sum);
    break;
  }
  case 0x60 ... 0x6f: {  // SUB / SBC / SUB # / CMP
    int32_t source = sr();
    int32_t operand = alt2 && !alt1 ? int32_t(n) : int32_t(r[n]);
    // CY works as an inverted borrow, so SBC takes away one more when it is clear. 3 - 5 gives -2,
    // which leaves CY clear for the next, higher word.
    int32_t diff = source - operand - (alt1 && !alt2 ? 1 - flag(CY) : 0);
    setFlag(OV, (source ^ operand) & (source ^ diff) & 0x8000);
    setFlag(S, diff & 0x8000);
    setFlag(CY, diff >= 0);
    setFlag(Z, uint16_t(diff) == 0);
    // With both prefixes this is a compare, so the difference goes to the flags only.
    if(!(alt1 && alt2)) dr() = uint16_t(diff);
    break;
  }
  case 0x70: {  // MERGE
    // Joins the high bytes of r7 and r8: 0x1234 and 0x5678 give 0x1256.
    uint16_t result = uint16_t((r[7] & 0xff00) | r[8] >> 8);
    dr() = result;
    setFlag(OV, result & 0xc0c0);
    setFlag(S, result & 0x8080);
    setFlag(CY, result & 0xe0e0);
    // Unlike elsewhere, Z is set when the tested bits are not all zero. For 0x1256 the masks leave
    // OV, CY and Z set and S clear.
    setFlag(Z, result & 0xf0f0);
    break;
  }
  case 0x71 ... 0x7f: {  // AND / BIC / AND # / BIC #
    uint16_t operand = alt2 ? uint16_t(n) : uint16_t(r[n]);
    uint16_t result = uint16_t(sr() & (alt1 ? ~operand : operand));
    dr() = result;
    setSZ(result);
    break;
  }
  case 0x80 ... 0x8f: {  // MULT / UMULT / MULT # / UMULT #
    uint16_t operand = alt2 ? uint16_t(n) : uint16_t(r[n]);
    uint16_t source = sr();
    // Only the low bytes are multiplied. 0xff times 2 is 0x01fe unsigned, but 0xfffe when 0xff is
    // taken as -1.
    uint16_t result = alt1 ? uint16_t(uint8_t(source) * uint8_t(operand))
                           : uint16_t(int8_t(source) * int8_t(operand));
    dr() = result;
    setSZ(result);
    if(!cfgr.ms0) step(clsr ? 1 : 2);
    break;
  }
  case 0x90:  // SBK
    storeWord(ramaddr, sr());
    break;
  case 0x91 ... 0x94:  // LINK
    // Stores a return address for a subroutine call: n skips the bytes of the jump that follows.
    r[11] = uint16_t(r[15] + n);
    break;
  case 0x95: {  // SEX
    uint16_t source = sr();
    uint16_t result = uint16_t(int16_t(int8_t(source)));
    dr() = result;
    setFlag(S, source & 0x80);
    setFlag(Z, result == 0);
    break;
  }
  case 0x96: {  // ASR / DIV2
    uint16_t source = sr();
    setFlag(CY, source & 1);
    // An arithmetic shift leaves -1 at -1, so DIV2 turns that one value into 0. CY still receives
    // its low bit.
    uint16_t result = alt1 && source == 0xffff ? 0 : uint16_t(int16_t(source) >> 1);
    dr() = result;
    setSZ(result);
    break;
  }
  case 0x97: {  // ROR
    uint16_t source = sr();
    bool carry = flag(CY);
    uint16_t result = uint16_t(carry << 15 | source >> 1);
    dr() = result;
    setFlag(S, carry);
    setFlag(CY, source & 1);
    setFlag(Z, result == 0);
    break;
  }
  case 0x98 ... 0x9d:  // JMP / LJMP
    if(!alt1) {
      r[15] = uint16_t(r[n]);
    } else {
      // The bank comes from r[n] and the address from the source register. The cached code belongs
      // to the old location, so the cache base moves and the contents are flushed.
      pbr = r[n] & 0x7f;
      r[15] = uint16_t(sr());
      cbr = r[15] & 0xfff0;
      flushCache();
    }
    break;
  case 0x9e: {  // LOB
    uint16_t source = sr();
    uint16_t result = source & 0xff;
    dr() = result;
    setFlag(S, source & 0x80);
    setFlag(Z, result == 0);
    break;
  }
  case 0x9f: {  // FMULT / LMULT
    uint32_t product = uint32_t(int32_t(int16_t(r[6])) * int32_t(int16_t(sr())));
    // r4 is written before the destination, so if the destination is r4 it ends up with the high
    // half.
    if(alt1) r[4] = uint16_t(product);
    uint16_t high = uint16_t(product >> 16);
    dr() = high;
    setFlag(S, product & 0x8000'0000);
    setFlag(CY, product & 0x8000);
    setFlag(Z, high == 0);
    // The multiply costs from 3 to 14 extra clocks: 7 * 2 with ms0 and clsr both clear, 3 * 1 with
    // both set.
    step((cfgr.ms0 ? 3 : 7) * (clsr ? 1 : 2));
    break;
  }
  case 0xa0 ... 0xaf:  // IBT / LMS / SMS
    // ALT1 is tested first, so both prefixes together mean a load. The operand byte is doubled,
    // which limits short addresses to even values from 0 to 510.
    if(alt1) {
      ramaddr = uint16_t(pipe() << 1);
      r[n] = loadWord(ramaddr);
    } else if(alt2) {
      ramaddr = uint16_t(pipe() << 1);
      storeWord(ramaddr, r[n]);
    } else {
      r[n] = uint16_t(int16_t(int8_t(pipe())));
    }
    break;
  case 0xb0 ... 0xbf:  // FROM / MOVES
    if(!flag(B)) {
      sreg = n;
      return;
    } else {
      uint16_t source = r[n];
      dr() = source;
      // MOVES puts bit 7 of the value in OV, so the sign of the low byte can be tested alongside
      // the sign of the whole word in S.
      setFlag(OV, source & 0x80);
      setSZ(source);
    }
    break;
  case 0xc0: {  // HIB
    uint16_t result = sr() >> 8;
    dr() = result;
    setFlag(S, result & 0x80);
    setFlag(Z, result == 0);
    break;
  }
  case 0xc1 ... 0xcf: {  // OR / XOR / OR # / XOR #
    uint16_t operand = alt2 ? uint16_t(n) : uint16_t(r[n]);
    uint16_t result = alt1 ? uint16_t(sr() ^ operand) : uint16_t(sr() | operand);
    dr() = result;
    setSZ(result);
    break;
  }
  case 0xd0 ... 0xde:  // INC
    r[n] = uint16_t(r[n] + 1);
    setSZ(r[n]);
    break;
  case 0xdf:  // GETC / RAMB / ROMB
    if(!alt2) {
      colr = color(readROMBuffer());
    } else if(!alt1) {
      // The sync has to come before the bank changes, so that a buffered access still under way
      // belongs to the old bank. ROMB follows the same order.
      syncRAMBuffer();
      rambr = sr() & 1;
    } else {
      syncROMBuffer();
      rombr = sr() & 0x7f;
    }
    break;
  case 0xe0 ... 0xee:  // DEC
    r[n] = uint16_t(r[n] - 1);
    setSZ(r[n]);
    break;
  case 0xef: {  // GETB / GETBH / GETBL / GETBS
    uint8_t byte = readROMBuffer();
    uint16_t source = sr();
    if(!alt1 && !alt2) dr() = byte;
    else if(alt1 && !alt2) dr() = uint16_t(byte << 8 | (source & 0xff));
    else if(!alt1 && alt2) dr() = uint16_t((source & 0xff00) | byte);
    else dr() = uint16_t(int16_t(int8_t(byte)));
    break;
  }
  case 0xf0 ... 0xff: {  // IWT / LM / SM
    // The low byte comes first in the code stream. Two separate statements fix the order of the
    // pipe() calls, which one expression would not.
    uint16_t low = pipe();
    uint16_t word = uint16_t(low | pipe() << 8);
    if(alt1) {
      ramaddr = word;
      r[n] = loadWord(ramaddr);
    } else if(alt2) {
      ramaddr = word;
      storeWord(ramaddr, r[n]);
    } else {
      r[n] = word;
    }
    break;
  }
  }
  // Clears the prefix state once the instruction has used it. Cases that return early skip this on
  // purpose, and a new prefix opcode must do the same.
  resetPrefix();
}

// Saving and loading share this one sequence, so the order and width of the fields are the state
// format. Moving, adding or removing one makes existing states unreadable.
auto GSU::serialize(molv::serializer& s) -> void {
  s.integer(pipeline);
  s.integer(ramaddr);
  for(auto& reg : r) {
    s.integer(reg.data);
    s.boolean(reg.modified);
  }
  s.integer(sfr);
  s.integer(pbr);
  s.integer(rombr);
  s.boolean(rambr);
  s.integer(cbr);
  s.integer(scbr);
  s.integer(scmr.ht);
  s.boolean(scmr.ron);
  s.boolean(scmr.ran);
  s.integer(scmr.md);
  s.integer(colr);
  s.boolean(por.obj);
  s.boolean(por.freezehigh);
  s.boolean(por.highnibble);
  s.boolean(por.dither);
  s.boolean(por.transparent);
  s.boolean(bramr);
  s.integer(vcr);
  s.boolean(cfgr.irq);
  s.boolean(cfgr.ms0);
  s.boolean(clsr);
  s.integer(romcl);
  s.integer(romdr);
  s.integer(ramcl);
  s.integer(ramar);
  s.integer(ramdr);
  s.integer(sreg);
  s.integer(dreg);
  s.array(buffer);
  s.array(valid);
  for(auto& cache : pixelcache) {
    s.integer(cache.offset);
    s.integer(cache.bitpend);
    s.array(cache.data);
  }
  // A loaded state never indexes past the register file or the modes.
  sreg &= 15;
  dreg &= 15;
  scmr.ht &= 3;
  scmr.md &= 3;
  pbr &= 0x7f;
  rombr &= 0x7f;
}

}

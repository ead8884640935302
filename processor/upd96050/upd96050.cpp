/*
 * Runs the signal processor one instruction at a time and serves the bus ports that exchange data
 * with it. exec fetches a word, advances pc, dispatches on the top two bits and then refreshes the
 * multiplier outputs, so an instruction sees the product left by the one before it. Moves and
 * immediate loads both end in store. Core and bus meet in dr: the core raises rqm to ask for a
 * transfer, and the port functions lower it when the transfer is complete. power must run first,
 * because it sets the masks that keep the counters inside their arrays.
 */
#include <processor/upd96050/upd96050.hpp>

namespace Processor {

auto uPD96050::Status::word() const -> uint16_t {
  return p0 << 0 | p1 << 1 | ei << 7 | sic << 8 | soc << 9 | drc << 10 | dma << 11 | (drs && !drc) << 12 |
         usf0 << 13 | usf1 << 14 | rqm << 15;
}

auto uPD96050::Status::load(uint16_t value) -> void {
  // drs becomes what the word shows; rqm, siack and soack are not the program's.
  drs = drs && !drc;
  p0 = value & 0x0001;
  p1 = value & 0x0002;
  ei = value & 0x0080;
  sic = value & 0x0100;
  soc = value & 0x0200;
  // drs was settled above from the old drc, so this must come later. Otherwise a phase bit hidden
  // during 8-bit transfers would show up when the program switches to 16-bit ones.
  drc = value & 0x0400;
  dma = value & 0x0800;
  usf0 = value & 0x2000;
  usf1 = value & 0x4000;
}

auto uPD96050::power() -> void {
  bool wide = revision == Revision::uPD96050;
  pc.mask = wide ? 0x3fff : 0x7ff;
  rp.mask = wide ? 0x7ff : 0x3ff;
  dp.mask = wide ? 0x7ff : 0xff;
  for(auto& entry : stack) entry = 0;
  pc = 0, rp = 0, dp = 0;
  sp = 0;
  si = so = 0;
  k = l = m = n = 0;
  a = b = 0;
  tr = trb = dr = 0;
  sr = {};
  flagsA = {};
  flagsB = {};
}

auto uPD96050::exec() -> void {
  uint32_t opcode = programROM[pc];
  pc = pc + 1;
  switch(opcode >> 22) {
  case 0: execOP(opcode); break;
  case 1: execRT(opcode); break;
  case 2: execJP(opcode); break;
  case 3: execLD(opcode); break;
  }
  // Two 16-bit factors cannot overflow the product, and m and n together hold it shifted left by
  // one: 0x4000 times 0x4000 is 0x10000000, so m becomes 0x2000 and n becomes 0.
  int32_t product = int32_t(k) * int32_t(l);
  m = int16_t(product >> 15);
  n = int16_t(uint32_t(product) << 1);
}

auto uPD96050::execOP(uint32_t opcode) -> void {
  uint32_t pselect = opcode >> 20 & 3;
  uint32_t alu = opcode >> 16 & 15;
  bool asl = opcode >> 15 & 1;
  uint32_t dpl = opcode >> 13 & 3;
  uint32_t dphm = opcode >> 9 & 15;
  bool rpdcr = opcode >> 8 & 1;
  uint32_t src = opcode >> 4 & 15;
  uint32_t dst = opcode & 15;

  uint16_t idb = 0;
  switch(src) {
  case 0: idb = trb; break;
  case 1: idb = uint16_t(a); break;
  case 2: idb = uint16_t(b); break;
  case 3: idb = tr; break;
  case 4: idb = uint16_t(dp); break;
  case 5: idb = uint16_t(rp); break;
  case 6: idb = dataROM[rp]; break;
  // Gives 0x7fff when s1 is set and 0x8000 when it is clear. A positive overflow leaves s1 set, so
  // the program gets the largest positive value to saturate with.
  case 7: idb = uint16_t(0x8000 - flagsA.s1); break;
  case 8: idb = dr; sr.rqm = true; break;
  // Same value as source 8, but rqm stays as it is, so the bus is not asked for another transfer.
  case 9: idb = dr; break;
  case 10: idb = sr.word(); break;
  case 11: idb = si; break;
  case 12: idb = si; break;
  case 13: idb = uint16_t(k); break;
  case 14: idb = uint16_t(l); break;
  case 15: idb = dataRAM[dp]; break;
  }

  if(alu) {
    uint16_t p = 0;
    switch(pselect) {
    case 0: p = dataRAM[dp]; break;
    case 1: p = idb; break;
    case 2: p = uint16_t(m); break;
    case 3: p = uint16_t(n); break;
    }
    uint16_t q = uint16_t(asl ? b : a);
    Flags& flags = asl ? flagsB : flagsA;
    // Carry in comes from the other accumulator, which lets a and b work as the two halves of a
    // 32-bit value.
    bool c = asl ? flagsA.c : flagsB.c;
    uint16_t r = 0;
    switch(alu) {
    case 1: r = q | p; break;
    case 2: r = q & p; break;
    case 3: r = q ^ p; break;
    case 4: r = q - p; break;
    case 5: r = q + p; break;
    case 6: r = q - p - c; break;
    case 7: r = q + p + c; break;
    case 8: r = q - 1; p = 1; break;
    case 9: r = q + 1; p = 1; break;
    case 10: r = ~q; break;
    case 11: r = uint16_t(q >> 1 | (q & 0x8000)); break;
    case 12: r = uint16_t(q << 1 | c); break;
    case 13: r = uint16_t(q << 2 | 3); break;
    case 14: r = uint16_t(q << 4 | 15); break;
    case 15: r = uint16_t(q << 8 | q >> 8); break;
    }

    // Saved first, because s1 and the new ov1 depend on the state before this operation and some
    // cases below clear the flag.
    bool ov1 = flags.ov1;
    flags.s0 = r & 0x8000;
    flags.z = r == 0;
    // While an overflow is pending s1 is frozen, so it keeps the sign of the result that
    // overflowed first.
    if(!ov1) flags.s1 = flags.s0;
    switch(alu) {
    case 1: case 2: case 3: case 10: case 13: case 14: case 15:
      flags.c = false, flags.ov0 = false, flags.ov1 = false;
      if(alu == 13 || alu == 14) flags.z = false;
      break;
    case 5: case 7: case 9:
      // For 0x7fff plus 1 the operands agree in bit 15 and the result 0x8000 differs from them, so
      // ov0 is set.
      flags.ov0 = (~(q ^ p) & (q ^ r)) & 0x8000;
      flags.c = r < q;
      break;
    case 4: case 6: case 8:
      flags.ov0 = ((q ^ p) & (q ^ r)) & 0x8000;
      flags.c = r > q;
      break;
    case 11:
      flags.c = q & 1, flags.ov0 = false, flags.ov1 = false;
      break;
    case 12:
      flags.c = q >> 15, flags.ov0 = false, flags.ov1 = false;
      break;
    }
    if(alu >= 4 && alu <= 9) {
      // An overflow in the opposite direction cancels the pending one: 0x7fff plus 1 sets s1 and
      // ov1, then adding 0x8000 gives 0 with s0 clear, so ov1 drops again.
      if(ov1 && flags.ov0) flags.ov1 = flags.s1 == flags.s0;
      else flags.ov1 = ov1 || flags.ov0;
    }
    if(asl) b = int16_t(r);
    else a = int16_t(r);
  }

  // idb was sampled before the ALU ran and is stored after it. A move into the accumulator just
  // computed therefore replaces the result, and a RAM write still uses the unadjusted dp.
  store(dst, idb);

  // A word that loads dp keeps the loaded value, and its pointer adjustments are dropped. The same
  // holds for rp below.
  if(dst != 4) {
    switch(dpl) {
    case 1: dp = (dp & 0xf0) | ((dp + 1) & 0x0f); break;
    case 2: dp = (dp & 0xf0) | ((dp - 1) & 0x0f); break;
    case 3: dp = dp & 0xf0; break;
    }
    // Flips bits 4 to 7 rather than setting them: dp 0x35 with dphm 1 becomes 0x25.
    dp = dp ^ (dphm << 4);
  }
  // From 0 the masked assignment wraps to the highest address of the revision.
  if(dst != 5 && rpdcr) rp = rp - 1;
}

auto uPD96050::execRT(uint32_t opcode) -> void {
  execOP(opcode);
  // Mirrors push in execJP, which stores first and then increments. Both wrap at 16, so a
  // seventeenth nested call overwrites the oldest return address.
  sp = (sp - 1) & 15;
  pc = stack[sp];
}

auto uPD96050::execJP(uint32_t opcode) -> void {
  uint32_t brch = opcode >> 13 & 0x1ff;
  uint32_t na = opcode >> 2 & 0x7ff;
  uint32_t bank = opcode & 3;
  // pc already points past this word. With the 0x7ff mask the later assignment to pc drops the
  // bank bits, and only na counts.
  uint32_t jp = (uint32_t(pc) & 0x2000) | bank << 11 | na;

  auto push = [&] {
    stack[sp] = uint16_t(pc);
    sp = (sp + 1) & 15;
  };

  bool branch = false;
  switch(brch) {
  case 0x000: pc = so; return;
  case 0x080: branch = !flagsA.c; break;
  case 0x082: branch = flagsA.c; break;
  case 0x084: branch = !flagsB.c; break;
  case 0x086: branch = flagsB.c; break;
  case 0x088: branch = !flagsA.z; break;
  case 0x08a: branch = flagsA.z; break;
  case 0x08c: branch = !flagsB.z; break;
  case 0x08e: branch = flagsB.z; break;
  case 0x090: branch = !flagsA.ov0; break;
  case 0x092: branch = flagsA.ov0; break;
  case 0x094: branch = !flagsB.ov0; break;
  case 0x096: branch = flagsB.ov0; break;
  case 0x098: branch = !flagsA.ov1; break;
  case 0x09a: branch = flagsA.ov1; break;
  case 0x09c: branch = !flagsB.ov1; break;
  case 0x09e: branch = flagsB.ov1; break;
  case 0x0a0: branch = !flagsA.s0; break;
  case 0x0a2: branch = flagsA.s0; break;
  case 0x0a4: branch = !flagsB.s0; break;
  case 0x0a6: branch = flagsB.s0; break;
  case 0x0a8: branch = !flagsA.s1; break;
  case 0x0aa: branch = flagsA.s1; break;
  case 0x0ac: branch = !flagsB.s1; break;
  case 0x0ae: branch = flagsB.s1; break;
  case 0x0b0: branch = (dp & 0x0f) == 0x00; break;
  case 0x0b1: branch = (dp & 0x0f) != 0x00; break;
  case 0x0b2: branch = (dp & 0x0f) == 0x0f; break;
  case 0x0b3: branch = (dp & 0x0f) != 0x0f; break;
  case 0x0b4: branch = !sr.siack; break;
  case 0x0b6: branch = sr.siack; break;
  case 0x0b8: branch = !sr.soack; break;
  case 0x0ba: branch = sr.soack; break;
  case 0x0bc: branch = !sr.rqm; break;
  case 0x0be: branch = sr.rqm; break;
  case 0x100: pc = jp & 0x1fff; return;
  case 0x101: pc = (jp & 0x1fff) | 0x2000; return;
  case 0x140: push(); pc = jp & 0x1fff; return;
  case 0x141: push(); pc = (jp & 0x1fff) | 0x2000; return;
  default: return;
  }
  if(branch) pc = jp;
}

auto uPD96050::execLD(uint32_t opcode) -> void {
  store(opcode & 15, uint16_t(opcode >> 6));
}

auto uPD96050::store(uint32_t destination, uint16_t value) -> void {
  switch(destination) {
  case 0: break;
  case 1: a = int16_t(value); break;
  case 2: b = int16_t(value); break;
  case 3: tr = value; break;
  case 4: dp = value; break;
  case 5: rp = value; break;
  case 6: dr = value; sr.rqm = true; break;
  case 7: sr.load(value); break;
  case 8: so = value; break;
  case 9: so = value; break;
  case 10: k = int16_t(value); break;
  // The ROM word is taken at the current rp, since execOP applies its decrement only after store.
  case 11: k = int16_t(value); l = int16_t(dataROM[rp]); break;
  case 12: l = int16_t(value); k = int16_t(dataRAM[dp | 0x40]); break;
  case 13: l = int16_t(value); break;
  case 14: trb = value; break;
  case 15: dataRAM[dp] = value; break;
  }
}

auto uPD96050::readSR() -> uint8_t { return uint8_t(sr.word() >> 8); }

auto uPD96050::writeSR(uint8_t) -> void {}

auto uPD96050::readDR() -> uint8_t {
  if(sr.drc) {
    sr.rqm = false;
    return uint8_t(dr);
  }
  // The first access of a 16-bit transfer takes the low byte and leaves rqm up: 0x1234 reads as
  // 0x34, then 0x12. writeDR shares this phase bit, so a read and a write cannot be interleaved
  // halfway through a word.
  if(!sr.drs) {
    sr.drs = true;
    return uint8_t(dr);
  }
  sr.rqm = false;
  sr.drs = false;
  return uint8_t(dr >> 8);
}

auto uPD96050::writeDR(uint8_t data) -> void {
  if(sr.drc) {
    sr.rqm = false;
    dr = (dr & 0xff00) | data;
    return;
  }
  if(!sr.drs) {
    sr.drs = true;
    dr = (dr & 0xff00) | data;
    return;
  }
  sr.rqm = false;
  sr.drs = false;
  dr = uint16_t(data << 8 | (dr & 0x00ff));
}

auto uPD96050::readDP(uint16_t address) -> uint8_t {
  // Even addresses are low bytes and odd ones high bytes, so address 3 is the upper half of word
  // 1. The mask wraps the address over the 2048 words.
  uint16_t word = dataRAM[(address >> 1) & 0x7ff];
  return address & 1 ? uint8_t(word >> 8) : uint8_t(word);
}

auto uPD96050::writeDP(uint16_t address, uint8_t data) -> void {
  uint16_t& word = dataRAM[(address >> 1) & 0x7ff];
  if(address & 1) word = uint16_t(data << 8 | (word & 0x00ff));
  else word = uint16_t((word & 0xff00) | data);
}

auto uPD96050::serialize(molv::serializer& s) -> void {
  s.array(dataRAM);
  s.array(stack);
  // Each counter takes 16 bytes, half of them padding. Loading goes through the masked assignment,
  // and the mask itself is not saved, so power must have set it for the right revision beforehand.
  for(Masked* counter : {&pc, &rp, &dp}) {
    uint64_t value = counter->data, padding = 0;
    s.integer(value);
    s.integer(padding);
    if(s.mode() == molv::serializer::Load) *counter = value;
  }
  s.integer(sp);
  // Keeps a loaded value from indexing past the 16 stack entries.
  if(s.mode() == molv::serializer::Load) sp &= 15;
  s.integer(si).integer(so).integer(k).integer(l).integer(m).integer(n);
  s.integer(a).integer(b).integer(tr).integer(trb).integer(dr);
  for(bool* flag : {&sr.p0, &sr.p1, &sr.ei, &sr.sic, &sr.soc, &sr.drc, &sr.dma, &sr.drs, &sr.usf0, &sr.usf1,
                    &sr.rqm, &sr.siack, &sr.soack}) {
    s.boolean(*flag);
  }
  for(Flags* flags : {&flagsA, &flagsB}) {
    s.boolean(flags->ov0).boolean(flags->ov1).boolean(flags->z).boolean(flags->c).boolean(flags->s0).boolean(flags->s1);
  }
}

}

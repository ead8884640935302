/*
 * Executes the 16-bit Thumb instruction set. A one-time pass over all 65536 opcodes decodes each
 * into a closure that already holds its register numbers and immediates, and stores it beside a
 * second closure that produces its text. Running an instruction then means calling one handler,
 * which works on the register file and cpsr and leaves arithmetic flags, shifts, bus cycles and
 * exception entry to shared helpers. Branches are plain writes to r15, and the long branch is
 * split over two handlers that pass the partial target through r14.
 */
#include <processor/arm7tdmi/arm7tdmi.hpp>

#include <bit>

namespace Processor {

auto ARM7TDMI::thumbALU(uint8_t op, uint8_t d, uint8_t m) -> void {
  // Both operands are copied before anything is written, so d and m may name the same register.
  uint32_t rd = reg(d), rm = reg(m);
  auto& f = processor.cpsr;
  // The logical operations leave C and V: they never pass the shifter.
  auto logic = [&](uint32_t result) { f.Z = result == 0; f.N = result >> 31; return result; };
  switch(op) {
  case  0: reg(d) = logic(rd & rm); break;
  case  1: reg(d) = logic(rd ^ rm); break;
  // Only the low byte of rm counts as the shift amount, so 0x101 shifts by 1, while amounts up to
  // 255 still reach the shifter.
  case  2: reg(d) = setLogicFlags(LSL(rd, uint8_t(rm))); break;
  case  3: reg(d) = setLogicFlags(LSR(rd, uint8_t(rm))); break;
  case  4: reg(d) = setLogicFlags(ASR(rd, uint8_t(rm))); break;
  case  5: reg(d) = addWithCarry(rd, rm, f.C); break;
  case  6: reg(d) = subtractWithCarry(rd, rm, f.C); break;
  case  7: reg(d) = setLogicFlags(ROR(rd, uint8_t(rm))); break;
  case  8: logic(rd & rm); break;
  // On ARM a set carry means no borrow, so a carry-in of 1 gives a plain subtraction, here 0 - rm.
  // The compare in case 10 uses the same form and drops the result, keeping only the flags.
  case  9: reg(d) = subtractWithCarry(0, rm, 1); break;
  case 10: subtractWithCarry(rd, rm, 1); break;
  case 11: addWithCarry(rd, rm, 0); break;
  case 12: reg(d) = logic(rd | rm); break;
  case 13: reg(d) = multiply(0, rm, rd); break;
  case 14: reg(d) = logic(rd & ~rm); break;
  case 15: reg(d) = logic(~rm); break;
  }
}

auto ARM7TDMI::thumbHighRegister(uint8_t op, uint8_t d, uint8_t m) -> void {
  // Op 3 does not arrive here, since the decoder keeps it for the branch exchange. Of the three
  // operations only the compare goes through a flag-setting helper.
  switch(op) {
  case 0: reg(d) = reg(d) + reg(m); break;
  case 1: subtractWithCarry(reg(d), reg(m), 1); break;
  case 2: reg(d) = uint32_t(reg(m)); break;
  }
}

auto ARM7TDMI::thumbBranchExchange(uint8_t m) -> void {
  uint32_t value = reg(m);
  // Bit 0 of the target picks the instruction set: 0x08000101 stays in Thumb, 0x08000100 changes
  // to ARM.
  processor.cpsr.T = value & 1;
  reg(15) = value;
}

auto ARM7TDMI::thumbLoadAddress(uint8_t d, uint8_t imm8, bool sp) -> void {
  // In Thumb state r15 may sit on a halfword, so it is rounded down to a word first: r15 =
  // 0x08000106 with imm8 = 2 gives 0x0800010c.
  reg(d) = (sp ? uint32_t(reg(13)) : processor.r[15] & ~3u) + imm8 * 4;
}

auto ARM7TDMI::thumbAddSubtract(uint8_t d, uint8_t n, uint32_t operand, bool subtract) -> void {
  reg(d) = subtract ? subtractWithCarry(reg(n), operand, 1) : addWithCarry(reg(n), operand, 0);
}

auto ARM7TDMI::thumbAdjustStack(uint8_t imm7, bool subtract) -> void {
  reg(13) = subtract ? reg(13) - imm7 * 4 : reg(13) + imm7 * 4;
}

// First half of a long branch with link. It only parks the upper part of the target in r14, which
// thumbLongBranchLow must find unchanged.
auto ARM7TDMI::thumbLongBranchHigh(uint16_t offset11) -> void {
  // Shifting up by 21 puts bit 10 in the sign position and the arithmetic shift back copies it
  // down, so 0x400 becomes -1024.
  int32_t offset = int32_t(uint32_t(offset11) << 21) >> 21;
  reg(14) = processor.r[15] + uint32_t(offset) * 4096;
}

auto ARM7TDMI::thumbLongBranchLow(uint16_t offset11) -> void {
  // The target has to be read from r14 before the next line replaces it. With r15 = 0x08001004, a
  // high offset of 1 leaves 0x08002004 in r14, and a low offset of 0x10 then jumps to 0x08002024.
  reg(15) = reg(14) + offset11 * 2;
  // The decode stage holds the instruction after this one, which is the return address. Bit 0 is
  // set so that a later branch exchange through r14 comes back in Thumb state.
  reg(14) = pipeline.decode.address | 1;
}

auto ARM7TDMI::thumbBranch(uint16_t offset11) -> void {
  int32_t offset = int32_t(uint32_t(offset11) << 21) >> 21;
  // r15 reads as the instruction's own address plus 4, so offset 0x7fe, which is -2, moves back 4
  // bytes and branches to itself.
  reg(15) = processor.r[15] + uint32_t(offset) * 2;
}

auto ARM7TDMI::thumbBranchConditional(uint8_t cond, uint8_t offset8) -> void {
  if(conditionPassed(cond)) reg(15) = processor.r[15] + uint32_t(int32_t(int8_t(offset8))) * 2;
}

auto ARM7TDMI::thumbImmediate(uint8_t op, uint8_t d, uint8_t imm8) -> void {
  switch(op) {
  case 0:
    reg(d) = imm8;
    // An 8-bit value can't have bit 31 set, so N is cleared outright. C and V keep their values.
    processor.cpsr.N = false;
    processor.cpsr.Z = imm8 == 0;
    break;
  case 1: subtractWithCarry(reg(d), imm8, 1); break;
  case 2: reg(d) = addWithCarry(reg(d), imm8, 0); break;
  case 3: reg(d) = subtractWithCarry(reg(d), imm8, 1); break;
  }
}

auto ARM7TDMI::thumbLoadLiteral(uint8_t d, uint8_t imm8) -> void {
  reg(d) = load(Word | Nonsequential, (processor.r[15] & ~3u) + imm8 * 4);
}

// The decoder passes the offset already scaled by the access size: an imm5 of 31 arrives as 31, 62
// or 124 bytes.
auto ARM7TDMI::thumbTransferImmediate(uint32_t size, bool isLoad, uint8_t d, uint8_t n, uint32_t offset) -> void {
  uint32_t address = reg(n) + offset;
  if(isLoad) reg(d) = load(size | Nonsequential, address);
  else store(size | Nonsequential, address, reg(d));
}

auto ARM7TDMI::thumbTransferRegister(uint8_t op, uint8_t d, uint8_t n, uint8_t m) -> void {
  uint32_t address = reg(n) + reg(m);
  switch(op) {
  case 0: store(Word | Nonsequential, address, reg(d)); break;
  case 1: store(Half | Nonsequential, address, reg(d)); break;
  case 2: store(Byte | Nonsequential, address, reg(d)); break;
  case 3: reg(d) = load(Signed | Byte | Nonsequential, address); break;
  case 4: reg(d) = load(Word | Nonsequential, address); break;
  case 5: reg(d) = load(Half | Nonsequential, address); break;
  case 6: reg(d) = load(Byte | Nonsequential, address); break;
  case 7: reg(d) = load(Signed | Half | Nonsequential, address); break;
  }
}

auto ARM7TDMI::thumbTransferStack(bool isLoad, uint8_t d, uint8_t imm8) -> void {
  uint32_t address = reg(13) + imm8 * 4;
  if(isLoad) reg(d) = load(Word | Nonsequential, address);
  else store(Word | Nonsequential, address, reg(d));
}

auto ARM7TDMI::thumbBlockTransfer(bool isLoad, uint8_t n, uint8_t list) -> void {
  uint32_t address = reg(n);
  for(uint32_t i = 0; i < 8; i++) {
    // The lowest register number goes with the lowest address, and unlisted registers take up no
    // space.
    if(!(list >> i & 1)) continue;
    if(isLoad) reg(i) = get(Word | Nonsequential, address);
    else write(Word | Nonsequential, address, reg(i));
    address += 4;
  }
  // A load that lists its own base keeps the loaded value, so write-back is skipped in that case.
  if(!isLoad || !(list >> n & 1)) reg(n) = address;
  if(isLoad) idle();
}

auto ARM7TDMI::thumbStack(bool pop, bool extra, uint8_t list) -> void {
  uint32_t count = std::popcount(list) + extra;
  uint32_t kind = Nonsequential;
  if(!pop) {
    // A push starts at the final, lower stack address and stores upwards. With sp = 0x03007f00,
    // r0, r1 and r14 go to 0x03007ef4, 0x03007ef8 and 0x03007efc, and sp ends at 0x03007ef4.
    uint32_t address = reg(13) - 4 * count;
    for(uint32_t i = 0; i < 8; i++) {
      if(!(list >> i & 1)) continue;
      write(Word | kind, address, reg(i));
      // Only the first access of the burst is nonsequential; the ones after it follow on from the
      // previous address.
      kind = Sequential;
      address += 4;
    }
    if(extra) write(Word | kind, address, reg(14));
    pipeline.nonsequential = true;
    reg(13) = reg(13) - 4 * count;
  } else {
    uint32_t address = reg(13);
    for(uint32_t i = 0; i < 8; i++) {
      if(!(list >> i & 1)) continue;
      reg(i) = get(Word | kind, address);
      kind = Sequential;
      address += 4;
    }
    if(extra) reg(15) = get(Word | kind, address);
    idle();
    reg(13) = reg(13) + 4 * count;
  }
}

auto ARM7TDMI::thumbShiftImmediate(uint8_t op, uint8_t d, uint8_t m, uint8_t imm5) -> void {
  switch(op) {
  case 0: reg(d) = setLogicFlags(LSL(reg(m), imm5)); break;
  // A right shift by 0 is not encodable, so an imm5 of 0 stands for 32 here and in ASR. For LSL, 0
  // really means no shift.
  case 1: reg(d) = setLogicFlags(LSR(reg(m), imm5 ? imm5 : 32)); break;
  case 2: reg(d) = setLogicFlags(ASR(reg(m), imm5 ? imm5 : 32)); break;
  }
}

auto ARM7TDMI::thumbSoftwareInterrupt() -> void {
  enterException(SVC, 0x08);
}

auto ARM7TDMI::thumbUndefined() -> void {
  enterException(UND, 0x04);
}

// The opcode patterns tested below do not overlap, so the order of the tests has no effect. A new
// pattern must keep it so or be placed with care.
auto ARM7TDMI::thumbInitialize() -> void {
  for(uint32_t i = 0; i < 65536; i++) {
    uint16_t w = uint16_t(i);
    uint8_t d3 = w & 7, m3 = w >> 3 & 7, n3 = w >> 3 & 7, imm8 = uint8_t(w), r8 = w >> 8 & 7;
    uint8_t imm5 = w >> 6 & 31;
    bool L = w >> 11 & 1;
    auto text = [this, w] { return thumbText(w); };
    molv::function<void()> execute;
    if((w & 0xfc00) == 0x4000) {
      execute = [=, this] { thumbALU(w >> 6 & 15, d3, m3); };
    } else if((w & 0xfc00) == 0x4400 && (w >> 8 & 3) != 3) {
      // Bit 7 is the top bit of d, away from its other three: 0x4680 gives d = 8, m = 0 and op 2,
      // a move from r0 to r8.
      uint8_t d = (w >> 7 & 1) * 8 + d3, m = w >> 3 & 15;
      execute = [=, this] { thumbHighRegister(w >> 8 & 3, d, m); };
    } else if((w & 0xf000) == 0xa000) {
      execute = [=, this] { thumbLoadAddress(r8, imm8, L); };
    } else if((w & 0xfc00) == 0x1c00) {
      uint8_t imm3 = w >> 6 & 7;
      execute = [=, this] { thumbAddSubtract(d3, n3, imm3, w >> 9 & 1); };
    } else if((w & 0xfc00) == 0x1800) {
      uint8_t m = w >> 6 & 7;
      // The register is read inside the closure, when the instruction runs. Reading it out here
      // would freeze the value it had while the table was built.
      execute = [=, this] { thumbAddSubtract(d3, n3, reg(m), w >> 9 & 1); };
    } else if((w & 0xff00) == 0xb000) {
      execute = [=, this] { thumbAdjustStack(w & 0x7f, w >> 7 & 1); };
    } else if((w & 0xff80) == 0x4700) {
      execute = [=, this] { thumbBranchExchange(w >> 3 & 15); };
    } else if((w & 0xf800) == 0xf000) {
      execute = [=, this] { thumbLongBranchHigh(w & 0x7ff); };
    } else if((w & 0xf800) == 0xf800) {
      execute = [=, this] { thumbLongBranchLow(w & 0x7ff); };
    } else if((w & 0xf800) == 0xe000) {
      execute = [=, this] { thumbBranch(w & 0x7ff); };
    } else if((w & 0xf000) == 0xd000 && (w >> 8 & 15) != 15) {
      execute = [=, this] { thumbBranchConditional(w >> 8 & 15, imm8); };
    } else if((w & 0xe000) == 0x2000) {
      execute = [=, this] { thumbImmediate(w >> 11 & 3, r8, imm8); };
    } else if((w & 0xf800) == 0x4800) {
      execute = [=, this] { thumbLoadLiteral(r8, imm8); };
    } else if((w & 0xf000) == 0x7000) {
      execute = [=, this] { thumbTransferImmediate(Byte, L, d3, n3, imm5); };
    } else if((w & 0xf000) == 0x8000) {
      execute = [=, this] { thumbTransferImmediate(Half, L, d3, n3, imm5 * 2); };
    } else if((w & 0xf000) == 0xc000) {
      execute = [=, this] { thumbBlockTransfer(L, r8, imm8); };
    } else if((w & 0xf000) == 0x5000) {
      uint8_t m = w >> 6 & 7;
      execute = [=, this] { thumbTransferRegister(w >> 9 & 7, d3, n3, m); };
    } else if((w & 0xf000) == 0x9000) {
      execute = [=, this] { thumbTransferStack(L, r8, imm8); };
    } else if((w & 0xf000) == 0x6000) {
      execute = [=, this] { thumbTransferImmediate(Word, L, d3, n3, imm5 * 4); };
    } else if((w & 0xe000) == 0x0000 && (w >> 11 & 3) != 3) {
      execute = [=, this] { thumbShiftImmediate(w >> 11 & 3, d3, m3, imm5); };
    } else if((w & 0xff00) == 0xdf00) {
      execute = [this] { thumbSoftwareInterrupt(); };
    } else if((w & 0xf600) == 0xb400) {
      // The mask leaves bits 11 and 8 open: the first picks pop over push, the second adds r15 or
      // r14 to the list.
      execute = [=, this] { thumbStack(L, w >> 8 & 1, imm8); };
    } else {
      execute = [this] { thumbUndefined(); };
    }
    thumbExecuteTable[i] = execute;
    thumbTextTable[i] = text;
  }
}

}

// Opcode dispatch: four tables of 256 instruction bodies, one per (M, X)
// width pair, so that no body tests a width while it runs.

#include <processor/wdc65816/instructions-read.hpp>
#include <processor/wdc65816/instructions-write.hpp>
#include <processor/wdc65816/instructions-modify.hpp>
#include <processor/wdc65816/instructions-control.hpp>
#include <processor/wdc65816/instructions-stack.hpp>
#include <processor/wdc65816/instructions-misc.hpp>

#include <type_traits>

namespace Processor {

// The body of one opcode for accumulator width M and index width I.
template<bool m8, bool x8>
constexpr auto WDC65816::entry(int opcode) -> Instruction {
  using W = WDC65816;
  using M = std::conditional_t<m8, uint8_t, uint16_t>;
  using I = std::conditional_t<x8, uint8_t, uint16_t>;
  // These are pointers to members, not references to a live register. As template arguments they
  // fix the registers of a body at compile time, and the body applies them to whichever core is
  // running.
  constexpr Register A = &Registers::a;
  constexpr Register X = &Registers::x;
  constexpr Register Y = &Registers::y;
  constexpr Register S = &Registers::s;
  constexpr Register D = &Registers::d;
  // Relies on Registers::zero staying 0. Opcodes 0x07 and 0x0f pass it as an index and 0x64 and
  // 0x9c as the value to store, so any other content would move addresses and spoil the stored
  // zeros.
  constexpr Register Z = &Registers::zero;  // "no index" and the value of STZ

  switch(opcode) {
  // BRK. The two arguments are its interrupt vectors, 0xffe6 for native mode and 0xfffe for
  // emulation mode, where it shares the vector with IRQ.
  case 0x00: return &W::instructionSoftwareInterrupt<0xffe6, 0xfffe>;
  case 0x01: return &W::instructionIndexedIndirectRead<M, &W::algorithmORA<M>>;
  // COP has a vector of its own in both modes, 0xffe4 native and 0xfff4 in emulation.
  case 0x02: return &W::instructionSoftwareInterrupt<0xffe4, 0xfff4>;
  case 0x03: return &W::instructionStackRead<M, &W::algorithmORA<M>>;
  // algorithmTSB leaves A alone and returns the new memory value, while Z comes from the AND of
  // the two. With A 0x0f and memory 0xf0 it returns 0xff and sets Z.
  case 0x04: return &W::instructionDirectModify<M, &W::algorithmTSB<M>>;
  case 0x05: return &W::instructionDirectRead<M, &W::algorithmORA<M>>;
  case 0x06: return &W::instructionDirectModify<M, &W::algorithmASL<M>>;
  // The last argument is the index. Z makes this the plain [dp] form, and 0x17 uses the same body
  // with Y for [dp],y.
  case 0x07: return &W::instructionIndirectLongRead<M, &W::algorithmORA<M>, Z>;
  case 0x08: return &W::instructionPushStatus;
  case 0x09: return &W::instructionImmediateRead<M, &W::algorithmORA<M>>;
  // The accumulator form reuses the algorithm of the memory form at 0x06. algorithmASL returns its
  // result without storing it, so the register to update is named here.
  case 0x0a: return &W::instructionRegisterModify<M, &W::algorithmASL<M>, A>;
  case 0x0b: return &W::instructionPushDirectPage;
  case 0x0c: return &W::instructionAbsoluteModify<M, &W::algorithmTSB<M>>;
  case 0x0d: return &W::instructionAbsoluteRead<M, &W::algorithmORA<M>>;
  case 0x0e: return &W::instructionAbsoluteModify<M, &W::algorithmASL<M>>;
  case 0x0f: return &W::instructionLongRead<M, &W::algorithmORA<M>, Z>;
  // BPL. The arguments are the flag to test and the state in which the branch is taken, so 0x30
  // with true is its counterpart BMI.
  case 0x10: return &W::instructionBranch<&Flags::n, false>;
  // x8 is passed beside M because the two widths are independent. On this processor an indexed
  // read takes an extra cycle when the index is 16 bits wide or the sum crosses a page, so the
  // index width matters even to an accumulator load.
  case 0x11: return &W::instructionIndirectIndexedRead<M, x8, &W::algorithmORA<M>>;
  case 0x12: return &W::instructionIndirectRead<M, &W::algorithmORA<M>>;
  case 0x13: return &W::instructionIndirectStackRead<M, &W::algorithmORA<M>>;
  case 0x14: return &W::instructionDirectModify<M, &W::algorithmTRB<M>>;
  case 0x15: return &W::instructionDirectIndexedRead<M, &W::algorithmORA<M>, X>;
  case 0x16: return &W::instructionDirectIndexedModify<M, &W::algorithmASL<M>>;
  case 0x17: return &W::instructionIndirectLongRead<M, &W::algorithmORA<M>, Y>;
  case 0x18: return &W::instructionSetFlag<&Flags::c, false>;
  case 0x19: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmORA<M>, Y>;
  case 0x1a: return &W::instructionRegisterModify<M, &W::algorithmINC<M>, A>;
  // TCS is kept apart from the generic transfers because it changes no flags, unlike TSC at 0x3b.
  case 0x1b: return &W::instructionTransferCS;
  case 0x1c: return &W::instructionAbsoluteModify<M, &W::algorithmTRB<M>>;
  case 0x1d: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmORA<M>, X>;
  case 0x1e: return &W::instructionAbsoluteIndexedModify<M, &W::algorithmASL<M>>;
  case 0x1f: return &W::instructionLongRead<M, &W::algorithmORA<M>, X>;
  case 0x20: return &W::instructionCallAbsolute;
  case 0x21: return &W::instructionIndexedIndirectRead<M, &W::algorithmAND<M>>;
  case 0x22: return &W::instructionCallLong;
  case 0x23: return &W::instructionStackRead<M, &W::algorithmAND<M>>;
  // BIT with a memory operand takes N and V from the operand. The immediate form at 0x89 may
  // change Z only, so it cannot share algorithmBIT and has its own body.
  case 0x24: return &W::instructionDirectRead<M, &W::algorithmBIT<M>>;
  case 0x25: return &W::instructionDirectRead<M, &W::algorithmAND<M>>;
  case 0x26: return &W::instructionDirectModify<M, &W::algorithmROL<M>>;
  case 0x27: return &W::instructionIndirectLongRead<M, &W::algorithmAND<M>, Z>;
  case 0x28: return &W::instructionPullStatus;
  case 0x29: return &W::instructionImmediateRead<M, &W::algorithmAND<M>>;
  case 0x2a: return &W::instructionRegisterModify<M, &W::algorithmROL<M>, A>;
  case 0x2b: return &W::instructionPullDirectPage;
  case 0x2c: return &W::instructionAbsoluteRead<M, &W::algorithmBIT<M>>;
  case 0x2d: return &W::instructionAbsoluteRead<M, &W::algorithmAND<M>>;
  case 0x2e: return &W::instructionAbsoluteModify<M, &W::algorithmROL<M>>;
  case 0x2f: return &W::instructionLongRead<M, &W::algorithmAND<M>, Z>;
  case 0x30: return &W::instructionBranch<&Flags::n, true>;
  case 0x31: return &W::instructionIndirectIndexedRead<M, x8, &W::algorithmAND<M>>;
  case 0x32: return &W::instructionIndirectRead<M, &W::algorithmAND<M>>;
  case 0x33: return &W::instructionIndirectStackRead<M, &W::algorithmAND<M>>;
  case 0x34: return &W::instructionDirectIndexedRead<M, &W::algorithmBIT<M>, X>;
  case 0x35: return &W::instructionDirectIndexedRead<M, &W::algorithmAND<M>, X>;
  case 0x36: return &W::instructionDirectIndexedModify<M, &W::algorithmROL<M>>;
  case 0x37: return &W::instructionIndirectLongRead<M, &W::algorithmAND<M>, Y>;
  case 0x38: return &W::instructionSetFlag<&Flags::c, true>;
  case 0x39: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmAND<M>, Y>;
  case 0x3a: return &W::instructionRegisterModify<M, &W::algorithmDEC<M>, A>;
  // Transfers between A and S or D are 16 bits wide whatever M says, hence the fixed type here and
  // at 0x5b and 0x7b.
  case 0x3b: return &W::instructionTransfer<uint16_t, S, A>;
  case 0x3c: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmBIT<M>, X>;
  case 0x3d: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmAND<M>, X>;
  case 0x3e: return &W::instructionAbsoluteIndexedModify<M, &W::algorithmROL<M>>;
  case 0x3f: return &W::instructionLongRead<M, &W::algorithmAND<M>, X>;
  case 0x40: return &W::instructionReturnInterrupt;
  case 0x41: return &W::instructionIndexedIndirectRead<M, &W::algorithmEOR<M>>;
  case 0x42: return &W::instructionReserved;
  case 0x43: return &W::instructionStackRead<M, &W::algorithmEOR<M>>;
  // MVP steps its addresses downward and MVN at 0x54 upward. Only the index width is passed,
  // because the byte count is the full 16-bit accumulator regardless of M.
  case 0x44: return &W::instructionBlockMove<I, -1>;
  case 0x45: return &W::instructionDirectRead<M, &W::algorithmEOR<M>>;
  case 0x46: return &W::instructionDirectModify<M, &W::algorithmLSR<M>>;
  case 0x47: return &W::instructionIndirectLongRead<M, &W::algorithmEOR<M>, Z>;
  case 0x48: return &W::instructionPush<M, A>;
  case 0x49: return &W::instructionImmediateRead<M, &W::algorithmEOR<M>>;
  case 0x4a: return &W::instructionRegisterModify<M, &W::algorithmLSR<M>, A>;
  case 0x4b: return &W::instructionPushProgramBank;
  case 0x4c: return &W::instructionJumpAbsolute;
  case 0x4d: return &W::instructionAbsoluteRead<M, &W::algorithmEOR<M>>;
  case 0x4e: return &W::instructionAbsoluteModify<M, &W::algorithmLSR<M>>;
  case 0x4f: return &W::instructionLongRead<M, &W::algorithmEOR<M>, Z>;
  case 0x50: return &W::instructionBranch<&Flags::v, false>;
  case 0x51: return &W::instructionIndirectIndexedRead<M, x8, &W::algorithmEOR<M>>;
  case 0x52: return &W::instructionIndirectRead<M, &W::algorithmEOR<M>>;
  case 0x53: return &W::instructionIndirectStackRead<M, &W::algorithmEOR<M>>;
  case 0x54: return &W::instructionBlockMove<I, +1>;
  case 0x55: return &W::instructionDirectIndexedRead<M, &W::algorithmEOR<M>, X>;
  case 0x56: return &W::instructionDirectIndexedModify<M, &W::algorithmLSR<M>>;
  case 0x57: return &W::instructionIndirectLongRead<M, &W::algorithmEOR<M>, Y>;
  case 0x58: return &W::instructionSetFlag<&Flags::i, false>;
  case 0x59: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmEOR<M>, Y>;
  case 0x5a: return &W::instructionPush<I, Y>;
  case 0x5b: return &W::instructionTransfer<uint16_t, A, D>;
  case 0x5c: return &W::instructionJumpLong;
  case 0x5d: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmEOR<M>, X>;
  case 0x5e: return &W::instructionAbsoluteIndexedModify<M, &W::algorithmLSR<M>>;
  case 0x5f: return &W::instructionLongRead<M, &W::algorithmEOR<M>, X>;
  case 0x60: return &W::instructionReturnShort;
  case 0x61: return &W::instructionIndexedIndirectRead<M, &W::algorithmADC<M>>;
  case 0x62: return &W::instructionPushEffectiveRelative;
  case 0x63: return &W::instructionStackRead<M, &W::algorithmADC<M>>;
  // STZ is a store whose source is the zero register. Its width follows M, even though no
  // accumulator is involved.
  case 0x64: return &W::instructionDirectWrite<M, Z>;
  case 0x65: return &W::instructionDirectRead<M, &W::algorithmADC<M>>;
  case 0x66: return &W::instructionDirectModify<M, &W::algorithmROR<M>>;
  case 0x67: return &W::instructionIndirectLongRead<M, &W::algorithmADC<M>, Z>;
  case 0x68: return &W::instructionPull<M, A>;
  case 0x69: return &W::instructionImmediateRead<M, &W::algorithmADC<M>>;
  case 0x6a: return &W::instructionRegisterModify<M, &W::algorithmROR<M>, A>;
  case 0x6b: return &W::instructionReturnLong;
  case 0x6c: return &W::instructionJumpIndirect;
  case 0x6d: return &W::instructionAbsoluteRead<M, &W::algorithmADC<M>>;
  case 0x6e: return &W::instructionAbsoluteModify<M, &W::algorithmROR<M>>;
  case 0x6f: return &W::instructionLongRead<M, &W::algorithmADC<M>, Z>;
  case 0x70: return &W::instructionBranch<&Flags::v, true>;
  case 0x71: return &W::instructionIndirectIndexedRead<M, x8, &W::algorithmADC<M>>;
  case 0x72: return &W::instructionIndirectRead<M, &W::algorithmADC<M>>;
  case 0x73: return &W::instructionIndirectStackRead<M, &W::algorithmADC<M>>;
  // In this body the first register is the value and the second the index, so Z is stored at an
  // address indexed by X. At 0x96 the order matters most: X is stored and Y is the index.
  case 0x74: return &W::instructionDirectIndexedWrite<M, Z, X>;
  case 0x75: return &W::instructionDirectIndexedRead<M, &W::algorithmADC<M>, X>;
  case 0x76: return &W::instructionDirectIndexedModify<M, &W::algorithmROR<M>>;
  case 0x77: return &W::instructionIndirectLongRead<M, &W::algorithmADC<M>, Y>;
  case 0x78: return &W::instructionSetFlag<&Flags::i, true>;
  case 0x79: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmADC<M>, Y>;
  case 0x7a: return &W::instructionPull<I, Y>;
  case 0x7b: return &W::instructionTransfer<uint16_t, D, A>;
  case 0x7c: return &W::instructionJumpIndexedIndirect;
  case 0x7d: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmADC<M>, X>;
  case 0x7e: return &W::instructionAbsoluteIndexedModify<M, &W::algorithmROR<M>>;
  case 0x7f: return &W::instructionLongRead<M, &W::algorithmADC<M>, X>;
  // BRA has no flag to test, so the member pointer is null and the branch is always taken.
  case 0x80: return &W::instructionBranch<nullptr, true>;
  // STA is the one store with this addressing mode, so no source register is passed. The same goes
  // for 0x83, 0x91, 0x92 and 0x93.
  case 0x81: return &W::instructionIndexedIndirectWrite<M>;
  case 0x82: return &W::instructionBranchLong;
  case 0x83: return &W::instructionStackWrite<M>;
  case 0x84: return &W::instructionDirectWrite<I, Y>;
  case 0x85: return &W::instructionDirectWrite<M, A>;
  case 0x86: return &W::instructionDirectWrite<I, X>;
  // Here the register argument is the index, not the value, so Z means no index and A is what gets
  // stored. 0x8f and 0x9f follow the same pattern, unlike the direct and absolute stores around
  // them.
  case 0x87: return &W::instructionIndirectLongWrite<M, Z>;
  // DEY shares algorithmDEC with memory and the accumulator but runs at index width, so with 8-bit
  // indexes 0x00 becomes 0xff.
  case 0x88: return &W::instructionRegisterModify<I, &W::algorithmDEC<I>, Y>;
  case 0x89: return &W::instructionBitImmediate<M>;
  // The destination decides the width of a transfer: X to A uses M here, while A to X at 0xaa uses
  // I. With 8-bit M and 16-bit X, TAX therefore copies both bytes of A.
  case 0x8a: return &W::instructionTransfer<M, X, A>;
  case 0x8b: return &W::instructionPushDataBank;
  case 0x8c: return &W::instructionAbsoluteWrite<I, Y>;
  case 0x8d: return &W::instructionAbsoluteWrite<M, A>;
  case 0x8e: return &W::instructionAbsoluteWrite<I, X>;
  case 0x8f: return &W::instructionLongWrite<M, Z>;
  case 0x90: return &W::instructionBranch<&Flags::c, false>;
  case 0x91: return &W::instructionIndirectIndexedWrite<M>;
  case 0x92: return &W::instructionIndirectWrite<M>;
  case 0x93: return &W::instructionIndirectStackWrite<M>;
  case 0x94: return &W::instructionDirectIndexedWrite<I, Y, X>;
  case 0x95: return &W::instructionDirectIndexedWrite<M, A, X>;
  case 0x96: return &W::instructionDirectIndexedWrite<I, X, Y>;
  case 0x97: return &W::instructionIndirectLongWrite<M, Y>;
  case 0x98: return &W::instructionTransfer<M, Y, A>;
  case 0x99: return &W::instructionAbsoluteIndexedWrite<M, A, Y>;
  // TXS changes no flags, so it does not use the generic transfer. TSX at 0xba does set them, at
  // index width.
  case 0x9a: return &W::instructionTransferXS;
  case 0x9b: return &W::instructionTransfer<I, X, Y>;
  case 0x9c: return &W::instructionAbsoluteWrite<M, Z>;
  case 0x9d: return &W::instructionAbsoluteIndexedWrite<M, A, X>;
  case 0x9e: return &W::instructionAbsoluteIndexedWrite<M, Z, X>;
  case 0x9f: return &W::instructionLongWrite<M, X>;
  // For an immediate operand the type also decides how many bytes follow the opcode. Using M here
  // would misplace the next instruction whenever the two widths differ.
  case 0xa0: return &W::instructionImmediateRead<I, &W::algorithmLDY<I>>;
  case 0xa1: return &W::instructionIndexedIndirectRead<M, &W::algorithmLDA<M>>;
  case 0xa2: return &W::instructionImmediateRead<I, &W::algorithmLDX<I>>;
  case 0xa3: return &W::instructionStackRead<M, &W::algorithmLDA<M>>;
  case 0xa4: return &W::instructionDirectRead<I, &W::algorithmLDY<I>>;
  case 0xa5: return &W::instructionDirectRead<M, &W::algorithmLDA<M>>;
  case 0xa6: return &W::instructionDirectRead<I, &W::algorithmLDX<I>>;
  case 0xa7: return &W::instructionIndirectLongRead<M, &W::algorithmLDA<M>, Z>;
  case 0xa8: return &W::instructionTransfer<I, A, Y>;
  case 0xa9: return &W::instructionImmediateRead<M, &W::algorithmLDA<M>>;
  case 0xaa: return &W::instructionTransfer<I, A, X>;
  case 0xab: return &W::instructionPullDataBank;
  case 0xac: return &W::instructionAbsoluteRead<I, &W::algorithmLDY<I>>;
  case 0xad: return &W::instructionAbsoluteRead<M, &W::algorithmLDA<M>>;
  case 0xae: return &W::instructionAbsoluteRead<I, &W::algorithmLDX<I>>;
  case 0xaf: return &W::instructionLongRead<M, &W::algorithmLDA<M>, Z>;
  case 0xb0: return &W::instructionBranch<&Flags::c, true>;
  case 0xb1: return &W::instructionIndirectIndexedRead<M, x8, &W::algorithmLDA<M>>;
  case 0xb2: return &W::instructionIndirectRead<M, &W::algorithmLDA<M>>;
  case 0xb3: return &W::instructionIndirectStackRead<M, &W::algorithmLDA<M>>;
  case 0xb4: return &W::instructionDirectIndexedRead<I, &W::algorithmLDY<I>, X>;
  case 0xb5: return &W::instructionDirectIndexedRead<M, &W::algorithmLDA<M>, X>;
  case 0xb6: return &W::instructionDirectIndexedRead<I, &W::algorithmLDX<I>, Y>;
  case 0xb7: return &W::instructionIndirectLongRead<M, &W::algorithmLDA<M>, Y>;
  // CLV has no opposite: V is the one flag in this group without an opcode that sets it directly.
  case 0xb8: return &W::instructionSetFlag<&Flags::v, false>;
  case 0xb9: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmLDA<M>, Y>;
  case 0xba: return &W::instructionTransferSX<I>;
  case 0xbb: return &W::instructionTransfer<I, Y, X>;
  case 0xbc: return &W::instructionAbsoluteIndexedRead<I, x8, &W::algorithmLDY<I>, X>;
  case 0xbd: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmLDA<M>, X>;
  case 0xbe: return &W::instructionAbsoluteIndexedRead<I, x8, &W::algorithmLDX<I>, Y>;
  case 0xbf: return &W::instructionLongRead<M, &W::algorithmLDA<M>, X>;
  // The comparison returns the difference but assigns no register, so Y survives and only C, Z and
  // N change. Equal operands give C and Z set.
  case 0xc0: return &W::instructionImmediateRead<I, &W::algorithmCPY<I>>;
  case 0xc1: return &W::instructionIndexedIndirectRead<M, &W::algorithmCMP<M>>;
  // REP clears the status bits given by its operand and SEP at 0xe2 sets them. Either can change M
  // or X, which takes effect when the next instruction chooses its table.
  case 0xc2: return &W::instructionStatusBits<false>;
  case 0xc3: return &W::instructionStackRead<M, &W::algorithmCMP<M>>;
  case 0xc4: return &W::instructionDirectRead<I, &W::algorithmCPY<I>>;
  case 0xc5: return &W::instructionDirectRead<M, &W::algorithmCMP<M>>;
  case 0xc6: return &W::instructionDirectModify<M, &W::algorithmDEC<M>>;
  case 0xc7: return &W::instructionIndirectLongRead<M, &W::algorithmCMP<M>, Z>;
  case 0xc8: return &W::instructionRegisterModify<I, &W::algorithmINC<I>, Y>;
  case 0xc9: return &W::instructionImmediateRead<M, &W::algorithmCMP<M>>;
  case 0xca: return &W::instructionRegisterModify<I, &W::algorithmDEC<I>, X>;
  // WAI is no ordinary instruction body: it halts the processor until an interrupt arrives. STP at
  // 0xdb halts it until reset.
  case 0xcb: return &W::waitInstruction;
  case 0xcc: return &W::instructionAbsoluteRead<I, &W::algorithmCPY<I>>;
  case 0xcd: return &W::instructionAbsoluteRead<M, &W::algorithmCMP<M>>;
  case 0xce: return &W::instructionAbsoluteModify<M, &W::algorithmDEC<M>>;
  case 0xcf: return &W::instructionLongRead<M, &W::algorithmCMP<M>, Z>;
  case 0xd0: return &W::instructionBranch<&Flags::z, false>;
  case 0xd1: return &W::instructionIndirectIndexedRead<M, x8, &W::algorithmCMP<M>>;
  case 0xd2: return &W::instructionIndirectRead<M, &W::algorithmCMP<M>>;
  case 0xd3: return &W::instructionIndirectStackRead<M, &W::algorithmCMP<M>>;
  case 0xd4: return &W::instructionPushEffectiveIndirect;
  case 0xd5: return &W::instructionDirectIndexedRead<M, &W::algorithmCMP<M>, X>;
  case 0xd6: return &W::instructionDirectIndexedModify<M, &W::algorithmDEC<M>>;
  case 0xd7: return &W::instructionIndirectLongRead<M, &W::algorithmCMP<M>, Y>;
  case 0xd8: return &W::instructionSetFlag<&Flags::d, false>;
  case 0xd9: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmCMP<M>, Y>;
  case 0xda: return &W::instructionPush<I, X>;
  case 0xdb: return &W::stopInstruction;
  case 0xdc: return &W::instructionJumpIndirectLong;
  case 0xdd: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmCMP<M>, X>;
  case 0xde: return &W::instructionAbsoluteIndexedModify<M, &W::algorithmDEC<M>>;
  case 0xdf: return &W::instructionLongRead<M, &W::algorithmCMP<M>, X>;
  case 0xe0: return &W::instructionImmediateRead<I, &W::algorithmCPX<I>>;
  // algorithmSBC complements the operand and adds, so C set means no borrow. In 8-bit binary mode
  // 0x05 minus 0x03 with C set is 0x05 + 0xfc + 1 = 0x102, giving 0x02 with C still set.
  case 0xe1: return &W::instructionIndexedIndirectRead<M, &W::algorithmSBC<M>>;
  case 0xe2: return &W::instructionStatusBits<true>;
  case 0xe3: return &W::instructionStackRead<M, &W::algorithmSBC<M>>;
  case 0xe4: return &W::instructionDirectRead<I, &W::algorithmCPX<I>>;
  case 0xe5: return &W::instructionDirectRead<M, &W::algorithmSBC<M>>;
  case 0xe6: return &W::instructionDirectModify<M, &W::algorithmINC<M>>;
  case 0xe7: return &W::instructionIndirectLongRead<M, &W::algorithmSBC<M>, Z>;
  // INX wraps at index width: 0xff becomes 0x00 with 8-bit indexes and 0x0100 with 16-bit ones.
  case 0xe8: return &W::instructionRegisterModify<I, &W::algorithmINC<I>, X>;
  case 0xe9: return &W::instructionImmediateRead<M, &W::algorithmSBC<M>>;
  case 0xea: return &W::instructionNoOperation;
  // XBA swaps the two bytes of the accumulator in every mode, so it takes no width.
  case 0xeb: return &W::instructionExchangeBA;
  case 0xec: return &W::instructionAbsoluteRead<I, &W::algorithmCPX<I>>;
  case 0xed: return &W::instructionAbsoluteRead<M, &W::algorithmSBC<M>>;
  case 0xee: return &W::instructionAbsoluteModify<M, &W::algorithmINC<M>>;
  case 0xef: return &W::instructionLongRead<M, &W::algorithmSBC<M>, Z>;
  case 0xf0: return &W::instructionBranch<&Flags::z, true>;
  case 0xf1: return &W::instructionIndirectIndexedRead<M, x8, &W::algorithmSBC<M>>;
  case 0xf2: return &W::instructionIndirectRead<M, &W::algorithmSBC<M>>;
  case 0xf3: return &W::instructionIndirectStackRead<M, &W::algorithmSBC<M>>;
  case 0xf4: return &W::instructionPushEffectiveAbsolute;
  case 0xf5: return &W::instructionDirectIndexedRead<M, &W::algorithmSBC<M>, X>;
  case 0xf6: return &W::instructionDirectIndexedModify<M, &W::algorithmINC<M>>;
  case 0xf7: return &W::instructionIndirectLongRead<M, &W::algorithmSBC<M>, Y>;
  case 0xf8: return &W::instructionSetFlag<&Flags::d, true>;
  case 0xf9: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmSBC<M>, Y>;
  case 0xfa: return &W::instructionPull<I, X>;
  // XCE swaps C with the emulation flag. The following instruction may thus come from another
  // table, as after REP and SEP.
  case 0xfb: return &W::instructionExchangeCE;
  case 0xfc: return &W::instructionCallIndexedIndirect;
  case 0xfd: return &W::instructionAbsoluteIndexedRead<M, x8, &W::algorithmSBC<M>, X>;
  case 0xfe: return &W::instructionAbsoluteIndexedModify<M, &W::algorithmINC<M>>;
  case 0xff: return &W::instructionLongRead<M, &W::algorithmSBC<M>, X>;
  }
  // Not reached from the tables, since the cases cover 0 to 255. A missing case would leave a null
  // member pointer there, and instruction calls entries without a check.
  return nullptr;
}

// The order must match the index that instruction computes: bit 1 is set for 16-bit M and bit 0
// for 16-bit X. With M clear and X set the index is 2, which is entry<false, true>. constinit has
// the tables built at compile time, so they are ready before any constructor runs.
constinit const std::array<WDC65816::Instruction, 256> WDC65816::tables[4] = {
  [] { std::array<Instruction, 256> t{}; for(int n = 0; n < 256; n++) t[n] = entry<true, true>(n); return t; }(),
  [] { std::array<Instruction, 256> t{}; for(int n = 0; n < 256; n++) t[n] = entry<true, false>(n); return t; }(),
  [] { std::array<Instruction, 256> t{}; for(int n = 0; n < 256; n++) t[n] = entry<false, true>(n); return t; }(),
  [] { std::array<Instruction, 256> t{}; for(int n = 0; n < 256; n++) t[n] = entry<false, false>(n); return t; }(),
};

// Runs one instruction. The table is chosen afresh on each call, so a body may change M, X or the
// emulation flag without touching any dispatch state.
auto WDC65816::instruction() -> void {
  // The 8-bit type keeps the index within the 256 entries of a table.
  const uint8_t opcode = fetch();
  // Emulation mode forces M and X, so it always takes the first table.
  const unsigned width = r.e ? 0 : unsigned(!r.p.m) << 1 | unsigned(!r.p.x);
  (this->*tables[width][opcode])();
}

}

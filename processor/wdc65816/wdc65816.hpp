#pragma once

// The 65816 instruction core shared by the S-CPU and the SA-1. It holds the
// register file and executes instructions, but owns neither memory nor time:
// every bus read, bus write and internal cycle is a call of one of the host's
// virtual operations, so the order of those calls is the timing.

#include <array>
#include <cstdint>

#include <molv/unsigned.hpp>

namespace molv {
struct serializer;
class string;
}

namespace Processor {

struct WDC65816 {
  using u24 = molv::Unsigned<24>;

  // Bus and time, supplied by the host. The slot order is fixed.
  virtual auto idle() -> void = 0;
  // End of a taken branch or BRL, after PC holds the target.
  virtual auto idleBranch() -> void {}
  // End of a jump, call, return or hardware interrupt, after PC changed.
  virtual auto idleJump() -> void {}
  // One bus cycle at a 24-bit address (bank in bits 16-23).
  virtual auto read(uint32_t address) -> uint8_t = 0;
  virtual auto write(uint32_t address, uint8_t data) -> void = 0;
  // Called once per instruction, immediately before its final cycle: the host
  // samples its interrupt inputs here.
  virtual auto lastCycle() -> void = 0;
  // True when an interrupt will be taken before the next instruction.
  virtual auto interruptPending() -> bool = 0;
  // The hardware interrupt sequence through `vector`.
  virtual auto interrupt() -> void;
  // True while the scheduler brings every thread to a stopping point.
  virtual auto synchronizing() -> bool = 0;
  // A timeless read for the disassembler; leaves busAddress and busData alone.
  virtual auto readDisassembler(uint32_t address) -> uint8_t;

  struct Flags {
    bool c = false;  // carry
    bool z = false;  // zero
    bool i = false;  // interrupt disable
    bool d = false;  // decimal
    bool x = false;  // index registers 8 bits
    bool m = false;  // accumulator and memory 8 bits
    bool v = false;  // overflow
    bool n = false;  // negative
  };

  // Declaration order is the save-state order.
  struct Registers {
    u24 pc;             // bank in bits 16-23; fetches count up the low 16 bits only
    uint16_t a = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t zero = 0;  // always 0: the value that STZ stores
    uint16_t s = 0;
    uint16_t d = 0;
    uint8_t b = 0;      // data bank
    Flags p;
    bool e = false;     // emulation mode
  } r;

  bool irq = false;      // external IRQ input, driven by other chips
  bool waiting = false;  // WAI executed; the host clears it on an interrupt request
  bool stopped = false;  // STP executed; only power clears it
  uint16_t vector = 0;   // bank-0 address that interrupt() loads PC from
  u24 busAddress;        // last bus address, kept by the host
  uint8_t busData = 0;   // last data byte (open bus), kept by the host

  // Work latches of the instruction in progress.
  u24 operand;  // direct-page or stack offset, displacement, block-move destination bank
  u24 address;  // effective address, branch target, block-move source bank
  u24 data;     // operand data, jump targets, pushed words

  auto power() -> void;
  auto instruction() -> void;
  // The WAI and STP loops; the host re-enters them while the flag is set.
  auto waitInstruction() -> void;
  auto stopInstruction() -> void;
  auto serialize(molv::serializer& s) -> void;

  auto push(uint8_t data) -> void;
  auto packP() const -> uint8_t;
  auto assignP(uint8_t p) -> void;
  // Direct-page address of an offset, with the emulation-mode page wrap.
  auto directAddress(uint16_t offset) const -> uint16_t;

  // One 80-character line describing the instruction at an address.
  auto disassemble(uint32_t address, bool e, bool m, bool x) -> molv::string;
  auto disassemble() -> molv::string;

protected:
  ~WDC65816() = default;

private:
  using Instruction = auto (WDC65816::*)() -> void;
  template<typename T> using Operation = auto (WDC65816::*)(T) -> T;
  using Register = uint16_t Registers::*;
  using Flag = bool Flags::*;

  // The four dispatch tables, by (M, X): set-set, set-clear, clear-set, clear-clear.
  static const std::array<Instruction, 256> tables[4];
  template<bool m8, bool x8> static constexpr auto entry(int opcode) -> Instruction;

  // Bus steps (instruction-steps.hpp).
  auto fetch() -> uint8_t;
  auto pull() -> uint8_t;
  auto push16(uint8_t data) -> void;
  auto pull16() -> uint8_t;
  auto fixStack() -> void;
  auto idleOrRead() -> void;
  auto idleIfDL() -> void;
  template<bool x8> auto idleIfPage(uint16_t base, uint16_t index) -> void;
  template<typename T> auto readData(uint32_t low, uint32_t high) -> T;
  template<typename T> auto writeData(uint32_t low, uint32_t high, uint16_t value) -> void;
  template<typename T, Operation<T> op> auto modifyData(uint32_t low, uint32_t high) -> void;

  // Arithmetic and logic, in an 8-bit and a 16-bit form (algorithms.hpp).
  template<typename T, bool subtract> auto add(T operand) -> T;
  template<typename T> auto algorithmADC(T operand) -> T;
  template<typename T> auto algorithmAND(T operand) -> T;
  template<typename T> auto algorithmASL(T operand) -> T;
  template<typename T> auto algorithmBIT(T operand) -> T;
  template<typename T> auto algorithmCMP(T operand) -> T;
  template<typename T> auto algorithmCPX(T operand) -> T;
  template<typename T> auto algorithmCPY(T operand) -> T;
  template<typename T> auto algorithmDEC(T operand) -> T;
  template<typename T> auto algorithmEOR(T operand) -> T;
  template<typename T> auto algorithmINC(T operand) -> T;
  template<typename T> auto algorithmLDA(T operand) -> T;
  template<typename T> auto algorithmLDX(T operand) -> T;
  template<typename T> auto algorithmLDY(T operand) -> T;
  template<typename T> auto algorithmLSR(T operand) -> T;
  template<typename T> auto algorithmORA(T operand) -> T;
  template<typename T> auto algorithmROL(T operand) -> T;
  template<typename T> auto algorithmROR(T operand) -> T;
  template<typename T> auto algorithmSBC(T operand) -> T;
  template<typename T> auto algorithmTRB(T operand) -> T;
  template<typename T> auto algorithmTSB(T operand) -> T;

  // Reads (instructions-read.hpp).
  template<typename T, Operation<T> op> auto instructionImmediateRead() -> void;
  template<typename T, Operation<T> op> auto instructionAbsoluteRead() -> void;
  template<typename T, bool x8, Operation<T> op, Register index> auto instructionAbsoluteIndexedRead() -> void;
  template<typename T, Operation<T> op, Register index> auto instructionLongRead() -> void;
  template<typename T, Operation<T> op> auto instructionDirectRead() -> void;
  template<typename T, Operation<T> op, Register index> auto instructionDirectIndexedRead() -> void;
  template<typename T, Operation<T> op> auto instructionIndirectRead() -> void;
  template<typename T, Operation<T> op> auto instructionIndexedIndirectRead() -> void;
  template<typename T, bool x8, Operation<T> op> auto instructionIndirectIndexedRead() -> void;
  template<typename T, Operation<T> op, Register index> auto instructionIndirectLongRead() -> void;
  template<typename T, Operation<T> op> auto instructionStackRead() -> void;
  template<typename T, Operation<T> op> auto instructionIndirectStackRead() -> void;
  template<typename T> auto instructionBitImmediate() -> void;

  // Writes (instructions-write.hpp).
  template<typename T, Register value> auto instructionAbsoluteWrite() -> void;
  template<typename T, Register value, Register index> auto instructionAbsoluteIndexedWrite() -> void;
  template<typename T, Register index> auto instructionLongWrite() -> void;
  template<typename T, Register value> auto instructionDirectWrite() -> void;
  template<typename T, Register value, Register index> auto instructionDirectIndexedWrite() -> void;
  template<typename T> auto instructionIndirectWrite() -> void;
  template<typename T> auto instructionIndexedIndirectWrite() -> void;
  template<typename T> auto instructionIndirectIndexedWrite() -> void;
  template<typename T, Register index> auto instructionIndirectLongWrite() -> void;
  template<typename T> auto instructionStackWrite() -> void;
  template<typename T> auto instructionIndirectStackWrite() -> void;

  // Read-modify-write (instructions-modify.hpp).
  template<typename T, Operation<T> op, Register reg> auto instructionRegisterModify() -> void;
  template<typename T, Operation<T> op> auto instructionAbsoluteModify() -> void;
  template<typename T, Operation<T> op> auto instructionAbsoluteIndexedModify() -> void;
  template<typename T, Operation<T> op> auto instructionDirectModify() -> void;
  template<typename T, Operation<T> op> auto instructionDirectIndexedModify() -> void;

  // Branches, jumps, calls and returns (instructions-control.hpp).
  template<Flag flag, bool value> auto instructionBranch() -> void;
  auto instructionBranchLong() -> void;
  auto instructionJumpAbsolute() -> void;
  auto instructionJumpLong() -> void;
  auto instructionJumpIndirect() -> void;
  auto instructionJumpIndexedIndirect() -> void;
  auto instructionJumpIndirectLong() -> void;
  auto instructionCallAbsolute() -> void;
  auto instructionCallLong() -> void;
  auto instructionCallIndexedIndirect() -> void;
  auto instructionReturnInterrupt() -> void;
  auto instructionReturnShort() -> void;
  auto instructionReturnLong() -> void;
  template<uint16_t nativeVector, uint16_t emulationVector> auto instructionSoftwareInterrupt() -> void;

  // Stack (instructions-stack.hpp).
  template<typename T, Register reg> auto instructionPush() -> void;
  auto instructionPushStatus() -> void;
  auto instructionPushProgramBank() -> void;
  auto instructionPushDataBank() -> void;
  auto instructionPushDirectPage() -> void;
  auto instructionPushEffectiveAbsolute() -> void;
  auto instructionPushEffectiveIndirect() -> void;
  auto instructionPushEffectiveRelative() -> void;
  template<typename T, Register reg> auto instructionPull() -> void;
  auto instructionPullDirectPage() -> void;
  auto instructionPullDataBank() -> void;
  auto instructionPullStatus() -> void;

  // Transfers, flags, block moves and the rest (instructions-misc.hpp).
  template<typename T, Register from, Register to> auto instructionTransfer() -> void;
  auto instructionTransferCS() -> void;
  template<typename T> auto instructionTransferSX() -> void;
  auto instructionTransferXS() -> void;
  template<Flag flag, bool value> auto instructionSetFlag() -> void;
  template<bool set> auto instructionStatusBits() -> void;
  auto instructionExchangeCE() -> void;
  auto instructionExchangeBA() -> void;
  auto instructionNoOperation() -> void;
  auto instructionReserved() -> void;
  template<typename T, int step> auto instructionBlockMove() -> void;
};

inline auto WDC65816::push(uint8_t data) -> void {
  write(r.s, data);
  // Emulation mode keeps the stack in page 1.
  r.s = r.e ? uint16_t((r.s & 0xff00) | uint8_t(r.s - 1)) : uint16_t(r.s - 1);
}

inline auto WDC65816::directAddress(uint16_t offset) const -> uint16_t {
  // Emulation mode with a page-aligned D wraps within the page.
  if(r.e && uint8_t(r.d) == 0) return uint16_t((r.d & 0xff00) | uint8_t(offset));
  return uint16_t(r.d + offset);
}

}

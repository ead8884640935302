#pragma once

// The sound CPU's instruction core. It owns the register file and the ALU and
// executes one instruction per call; every bus cycle goes through the host's
// idle/read/write, so the order and number of those calls is the timing.

#include <cstdint>

namespace molv {
struct serializer;
class string;
}

namespace Processor {

struct SPC700 {
  // Bus and time, supplied by the owning chip.
  virtual auto idle() -> void = 0;
  virtual auto read(uint16_t address) -> uint8_t = 0;
  virtual auto write(uint16_t address, uint8_t data) -> void = 0;
  // Asked only by the SLEEP and STOP loops: true while a save state is being
  // brought to a stopping point.
  virtual auto synchronizing() -> bool = 0;
  // Side-effect-free view of memory for the disassembler.
  virtual auto readDisassembler(uint16_t address) -> uint8_t;

  // Status flags; packed into the PSW byte only when pushed or pulled.
  struct Flags {
    bool c = false;  // carry
    bool z = false;  // zero
    bool i = false;  // interrupt enable
    bool h = false;  // half carry
    bool b = false;  // break
    bool p = false;  // direct page is $0100-$01ff
    bool v = false;  // overflow
    bool n = false;  // negative

    explicit operator uint8_t() const {
      return c << 0 | z << 1 | i << 2 | h << 3 | b << 4 | p << 5 | v << 6 | n << 7;
    }
    auto operator=(uint8_t data) -> Flags& {
      c = data & 0x01; z = data & 0x02; i = data & 0x04; h = data & 0x08;
      b = data & 0x10; p = data & 0x20; v = data & 0x40; n = data & 0x80;
      return *this;
    }
  };

  struct Registers {
    uint16_t pc = 0;
    uint8_t a = 0;  // low byte of YA
    uint8_t y = 0;  // high byte of YA
    uint8_t x = 0;
    uint8_t s = 0;  // stack at $0100 + s
    Flags p;

    auto ya() const -> uint16_t { return uint16_t(a | y << 8); }
    auto setYA(uint16_t value) -> void { a = uint8_t(value); y = uint8_t(value >> 8); }
  } r;

  bool waiting = false;  // SLEEP executed
  bool stopped = false;  // STOP executed

  auto power() -> void;
  auto instruction() -> void;
  // The SLEEP and STOP loops; the host re-enters them while the flag is set.
  auto waitInstruction() -> void;
  auto stopInstruction() -> void;
  auto serialize(molv::serializer& s) -> void;

  auto disassemble(uint16_t address, bool p) -> molv::string;

  // ALU. a is the register or destination, b the fetched operand.
  auto aluADC(uint8_t a, uint8_t b) -> uint8_t;
  auto aluAND(uint8_t a, uint8_t b) -> uint8_t;
  auto aluCMP(uint8_t a, uint8_t b) -> uint8_t;
  auto aluEOR(uint8_t a, uint8_t b) -> uint8_t;
  auto aluLD(uint8_t a, uint8_t b) -> uint8_t;
  auto aluOR(uint8_t a, uint8_t b) -> uint8_t;
  auto aluSBC(uint8_t a, uint8_t b) -> uint8_t;

  auto aluASL(uint8_t a) -> uint8_t;
  auto aluDEC(uint8_t a) -> uint8_t;
  auto aluINC(uint8_t a) -> uint8_t;
  auto aluLSR(uint8_t a) -> uint8_t;
  auto aluROL(uint8_t a) -> uint8_t;
  auto aluROR(uint8_t a) -> uint8_t;

  auto aluADW(uint16_t a, uint16_t b) -> uint16_t;
  auto aluCPW(uint16_t a, uint16_t b) -> uint16_t;
  auto aluLDW(uint16_t a, uint16_t b) -> uint16_t;
  auto aluSBW(uint16_t a, uint16_t b) -> uint16_t;

protected:
  ~SPC700() = default;

private:
  using fps = auto (SPC700::*)(uint8_t, uint8_t) -> uint8_t;
  using fpb = auto (SPC700::*)(uint8_t) -> uint8_t;
  using fpw = auto (SPC700::*)(uint16_t, uint16_t) -> uint16_t;

  // Addressing steps.
  auto fetch() -> uint8_t { return read(r.pc++); }
  auto dummyRead() -> void { read(r.pc); }
  auto page(uint8_t offset) const -> uint16_t { return uint16_t(r.p.p << 8 | offset); }
  auto load(uint8_t offset) -> uint8_t { return read(page(offset)); }
  auto store(uint8_t offset, uint8_t data) -> void { write(page(offset), data); }
  auto push(uint8_t data) -> void { write(uint16_t(0x0100 | r.s--), data); }
  auto pull() -> uint8_t { return read(uint16_t(0x0100 | ++r.s)); }
  auto fetchAddress() -> uint16_t { uint8_t lo = fetch(); return uint16_t(lo | fetch() << 8); }
  auto takeBranch(uint8_t displacement) -> void;

  // Reads into a register.
  auto instructionImmediateRead(fps op, uint8_t& reg) -> void;
  auto instructionDirectRead(fps op, uint8_t& reg) -> void;
  auto instructionDirectIndexedRead(fps op, uint8_t& reg, uint8_t index) -> void;
  auto instructionAbsoluteRead(fps op, uint8_t& reg) -> void;
  auto instructionAbsoluteIndexedRead(fps op, uint8_t index) -> void;
  auto instructionIndirectXRead(fps op) -> void;
  auto instructionIndexedIndirectRead(fps op) -> void;
  auto instructionIndirectIndexedRead(fps op) -> void;
  auto instructionIndirectXIncrementRead() -> void;

  // Memory with memory.
  auto instructionDirectDirectModify(fps op) -> void;
  auto instructionDirectDirectCompare() -> void;
  auto instructionDirectImmediateModify(fps op) -> void;
  auto instructionDirectImmediateCompare() -> void;
  auto instructionIndirectXYModify(fps op) -> void;
  auto instructionIndirectXYCompare() -> void;

  // Read-modify-write.
  auto instructionImpliedModify(fpb op, uint8_t& reg) -> void;
  auto instructionDirectModify(fpb op) -> void;
  auto instructionDirectIndexedModify(fpb op) -> void;
  auto instructionAbsoluteModify(fpb op) -> void;

  // Stores.
  auto instructionDirectWrite(uint8_t data) -> void;
  auto instructionDirectIndexedWrite(uint8_t data, uint8_t index) -> void;
  auto instructionAbsoluteWrite(uint8_t data) -> void;
  auto instructionAbsoluteIndexedWrite(uint8_t index) -> void;
  auto instructionIndirectXWrite() -> void;
  auto instructionIndirectXIncrementWrite() -> void;
  auto instructionIndexedIndirectWrite() -> void;
  auto instructionIndirectIndexedWrite() -> void;
  auto instructionDirectWriteImmediate() -> void;
  auto instructionDirectDirectTransfer() -> void;
  auto instructionTransfer(uint8_t from, uint8_t& to) -> void;
  auto instructionTransferToStack() -> void;

  // Sixteen-bit.
  auto instructionDirectWordCompare() -> void;
  auto instructionDirectWordRead(fpw op) -> void;
  auto instructionDirectWordModify(int delta) -> void;
  auto instructionDirectWordWrite() -> void;

  // Bits.
  auto instructionDirectBit(uint8_t bit, bool value) -> void;
  auto instructionAbsoluteBit(uint8_t opcode) -> void;
  auto instructionTestSetBits(bool set) -> void;

  // Control flow.
  auto instructionBranch(bool take) -> void;
  auto instructionBranchBit(uint8_t bit, bool value) -> void;
  auto instructionBranchNotDirect() -> void;
  auto instructionBranchNotDirectIndexed() -> void;
  auto instructionBranchNotDirectDecrement() -> void;
  auto instructionBranchNotYDecrement() -> void;
  auto instructionJumpAbsolute() -> void;
  auto instructionJumpIndirectX() -> void;
  auto instructionCallAbsolute() -> void;
  auto instructionCallPage() -> void;
  auto instructionCallTable(uint8_t vector) -> void;
  auto instructionBreak() -> void;
  auto instructionReturnSubroutine() -> void;
  auto instructionReturnInterrupt() -> void;

  // Stack and flags.
  auto instructionPush(uint8_t data) -> void;
  auto instructionPull(uint8_t& reg) -> void;
  auto instructionPullFlags() -> void;
  auto instructionNoOperation() -> void;
  auto instructionFlagSet(bool& flag, bool value) -> void;
  auto instructionInterruptSet(bool value) -> void;
  auto instructionOverflowClear() -> void;
  auto instructionCarryComplement() -> void;

  // Arithmetic that is not an ALU operation.
  auto instructionExchangeNibble() -> void;
  auto instructionMultiply() -> void;
  auto instructionDivide() -> void;
  auto instructionDecimalAdjustAdd() -> void;
  auto instructionDecimalAdjustSubtract() -> void;
};

}

/*
 * Declares an abstract processor core: a derived class supplies the clock and the bus through four
 * pure virtual calls, and the processor state lives here. Instruction handlers reach registers
 * through reg(), whose choice follows the current mode, and share opcode, shifterCarry and the
 * CPSR as working state. A shift helper therefore has to run before the logic helper that stores
 * its carry. The disassembler works from the same state, but its handlers also need the address
 * and condition recorded for them beforehand.
 */
#pragma once

// The ARMv4T interpreter of the ST018: banked registers, CPSR and SPSRs, a
// three-slot pipeline refilled after any write to r15, and decode tables
// built once at construction (4,096 ARM slots, 65,536 Thumb slots), each
// slot paired with the text handler of its instruction class. The owning
// chip supplies time and memory through step, sleep, get and set.

#include <cstdint>
#include <memory>

#include <molv/function.hpp>
#include <molv/string.hpp>

namespace molv {
struct serializer;
}

namespace Processor {

struct ARM7TDMI {
  // Flags that are OR-ed into the mode argument of get, set and their wrappers: one width, one of
  // Nonsequential or Sequential, and Signed for a sign-extending load. A word read that starts a
  // run is Word | Nonsequential, 0x20 | 0x01 = 0x21.
  enum : uint32_t {
    Nonsequential = 1 << 0,
    Sequential    = 1 << 1,
    Prefetch      = 1 << 2,
    Byte          = 1 << 3,
    Half          = 1 << 4,
    Word          = 1 << 5,
    Load          = 1 << 6,
    Store         = 1 << 7,
    Signed        = 1 << 8,
  };

  // Values for the five-bit field M of the CPSR. They leave gaps, so M can hold numbers that name
  // no mode here, such as its initial 0.
  enum Mode : uint8_t { USR = 0x10, FIQ = 0x11, IRQ = 0x12, SVC = 0x13, ABT = 0x17, UND = 0x1b, SYS = 0x1f };

  virtual auto step(uint32_t clocks) -> void = 0;
  virtual auto sleep() -> void = 0;
  virtual auto get(uint32_t mode, uint32_t address) -> uint32_t = 0;
  virtual auto set(uint32_t mode, uint32_t address, uint32_t word) -> void = 0;
  // A read without time or side effects, for the disassembler only (a timed
  // get would step clocks and could consume a mailbox byte). Same shape as get.
  virtual auto peek(uint32_t mode, uint32_t address) -> uint32_t;

  // A register that can react to being written. Assignment stores the value first and then calls
  // onWrite if one is set, so the hook already sees the new number. Writing the value member
  // directly skips the hook.
  struct ArmRegister {
    uint32_t value = 0;
    molv::function<void()> onWrite;

    operator uint32_t() const { return value; }
    auto operator=(uint32_t data) -> ArmRegister& {
      value = data;
      if(onWrite) onWrite();
      return *this;
    }
    // Copies just the number, through the operator above, so the destination keeps its own hook
    // and that hook runs. A defaulted copy would replace the hook too.
    auto operator=(const ArmRegister& source) -> ArmRegister& { return operator=(source.value); }
    ArmRegister() = default;
    ArmRegister(const ArmRegister&) = delete;
  };

  struct ProgramStatus {
    uint8_t M = 0;  // 5 bits
    bool T = false;
    bool F = false;
    bool I = false;
    bool V = false;
    bool C = false;
    bool Z = false;
    bool N = false;

    operator uint32_t() const {
      return M << 0 | T << 5 | F << 6 | I << 7 | V << 28 | C << 29 | Z << 30 | uint32_t(N) << 31;
    }
    auto operator=(uint32_t data) -> ProgramStatus& {
      M = data & 0x1f; T = data >> 5 & 1; F = data >> 6 & 1; I = data >> 7 & 1;
      V = data >> 28 & 1; C = data >> 29 & 1; Z = data >> 30 & 1; N = data >> 31 & 1;
      return *this;
    }
    auto serialize(molv::serializer& s) -> void;
  };

  struct Bank {
    ArmRegister r13, r14;
    ProgramStatus spsr;
  };

  // The banked copies sit beside the main set: FIQ has its own r8 to r14, the other exception
  // modes only r13 and r14. Because the choice follows cpsr.M, changing M swaps the visible
  // registers at once, which armBlockTransfer uses to reach the user bank.
  struct RegisterFile {
    ArmRegister r[16];
    ProgramStatus cpsr;
    struct {
      ArmRegister r8, r9, r10, r11, r12, r13, r14;
      ProgramStatus spsr;
    } fiq;
    Bank irq, svc, abt, und;
  } processor;

  struct PipelineSlot {
    uint32_t address = 0;
    uint32_t instruction = 0;
    bool thumb = false;
  };

  struct Pipeline {
    bool reload = true;
    // Set after a block store, whose data accesses have broken the run of consecutive code
    // addresses.
    bool nonsequential = true;
    PipelineSlot fetch, decode, execute;
  } pipeline;

  // Bit 20 of this word decides in ARM state whether flags change. It has to hold the current
  // instruction before its handler runs, because the flag helpers do not see the word passed to
  // the handler.
  uint32_t opcode = 0;
  // Carry out of the latest shift helper, parked until setLogicFlags copies it into C. Additions
  // and subtractions ignore it and take C from the sum.
  bool shifterCarry = false;
  bool irqLine = false;

  ARM7TDMI();
  // Table entries are bound to this object's address, so a copied table would go on driving the
  // original processor.
  ARM7TDMI(const ARM7TDMI&) = delete;
  auto operator=(const ARM7TDMI&) -> ARM7TDMI& = delete;

  auto power() -> void;
  auto stepInstruction() -> void;
  auto serialize(molv::serializer& s) -> void;

  auto reg(uint32_t n) -> ArmRegister&;
  auto spsr() -> ProgramStatus&;
  auto privileged() const -> bool { return processor.cpsr.M != USR; }
  // This excludes only USR and SYS, so a mode number outside the enum passes. Code that touches
  // spsr() therefore asks hasSPSR() as well.
  auto exceptionMode() const -> bool { return privileged() && processor.cpsr.M != SYS; }
  // True in the five modes that own an SPSR.
  auto hasSPSR() const -> bool;

  auto disassemble() -> molv::string;
  auto disassemble(uint32_t address) -> molv::string;
  auto disassemble(uint32_t address, bool thumb) -> molv::string;
  auto registerDump() -> molv::string;

  // Decode tables (4,096 ARM and 65,536 Thumb entries), built by the first
  // power() or disassembly: only a cartridge with the chip pays for them.
  std::unique_ptr<molv::function<void(uint32_t)>[]> armExecuteTable;
  // Thumb entries take no argument because there is a slot for each 16-bit word and its fields can
  // be bound in advance. An ARM index covers only 12 of the 32 bits, so those handlers still need
  // the word.
  std::unique_ptr<molv::function<void()>[]> thumbExecuteTable;
  std::unique_ptr<molv::function<molv::string(uint32_t)>[]> armTextTable;
  std::unique_ptr<molv::function<molv::string()>[]> thumbTextTable;

protected:
  // Protected and not virtual: outside code cannot delete a processor through a pointer to this
  // base, so its lifetime belongs to the derived class.
  ~ARM7TDMI() = default;

  // Memory and time helpers.
  auto idle() -> void;
  auto read(uint32_t mode, uint32_t address) -> uint32_t;
  auto load(uint32_t mode, uint32_t address) -> uint32_t;
  auto write(uint32_t mode, uint32_t address, uint32_t word) -> void;
  auto store(uint32_t mode, uint32_t address, uint32_t word) -> void;
  auto enterException(uint8_t mode, uint32_t vector) -> void;
  auto fetch() -> void;

  // Shared by both instruction sets.
  auto conditionPassed(uint32_t cond) const -> bool;
  auto LSL(uint32_t x, uint8_t a) -> uint32_t;
  auto LSR(uint32_t x, uint8_t a) -> uint32_t;
  auto ASR(uint32_t x, uint8_t a) -> uint32_t;
  auto ROR(uint32_t x, uint8_t a) -> uint32_t;
  auto RRX(uint32_t x) -> uint32_t;
  // In Thumb state this is true whatever the opcode, so a Thumb handler that must preserve the
  // flags cannot compute through the flag-setting helpers.
  auto flagsChange() const -> bool { return processor.cpsr.T || (opcode >> 20 & 1); }
  auto addWithCarry(uint32_t a, uint32_t b, bool carry) -> uint32_t;
  // Subtraction is a + ~b + carry, so a carry of 1 means no borrow. 5 - 3 gives 5 + 0xfffffffc + 1
  // = 0x100000002: result 2, C set. 3 - 5 gives 0xfffffffe with C clear.
  auto subtractWithCarry(uint32_t a, uint32_t b, bool carry) -> uint32_t { return addWithCarry(a, ~b, carry); }
  auto setLogicFlags(uint32_t result) -> uint32_t;
  auto multiply(uint32_t product, uint32_t multiplicand, uint32_t multiplier) -> uint32_t;

private:
  auto decodeTables() -> void;
  auto armInitialize() -> void;
  auto thumbInitialize() -> void;

  // ARM instructions; each takes the whole instruction word.
  auto aluOperation(uint32_t op, uint32_t d, uint32_t n, uint32_t operand2) -> void;
  auto shiftImmediate(uint32_t word) -> uint32_t;
  auto armBranch(uint32_t word) -> void;
  auto armBranchExchange(uint32_t word) -> void;
  auto armDataImmediate(uint32_t word) -> void;
  auto armDataImmediateShift(uint32_t word) -> void;
  auto armDataRegisterShift(uint32_t word) -> void;
  auto armSingleTransfer(uint32_t word, uint32_t offset, uint32_t size, bool load) -> void;
  auto armSignedImmediate(uint32_t word) -> void;
  auto armSignedRegister(uint32_t word) -> void;
  auto armSwap(uint32_t word) -> void;
  auto armHalfImmediate(uint32_t word) -> void;
  auto armHalfRegister(uint32_t word) -> void;
  auto armTransferImmediate(uint32_t word) -> void;
  auto armBlockTransfer(uint32_t word) -> void;
  auto armTransferRegister(uint32_t word) -> void;
  auto armStatusToRegister(uint32_t word) -> void;
  auto armRegisterToStatus(uint32_t word, uint32_t operand) -> void;
  auto armRegisterToStatusImmediate(uint32_t word) -> void;
  auto armRegisterToStatusRegister(uint32_t word) -> void;
  auto armMultiply(uint32_t word) -> void;
  auto armMultiplyLong(uint32_t word) -> void;
  auto armSoftwareInterrupt(uint32_t word) -> void;
  auto armUndefined(uint32_t word) -> void;

  // Thumb instructions, bound with their fields.
  auto thumbALU(uint8_t op, uint8_t d, uint8_t m) -> void;
  auto thumbHighRegister(uint8_t op, uint8_t d, uint8_t m) -> void;
  auto thumbBranchExchange(uint8_t m) -> void;
  auto thumbLoadAddress(uint8_t d, uint8_t imm8, bool sp) -> void;
  auto thumbAddSubtract(uint8_t d, uint8_t n, uint32_t operand, bool subtract) -> void;
  auto thumbAdjustStack(uint8_t imm7, bool subtract) -> void;
  auto thumbLongBranchHigh(uint16_t offset11) -> void;
  auto thumbLongBranchLow(uint16_t offset11) -> void;
  auto thumbBranch(uint16_t offset11) -> void;
  auto thumbBranchConditional(uint8_t cond, uint8_t offset8) -> void;
  auto thumbImmediate(uint8_t op, uint8_t d, uint8_t imm8) -> void;
  auto thumbLoadLiteral(uint8_t d, uint8_t imm8) -> void;
  auto thumbTransferImmediate(uint32_t size, bool load, uint8_t d, uint8_t n, uint32_t offset) -> void;
  auto thumbTransferRegister(uint8_t op, uint8_t d, uint8_t n, uint8_t m) -> void;
  auto thumbTransferStack(bool load, uint8_t d, uint8_t imm8) -> void;
  auto thumbBlockTransfer(bool load, uint8_t n, uint8_t list) -> void;
  auto thumbShiftImmediate(uint8_t op, uint8_t d, uint8_t m, uint8_t imm5) -> void;
  auto thumbStack(bool pop, bool extra, uint8_t list) -> void;
  auto thumbSoftwareInterrupt() -> void;
  auto thumbUndefined() -> void;

  // Disassembler state and helpers.
  uint32_t disassemblerAddress = 0;
  // Filled only on the ARM path of disassemble(). After a Thumb instruction it still holds the
  // previous ARM suffix, which does no harm because thumbText does not read it.
  molv::string conditionSuffix;
  auto armTextBranch(uint32_t word) -> molv::string;
  auto armTextBranchExchange(uint32_t word) -> molv::string;
  auto armTextDataImmediate(uint32_t word) -> molv::string;
  auto armTextDataImmediateShift(uint32_t word) -> molv::string;
  auto armTextDataRegisterShift(uint32_t word) -> molv::string;
  auto armTextSigned(uint32_t word) -> molv::string;
  auto armTextSwap(uint32_t word) -> molv::string;
  auto armTextHalf(uint32_t word) -> molv::string;
  auto armTextTransfer(uint32_t word) -> molv::string;
  auto armTextBlockTransfer(uint32_t word) -> molv::string;
  auto armTextStatusToRegister(uint32_t word) -> molv::string;
  auto armTextRegisterToStatus(uint32_t word) -> molv::string;
  auto armTextMultiply(uint32_t word) -> molv::string;
  auto armTextMultiplyLong(uint32_t word) -> molv::string;
  auto armTextSoftwareInterrupt(uint32_t word) -> molv::string;
  auto armTextUndefined(uint32_t word) -> molv::string;
  auto armTextOperands(uint32_t word) -> molv::string;
  auto armTextIndexed(uint32_t word, const molv::string& offset, uint32_t literalSize, uint32_t literalOffset) -> molv::string;
  auto thumbText(uint16_t word) -> molv::string;
};

}

/*
 * Runs an ARM7TDMI one instruction at a time. Each step advances a three-slot pipeline, then
 * enters a pending interrupt or dispatches the opcode through tables indexed by its bits. Writing
 * r15 only flags a refill, which the next step performs. Registers and SPSRs are looked up by the
 * current mode, so a mode change must precede access to the new bank. power() must run before the
 * first step: it builds the tables and installs the r15 hook, neither of which is in the
 * serialized state.
 */
#include <processor/arm7tdmi/arm7tdmi.hpp>

#include <molv/serializer.hpp>

namespace Processor {

ARM7TDMI::ARM7TDMI() = default;

auto ARM7TDMI::decodeTables() -> void {
  // Built once; a later power() keeps them.
  if(armExecuteTable) return;
  // 4096 entries cover the 12 opcode bits used for ARM dispatch; Thumb has one entry for each
  // 16-bit opcode.
  armExecuteTable = std::make_unique<molv::function<void(uint32_t)>[]>(4096);
  armTextTable = std::make_unique<molv::function<molv::string(uint32_t)>[]>(4096);
  thumbExecuteTable = std::make_unique<molv::function<void()>[]>(65536);
  thumbTextTable = std::make_unique<molv::function<molv::string()>[]>(65536);
  armInitialize();
  thumbInitialize();
}

auto ARM7TDMI::peek(uint32_t, uint32_t) -> uint32_t {
  return 0;
}

auto ARM7TDMI::hasSPSR() const -> bool {
  switch(processor.cpsr.M) {
  case FIQ: case IRQ: case SVC: case ABT: case UND: return true;
  }
  return false;
}

auto ARM7TDMI::reg(uint32_t n) -> ArmRegister& {
  auto& p = processor;
  // FIQ banks r8 to r14, the other exception modes only r13 and r14. The reference suits the mode
  // of the moment: after a change of cpsr.M, call again.
  if(n >= 8 && n <= 14 && p.cpsr.M == FIQ) {
    ArmRegister* bank[] = {&p.fiq.r8, &p.fiq.r9, &p.fiq.r10, &p.fiq.r11, &p.fiq.r12, &p.fiq.r13, &p.fiq.r14};
    return *bank[n - 8];
  }
  if(n == 13 || n == 14) {
    Bank* bank = nullptr;
    switch(p.cpsr.M) {
    case IRQ: bank = &p.irq; break;
    case SVC: bank = &p.svc; break;
    case ABT: bank = &p.abt; break;
    case UND: bank = &p.und; break;
    }
    if(bank) return n == 13 ? bank->r13 : bank->r14;
  }
  // n must be at most 15. User, system and unknown modes land here for every register.
  return p.r[n];
}

// Callers check hasSPSR first; a mode number that names no mode has no SPSR
// of its own, and reaches the CPSR itself so that a copy changes nothing.
auto ARM7TDMI::spsr() -> ProgramStatus& {
  auto& p = processor;
  switch(p.cpsr.M) {
  case FIQ: return p.fiq.spsr;
  case IRQ: return p.irq.spsr;
  case SVC: return p.svc.spsr;
  case ABT: return p.abt.spsr;
  case UND: return p.und.spsr;
  }
  return p.cpsr;
}

auto ARM7TDMI::idle() -> void {
  pipeline.nonsequential = true;
  sleep();
}

auto ARM7TDMI::read(uint32_t mode, uint32_t address) -> uint32_t {
  return get(mode, address);
}

auto ARM7TDMI::load(uint32_t mode, uint32_t address) -> uint32_t {
  pipeline.nonsequential = true;
  uint32_t word = get(Load | mode, address);
  uint8_t rotation = 0;
  if(mode & Half) {
    // An odd halfword address rotates by 8. When signed, 0x80ff extends to 0xffff80ff and shifts
    // to 0xffffff80, the sign-extended upper byte.
    rotation = (address & 1) * 8;
    word = mode & Signed ? uint32_t(int32_t(int16_t(word))) : word & 0xffff;
  } else if(mode & Byte) {
    word = mode & Signed ? uint32_t(int32_t(int8_t(word))) : word & 0xff;
  } else {
    // A word load at an address ending in binary 01 rotates right by 8, which brings the addressed
    // byte lowest.
    rotation = (address & 3) * 8;
  }
  word = mode & Signed ? ASR(word, rotation) : ROR(word, rotation);
  idle();
  return word;
}

auto ARM7TDMI::write(uint32_t mode, uint32_t address, uint32_t word) -> void {
  pipeline.nonsequential = true;
  set(mode, address, word);
}

auto ARM7TDMI::store(uint32_t mode, uint32_t address, uint32_t word) -> void {
  pipeline.nonsequential = true;
  // Narrow values are repeated across the word, so each lane carries them: halfword 0x1234 becomes
  // 0x12341234, byte 0x56 becomes 0x56565656.
  if(mode & Half) word = (word & 0xffff) * 0x10001;
  if(mode & Byte) word = (word & 0xff) * 0x01010101;
  set(Store | mode, address, word);
}

auto ARM7TDMI::enterException(uint8_t mode, uint32_t vector) -> void {
  // Saved before the mode changes; spsr() and reg(14) below then select the new mode's bank.
  ProgramStatus copy = processor.cpsr;
  processor.cpsr.M = mode;
  spsr() = copy;
  processor.cpsr.T = false;
  if(mode == FIQ) processor.cpsr.F = true;
  processor.cpsr.I = true;
  // The slot after the executing instruction, which is where a software exception returns to.
  reg(14) = pipeline.decode.address;
  reg(15) = vector;
}

auto ARM7TDMI::fetch() -> void {
  pipeline.execute = pipeline.decode;
  pipeline.decode.address = pipeline.fetch.address;
  pipeline.decode.instruction = pipeline.fetch.instruction;
  // Each slot keeps the state it was decoded in, so a later change of T does not alter how it
  // executes.
  pipeline.decode.thumb = processor.cpsr.T;

  uint32_t kind = Sequential;
  // A data access or idle cycle breaks the run of sequential fetches, for one fetch only.
  if(pipeline.nonsequential) {
    pipeline.nonsequential = false;
    kind = Nonsequential;
  }
  auto& r15 = processor.r[15];
  uint32_t size = processor.cpsr.T ? Half : Word;
  r15.value += processor.cpsr.T ? 2 : 4;
  pipeline.fetch.address = r15.value & (processor.cpsr.T ? ~1u : ~3u);
  pipeline.fetch.instruction = get(Prefetch | kind | size, pipeline.fetch.address);
}

auto ARM7TDMI::stepInstruction() -> void {
  // With an ARM target of 0x100, the fetch in this block moves it to decode and the one after it
  // to execute. r15 then reads 0x108, eight ahead; in Thumb it is four ahead.
  if(pipeline.reload) {
    pipeline.reload = false;
    auto& r15 = processor.r[15];
    bool thumb = processor.cpsr.T;
    r15.value &= thumb ? ~1u : ~3u;
    pipeline.fetch.address = r15.value;
    pipeline.fetch.instruction = get(Prefetch | Nonsequential | (thumb ? Half : Word), pipeline.fetch.address);
    fetch();
  }
  fetch();

  // Taken before dispatch, so the instruction in execute has not run and must be returned to.
  if(irqLine && !processor.cpsr.I) {
    enterException(IRQ, 0x18);
    // The link must be the interrupted address plus 4 in both states. For Thumb code at 0x100,
    // decode holds 0x102, so 2 more gives 0x104. The slot's flag is used because cpsr.T is already
    // cleared.
    if(pipeline.execute.thumb) reg(14).value += 2;
    return;
  }

  opcode = pipeline.execute.instruction;
  if(pipeline.execute.thumb) {
    thumbExecuteTable[opcode & 0xffff]();
  } else if(conditionPassed(opcode >> 28)) {
    // The index joins opcode bits 20-27 and 4-7: 0xe12fff1e gives 0x120 | 0x1 = 0x121.
    armExecuteTable[(opcode >> 16 & 0xff0) | (opcode >> 4 & 0xf)](opcode);
  }
}

auto ARM7TDMI::power() -> void {
  decodeTables();
  auto& p = processor;
  for(auto& r : p.r) r.value = 0;
  p.fiq.r8.value = p.fiq.r9.value = p.fiq.r10.value = p.fiq.r11.value = 0;
  p.fiq.r12.value = p.fiq.r13.value = p.fiq.r14.value = 0;
  for(Bank* bank : {&p.irq, &p.svc, &p.abt, &p.und}) {
    bank->r13.value = bank->r14.value = 0;
    bank->spsr = 0u;
  }
  p.cpsr = 0u;
  p.fiq.spsr = 0u;
  // The hook captures this, so it belongs to this object alone.
  p.r[15].onWrite = [this] { pipeline.reload = true; };
  shifterCarry = false;
  irqLine = false;
  pipeline = {};
  pipeline.reload = true;
  pipeline.nonsequential = true;
  // enterException sets F only for FIQ, so reset masks fast interrupts itself.
  p.cpsr.F = true;
  enterException(SVC, 0x00);
}

auto ARM7TDMI::ProgramStatus::serialize(molv::serializer& s) -> void {
  s.integer(M);
  s.boolean(T);
  s.boolean(F);
  s.boolean(I);
  s.boolean(V);
  s.boolean(C);
  s.boolean(Z);
  s.boolean(N);
  // Keeps a loaded mode within its five bits.
  M &= 0x1f;
}

auto ARM7TDMI::serialize(molv::serializer& s) -> void {
  auto& p = processor;
  // The order of these calls is the state's layout. Registers go through value, and the refill
  // flag is restored separately below.
  for(auto& r : p.r) s.integer(r.value);
  p.cpsr.serialize(s);
  for(ArmRegister* r : {&p.fiq.r8, &p.fiq.r9, &p.fiq.r10, &p.fiq.r11, &p.fiq.r12, &p.fiq.r13, &p.fiq.r14}) s.integer(r->value);
  p.fiq.spsr.serialize(s);
  for(Bank* bank : {&p.irq, &p.svc, &p.abt, &p.und}) {
    s.integer(bank->r13.value);
    s.integer(bank->r14.value);
    bank->spsr.serialize(s);
  }
  uint8_t reload = pipeline.reload, nonsequential = pipeline.nonsequential;
  s.integer(reload);
  s.integer(nonsequential);
  // Only the low bit of a loaded byte counts.
  pipeline.reload = reload & 1;
  pipeline.nonsequential = nonsequential & 1;
  for(PipelineSlot* slot : {&pipeline.fetch, &pipeline.decode, &pipeline.execute}) {
    s.integer(slot->address);
    s.integer(slot->instruction);
    s.boolean(slot->thumb);
  }
  s.boolean(shifterCarry);
  s.boolean(irqLine);
}

}

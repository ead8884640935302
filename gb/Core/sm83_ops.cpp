// The SM83 instruction handlers. Each is built only from the timed access
// primitives, so the order of its accesses is its timing. Families share a
// handler and take their register from the opcode's bits.

#include "gb.h"

// Maps each first opcode byte to a handler and holds the handlers. handler_for picks one by exact
// opcode or by family, sm83_opcode_table stores the picks, and a handler gets the machine and the
// opcode that selected it. Handlers pull operand bytes with fetch, which advances pc, change
// registers and flags in GB_machine, and reach memory through the timed primitives. Any reordering
// of those calls therefore changes when the rest of the machine sees an access. Flag results pass
// through set_f, or through op_pop's own mask.
enum { FLAG_Z = 0x80, FLAG_N = 0x40, FLAG_H = 0x20, FLAG_C = 0x10 };
enum { PAIR_AF, PAIR_BC, PAIR_DE, PAIR_HL, PAIR_SP };

static inline uint8_t reg_a(GB_machine* gb) { return gb->af >> 8; }
static inline uint8_t reg_f(GB_machine* gb) { return gb->af & 0xFF; }
static inline void set_a(GB_machine* gb, uint8_t value) { gb->af = (uint16_t)((value << 8) | (gb->af & 0xFF)); }
// The low four bits of F are dropped here, so callers may pass any byte and F still keeps them at
// zero.
static inline void set_f(GB_machine* gb, uint8_t value) { gb->af = (uint16_t)((gb->af & 0xFF00) | (value & 0xF0)); }

// 8-bit registers by operand code: 0 B, 1 C, 2 D, 3 E, 4 H, 5 L, 7 A (6 is (HL)).
static inline uint8_t get_r(GB_machine* gb, unsigned r) {
  if(r == 7) return reg_a(gb);
  // Entry 0 is AF, so the operand codes start one further on. L is 5: 5 >> 1 is 2, plus 1 gives
  // HL, and the odd code picks the low byte. Code 6 would land on SP, so callers must turn it into
  // a memory access first.
  uint16_t pair = gb->registers[(r >> 1) + 1];
  return (r & 1) ? (uint8_t)pair : (uint8_t)(pair >> 8);
}

static inline void set_r(GB_machine* gb, unsigned r, uint8_t value) {
  if(r == 7) return set_a(gb, value);
  uint16_t& pair = gb->registers[(r >> 1) + 1];
  pair = (r & 1) ? (uint16_t)((pair & 0xFF00) | value) : (uint16_t)((pair & 0x00FF) | (value << 8));
}

static inline uint8_t read_operand(GB_machine* gb, unsigned r) {
  return r == 6 ? sm83_timed_read(gb, gb->hl) : get_r(gb, r);
}

// pc has already moved on when the access runs, though the old value is the address read.
static inline uint8_t fetch(GB_machine* gb) { return sm83_timed_fetch(gb, gb->pc++); }

static inline uint16_t fetch16(GB_machine* gb) {
  // The low byte comes first in memory. It is fetched in its own statement because C++ does not
  // fix the order in which the operands of | are evaluated, and one expression could swap the
  // bytes.
  uint8_t low = fetch(gb);
  return (uint16_t)(low | (fetch(gb) << 8));
}

// Pair for LD rr,d16 / INC rr / DEC rr / ADD HL,rr: BC, DE, HL, SP.
static inline uint16_t& pair_of(GB_machine* gb, uint8_t opcode) { return gb->registers[((opcode >> 4) & 3) + 1]; }

// Bits 3-4 choose NZ, Z, NC or C. For 0x38, (0x38 >> 3) & 3 is 3, so the jump is taken when carry
// is set.
static bool condition(GB_machine* gb, uint8_t opcode) {
  uint8_t f = reg_f(gb);
  switch((opcode >> 3) & 3) {
  case 0: return !(f & FLAG_Z);
  case 1: return f & FLAG_Z;
  case 2: return !(f & FLAG_C);
  default: return f & FLAG_C;
  }
}

static void push(GB_machine* gb, uint16_t value) {
  // The idle step sees SP before it moves. Pushing 0x1234 with SP at 0xFFFE then writes 0x12 to
  // 0xFFFD and 0x34 to 0xFFFC, which is why pop reads the low byte first.
  sm83_idle_at(gb, gb->sp);
  gb->sp--;
  sm83_timed_write(gb, gb->sp, value >> 8);
  gb->sp--;
  sm83_timed_write(gb, gb->sp, value & 0xFF);
}

static uint16_t pop(GB_machine* gb) {
  uint8_t low = sm83_timed_fetch(gb, gb->sp);
  gb->sp++;
  uint8_t high = sm83_timed_read(gb, gb->sp);
  gb->sp++;
  return (uint16_t)(low | (high << 8));
}

// ---- loads ----

static void op_nop(GB_machine*, uint8_t) {}

// Bits 3-5 name the destination and bits 0-2 the source: 0x41 gives 0 and 1, so B takes C.
static void op_ld_r_r(GB_machine* gb, uint8_t opcode) { set_r(gb, (opcode >> 3) & 7, get_r(gb, opcode & 7)); }
static void op_ld_r_hl(GB_machine* gb, uint8_t opcode) { set_r(gb, (opcode >> 3) & 7, sm83_timed_read(gb, gb->hl)); }
static void op_ld_hl_r(GB_machine* gb, uint8_t opcode) { sm83_timed_write(gb, gb->hl, get_r(gb, opcode & 7)); }
static void op_ld_r_d8(GB_machine* gb, uint8_t opcode) { set_r(gb, (opcode >> 3) & 7, fetch(gb)); }

static void op_ld_hl_d8(GB_machine* gb, uint8_t) {
  uint8_t value = fetch(gb);
  sm83_timed_write(gb, gb->hl, value);
}

static void op_ld_rr_d16(GB_machine* gb, uint8_t opcode) { pair_of(gb, opcode) = fetch16(gb); }
// Of this column only 0x02 and 0x12 arrive here, for BC and DE. The table sends 0x22 and 0x32,
// where pair_of would give HL and SP, to op_ld_hli_a.
static void op_ld_rr_a(GB_machine* gb, uint8_t opcode) { sm83_timed_write(gb, pair_of(gb, opcode), reg_a(gb)); }
static void op_ld_a_rr(GB_machine* gb, uint8_t opcode) { set_a(gb, sm83_timed_read(gb, pair_of(gb, opcode))); }

static void op_ld_hli_a(GB_machine* gb, uint8_t opcode) {
  // The old HL is kept because HL changes before the access, which must still use the old address.
  uint16_t address = gb->hl;
  gb->hl = opcode == 0x22 ? address + 1 : address - 1;
  sm83_timed_write(gb, address, reg_a(gb));
}

static void op_ld_a_hli(GB_machine* gb, uint8_t opcode) {
  uint16_t address = gb->hl;
  gb->hl = opcode == 0x2A ? address + 1 : address - 1;
  set_a(gb, sm83_timed_fetch(gb, address));
}

static void op_ld_a16_sp(GB_machine* gb, uint8_t) {
  uint16_t address = fetch16(gb);
  sm83_timed_write(gb, address, gb->sp & 0xFF);
  // The cast wraps the address, so with 0xFFFF the high byte goes to 0x0000.
  sm83_timed_write(gb, (uint16_t)(address + 1), gb->sp >> 8);
}

static void op_ld_a16_a(GB_machine* gb, uint8_t) {
  uint16_t address = fetch16(gb);
  sm83_timed_write(gb, address, reg_a(gb));
}

static void op_ld_a_a16(GB_machine* gb, uint8_t) {
  uint16_t address = fetch16(gb);
  set_a(gb, sm83_timed_read(gb, address));
}

static void op_ldh_a8_a(GB_machine* gb, uint8_t) {
  uint8_t offset = fetch(gb);
  // The offset selects a byte of the top page: 0x40 addresses 0xFF40.
  sm83_timed_write(gb, 0xFF00 | offset, reg_a(gb));
}

static void op_ldh_a_a8(GB_machine* gb, uint8_t) {
  uint8_t offset = fetch(gb);
  set_a(gb, sm83_timed_read(gb, 0xFF00 | offset));
}

static void op_ld_c_a(GB_machine* gb, uint8_t) { sm83_timed_write(gb, 0xFF00 | (gb->bc & 0xFF), reg_a(gb)); }
static void op_ld_a_c(GB_machine* gb, uint8_t) { set_a(gb, sm83_timed_read(gb, 0xFF00 | (gb->bc & 0xFF))); }

static void op_ld_sp_hl(GB_machine* gb, uint8_t) {
  gb->sp = gb->hl;
  sm83_idle(gb);
}

// SP plus a signed byte; the flags come from the unsigned low-byte sum.
static uint16_t sp_plus(GB_machine* gb, uint8_t offset) {
  uint16_t sp = gb->sp;
  // Z and N stay clear whatever the result, even when it is zero.
  uint8_t f = 0;
  // With SP 0x0001 and offset 0xFF (-1), the nibbles add to 0x10 and the bytes to 0x100, so H and
  // C are both set although SP goes down to 0x0000.
  if(((sp & 0x0F) + (offset & 0x0F)) > 0x0F) f |= FLAG_H;
  if(((sp & 0xFF) + offset) > 0xFF) f |= FLAG_C;
  set_f(gb, f);
  return (uint16_t)(sp + (int8_t)offset);
}

static void op_ld_hl_sp_e(GB_machine* gb, uint8_t) {
  uint8_t offset = fetch(gb);
  gb->hl = sp_plus(gb, offset);
  sm83_idle(gb);
}

static void op_add_sp_e(GB_machine* gb, uint8_t) {
  uint8_t offset = fetch(gb);
  gb->sp = sp_plus(gb, offset);
  // Two idle steps follow here, where op_ld_hl_sp_e has one.
  sm83_idle(gb);
  sm83_idle(gb);
}

static void op_push(GB_machine* gb, uint8_t opcode) {
  // Code 3 means AF for PUSH and POP, not SP as in pair_of: 0xC5 pushes BC and 0xF5 pushes AF.
  unsigned pair = (opcode >> 4) & 3;
  push(gb, pair == 3 ? gb->af : gb->registers[pair + 1]);
}

static void op_pop(GB_machine* gb, uint8_t opcode) {
  unsigned pair = (opcode >> 4) & 3;
  uint16_t value = pop(gb);
  if(pair == 3) {
    // This writes AF without set_f, so it has to clear the low bits of F itself: popping 0x12FF
    // leaves 0x12F0.
    gb->af = value & 0xFFF0;
  } else {
    gb->registers[pair + 1] = value;
  }
}

// ---- 16-bit arithmetic ----

static void op_inc_rr(GB_machine* gb, uint8_t opcode) {
  uint16_t& pair = pair_of(gb, opcode);
  // The idle step gets the pair's value from before the change, so it has to come first. No flags
  // are touched.
  sm83_idle_at(gb, pair);
  pair++;
}

static void op_dec_rr(GB_machine* gb, uint8_t opcode) {
  uint16_t& pair = pair_of(gb, opcode);
  sm83_idle_at(gb, pair);
  pair--;
}

static void op_add_hl_rr(GB_machine* gb, uint8_t opcode) {
  // Both operands are copied first, since ADD HL,HL names the same pair twice.
  uint16_t hl = gb->hl, value = pair_of(gb, opcode);
  uint8_t f = reg_f(gb) & FLAG_Z;
  // H is the carry out of bit 11 and Z is kept from before: 0x0FFF + 1 sets H only, while 0x8000 +
  // 0x8000 gives 0 with C set and Z unchanged.
  if(((hl & 0x0FFF) + (value & 0x0FFF)) > 0x0FFF) f |= FLAG_H;
  if((uint32_t)hl + value > 0xFFFF) f |= FLAG_C;
  gb->hl = (uint16_t)(hl + value);
  set_f(gb, f);
  sm83_idle(gb);
}

// ---- 8-bit arithmetic ----

static uint8_t inc8(GB_machine* gb, uint8_t value) {
  value++;
  // INC leaves carry as it was, so a loop can count without losing it.
  uint8_t f = reg_f(gb) & FLAG_C;
  if(!value) f |= FLAG_Z;
  // A low nibble of 0 after the increment means it was 0xF before and carried, as in 0x0F to 0x10.
  if(!(value & 0x0F)) f |= FLAG_H;
  set_f(gb, f);
  return value;
}

static uint8_t dec8(GB_machine* gb, uint8_t value) {
  uint8_t f = (reg_f(gb) & FLAG_C) | FLAG_N;
  // The test comes before the decrement: a low nibble of 0 has to borrow, as in 0x10 to 0x0F.
  if(!(value & 0x0F)) f |= FLAG_H;
  value--;
  if(!value) f |= FLAG_Z;
  set_f(gb, f);
  return value;
}

static void op_inc_r(GB_machine* gb, uint8_t opcode) {
  unsigned r = (opcode >> 3) & 7;
  set_r(gb, r, inc8(gb, get_r(gb, r)));
}

static void op_dec_r(GB_machine* gb, uint8_t opcode) {
  unsigned r = (opcode >> 3) & 7;
  set_r(gb, r, dec8(gb, get_r(gb, r)));
}

static void op_inc_hl_ind(GB_machine* gb, uint8_t) {
  uint8_t value = sm83_timed_read(gb, gb->hl);
  // inc8 finishes before the write begins, so the flags are already new when the value goes out.
  sm83_timed_write(gb, gb->hl, inc8(gb, value));
}

static void op_dec_hl_ind(GB_machine* gb, uint8_t) {
  uint8_t value = sm83_timed_read(gb, gb->hl);
  sm83_timed_write(gb, gb->hl, dec8(gb, value));
}

// The eight ALU operations by opcode bits 3-5.
static void alu(GB_machine* gb, unsigned operation, uint8_t value) {
  uint8_t a = reg_a(gb);
  uint8_t carry = (reg_f(gb) & FLAG_C) ? 1 : 0;
  uint8_t f = 0;
  uint8_t result = a;
  switch(operation) {
  case 0:  // ADD
  case 1:  // ADC
    // ADD is ADC with the old carry ignored.
    if(operation == 0) carry = 0;
    result = (uint8_t)(a + value + carry);
    if((a & 0x0F) + (value & 0x0F) + carry > 0x0F) f |= FLAG_H;
    if((unsigned)a + value + carry > 0xFF) f |= FLAG_C;
    break;
  case 2:  // SUB
  case 3:  // SBC
  case 7:  // CP
    if(operation != 3) carry = 0;
    result = (uint8_t)(a - value - carry);
    f |= FLAG_N;
    // The carry is added to the operand's nibble as an int, so 0x0F + 1 counts as 0x10 and not 0.
    // SBC of 0x0F from 0x10 with carry set gives 0: H is set, C is not, and Z is set.
    if((a & 0x0F) < (value & 0x0F) + carry) f |= FLAG_H;
    if((unsigned)a < (unsigned)value + carry) f |= FLAG_C;
    break;
  // AND sets H, while XOR and OR leave H, N and C clear.
  case 4: result = a & value; f |= FLAG_H; break;
  case 5: result = a ^ value; break;
  case 6: result = a | value; break;
  }
  if(!result) f |= FLAG_Z;
  // CP is a subtraction that keeps only its flags.
  if(operation != 7) set_a(gb, result);
  set_f(gb, f);
}

// The operand is read before alu runs. 0x96 splits into operation 2 and operand 6, so it subtracts
// the byte at HL.
static void op_alu_r(GB_machine* gb, uint8_t opcode) { alu(gb, (opcode >> 3) & 7, read_operand(gb, opcode & 7)); }
static void op_alu_d8(GB_machine* gb, uint8_t opcode) { alu(gb, (opcode >> 3) & 7, fetch(gb)); }

static void op_rotate_a(GB_machine* gb, uint8_t opcode) {
  uint8_t a = reg_a(gb);
  bool carry = reg_f(gb) & FLAG_C;
  // As a bool, out turns a & 0x80 into 1, ready to enter at bit 0: RLCA on 0x85 gives 0x0B with C
  // set.
  bool out;
  switch(opcode) {
  case 0x07: out = a & 0x80; a = (uint8_t)((a << 1) | out); break;             // RLCA
  case 0x0F: out = a & 1; a = (uint8_t)((a >> 1) | (out << 7)); break;         // RRCA
  case 0x17: out = a & 0x80; a = (uint8_t)((a << 1) | carry); break;           // RLA
  default: out = a & 1; a = (uint8_t)((a >> 1) | (carry << 7)); break;         // RRA
  }
  set_a(gb, a);
  // Z is cleared even when A becomes 0, unlike in the 0xCB forms, so these cannot share
  // shift_rotate's flags.
  set_f(gb, out ? FLAG_C : 0);
}

static void op_daa(GB_machine* gb, uint8_t) {
  uint8_t f = reg_f(gb);
  uint16_t value = reg_a(gb);
  if(f & FLAG_N) {
    // The mask drops the borrow. Without it, 3 - 6 would leave bit 8 set and the test below would
    // report a carry that the subtraction did not have.
    if(f & FLAG_H) value = (value - 6) & 0xFF;
    if(f & FLAG_C) value -= 0x60;
  } else {
    // Adding 0x15 and 0x27 leaves 0x3C; its low digit is above 9, so 6 is added to give 0x42.
    if((f & FLAG_H) || (value & 0x0F) > 9) value += 6;
    // This test needs the value after the low correction: 0x9A becomes 0xA0, then 0x100, so A is 0
    // with Z and C set.
    if((f & FLAG_C) || value > 0x9F) value += 0x60;
  }
  // N and an earlier carry are kept and H is always cleared.
  uint8_t result = f & (FLAG_N | FLAG_C);
  if(value & 0x100) result |= FLAG_C;
  if(!(value & 0xFF)) result |= FLAG_Z;
  set_a(gb, value & 0xFF);
  set_f(gb, result);
}

static void op_cpl(GB_machine* gb, uint8_t) {
  set_a(gb, ~reg_a(gb));
  set_f(gb, reg_f(gb) | FLAG_N | FLAG_H);
}

static void op_scf(GB_machine* gb, uint8_t) { set_f(gb, (reg_f(gb) & FLAG_Z) | FLAG_C); }
// The mask keeps Z and C, then the exclusive or flips C; N and H end up clear.
static void op_ccf(GB_machine* gb, uint8_t) { set_f(gb, (reg_f(gb) & (FLAG_Z | FLAG_C)) ^ FLAG_C); }

// ---- jumps, calls and returns ----

static void op_jr(GB_machine* gb, uint8_t) {
  // The offset counts from the instruction after this one, so it is fetched before pc is used.
  // 0xFE (-2) at 0xC000 is added to 0xC002 and jumps back to itself.
  int8_t offset = (int8_t)fetch(gb);
  gb->pc = (uint16_t)(gb->pc + offset);
  gb->pending_cycles += 4;
}

static void op_jr_cc(GB_machine* gb, uint8_t opcode) {
  int8_t offset = (int8_t)fetch(gb);
  // The operand has been fetched by now, so a jump not taken still steps over it and only saves
  // the 4 extra clocks.
  if(!condition(gb, opcode)) return;
  gb->pc = (uint16_t)(gb->pc + offset);
  gb->pending_cycles += 4;
}

static void op_jp(GB_machine* gb, uint8_t) {
  gb->pc = fetch16(gb);
  gb->pending_cycles += 4;
}

static void op_jp_cc(GB_machine* gb, uint8_t opcode) {
  uint16_t address = fetch16(gb);
  if(!condition(gb, opcode)) return;
  gb->pc = address;
  gb->pending_cycles += 4;
}

// The target is HL itself, not the word stored there, so there is no further access and no extra
// clocks.
static void op_jp_hl(GB_machine* gb, uint8_t) { gb->pc = gb->hl; }

static void op_call(GB_machine* gb, uint8_t) {
  uint16_t address = fetch16(gb);
  // pc is past the operand here, so a call at 0xC000 pushes 0xC003. The idle step inside push is
  // the extra cycle, so pending_cycles is left alone.
  push(gb, gb->pc);
  gb->pc = address;
}

static void op_call_cc(GB_machine* gb, uint8_t opcode) {
  uint16_t address = fetch16(gb);
  if(!condition(gb, opcode)) return;
  push(gb, gb->pc);
  gb->pc = address;
}

static void op_ret(GB_machine* gb, uint8_t) {
  gb->pc = pop(gb);
  gb->pending_cycles += 4;
}

static void op_reti(GB_machine* gb, uint8_t) {
  gb->pc = pop(gb);
  // RETI turns interrupts on directly, without the pending step that EI takes.
  gb->ime = 1;
  gb->pending_cycles += 4;
}

static void op_ret_cc(GB_machine* gb, uint8_t opcode) {
  // This cycle is spent before the condition is tested, so a return not taken pays it too.
  sm83_idle(gb);
  if(!condition(gb, opcode)) return;
  gb->pc = pop(gb);
  gb->pending_cycles += 4;
}

static void op_rst(GB_machine* gb, uint8_t opcode) {
  push(gb, gb->pc);
  // Bits 3-5 are already the target address: 0xEF & 0x38 is 0x28.
  gb->pc = opcode & 0x38;
}

// ---- control ----

static void op_di(GB_machine* gb, uint8_t) { gb->ime = 0; }

static void op_ei(GB_machine* gb, uint8_t) {
  // ime itself stays off here and the change is only marked as pending. With ime on or a change
  // already marked, EI does nothing.
  if(!gb->ime && !gb->ime_flip_pending) gb->ime_flip_pending = true;
}

static void op_halt(GB_machine* gb, uint8_t) { sm83_halt(gb); }
static void op_stop(GB_machine* gb, uint8_t) { sm83_stop(gb); }
static void op_illegal(GB_machine* gb, uint8_t) { sm83_illegal(gb); }

// ---- the 0xCB set ----

static uint8_t shift_rotate(GB_machine* gb, unsigned operation, uint8_t value) {
  bool carry = reg_f(gb) & FLAG_C;
  bool out = false;
  uint8_t result;
  switch(operation) {
  case 0: out = value & 0x80; result = (uint8_t)((value << 1) | out); break;          // RLC
  case 1: out = value & 1; result = (uint8_t)((value >> 1) | (out << 7)); break;      // RRC
  case 2: out = value & 0x80; result = (uint8_t)((value << 1) | carry); break;        // RL
  case 3: out = value & 1; result = (uint8_t)((value >> 1) | (carry << 7)); break;    // RR
  case 4: out = value & 0x80; result = (uint8_t)(value << 1); break;                  // SLA
  // SRA puts bit 7 back to keep the sign: 0x81 becomes 0xC0, where SRL gives 0x40. Both move the 1
  // into carry.
  case 5: out = value & 1; result = (uint8_t)((value >> 1) | (value & 0x80)); break;  // SRA
  case 6: result = (uint8_t)((value << 4) | (value >> 4)); break;                     // SWAP
  default: out = value & 1; result = value >> 1; break;                               // SRL
  }
  set_f(gb, (result ? 0 : FLAG_Z) | (out ? FLAG_C : 0));
  return result;
}

static void op_cb(GB_machine* gb, uint8_t) {
  uint8_t opcode = fetch(gb);
  // The second byte holds the operand in bits 0-2, the operation or bit number in bits 3-5 and the
  // group in bits 6-7: 0x7E tests bit 7 of the byte at HL.
  unsigned r = opcode & 7, n = (opcode >> 3) & 7;
  uint8_t value = read_operand(gb, r);
  uint8_t result;
  switch(opcode >> 6) {
  case 0: result = shift_rotate(gb, n, value); break;
  case 1:
    set_f(gb, (reg_f(gb) & FLAG_C) | FLAG_H | ((value >> n) & 1 ? 0 : FLAG_Z));
    // BIT stores nothing, so on (HL) it makes one data access where the other groups read and
    // write back.
    return;
  case 2: result = value & ~(1u << n); break;
  default: result = value | (1u << n); break;
  }
  if(r == 6) {
    sm83_timed_write(gb, gb->hl, result);
  } else {
    set_r(gb, r, result);
  }
}

// ---- the table ----

static constexpr sm83_handler handler_for(unsigned opcode) {
  // Exact opcodes must be matched before the families. 0x76 also fits the LD r,(HL) pattern below,
  // which would take register code 6 and overwrite half of SP.
  switch(opcode) {
  case 0x00: return op_nop;
  case 0x08: return op_ld_a16_sp;
  case 0x10: return op_stop;
  case 0x18: return op_jr;
  case 0x22: case 0x32: return op_ld_hli_a;
  case 0x2A: case 0x3A: return op_ld_a_hli;
  case 0x27: return op_daa;
  case 0x2F: return op_cpl;
  case 0x37: return op_scf;
  case 0x3F: return op_ccf;
  case 0x34: return op_inc_hl_ind;
  case 0x35: return op_dec_hl_ind;
  case 0x36: return op_ld_hl_d8;
  case 0x07: case 0x0F: case 0x17: case 0x1F: return op_rotate_a;
  case 0x76: return op_halt;
  case 0xC3: return op_jp;
  case 0xC9: return op_ret;
  case 0xCB: return op_cb;
  case 0xCD: return op_call;
  case 0xD9: return op_reti;
  case 0xE0: return op_ldh_a8_a;
  case 0xE2: return op_ld_c_a;
  case 0xE8: return op_add_sp_e;
  case 0xE9: return op_jp_hl;
  case 0xEA: return op_ld_a16_a;
  case 0xF0: return op_ldh_a_a8;
  case 0xF2: return op_ld_a_c;
  case 0xF3: return op_di;
  case 0xF8: return op_ld_hl_sp_e;
  case 0xF9: return op_ld_sp_hl;
  case 0xFA: return op_ld_a_a16;
  case 0xFB: return op_ei;
  case 0xD3: case 0xDB: case 0xDD: case 0xE3: case 0xE4: case 0xEB:
  case 0xEC: case 0xED: case 0xF4: case 0xFC: case 0xFD: return op_illegal;
  }
  if(opcode < 0x40) {
    // The pair instructions need all four low bits; the 8-bit ones repeat every eight opcodes, so
    // three bits are enough for them.
    switch(opcode & 0x0F) {
    case 0x01: return op_ld_rr_d16;
    case 0x02: return op_ld_rr_a;
    case 0x03: return op_inc_rr;
    case 0x09: return op_add_hl_rr;
    case 0x0A: return op_ld_a_rr;
    case 0x0B: return op_dec_rr;
    }
    switch(opcode & 7) {
    case 0: return op_jr_cc;
    case 4: return op_inc_r;
    case 5: return op_dec_r;
    case 6: return op_ld_r_d8;
    }
    return op_illegal;
  }
  if(opcode < 0x80) {
    if((opcode & 7) == 6) return op_ld_r_hl;
    if(((opcode >> 3) & 7) == 6) return op_ld_hl_r;
    // Loading a register from itself changes nothing, so it shares the NOP handler.
    if((opcode & 7) == ((opcode >> 3) & 7)) return op_nop;
    return op_ld_r_r;
  }
  if(opcode < 0xC0) return op_alu_r;
  switch(opcode & 0x0F) {
  case 0x01: return op_pop;
  case 0x05: return op_push;
  }
  // These patterns would also catch 0xE0, 0xE2 and 0xE8, which the first switch has already taken.
  switch(opcode & 7) {
  case 0: return op_ret_cc;
  case 2: return op_jp_cc;
  case 4: return op_call_cc;
  case 6: return op_alu_d8;
  case 7: return op_rst;
  }
  return op_illegal;
}

#define SM83_ROW(n) handler_for(n), handler_for(n + 1), handler_for(n + 2), handler_for(n + 3), \
  handler_for(n + 4), handler_for(n + 5), handler_for(n + 6), handler_for(n + 7)
#define SM83_ROWS(n) SM83_ROW(n), SM83_ROW(n + 8), SM83_ROW(n + 16), SM83_ROW(n + 24)

// Entry n must be handler_for(n), so the rows have to stay in ascending order: eight groups of 32
// make 256.
const sm83_handler sm83_opcode_table[256] = {
  SM83_ROWS(0x00), SM83_ROWS(0x20), SM83_ROWS(0x40), SM83_ROWS(0x60),
  SM83_ROWS(0x80), SM83_ROWS(0xA0), SM83_ROWS(0xC0), SM83_ROWS(0xE0),
};

/*
 * Gives every 16-bit opcode its behaviour. initialize() expands a list of bit patterns into a
 * table with one handler per opcode, its operand fields already decoded, so running an instruction
 * is a single indexed call. The handlers are thin: they pass operands to the helpers above the
 * table for arithmetic, logic, jumps, calls and data addresses, and to shiftBy() below it. All of
 * them work on the registers of the one object they were built for, and the program counter has
 * already moved to the next word when they run.
 */
#include <processor/hg51b/hg51b.hpp>

#include <cstdio>
#include <cstdlib>

namespace Processor {

namespace {
  // Indexed by the two-bit s field, so s = 2 shifts the accumulator operand left by 8.
  constexpr uint8_t shiftAmounts[4] = {0, 1, 8, 16};

  // Moves bit 23 up to bit 31 and shifts back, which copies the sign into the top byte: 0xffffff
  // becomes -1 and 0x7fffff stays positive.
  auto sign24(uint32_t x) -> int32_t { return int32_t(x << 8) >> 8; }
}

// Yields an operand without changing the accumulator. Bits pushed above bit 23 are lost: 0x012345
// with s = 2 gives 0x234500.
auto HG51B::shifted(uint8_t s) const -> uint32_t {
  return (accumulator << shiftAmounts[s & 3]) & 0xffffff;
}

// x + y or x - y in signed 32-bit arithmetic; the flags from the result.
auto HG51B::arithmetic(uint32_t x, uint32_t y, bool add) -> uint32_t {
  // The operands are not sign-extended, so the 32-bit result still shows what left the 24-bit
  // range, and the carry test below depends on that.
  int32_t z = add ? int32_t(x) + int32_t(y) : int32_t(x) - int32_t(y);
  uint32_t u = uint32_t(z);
  negative = u >> 23 & 1;
  zero = (u & 0xffffff) == 0;
  // For a subtraction carry means no borrow. 5 - 3 sets it; 3 - 5 gives -2, which clears it and
  // returns 0xfffffe. Adding 1 to 0xffffff gives 0x1000000, so carry and zero are both set and 0
  // is returned.
  carry = add ? z > 0xffffff : z >= 0;
  overflow = (~(x ^ y) & (x ^ u)) >> 23 & 1;
  return u & 0xffffff;
}

// Stores the result as well as setting flags, unlike arithmetic(), whose callers decide whether to
// keep it. The mask drops the top byte that an inverted or sign-extended operand fills. Carry and
// overflow keep their values.
auto HG51B::logic(uint32_t result) -> void {
  accumulator = result & 0xffffff;
  negative = accumulator >> 23 & 1;
  zero = accumulator == 0;
}

// Relies on the accumulator already being cut to 24 bits, since any higher bit would make the zero
// test fail.
auto HG51B::shiftFlags() -> void {
  negative = accumulator >> 23 & 1;
  zero = accumulator == 0;
}

// Only sets the new position; the next executeInstruction() loads the page if the bank changed.
// The 2 clocks come on top of the one already spent, so a taken jump costs 3 and an untaken one 1,
// before any page load.
auto HG51B::jump(bool far, uint8_t target) -> void {
  if(far) programBank = pageRegister;
  programCounter = target;
  step(2);
}

auto HG51B::call(bool far, uint8_t target) -> void {
  // Runs from the deep end so that no entry is overwritten before it is copied. A ninth nested
  // call drops the oldest return address.
  for(uint32_t n = 7; n > 0; n--) stack[n] = stack[n - 1];
  // Must be saved before jump() replaces the bank and counter. The counter is already past the
  // call, so this is the return address: bank 0x0012 and counter 0x34 are stored as 0x001234.
  stack[0] = (uint32_t(programBank) << 8 | programCounter) & 0x7fffff;
  jump(far, target);
}

auto HG51B::ret() -> void {
  uint32_t x = stack[0];
  for(uint32_t n = 0; n < 7; n++) stack[n] = stack[n + 1];
  // Zeros move in from the deep end, so after eight returns without a call a further one goes to
  // bank 0, counter 0.
  stack[7] = 0;
  programCounter = uint8_t(x);
  programBank = x >> 8 & 0x7fff;
  step(2);
}

// Steps over the next word by the same route as a normal fetch, so a skip at the end of a page
// moves on to the next page or halts. A taken skip costs one extra clock.
auto HG51B::skip() -> void {
  advanceProgramCounter();
  step(1);
}

// Folds a 12-bit address into the 3,072 bytes of dataRAM. The top quarter repeats the one below
// it: 0xc10 becomes 0x810 and 0xfff becomes 0xbff, the last valid index. Every dataRAM access in
// the handlers depends on this bound.
auto HG51B::dataAddress(uint32_t x) const -> uint32_t {
  x &= 0xfff;
  return x >= 0xc00 ? x - 0x400 : x;
}

// Needs instructionTable and patternOf allocated and empty, as power() leaves them on its first
// call.
auto HG51B::initialize() -> void {
  using Op = uint16_t;
  // bits holds 16 characters, highest bit first; 0 and 1 must match and any other character
  // accepts both. make is a plain function pointer, so its lambdas capture nothing and receive the
  // object as an argument.
  struct Pattern {
    const char* bits;
    molv::function<void()> (*make)(HG51B* self, Op op);
  };
  auto r = [](Op op) -> uint8_t { return op & 0x7f; };
  (void)r;
  // Operand fields: r bits 6-0, i bits 7-0, s bits 9-8, f bit 9, t bits 7-0.
#define SELF HG51B* h, Op op
// These macros read a variable called op, so they work only inside a function declared with SELF.
// Opcode 0x8265, for example, has R = 0x65 and S = 2: it adds general register 5 to the
// accumulator shifted left by 8.
#define R uint8_t(op & 0x7f)
#define I uint8_t(op & 0xff)
#define S uint8_t(op >> 8 & 3)
#define F bool(op >> 9 & 1)
  // Patterns must equal the number of rows: too many do not compile, and a missing one leaves a
  // null bits pointer for the loop below to follow. Row order does not affect matching, but it
  // fixes the numbers in patternOf. Handlers copy their operand fields and read registers only
  // when run, and a register read can itself start a bus access. The compare rows discard the
  // result of arithmetic(), so they change flags alone.
  static const Pattern patterns[Patterns] = {
    {"000000xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"000001xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"000010fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { h->jump(f, t); }; }},
    {"000011fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { if(h->zero) h->jump(f, t); }; }},
    {"000100fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { if(h->carry) h->jump(f, t); }; }},
    {"000101fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { if(h->negative) h->jump(f, t); }; }},
    {"000110fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { if(h->overflow) h->jump(f, t); }; }},
    {"000111xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { if(h->bus.active) h->step(h->bus.pendingCycles); }; }},
    {"001000xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"00100100xxxxxxxv", [](SELF) -> molv::function<void()> { bool v = op & 1; return [=] { if(h->overflow == v) h->skip(); }; }},
    {"00100101xxxxxxxv", [](SELF) -> molv::function<void()> { bool v = op & 1; return [=] { if(h->carry == v) h->skip(); }; }},
    {"00100110xxxxxxxv", [](SELF) -> molv::function<void()> { bool v = op & 1; return [=] { if(h->zero == v) h->skip(); }; }},
    {"00100111xxxxxxxv", [](SELF) -> molv::function<void()> { bool v = op & 1; return [=] { if(h->negative == v) h->skip(); }; }},
    {"001010fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { h->call(f, t); }; }},
    {"001011fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { if(h->zero) h->call(f, t); }; }},
    {"001100fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { if(h->carry) h->call(f, t); }; }},
    {"001101fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { if(h->negative) h->call(f, t); }; }},
    {"001110fxtttttttt", [](SELF) -> molv::function<void()> { bool f = F; uint8_t t = I; return [=] { if(h->overflow) h->call(f, t); }; }},
    {"001111xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->ret(); }; }},
    {"010000xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->busAddress = (h->busAddress + 1) & 0xffffff; }; }},
    {"010001xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"010010ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->arithmetic(h->readRegister(r), h->shifted(s), false); }; }},
    {"010011ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->arithmetic(i, h->shifted(s), false); }; }},
    {"010100ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->arithmetic(h->shifted(s), h->readRegister(r), false); }; }},
    {"010101ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->arithmetic(h->shifted(s), i, false); }; }},
    {"01011000xxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"01011001xxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->logic(uint32_t(int32_t(int8_t(h->accumulator)))); }; }},
    {"01011010xxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->logic(uint32_t(int32_t(int16_t(h->accumulator)))); }; }},
    {"01011011xxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"010111xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"01100000xrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->accumulator = h->readRegister(r); }; }},
    {"01100001xrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->busData = h->readRegister(r); }; }},
    {"01100010xrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->busAddress = h->readRegister(r); }; }},
    {"01100011xxxxnnnn", [](SELF) -> molv::function<void()> { uint8_t n = op & 15; return [=] { h->pageRegister = h->generalRegisters[n] & 0x7fff; }; }},
    {"01100100iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->accumulator = i; }; }},
    {"01100101iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->busData = i; }; }},
    {"01100110iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->busAddress = i; }; }},
    {"01100111iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->pageRegister = i; }; }},
    {"01101000xxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->ramData = (h->ramData & 0xffff00) | h->dataRAM[h->dataAddress(h->accumulator)]; }; }},
    {"01101001xxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->ramData = (h->ramData & 0xff00ff) | h->dataRAM[h->dataAddress(h->accumulator)] << 8; }; }},
    {"01101010xxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->ramData = (h->ramData & 0x00ffff) | h->dataRAM[h->dataAddress(h->accumulator)] << 16; }; }},
    {"01101011xxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"01101100iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->ramData = (h->ramData & 0xffff00) | h->dataRAM[h->dataAddress(h->ramPointer + i)]; }; }},
    {"01101101iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->ramData = (h->ramData & 0xff00ff) | h->dataRAM[h->dataAddress(h->ramPointer + i)] << 8; }; }},
    {"01101110iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->ramData = (h->ramData & 0x00ffff) | h->dataRAM[h->dataAddress(h->ramPointer + i)] << 16; }; }},
    {"01101111xxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"011100xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->romData = h->dataROM[h->accumulator & 0x3ff]; }; }},
    {"011101kkkkkkkkkk", [](SELF) -> molv::function<void()> { uint16_t k = op & 0x3ff; return [=] { h->romData = h->dataROM[k]; }; }},
    {"011110xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"01111100iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->pageRegister = (h->pageRegister & 0x7f00) | i; }; }},
    {"01111101xiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = op & 0x7f; return [=] { h->pageRegister = (h->pageRegister & 0x00ff) | i << 8; }; }},
    {"0111111xxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"100000ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->accumulator = h->arithmetic(h->shifted(s), h->readRegister(r), true); }; }},
    {"100001ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->accumulator = h->arithmetic(h->shifted(s), i, true); }; }},
    {"100010ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->accumulator = h->arithmetic(h->readRegister(r), h->shifted(s), false); }; }},
    {"100011ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->accumulator = h->arithmetic(i, h->shifted(s), false); }; }},
    {"100100ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->accumulator = h->arithmetic(h->shifted(s), h->readRegister(r), false); }; }},
    {"100101ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->accumulator = h->arithmetic(h->shifted(s), i, false); }; }},
    {"100110xxxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] {
      // Both factors are signed, and widening to 64 bits first keeps the full product. -1 times 2
      // is stored as 0xfffffffffffe, which registers 1 and 2 then return as 0xffffff and 0xfffffe.
      // No flag changes.
      h->product = uint64_t(int64_t(sign24(h->readRegister(r))) * sign24(h->accumulator)) & 0xffffffffffffull; }; }},
    {"100111xxiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] {
      // The immediate is unsigned while the accumulator is signed: 0xff means 255, so with an
      // accumulator of -1 the product is -255, stored as 0xffffffffff01.
      h->product = uint64_t(int64_t(i) * sign24(h->accumulator)) & 0xffffffffffffull; }; }},
    {"101000ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->logic(~(h->readRegister(r) ^ h->shifted(s))); }; }},
    {"101001ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->logic(~(i ^ h->shifted(s))); }; }},
    {"101010ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->logic(h->readRegister(r) ^ h->shifted(s)); }; }},
    {"101011ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->logic(i ^ h->shifted(s)); }; }},
    {"101100ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->logic(h->readRegister(r) & h->shifted(s)); }; }},
    {"101101ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->logic(i & h->shifted(s)); }; }},
    {"101110ssxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R, s = S; return [=] { h->logic(h->readRegister(r) | h->shifted(s)); }; }},
    {"101111ssiiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I, s = S; return [=] { h->logic(i | h->shifted(s)); }; }},
    // Shifts: op 0 logical right, 1 arithmetic right, 2 rotate right, 3 left;
    // the count from a register (r) or the opcode (c).
    {"110000xxxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->shiftBy(0, h->readRegister(r) & 31); }; }},
    {"110001xxxxxccccc", [](SELF) -> molv::function<void()> { uint8_t c = op & 31; return [=] { h->shiftBy(0, c); }; }},
    {"110010xxxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->shiftBy(1, h->readRegister(r) & 31); }; }},
    {"110011xxxxxccccc", [](SELF) -> molv::function<void()> { uint8_t c = op & 31; return [=] { h->shiftBy(1, c); }; }},
    {"110100xxxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->shiftBy(2, h->readRegister(r) & 31); }; }},
    {"110101xxxxxccccc", [](SELF) -> molv::function<void()> { uint8_t c = op & 31; return [=] { h->shiftBy(2, c); }; }},
    {"110110xxxrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->shiftBy(3, h->readRegister(r) & 31); }; }},
    {"110111xxxxxccccc", [](SELF) -> molv::function<void()> { uint8_t c = op & 31; return [=] { h->shiftBy(3, c); }; }},
    {"11100000xrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->writeRegister(r, h->accumulator); }; }},
    {"11100001xrrrrrrr", [](SELF) -> molv::function<void()> { uint8_t r = R; return [=] { h->writeRegister(r, h->busData); }; }},
    {"1110001xxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"111001xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"11101000xxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->dataRAM[h->dataAddress(h->accumulator)] = uint8_t(h->ramData); }; }},
    {"11101001xxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->dataRAM[h->dataAddress(h->accumulator)] = uint8_t(h->ramData >> 8); }; }},
    {"11101010xxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->dataRAM[h->dataAddress(h->accumulator)] = uint8_t(h->ramData >> 16); }; }},
    {"11101011xxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"11101100iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->dataRAM[h->dataAddress(h->ramPointer + i)] = uint8_t(h->ramData); }; }},
    {"11101101iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->dataRAM[h->dataAddress(h->ramPointer + i)] = uint8_t(h->ramData >> 8); }; }},
    {"11101110iiiiiiii", [](SELF) -> molv::function<void()> { uint8_t i = I; return [=] { h->dataRAM[h->dataAddress(h->ramPointer + i)] = uint8_t(h->ramData >> 16); }; }},
    {"11101111xxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"111100xxxxxxnnnn", [](SELF) -> molv::function<void()> { uint8_t n = op & 15; return [=] {
      // The old accumulator is held in a local because both sides of the exchange are overwritten.
      uint32_t a = h->accumulator; h->accumulator = h->generalRegisters[n] & 0xffffff; h->generalRegisters[n] = a; }; }},
    {"111101xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)h; (void)op; return [] {}; }},
    {"111110xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] {
      // The flags, product, busData and general registers are left as they are.
      h->accumulator = 0; h->pageRegister = 0; h->ramData = 0; h->ramPointer = 0; }; }},
    {"111111xxxxxxxxxx", [](SELF) -> molv::function<void()> { (void)op; return [=] { h->halt(); }; }},
  };
#undef SELF
#undef R
#undef I
#undef S
#undef F

  for(uint32_t p = 0; p < Patterns; p++) {
    // Character b stands for bit 15 - b. A row starting 000010 followed by letters gives mask
    // 0xfc00 and value 0x0800, and so claims the 1,024 opcodes 0x0800-0x0bff.
    uint16_t mask = 0, value = 0;
    for(uint32_t b = 0; b < 16; b++) {
      char c = patterns[p].bits[b];
      if(c == '0' || c == '1') {
        mask |= 1 << (15 - b);
        if(c == '1') value |= 1 << (15 - b);
      }
    }
    for(uint32_t op = 0; op < 65536; op++) {
      if((op & mask) != value) continue;
      // Two rows that accept the same opcode stop the program here, instead of the later row
      // silently replacing the earlier.
      if(instructionTable[op]) {
        std::fprintf(stderr, "HG51B: opcode %04x bound twice\n", op);
        std::abort();
      }
      // make runs once for each opcode, so field decoding costs nothing at run time. The handler
      // keeps a pointer to this object, which therefore has to stay at its address; the deleted
      // copy operations help to ensure that.
      instructionTable[op] = patterns[p].make(this, Op(op));
      patternOf[op] = uint8_t(p);
    }
  }
  // executeInstruction() calls its entry without testing it, so a gap in the patterns has to be
  // caught here.
  for(uint32_t op = 0; op < 65536; op++) {
    if(!instructionTable[op]) {
      std::fprintf(stderr, "HG51B: opcode %04x unbound\n", op);
      std::abort();
    }
  }
}

// The callers limit count to 0-31, but the register has 24 bits, so each kind has its own answer
// for the counts beyond that.
auto HG51B::shiftBy(uint8_t kind, uint32_t count) -> void {
  uint32_t a = accumulator;
  switch(kind) {
  // A count of 24 clears the value; 25 to 31 leave it unchanged.
  case 0: if(count <= 24) a = count == 24 ? 0 : a >> count; break;
  // Counts above 24 act as 0. At 24 only the sign is left, giving 0 or 0xffffff.
  case 1: if(count > 24) count = 0; a = uint32_t(sign24(a) >> count) & 0xffffff; break;
  // Turns within 24 bits: 0x000001 rotated by 1 becomes 0x800000. A count of 24 is a full turn and
  // changes nothing, and neither do higher counts.
  case 2: if(count <= 24) a = count == 24 || count == 0 ? a : ((a >> count) | (a << (24 - count))) & 0xffffff; break;
  // A count of 24 moves every bit past the mask and gives 0; higher counts leave the value alone.
  case 3: if(count <= 24) a = (a << count) & 0xffffff; break;
  }
  accumulator = a;
  // Runs even when the value did not change, so negative and zero always describe the accumulator
  // after a shift. Carry is not touched, and the bits shifted out are lost.
  shiftFlags();
}

}

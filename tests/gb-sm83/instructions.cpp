// The processor's worked cases: where writes land within their cycle, the
// interrupt dispatch when its pushes hit IF or IE, HALT, EI/DI, DAA, ADD SP,
// STOP and illegal opcodes.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

// A DMG by default, ready to run code at 0x100 with its stack at 0xDFF0, so ordinary pushes miss
// the registers and the code. The arrow reaches the machine's own state (m->pc, m->ime), the dot
// the bus around it (m.memory, m.time).
struct Machine : FlatBus {
  explicit Machine(uint32_t model = GB_MODEL_DMG_B) {
    machine->model = model;
    machine->pc = 0x100;
    machine->sp = 0xDFF0;
    interruptRegisters = true;
  }
  GB_machine* operator->() { return machine.get(); }
  // Copies to wherever PC points now, so a test that moves PC must do so before loading.
  void load(std::vector<uint8_t> code) { std::memcpy(memory + machine->pc, code.data(), code.size()); }
  uint8_t a() { return machine->af >> 8; }
  uint8_t f() { return machine->af & 0xff; }
  std::vector<uint32_t> writeTimes() {
    std::vector<uint32_t> times;
    for(auto& access : accesses) {
      if(access.kind == Kind::Write) times.push_back(access.time);
    }
    return times;
  }
};

TEST(SM83WriteTiming, IoWritesLandWhereTheirKindPutsThem) {
  struct Case {
    uint32_t model;
    uint8_t reg;
    std::vector<uint32_t> times;  // clocks after the start of LD (HL),A
  };
  // Each row runs the same store, so {2, 3} means that one instruction wrote the register twice,
  // at clocks 2 and 3.
  const Case cases[] = {
    {GB_MODEL_DMG_B, 0x80, {4}},          // high RAM: plain
    {GB_MODEL_DMG_B, GB_IO_IF, {4}},      // plain: a request raised after it stays
    {GB_MODEL_DMG_B, GB_IO_LCDC, {2, 3}}, // bits 0 and 2 set early, then the value early
    {GB_MODEL_DMG_B, GB_IO_SCX, {3}},     // early
    {GB_MODEL_DMG_B, GB_IO_WX, {4}},      // at the cycle's end
    {GB_MODEL_SGB_NO_SFC, GB_IO_LCDC, {3}},
    {GB_MODEL_DMG_B, GB_IO_STAT, {4, 5}}, // all sources for one clock
    {GB_MODEL_DMG_B, GB_IO_BGP, {2, 3}},  // old OR new, then new
    {GB_MODEL_DMG_B, GB_IO_LYC, {4}},
    {GB_MODEL_SGB_NO_SFC, GB_IO_BGP, {3}},
    {GB_MODEL_SGB2_NO_SFC, GB_IO_OBP1, {3}},
    {GB_MODEL_SGB_NO_SFC, GB_IO_WX, {3}},
    {GB_MODEL_SGB_NO_SFC, GB_IO_IF, {5}},
    {GB_MODEL_CGB_E, GB_IO_IF, {5}},
    {GB_MODEL_CGB_E, GB_IO_LCDC, {4}},
    {GB_MODEL_CGB_E, GB_IO_LYC, {5}},
    {GB_MODEL_CGB_E, GB_IO_BGP, {2}},
    {GB_MODEL_CGB_E, GB_IO_STAT, {4, 5}},
  };
  for(const Case& c : cases) {
    Machine m(c.model);
    m->hl = 0xFF00 | c.reg;
    m->af = 0x1200;
    m.load({0x77});
    m.step();
    EXPECT_EQ(m.writeTimes(), c.times) << std::hex << "model " << c.model << " register " << unsigned(c.reg);
    EXPECT_EQ(m.time, 8u) << "every kind keeps the instruction's length";
    EXPECT_EQ(m.accesses.back().value, 0x12) << "the value written last";
  }
}

TEST(SM83WriteTiming, DmgPaletteShowsOldOrNewForOneClock) {
  Machine m;
  // Old and new share no bits, so their OR, 0x0F | 0xF0 = 0xFF, differs from both and a missing
  // in-between write shows up.
  m->io_bytes[GB_IO_BGP] = 0x0F;
  m->hl = 0xFF47;
  m->af = 0xF000;
  m.load({0x77});
  m.step();
  ASSERT_EQ(m.accesses.size(), 3u);  // the fetch and two writes
  EXPECT_EQ(m.accesses[1].value, 0xFF);
  EXPECT_EQ(m.accesses[2].value, 0xF0);
}

TEST(SM83Interrupts, DispatchWhosePushesReachIfOrIe) {
  struct Case {
    uint16_t sp, pc;
    uint8_t ie, requested;
    uint16_t wantPc;
    uint8_t wantIf;
    const char* what;
  };
  // PC's high byte goes to SP-1, its low byte to SP-2, and bit n of IF & IE leads to 0x40 + 8n.
  // Row two: 0x34 lands on IF after bit 2 was chosen, so IF ends as 0x34 & ~0x04 = 0x30. Row
  // three: IE becomes 0x04, so bit 2 wins over bit 0. Row four: IE becomes 0x02, nothing matches
  // IF 0x01, and PC is 0 with IF untouched.
  const Case cases[] = {
    {0xD000, 0x1234, 0x05, 0x05, 0x0040, 0x04, "plain: the lowest request wins"},
    // The low byte of PC lands on IF; the choice is made from IF before it.
    {0xFF11, 0x1234, 0x05, 0x04, 0x0050, 0x30, "low byte on IF"},
    // The high byte lands on IE and the choice uses the new IE.
    {0x0000, 0x0400, 0x01, 0x05, 0x0050, 0x01, "high byte on IE"},
    {0x0000, 0x0200, 0x01, 0x01, 0x0000, 0x01, "every request cancelled"},
  };
  for(const Case& c : cases) {
    Machine m;
    m->sp = c.sp;
    m->pc = c.pc;
    m->ie_register = c.ie;
    m->io_bytes[GB_IO_IF] = c.requested;
    m->ime = 1;
    m.step();
    EXPECT_EQ(m->pc, c.wantPc) << c.what;
    EXPECT_EQ(m->io_bytes[GB_IO_IF], c.wantIf) << c.what;
    EXPECT_EQ(m->ime, 0) << c.what;
    EXPECT_EQ(m.time, 20u) << c.what;
  }
}

TEST(SM83Interrupts, EiTakesEffectAfterTheNextInstruction) {
  Machine m;
  m.load({0xFB, 0x00, 0x00});  // EI; NOP; NOP
  m->ie_register = 1;
  m->io_bytes[GB_IO_IF] = 1;
  m.step();
  EXPECT_EQ(m->pc, 0x101);
  m.step();
  EXPECT_EQ(m->pc, 0x102) << "the instruction after EI runs first";
  // IME is on by now, so this step dispatches instead of running the NOP at 0x102; the low byte of
  // that address ends up on top of the stack.
  m.step();
  EXPECT_EQ(m->pc, 0x40);
  EXPECT_EQ(m.memory[m->sp], 0x02) << "returns to the second NOP";

  Machine n;
  n.load({0xFB, 0xF3, 0x00, 0x00});  // EI; DI; NOP
  n->ie_register = 1;
  n->io_bytes[GB_IO_IF] = 1;
  for(int i = 0; i < 3; i++) n.step();
  EXPECT_EQ(n->pc, 0x103) << "EI then DI takes no interrupt";
}

TEST(SM83Halt, HaltBugAndHaltWithAPendingInterrupt) {
  Machine m;
  m.load({0x76, 0x3C, 0x00});  // HALT; INC A
  m->ie_register = 1;
  m->io_bytes[GB_IO_IF] = 1;
  // With IME 0 and a request pending, HALT does not stop and the next fetch leaves PC where it is:
  // INC A runs from 0x101 twice, and only the second run moves on to 0x102.
  for(int i = 0; i < 3; i++) m.step();
  EXPECT_EQ(m.a(), 2) << "the byte after HALT runs twice";
  EXPECT_EQ(m->pc, 0x102);
  EXPECT_FALSE(m->halted);

  // EI lets HALT run with IME 1 and a request already there.
  Machine n;
  n.load({0xFB, 0x76, 0x00});
  n->ie_register = 1;
  n->io_bytes[GB_IO_IF] = 1;
  // EI, then HALT, then the dispatch; a handler that returns therefore runs HALT again.
  for(int i = 0; i < 3; i++) n.step();
  EXPECT_EQ(n->pc, 0x40);
  uint16_t pushed = uint16_t(n.memory[n->sp] | n.memory[n->sp + 1] << 8);
  EXPECT_EQ(pushed, 0x101) << "the return address is the HALT itself";
}

TEST(SM83Halt, HaltedDmgSamplesRequestsTwoClocksIntoTheStep) {
  Machine m;
  m.load({0x76});
  m->ie_register = 1;
  m.step();
  ASSERT_TRUE(m->halted);
  m.step();
  EXPECT_EQ(m.time, 4u) << "the first halted step";
  m.step();
  EXPECT_EQ(m.time, 4u);
  EXPECT_TRUE(m->halted);
  // Raised between two steps, so the next one finds IE & IF nonzero. With IME 0 it wakes without a
  // push or a jump, leaving PC just past HALT.
  m->io_bytes[GB_IO_IF] = 1;
  m.step();
  EXPECT_FALSE(m->halted) << "woken without an interrupt (IME 0)";
  EXPECT_EQ(m->pc, 0x101);
}

TEST(SM83Arithmetic, DaaAndAddSp) {
  struct DaaCase {
    std::vector<uint8_t> code;
    uint8_t wantA, wantF;
  };
  // LD A, then ADD or SUB, then DAA, one step each. 0x99 + 0x01 = 0x9A, and adding 0x66 wraps to
  // 0x00 with carry; 0x10 - 0x20 = 0xF0 with borrow, less 0x60 is 0x90; 0x45 + 0x38 = 0x7D, plus
  // 0x06 is 0x83.
  const DaaCase daa[] = {
    {{0x3E, 0x99, 0xC6, 0x01, 0x27}, 0x00, 0x90},  // 99 + 01 = 00, Z and C
    {{0x3E, 0x10, 0xD6, 0x20, 0x27}, 0x90, 0x50},  // 10 - 20 = 90, C kept
    {{0x3E, 0x45, 0xC6, 0x38, 0x27}, 0x83, 0x00},  // 45 + 38 = 83
  };
  for(auto& c : daa) {
    Machine m;
    m.load(c.code);
    for(int i = 0; i < 3; i++) m.step();
    EXPECT_EQ(m.a(), c.wantA);
    EXPECT_EQ(m.f(), c.wantF);
  }
  struct SpCase {
    uint16_t sp;
    uint8_t offset;
    uint16_t want;
    uint8_t wantF;
  };
  // The offset is signed, yet H and C come from adding it unsigned to SP's low byte. 0x00FF with
  // 0xFF (-1) gives 0x00FE, while 0xFF + 0xFF carries out of bits 3 and 7, so F is 0x30; 0x00 +
  // 0xFF carries out of neither.
  const SpCase add[] = {{0x0000, 0xFF, 0xFFFF, 0x00}, {0x00FF, 0xFF, 0x00FE, 0x30}, {0x0FF8, 0x08, 0x1000, 0x30}};
  for(auto& c : add) {
    Machine m;
    m->sp = c.sp;
    // All four flags start set, so one that is left alone shows.
    m->af = 0x00F0;
    m.load({0xE8, c.offset});
    m.step();
    EXPECT_EQ(m->sp, c.want);
    EXPECT_EQ(m.f(), c.wantF) << "Z and N are cleared";
    EXPECT_EQ(m.time, 16u);
  }
}

TEST(SM83Control, StopSwitchesSpeedInOneLongStep) {
  Machine m(GB_MODEL_CGB_E);
  m->io_bytes[GB_IO_KEY1] = 1;
  m.load({0x10, 0x00});
  m.step();
  EXPECT_EQ(m.time, 4u + 131080u);
  EXPECT_TRUE(m->double_speed);
  EXPECT_EQ(m->io_bytes[GB_IO_KEY1], 0);
  EXPECT_EQ(m->pc, 0x102);
}

TEST(SM83Control, StopWithAButtonHeldHaltsForGood) {
  Machine m;
  // Key lines read low when pressed, so the clear bit 0 is a held button.
  m->io_bytes[GB_IO_JOYP] = 0xCE;
  m->ie_register = 0x1F;
  m.load({0x10, 0x00});
  m.step();
  EXPECT_TRUE(m->halted);
  EXPECT_FALSE(m->stopped);
  EXPECT_EQ(m->ie_register, 0);

  Machine n;
  n.load({0x10, 0x00});
  n.step();
  EXPECT_TRUE(n->stopped);
  n.step();
  EXPECT_TRUE(n->stopped) << "no key: still stopped";
  n->io_bytes[GB_IO_JOYP] = 0xEE;
  n.step();
  EXPECT_FALSE(n->stopped);
  // The clock restarts with each step, so the waking step alone takes all of this.
  EXPECT_EQ(n.time, 4u + 131072u + 8u);
}

TEST(SM83Control, IllegalOpcodeLogsOnceAndHalts) {
  Machine m;
  m.load({0xD3});
  m->ie_register = 0x1F;
  m.step();
  // IE is cleared along with the halt, so these steps neither wake the processor nor log again.
  for(int i = 0; i < 5; i++) m.step();
  EXPECT_EQ(m.logged, 1u);
  EXPECT_TRUE(m->halted);
  EXPECT_EQ(m->ie_register, 0);
}

}  // namespace
}  // namespace tarquil::test

// A branch to itself in work RAM, run from chosen beam positions with its
// iterations counted off and with every one stepped: both runs reach the
// same clock at an instruction boundary with the same S-CPU state, byte for
// byte (bus latches, controller reading, math unit and all).

#include <initializer_list>
#include <utility>
#include <vector>

#include "console.hpp"

namespace tarquil::test {
namespace {

struct Poke {
  uint32_t address;  // work RAM offset
  std::vector<uint8_t> bytes;
};

struct LoopCase {
  const char* name;
  std::vector<Poke> code;
  uint32_t pc;            // where the run starts, 24-bit
  bool emulation;
  bool carry;
  uint32_t line, hcounter;
  uint32_t clockCounter;  // its phase against the controller-reading ticks
  bool autoRead;
  uint32_t hdmaLineClock; // 0: no HDMA
  bool multiply;          // a multiplication still running at the start
};

class BranchLoop : public Console {
protected:
  auto prepare(const LoopCase& c, bool skip) -> void {
    cpu.power(false);
    cpu.resetDue = cpu.interruptDue = false;
    for(auto& poke : c.code) {
      for(uint32_t n = 0; n < poke.bytes.size(); n++) cpu.wram[poke.address + n] = poke.bytes[n];
    }
    cpu.r.pc = c.pc;
    cpu.r.e = c.emulation;
    cpu.r.p.c = c.carry;
    place(c.line, c.hcounter);
    cpu.vblankPolled = c.line >= 225;
    cpu.clockCounter = c.clockCounter;
    cpu.autoReadEnabled = c.autoRead;
    if(c.hdmaLineClock) {
      cpu.channels[1].hdmaEnabled = 1;
      cpu.channels[1].lineCounter = 0x81;
      cpu.hdmaSetupRaised = true;
      cpu.hdmaLineClock = c.hdmaLineClock;
    }
    if(c.multiply) {
      cpu.writeIO(0x4202, 0x93);
      cpu.writeIO(0x4203, 0x57);
    }
    cpu.skipBranchLoops = skip;
  }

  auto state() -> std::vector<uint8_t> {
    molv::serializer s(CPU::StateSize);
    cpu.serialize(s);
    return {s.data(), s.data() + s.size()};
  }

  void TearDown() override {
    cpu.skipBranchLoops = true;
    Console::TearDown();
  }
};

// About three lines: refreshes, HDMA positions and line ends on the way.
constexpr uint32_t Span = 4000;

TEST_F(BranchLoop, CountedOffRunsEndAsSteppedOnes) {
  const std::vector<uint8_t> bra{0x80, 0xfe}, brl{0x82, 0xfd, 0xff}, bcs{0xb0, 0xfe};
  const LoopCase cases[] = {
    {"BRA before the refresh", {{0x1000, bra}}, 0x7e1000, false, false, 100, 100, 0, false, 0, false},
    {"BRL over an HDMA line", {{0x1000, brl}}, 0x7e1000, false, false, 100, 900, 0, false, 1104, false},
    {"BCS in the vertical blank's controller reading", {{0x1000, bcs}}, 0x7e1000, true, true, 230, 40, 0x36,
     true, 0, false},
    {"emulation mode at a page end", {{0x10ff, bra}}, 0x0010ff, true, false, 100, 500, 0, false, 0, false},
    {"the math unit running", {{0x1000, bra}}, 0x7e1000, false, false, 100, 100, 0, false, 0, true},
    // BRL +254 lands on a BCS that falls through to a BRL to itself.
    {"BCS not taken", {{0x0f00, {0x82, 0xfe, 0x00}}, {0x1001, {0xb0, 0xfe, 0x82, 0xfd, 0xff}}}, 0x7e0f00, false,
     false, 100, 100, 0, false, 0, false},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c, true);
    uint32_t start = cpu.clockCounter;
    uint32_t counted = 0;
    while(cpu.clockCounter - start < Span) cpu.main(), counted++;
    uint32_t end = cpu.clockCounter;
    auto skipped = state();

    prepare(c, false);
    uint32_t stepped = 0;
    while(cpu.clockCounter - start < end - start) cpu.main(), stepped++;
    EXPECT_EQ(cpu.clockCounter, end);
    EXPECT_TRUE(state() == skipped);
    EXPECT_LT(counted * 4, stepped) << "the loop counted off";
  }
}

}
}

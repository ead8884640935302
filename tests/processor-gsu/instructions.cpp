// The GSU's instructions: results and flags per prefix state, the order of
// their effects, the prefix rules, the delay slot, STOP and the clock steps.

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fake-host.hpp"

namespace tarquil::test {
namespace {

using GSU = Processor::GSU;
constexpr uint16_t Z = GSU::Z, CY = GSU::CY, S = GSU::S, OV = GSU::OV;
constexpr uint16_t A1 = GSU::ALT1, A2 = GSU::ALT2, A3 = GSU::ALT1 | GSU::ALT2;

// One row loads registers, runs one opcode and checks one register. Bits in flagsSet must end as 1
// and bits in flagsClear as 0. A flag named in neither mask is not checked at all, so the LINK
// row, with both masks 0, checks only its result.
struct AluCase {
  const char* name;
  uint16_t prefix;  // ALT1 / ALT2 bits set before the opcode
  uint8_t opcode;
  // Register numbers the opcode reads from and writes to, put in place directly instead of by
  // running FROM, TO or WITH first. 0 stands for the default r0.
  uint32_t sreg, dreg;
  std::vector<std::pair<uint32_t, uint16_t>> registers;
  bool carry;
  // Can differ from dreg, because some opcodes name their own target: INC r5 writes r5, LINK
  // writes r11, and LMULT leaves its low half in r4.
  uint32_t resultRegister;
  uint16_t result;
  uint16_t flagsSet;
  uint16_t flagsClear;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it when it prints a
// parameter. Without it a failing case would show the raw bytes of the struct.
auto PrintTo(const AluCase& c, std::ostream* out) -> void { *out << c.name; }

// Constant operands are the opcode's low nibble: 0x55 under ALT2 gives 0x7fff + 5 = 0x8004. MERGE
// joins the high bytes of r7 and r8 and sets Z the other way round from the other opcodes: 0x1234
// sets it, while 0x0f0f, whose high nibbles are both 0, does not. FMULT of 1 by 0x8000 is
// 0xffff8000, so the result is 0xffff and bit 15 of the product becomes the carry. LMULT of 0x0100
// by 0x1234 is 0x00123400, and with r4 as destination the high half 0x0012 wins over the low half
// 0x3400.
const AluCase aluCases[] = {
  {"AddWrapsToZeroWithCarry", 0, 0x51, 0, 0, {{0, 0xffff}, {1, 1}}, false, 0, 0x0000, Z | CY, S | OV},
  {"AddConstantOverflows", A2, 0x55, 0, 0, {{0, 0x7fff}}, false, 0, 0x8004, S | OV, Z | CY},
  {"AdcAddsTheCarry", A1, 0x51, 0, 0, {{0, 1}, {1, 1}}, true, 0, 0x0003, 0, Z | CY | S | OV},
  {"AddConstantIgnoresCarry", A2, 0x51, 0, 0, {{0, 1}}, true, 0, 0x0002, 0, CY},
  {"SubRegister", 0, 0x63, 0, 0, {{0, 2}, {3, 5}}, false, 0, 0xfffd, S, Z | CY | OV},
  {"SubConstantUnderAlt2", A2, 0x63, 0, 0, {{0, 10}, {3, 100}}, false, 0, 0x0007, CY, Z | S | OV},
  {"CmpUnderAlt3WritesNothing", A3, 0x63, 0, 0, {{0, 5}, {3, 5}}, false, 0, 0x0005, Z | CY, S | OV},
  {"SbcBorrowsWithoutCarry", A1, 0x63, 0, 0, {{0, 5}, {3, 2}}, false, 0, 0x0002, CY, Z | S},
  {"SubSignedOverflow", 0, 0x61, 0, 0, {{0, 0x8000}, {1, 1}}, false, 0, 0x7fff, OV | CY, S | Z},
  {"LsrAlwaysClearsSign", 0, 0x03, 0, 0, {{0, 0x8001}}, false, 0, 0x4000, CY, S | Z},
  {"RolTakesTheCarry", 0, 0x04, 0, 0, {{0, 0x8000}}, true, 0, 0x0001, CY, S | Z},
  {"RorSignIsTheOldCarry", 0, 0x97, 0, 0, {{0, 0x0001}}, true, 0, 0x8000, S | CY, Z},
  {"AsrOfMinusOneStays", 0, 0x96, 0, 0, {{0, 0xffff}}, false, 0, 0xffff, S | CY, Z},
  {"Div2OfMinusOneIsZero", A1, 0x96, 0, 0, {{0, 0xffff}}, false, 0, 0x0000, CY | Z, S},
  {"Div2OfMinusThree", A1, 0x96, 0, 0, {{0, 0xfffd}}, false, 0, 0xfffe, CY | S, Z},
  {"MergeFlagsFromHighBits", 0, 0x70, 0, 0, {{7, 0x1200}, {8, 0x3400}}, false, 0, 0x1234, CY | Z, OV | S},
  {"MergeZeroFlagClearWithLowNibbles", 0, 0x70, 0, 0, {{7, 0x0f00}, {8, 0x0f00}}, false, 0, 0x0f0f, 0, Z | OV | S | CY},
  {"MergeAllFlags", 0, 0x70, 0, 0, {{7, 0xc000}, {8, 0x0000}}, false, 0, 0xc000, OV | S | CY | Z, 0},
  {"SexOfNegativeByte", 0, 0x95, 0, 0, {{0, 0x1280}}, false, 0, 0xff80, S, Z},
  {"LobKeepsLowByte", 0, 0x9e, 0, 0, {{0, 0x1280}}, false, 0, 0x0080, S, Z},
  {"HibTakesHighByte", 0, 0xc0, 0, 0, {{0, 0x8012}}, false, 0, 0x0080, S, Z},
  {"SwapBytes", 0, 0x4d, 0, 0, {{0, 0x1234}}, false, 0, 0x3412, 0, S | Z},
  {"NotOfZero", 0, 0x4f, 0, 0, {{0, 0}}, false, 0, 0xffff, S, Z},
  {"MultSigned", 0, 0x81, 0, 0, {{0, 0x00ff}, {1, 0x0002}}, false, 0, 0xfffe, S, Z},
  {"UmultUnsigned", A1, 0x81, 0, 0, {{0, 0x00ff}, {1, 0x0002}}, false, 0, 0x01fe, 0, S | Z},
  {"MultConstant", A2, 0x83, 0, 0, {{0, 0x00fe}}, false, 0, 0xfffa, S, Z},
  {"FmultHighHalf", 0, 0x9f, 0, 0, {{0, 0x4000}, {6, 0x4000}}, false, 0, 0x1000, 0, S | Z | CY},
  {"FmultCarryIsBit15", 0, 0x9f, 0, 0, {{0, 0x0001}, {6, 0x8000}}, false, 0, 0xffff, S | CY, Z},
  {"LmultIntoR4KeepsHighHalf", A1, 0x9f, 0, 4, {{0, 0x0100}, {6, 0x1234}}, false, 4, 0x0012, 0, S | Z},
  {"LmultLowHalfInR4", A1, 0x9f, 0, 0, {{0, 0x0100}, {6, 0x1234}}, false, 4, 0x3400, 0, S | Z},
  {"BicClearsOperandBits", A1, 0x71, 0, 0, {{0, 0xffff}, {1, 0x00f0}}, false, 0, 0xff0f, S, Z},
  {"AndConstant", A2, 0x76, 0, 0, {{0, 0x00ff}}, false, 0, 0x0006, 0, S | Z},
  {"XorConstantUnderAlt3", A3, 0xc5, 0, 0, {{0, 0x000f}}, false, 0, 0x000a, 0, S | Z},
  {"OrRegister", 0, 0xc2, 0, 0, {{0, 0x8000}, {2, 0x0001}}, false, 0, 0x8001, S, Z},
  {"IncWraps", 0, 0xd5, 0, 0, {{5, 0xffff}}, false, 5, 0x0000, Z, S},
  {"DecWraps", 0, 0xe5, 0, 0, {{5, 0x0000}}, false, 5, 0xffff, S, Z},
  {"SourceAndDestinationFromPrefix", 0, 0x51, 2, 3, {{2, 0x0010}, {1, 0x0001}, {3, 0x5555}}, false, 3, 0x0011, 0, 0},
  {"LinkAddsTheNibble", 0, 0x94, 0, 0, {{15, 0x1000}}, false, 11, 0x1004, 0, 0},
};

class GSUAlu : public testing::TestWithParam<AluCase> {};

TEST_P(GSUAlu, ResultAndFlags) {
  auto& c = GetParam();
  auto gsu = std::make_unique<FakeGSU>();
  for(auto& [n, value] : c.registers) gsu->r[n] = value;
  // The whole status register is replaced, so CY is the only result flag that can be set
  // beforehand. Any other flag found set afterwards was raised by the opcode.
  gsu->sfr = uint16_t(c.prefix | (c.carry ? CY : 0));
  gsu->sreg = c.sreg;
  gsu->dreg = c.dreg;
  // The opcode goes straight to instruction() without a fetch, so r15 keeps the value the row gave
  // it: LINK with nibble 4 and r15 = 0x1000 stores 0x1004.
  gsu->instruction(c.opcode);

  EXPECT_EQ(gsu->r[c.resultRegister].data, c.result);
  EXPECT_EQ(gsu->sfr & c.flagsSet, c.flagsSet) << std::hex << "sfr " << gsu->sfr;
  EXPECT_EQ(gsu->sfr & c.flagsClear, 0) << std::hex << "sfr " << gsu->sfr;
  // Every one of these ends its prefix.
  EXPECT_EQ(gsu->sfr & (A3 | GSU::B), 0);
  // Both selections must fall back to r0, or the next opcode would still use the registers chosen
  // for this one.
  EXPECT_EQ(gsu->sreg, 0u);
  EXPECT_EQ(gsu->dreg, 0u);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GSUAlu, testing::ValuesIn(aluCases),
  [](const testing::TestParamInfo<AluCase>& info) { return std::string(info.param.name); });

// WITH sets B and selects r3 as source and destination. A branch must leave that state alone,
// because only with B still set does 0x14 in the delay slot copy r3 to r4 instead of just
// selecting r4.
TEST(GSUPrefix, WithThenBranchKeepsThePrefixForTheDelaySlot) {
  auto gsu = std::make_unique<FakeGSU>();
  gsu->r[3] = 0x4321;
  // WITH r3; BRA +2; TO r4 (delay slot: MOVE r4, r3); skipped; target.
  gsu->poke(0, {0x23, 0x05, 0x02, 0x14, 0xd6, 0xd7});
  gsu->run(4);  // power's NOP, WITH, BRA, the slot
  EXPECT_EQ(gsu->r[4].data, 0x4321);
  EXPECT_EQ(gsu->sfr & GSU::B, 0);
  // The displacement counts from the delay slot at address 3, so +2 lands on 0xd7 (INC r7) at
  // address 5 and passes over 0xd6 (INC r6) at address 4.
  gsu->run();
  EXPECT_EQ(gsu->r[6].data, 0) << "the skipped byte ran";
  EXPECT_EQ(gsu->r[7].data, 1) << "the target did not run";
}

TEST(GSUPrefix, FromWithAndWithoutB) {
  auto gsu = std::make_unique<FakeGSU>();
  gsu->r[5] = 0x0080;
  // With B set, 0xb5 is a move into the selected destination. B and the destination are set by
  // hand here, as WITH r2 would leave them.
  gsu->sfr = GSU::B;
  gsu->sreg = gsu->dreg = 2;
  gsu->instruction(0xb5);  // MOVES r2, r5
  EXPECT_EQ(gsu->r[2].data, 0x0080);
  // OV takes bit 7 of the moved value, which is set in 0x0080.
  EXPECT_TRUE(gsu->sfr & OV);
  EXPECT_FALSE(gsu->sfr & GSU::B);

  // The move ended the prefix and cleared B, so the same opcode now only selects a source.
  gsu->instruction(0xb5);  // FROM r5: selects only
  EXPECT_EQ(gsu->sreg, 5u);
  EXPECT_EQ(gsu->dreg, 0u);
  gsu->instruction(0x3d);  // ALT1
  gsu->instruction(0x3e);  // ALT2 on top: ALT3
  EXPECT_EQ(gsu->sfr & A3, A3);
  EXPECT_EQ(gsu->sreg, 5u) << "ALT prefixes keep the selected registers";
}

TEST(GSUBranch, DelaySlotRunsAndConditionsMatchTheFlags) {
  struct Case { uint8_t opcode; uint16_t flags; bool taken; };
  // Each row gives the flags at the moment of the branch. 0x06 is taken when S equals OV, so S
  // with OV passes and S alone does not, and 0x07 is its opposite. The later opcodes come in pairs
  // that test one flag each: Z, S, CY, then OV.
  const Case cases[] = {
    {0x05, 0, true}, {0x06, S | OV, true}, {0x06, S, false}, {0x07, S, true}, {0x07, 0, false},
    {0x08, 0, true}, {0x09, 0, false}, {0x0a, S, false}, {0x0b, S, true}, {0x0c, CY, false},
    {0x0d, CY, true}, {0x0e, 0, true}, {0x0f, 0, false},
  };
  for(auto& c : cases) {
    auto gsu = std::make_unique<FakeGSU>();
    // branch +2; INC r1 (slot); INC r2; INC r3 (target); INC r4
    gsu->poke(0, {c.opcode, 0x02, 0xd1, 0xd2, 0xd3, 0xd4});
    gsu->run();  // the NOP that power leaves in the pipeline
    // Set after the leftover NOP and before the branch, so the branch sees exactly these flags.
    // The INCs change flags only once the decision is made.
    gsu->sfr = c.flags;
    gsu->run(4);
    SCOPED_TRACE(testing::Message() << "opcode " << int(c.opcode) << " flags " << c.flags);
    EXPECT_EQ(gsu->r[1].data, 1) << "delay slot";
    // Four steps cover the branch, the slot and two more opcodes: r3 and r4 when taken, r2 and r3
    // when not. r3 is therefore 1 either way, and r2 and r4 tell the two paths apart.
    EXPECT_EQ(gsu->r[2].data, c.taken ? 0 : 1);
    EXPECT_EQ(gsu->r[3].data, 1);
    EXPECT_EQ(gsu->r[4].data, c.taken ? 1 : 0);
  }
}

TEST(GSUBranch, JumpsAlsoRunTheByteAfterThem) {
  auto gsu = std::make_unique<FakeGSU>();
  gsu->r[9] = 0x0010;
  gsu->poke(0, {0x99, 0xd1, 0xd2});  // JMP r9; INC r1; INC r2
  gsu->poke(0x10, {0xd3});
  // The four steps are the NOP left by power, JMP, the INC r1 behind it and the INC r3 at 0x0010.
  gsu->run(4);
  EXPECT_EQ(gsu->r[1].data, 1);
  EXPECT_EQ(gsu->r[2].data, 0);
  EXPECT_EQ(gsu->r[3].data, 1);

  gsu->sfr = A1;
  gsu->r[9] = 0x0045;  // LJMP: bank from r9, address from Sreg
  gsu->r[0] = 0x1234;
  gsu->instruction(0x99);
  EXPECT_EQ(gsu->pbr, 0x45);
  EXPECT_EQ(gsu->r[15].data, 0x1234);
  // The cache base is the new address with its low four bits cleared: 0x1234 gives 0x1230.
  EXPECT_EQ(gsu->cbr, 0x1230);
  // The count covers the whole test, so the plain JMP above must not have flushed the cache.
  EXPECT_EQ(gsu->flushes, 1u);
}

TEST(GSULoop, CountsDownAndJumpsWhileNotZero) {
  auto gsu = std::make_unique<FakeGSU>();
  gsu->r[12] = 2;
  gsu->r[13] = 0x0040;
  gsu->r[15] = 0x0100;
  gsu->instruction(0x3c);
  EXPECT_EQ(gsu->r[12].data, 1);
  EXPECT_EQ(gsu->r[15].data, 0x0040);
  // Put back so that a loop that falls through can be told from one that jumped: r15 must stay
  // 0x0100 this time.
  gsu->r[15] = 0x0100;
  gsu->instruction(0x3c);
  EXPECT_EQ(gsu->r[12].data, 0);
  EXPECT_TRUE(gsu->sfr & Z);
  EXPECT_EQ(gsu->r[15].data, 0x0100);
}

TEST(GSUMemory, LoadsAndStoresThroughTheRamBuffer) {
  auto gsu = std::make_unique<FakeGSU>();
  // RAM address 0x0010 in bank 0 lies at 0x700010 on the test bus, low byte first.
  gsu->poke(0x700010, {0x34, 0x12});
  gsu->r[0] = 0x0010;
  gsu->instruction(0x40);  // LDW (r0) into r0: the high byte comes from the latched address
  EXPECT_EQ(gsu->r[0].data, 0x1234);
  EXPECT_EQ(gsu->ramaddr, 0x0010);

  gsu->r[1] = 0x0021;
  gsu->sfr = A1;
  gsu->instruction(0x41);  // LDB (r1)
  // The byte at 0x0021 is 0, and r0 held 0x1234 before, so this also shows that a byte load clears
  // the high half.
  EXPECT_EQ(gsu->r[0].data, 0x0000);

  gsu->log.clear();
  gsu->r[0] = 0xbeef;
  gsu->r[2] = 0x0031;
  gsu->instruction(0x32);  // STW (r2): the second byte at address XOR 1
  gsu->sfr = A1;
  gsu->instruction(0x32);  // STB (r2)
  gsu->instruction(0x90);  // SBK at the latched address
  // The log is in decimal. r2 = 0x31 is 49, and 0x31 XOR 1 is 48; 0xbeef splits into 239 (0xef)
  // and 190 (0xbe). SBK repeats the word store at 49 and 48 because the byte store left 0x31
  // latched.
  EXPECT_EQ(gsu->log, (std::vector<std::string>{"st 49=239", "st 48=190", "st 49=239", "st 49=239", "st 48=190"}));
}

TEST(GSUMemory, ImmediateForms) {
  auto gsu = std::make_unique<FakeGSU>();
  gsu->poke(0x700080, {0x78, 0x56});
  gsu->poke(0x701234, {0xcd, 0xab});
  // IBT r3,#$fe; LMS r4,($0080); IWT r5,#$1234; LM r6,($1234); SMS r5,($0010)
  gsu->poke(0, {0xa3, 0xfe, 0x3d, 0xa4, 0x40, 0xf5, 0x34, 0x12, 0x3d, 0xf6, 0x34, 0x12, 0x3e, 0xa5, 0x08});
  // Nine steps are power's NOP, the five loads and stores, and the three ALT prefixes, which each
  // take a step of their own. The short forms hold half the address: operand 0x40 reads 0x0080 and
  // 0x08 writes 0x0010. IBT sign-extends its byte, so 0xfe becomes 0xfffe.
  gsu->run(9);
  EXPECT_EQ(gsu->r[3].data, 0xfffe);
  EXPECT_EQ(gsu->r[4].data, 0x5678);
  EXPECT_EQ(gsu->r[5].data, 0x1234);
  EXPECT_EQ(gsu->r[6].data, 0xabcd);
  EXPECT_EQ(gsu->memory[0x700010], 0x34);
  EXPECT_EQ(gsu->memory[0x700011], 0x12);
  EXPECT_EQ(gsu->ramaddr, 0x0010);
}

TEST(GSUMemory, RomBufferForms) {
  struct Case { uint16_t prefix; uint16_t expected; };
  // The buffered byte 0x81 meets r0 = 0x1234. No prefix zero-extends it, ALT1 puts it above the
  // source's low byte (0x8134), ALT2 puts it below the source's high byte (0x1281), and ALT3
  // sign-extends it (0xff81).
  const Case cases[] = {{0, 0x0081}, {A1, 0x8134}, {A2, 0x1281}, {A3, 0xff81}};
  for(auto& c : cases) {
    auto gsu = std::make_unique<FakeGSU>();
    gsu->romdr = 0x81;
    gsu->r[0] = 0x1234;
    gsu->sfr = c.prefix;
    gsu->instruction(0xef);
    EXPECT_EQ(gsu->r[0].data, c.expected) << "prefix " << c.prefix;
  }
  auto gsu = std::make_unique<FakeGSU>();
  gsu->r[0] = 0x00ff;
  gsu->sfr = A3;
  gsu->instruction(0xdf);  // ROMB
  // The ROM bank keeps seven bits of the source, so 0xff becomes 0x7f.
  EXPECT_EQ(gsu->rombr, 0x7f);
  gsu->sfr = A2;
  gsu->instruction(0xdf);  // RAMB
  EXPECT_TRUE(gsu->rambr);
  EXPECT_EQ(gsu->log, (std::vector<std::string>{"syncrom", "syncram"}));
}

TEST(GSUPixels, PlotAdvancesXAndRpixClearsSign) {
  auto gsu = std::make_unique<FakeGSU>();
  gsu->r[1] = 0x01ff;
  gsu->r[2] = 0x0203;
  gsu->instruction(0x4c);
  // The increment works on all 16 bits, while the plotted position uses the low bytes only: 0x01ff
  // plots x = 255, then r1 becomes 0x0200 and the following RPIX reads x = 0.
  EXPECT_EQ(gsu->r[1].data, 0x0200);
  gsu->pixel = 0xff;
  // S is set beforehand so that its clearing can be seen.
  gsu->sfr = A1 | S;
  gsu->instruction(0x4c);
  EXPECT_EQ(gsu->r[0].data, 0x00ff);
  EXPECT_FALSE(gsu->sfr & S);
  EXPECT_EQ(gsu->log, (std::vector<std::string>{"plot 255,3", "rpix 0,3"}));

  // Five low bits, one for each of the five option fields checked below.
  gsu->r[0] = 0x001f;
  gsu->sfr = A1;
  gsu->instruction(0x4e);  // CMODE
  EXPECT_TRUE(gsu->por.obj && gsu->por.freezehigh && gsu->por.highnibble && gsu->por.dither && gsu->por.transparent);
}

TEST(GSUStop, RaisesTheInterruptUnlessMasked) {
  for(bool masked : {false, true}) {
    auto gsu = std::make_unique<FakeGSU>();
    gsu->sfr = GSU::G;
    gsu->cfgr.irq = masked;
    // Any byte other than the NOP would do. STOP must replace it with 0x01, so the prefetched
    // opcode is not what runs at the next start.
    gsu->pipeline = 0x55;
    gsu->instruction(0x00);
    EXPECT_FALSE(gsu->sfr & GSU::G);
    EXPECT_EQ(bool(gsu->sfr & GSU::IRQ), !masked);
    EXPECT_EQ(gsu->stops, masked ? 0u : 1u);
    EXPECT_EQ(gsu->pipeline, 0x01);
  }
}

TEST(GSUCache, CacheInstructionSetsTheBaseOnce) {
  auto gsu = std::make_unique<FakeGSU>();
  gsu->r[15] = 0x1234;
  gsu->instruction(0x02);
  EXPECT_EQ(gsu->cbr, 0x1230);
  // The base would come out as 0x1230 again, so the second CACHE must not flush what is already
  // cached.
  gsu->instruction(0x02);
  EXPECT_EQ(gsu->flushes, 1u);
}

TEST(GSUClocks, MultiplyCosts) {
  struct Case { uint8_t opcode; uint16_t prefix; bool ms0; bool clsr; uint32_t clocks; };
  // Without ms0, setting clsr halves the cost: 2 to 1 for 0x81 and 14 to 7 for 0x9f. With ms0,
  // 0x81 adds nothing and 0x9f drops to 6, or 3 with clsr. No opcode is fetched here, so the
  // counts hold only the cost of the multiplication itself.
  const Case cases[] = {
    {0x81, 0, false, false, 2}, {0x81, 0, false, true, 1}, {0x81, 0, true, false, 0}, {0x81, A1, false, false, 2},
    {0x9f, 0, false, false, 14}, {0x9f, 0, false, true, 7}, {0x9f, 0, true, false, 6}, {0x9f, A1, true, true, 3},
  };
  for(auto& c : cases) {
    auto gsu = std::make_unique<FakeGSU>();
    gsu->cfgr.ms0 = c.ms0;
    gsu->clsr = c.clsr;
    gsu->sfr = c.prefix;
    gsu->instruction(c.opcode);
    EXPECT_EQ(gsu->clocks(), c.clocks) << "opcode " << int(c.opcode) << " ms0 " << c.ms0 << " clsr " << c.clsr;
  }
}

TEST(GSURegisters, WritesMarkModifiedAndPowerClears) {
  auto gsu = std::make_unique<FakeGSU>();
  gsu->instruction(0xde);  // INC r14
  EXPECT_TRUE(gsu->r[14].modified);
  gsu->power();
  // Power must drop the mark left by the INC above, along with those of the other registers.
  for(auto& reg : gsu->r) EXPECT_FALSE(reg.modified);
  EXPECT_EQ(gsu->pipeline, 0x01);
  EXPECT_EQ(gsu->vcr, 4);
}

}
}

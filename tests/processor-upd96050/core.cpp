#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <processor/upd96050/upd96050.hpp>

namespace {

using Processor::uPD96050;

// Instruction words from the encoding: OP/RT fields, JP and LD.
constexpr auto op(uint32_t pselect, uint32_t alu, uint32_t asl, uint32_t dpl, uint32_t dphm, uint32_t rpdcr,
                  uint32_t src, uint32_t dst, uint32_t type = 0) -> uint32_t {
  return type << 22 | pselect << 20 | alu << 16 | asl << 15 | dpl << 13 | dphm << 9 | rpdcr << 8 | src << 4 | dst;
}
constexpr auto jp(uint32_t brch, uint32_t na, uint32_t bank = 0) -> uint32_t { return 2u << 22 | brch << 13 | na << 2 | bank; }
constexpr auto ld(uint32_t id, uint32_t dst) -> uint32_t { return 3u << 22 | id << 6 | dst; }

enum Src : uint32_t { TRB, A, B, TR, DP, RP, RO, SGN, DR, DRNF, SR, SIM, SIL, K, L, MEM };
enum Dst : uint32_t { NON, DA, DB, DTR, DDP, DRP, DDR, DSR, SOL, SOM, DK, KLR, KLM, DL, DTRB, DMEM };

struct Core : ::testing::Test {
  std::unique_ptr<uPD96050> dsp = std::make_unique<uPD96050>();
  void power(uPD96050::Revision revision = uPD96050::Revision::uPD7725) {
    dsp->revision = revision;
    dsp->power();
  }
  // Runs a program from address 0 for |steps| instructions.
  void run(std::initializer_list<uint32_t> program, uint32_t steps) {
    uint32_t n = 0;
    for(auto word : program) dsp->programROM[n++] = word;
    for(uint32_t i = 0; i < steps; i++) dsp->exec();
  }
};

TEST_F(Core, StackWrapsAtSixteen) {
  power();
  // A return with an empty stack reads slot 15.
  dsp->stack[15] = 0x123;
  run({op(0, 0, 0, 0, 0, 0, TRB, NON, 1)}, 1);
  EXPECT_EQ(dsp->sp, 15);
  EXPECT_EQ(uint64_t(dsp->pc), 0x123u);
  // Seventeen nested calls: the last overwrites slot 0.
  power();
  for(uint32_t n = 0; n < 17; n++) dsp->programROM[n] = jp(0x140, n + 1);
  for(uint32_t n = 0; n < 17; n++) dsp->exec();
  EXPECT_EQ(dsp->sp, 1);
  EXPECT_EQ(dsp->stack[0], 17);
}

TEST_F(Core, MoveAfterAluAndDataPointer) {
  power();
  dsp->trb = 0x1234;
  dsp->a = 5;
  // or a with idb, then idb into a: the move wins, the flags stay the ALU's.
  run({op(1, 1, 0, 0, 0, 0, TRB, DA)}, 1);
  EXPECT_EQ(uint16_t(dsp->a), 0x1234);
  EXPECT_FALSE(dsp->flagsA.z);
  EXPECT_FALSE(dsp->flagsA.s0);

  // src dr, dst dr: dr unchanged and rqm raised.
  power();
  dsp->dr = 0xbeef;
  run({op(0, 0, 0, 0, 0, 0, DR, DDR)}, 1);
  EXPECT_EQ(dsp->dr, 0xbeef);
  EXPECT_TRUE(dsp->sr.rqm);

  // The uPD96050's 11-bit dp keeps only bits 4-7 on dpinc.
  power(uPD96050::Revision::uPD96050);
  dsp->dp = 0x12f;
  run({op(0, 0, 0, 1, 0, 0, TRB, NON)}, 1);
  EXPECT_EQ(uint64_t(dsp->dp), 0x020u);
  dsp->pc = 0;
  dsp->dp = 0x12f;
  run({op(0, 0, 0, 1, 1, 0, TRB, NON)}, 1);
  EXPECT_EQ(uint64_t(dsp->dp), 0x030u);

  // klm takes k from dataRAM[dp | 0x40].
  power();
  dsp->dp = 0x05;
  dsp->dataRAM[0x45] = 0x7777;
  dsp->trb = 9;
  run({op(0, 0, 0, 0, 0, 0, TRB, KLM)}, 1);
  EXPECT_EQ(dsp->k, 0x7777);
  EXPECT_EQ(dsp->l, 9);
}

TEST_F(Core, AluEdgeCases) {
  struct Case {
    uint32_t alu;
    uint16_t q;
    uint16_t r;
    bool z, s0, c;
  };
  const Case cases[] = {
    {13, 0x0000, 0x0003, false, false, false},  // shl2: z never set
    {14, 0x0000, 0x000f, false, false, false},  // shl4
    {15, 0x0080, 0x8000, false, true, false},   // xchg
    {11, 0x8001, 0xc000, false, true, true},    // shr1 keeps bit 15, c = bit 0
    {12, 0x8000, 0x0000, true, false, true},    // shl1 with carry-in 0
    {9, 0xffff, 0x0000, true, false, true},     // inc wraps
    {8, 0x0000, 0xffff, false, true, true},     // dec borrows
    {10, 0x00ff, 0xff00, false, true, false},   // cmp
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.alu);
    power();
    dsp->a = int16_t(item.q);
    run({op(1, item.alu, 0, 0, 0, 0, TRB, NON)}, 1);
    EXPECT_EQ(uint16_t(dsp->a), item.r);
    EXPECT_EQ(dsp->flagsA.z, item.z);
    EXPECT_EQ(dsp->flagsA.s0, item.s0);
    EXPECT_EQ(dsp->flagsA.c, item.c);
  }
  // add overflow sets ov0 and ov1; the carry-in of adc comes from the other accumulator.
  power();
  dsp->a = 0x7fff;
  dsp->trb = 1;
  run({op(1, 5, 0, 0, 0, 0, TRB, NON)}, 1);
  EXPECT_TRUE(dsp->flagsA.ov0);
  EXPECT_TRUE(dsp->flagsA.ov1);
  power();
  dsp->b = 1;
  dsp->flagsA.c = true;
  dsp->trb = 1;
  run({op(1, 7, 1, 0, 0, 0, TRB, NON)}, 1);
  EXPECT_EQ(dsp->b, 3);
}

TEST_F(Core, SignSourceMultiplierAndStatusLoad) {
  power();
  run({op(0, 0, 1, 0, 0, 0, SGN, DTR)}, 1);  // asl selects B: sgn still reads flag A
  EXPECT_EQ(dsp->tr, 0x8000);
  dsp->pc = 0;
  dsp->flagsA.s1 = true;
  run({op(0, 0, 0, 0, 0, 0, SGN, DTR)}, 1);
  EXPECT_EQ(dsp->tr, 0x7fff);

  power();
  run({ld(0x8000, DK), ld(0x8000, DL)}, 2);
  EXPECT_EQ(uint16_t(dsp->m), 0x8000);
  EXPECT_EQ(dsp->n, 0);

  power();
  dsp->sr.drc = true;
  dsp->sr.drs = true;
  dsp->sr.rqm = true;
  run({ld(0xffff, DSR)}, 1);
  EXPECT_TRUE(dsp->sr.p0 && dsp->sr.p1 && dsp->sr.ei && dsp->sr.sic && dsp->sr.soc && dsp->sr.drc && dsp->sr.dma);
  EXPECT_TRUE(dsp->sr.usf0 && dsp->sr.usf1 && dsp->sr.rqm);
  EXPECT_FALSE(dsp->sr.drs);

  // An undefined jump is a no-op.
  power();
  run({jp(0x081, 0x100)}, 1);
  EXPECT_EQ(uint64_t(dsp->pc), 1u);
}

TEST_F(Core, DataPortInSixteenBitMode) {
  power();
  dsp->dr = 0xa55a;
  dsp->sr.rqm = true;
  EXPECT_EQ(dsp->readDR(), 0x5a);
  EXPECT_EQ(dsp->readSR() & 0x10, 0x10);
  EXPECT_TRUE(dsp->sr.rqm);
  EXPECT_EQ(dsp->readDR(), 0xa5);
  EXPECT_FALSE(dsp->sr.rqm);
  dsp->writeDR(0x34);
  dsp->writeDR(0x12);
  EXPECT_EQ(dsp->dr, 0x1234);
  // The data RAM as bytes.
  dsp->writeDP(3, 0xab);
  EXPECT_EQ(dsp->dataRAM[1], 0xab00);
  EXPECT_EQ(dsp->readDP(3), 0xab);
}

TEST_F(Core, StateRoundTripsAndMasksItsFields) {
  power();
  run({ld(0x1234, DA), ld(0x4321, DB), ld(0x55, DDP)}, 3);
  molv::serializer size;
  dsp->serialize(size);
  EXPECT_EQ(size.size(), 4224u);
  molv::serializer save(size.size());
  dsp->serialize(save);
  auto copy = std::make_unique<uPD96050>();
  copy->power();
  molv::serializer load(save.data(), save.size());
  copy->serialize(load);
  EXPECT_EQ(copy->a, 0x1234);
  EXPECT_EQ(copy->b, 0x4321);
  EXPECT_EQ(uint64_t(copy->dp), 0x55u);
  EXPECT_EQ(uint64_t(copy->pc), 3u);
  // A hostile state cannot move the counters outside the memories.
  std::string bytes((const char*)save.data(), save.size());
  for(int i = 0; i < 8; i++) bytes[4096 + 32 + i] = char(0xff);  // pc
  bytes[4096 + 32 + 48] = char(0xff);  // sp
  molv::serializer hostile((const uint8_t*)bytes.data(), uint32_t(bytes.size()));
  copy->serialize(hostile);
  EXPECT_EQ(uint64_t(copy->pc), 0x7ffu);
  EXPECT_EQ(copy->sp, 15);
}

TEST_F(Core, Disassembler) {
  power();
  dsp->programROM[0] = 0x000000;
  EXPECT_EQ(std::string(dsp->disassemble(0).data()), "0000  nop     ram,a\n      mov     trb,non");
  dsp->programROM[5] = 0x90048c;
  EXPECT_EQ(std::string(dsp->disassemble(5).data()), "0005  jnca    $0123");
  dsp->programROM[7] = 0xc48d01;
  EXPECT_EQ(std::string(dsp->disassemble(7).data()), "0007  ld      $1234,a");
  dsp->programROM[8] = op(0, 0, 0, 3, 0xa, 1, TRB, NON, 1);
  EXPECT_EQ(std::string(dsp->disassemble(8).data()),
            "0008  nop     ram,a\n      mov     trb,non\n      dpclr\n      ma\n      rpdec\n      ret");
  dsp->programROM[9] = jp(0x081, 0x10, 1);
  EXPECT_EQ(std::string(dsp->disassemble(9).data()), "0009  ??????  $0810");
  // The bank of a jump follows the word's own place, not where the core is.
  power(uPD96050::Revision::uPD96050);
  dsp->programROM[0x2005] = 0x90048c;
  dsp->pc = 0;
  EXPECT_EQ(std::string(dsp->disassemble(0x2005).data()), "2005  jnca    $2123");
  // Addresses past the program ROM wrap into it.
  dsp->programROM[7] = 0xc48d01;
  EXPECT_EQ(std::string(dsp->disassemble(0x4007).data()).substr(6), "ld      $1234,a");
}

}

// The 32-step sample cycle: step counting and output, key-on and key-off
// timing within the cycle, the register latches, and whole samples against
// single steps.

#include <gtest/gtest.h>

#include "engine.hpp"

namespace dsptest {
namespace {

TEST(SampleCycle, ThirtyTwoStepsFromAnyStepGiveExactlyOnePair) {
  for(int32_t start = 0; start < 32; start++) {
    Engine e;
    e.steps(start);
    ASSERT_EQ(e.core->step, uint32_t(start));
    int16_t buffer[8] = {};
    e.core->setOutput(buffer, 8);
    e.core->run(32);
    EXPECT_EQ(e.core->out - buffer, 2) << "from step " << start;
    EXPECT_EQ(e.core->step, uint32_t(start));
  }
}

TEST(SampleCycle, OnlyStep27PutsOutAPair) {
  Engine e;
  int16_t buffer[8] = {};
  e.core->setOutput(buffer, 8);
  for(uint32_t step = 0; step < 64; step++) {
    e.core->run(1);
    EXPECT_EQ(e.core->out - buffer, step >= 59 ? 4 : step >= 27 ? 2 : 0) << "after step " << step;
  }
  EXPECT_EQ(e.core->step, 0u);
}

TEST(SampleCycle, LongRunsCrossTheEndOfTheCycle) {
  Engine e;
  e.steps(30);
  int16_t buffer[16] = {};
  e.core->setOutput(buffer, 16);
  e.core->run(32 * 5 + 3);
  EXPECT_EQ(e.core->step, 1u);
  EXPECT_EQ(e.core->out - buffer, 10);
}

TEST(SampleCycle, AFullOutputAreaContinuesInTheSpareArea) {
  Engine e;
  int16_t buffer[6] = {1, 1, 1, 1, 7, 7};
  e.core->setOutput(buffer, 4);
  e.core->run(32 * 20);
  EXPECT_EQ(buffer[4], 7);
  EXPECT_EQ(buffer[5], 7);
  EXPECT_EQ(e.core->outEnd, e.core->spareOutput + DSPCore::SpareSlots);
  EXPECT_GE(e.core->out, e.core->spareOutput);
  EXPECT_LT(e.core->out, e.core->spareOutput + DSPCore::SpareSlots);
}

// Keys are latched at step 30 of every other sample (the odd ones, counted
// from power); voice 0's step 3c follows at once in step 30, voice v's in
// step 3v - 2 of the next sample.
TEST(KeyTiming, KeyOnActsAtTheNextLatch) {
  struct { uint32_t writeAt; uint32_t voice; uint32_t expected; } cases[] = {
    // global step index = 32 x sample + step; writeAt = steps run before the write
    {0,      0, 32 + 30},
    {32 + 30, 0, 32 + 30},   // just before the latch
    {32 + 31, 0, 96 + 30},   // just after it: two samples later
    {64 + 5,  0, 96 + 30},
    {0,      1, 64 + 1},
    {0,      7, 64 + 19},
    {32 + 31, 3, 128 + 7},
  };
  for(auto& c : cases) {
    Engine e;
    e.steps(int32_t(c.writeAt));
    e.write(Reg::KON, uint8_t(1 << c.voice));
    uint32_t at = c.writeAt;
    while(e.voice(c.voice).keyOnCountdown != 5 && at < 400) {
      e.steps(1);
      at++;
    }
    EXPECT_EQ(at - 1, c.expected) << "KON for voice " << c.voice << " after " << c.writeAt << " steps";
    EXPECT_EQ(e.voice(c.voice).envelopeMode, Mode::Attack);
  }
}

TEST(KeyTiming, KeyOnRequestIsDroppedTwoSamplesAfterItsLatch) {
  Engine e;
  e.write(Reg::KON, 0x81);
  e.steps(32 + 31);  // latched in sample 1
  EXPECT_EQ(e.core->keyOn, 0x81u);
  EXPECT_EQ(e.core->keyOnRequest, 0x81u);
  e.steps(62);       // to sample 3, step 29
  EXPECT_EQ(e.core->keyOnRequest, 0x81u);
  e.steps(1);        // step 29
  EXPECT_EQ(e.core->keyOnRequest, 0x00u);
  e.steps(1);        // step 30 latches nothing new
  EXPECT_EQ(e.core->keyOn, 0x00u);
  EXPECT_EQ(e.core->registers[Reg::KON], 0x81) << "the register keeps its value";
}

TEST(KeyTiming, KeyOffActsAtTheNextLatchAndKeyOnWinsOverIt) {
  Engine e;
  e.putBlocks(0x1000, {{0xc3, {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}}});
  e.putDirectory(0, 0x1000, 0x1000);
  e.setupVoice(0, 0, 0x1000);
  e.setupVoice(1, 0, 0x1000);
  e.write(Reg::KON, 0x03);
  e.samples(20);
  e.write(Reg::KON, 0x00);

  e.write(Reg::KOFF, 0x01);  // written before sample 20: an even one
  e.sample();
  EXPECT_EQ(e.voice(0).envelopeMode, Mode::Attack);
  e.steps(31);
  EXPECT_EQ(e.voice(0).envelopeMode, Mode::Release) << "latched and acted on at step 30 of sample 21";
  e.steps(1);

  // Key-off and key-on in the same latch: the voice starts again.
  e.write(Reg::KOFF, 0x02);
  e.write(Reg::KON, 0x02);
  e.samples(3);
  EXPECT_EQ(e.voice(1).envelopeMode, Mode::Attack);
  EXPECT_NE(e.voice(1).keyOnCountdown, 0u);
}

TEST(KeyTiming, KeyOnRestartsAtTheStartAddressWithoutClearingTheRing) {
  Engine e;
  e.putBlocks(0x1000, {{0xc3, {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}}});
  e.putDirectory(0, 0x1000, 0x1000);
  e.setupVoice(0, 0, 0x0800);
  e.write(Reg::KON, 0x01);
  e.samples(40);
  e.write(Reg::KON, 0x00);
  auto& v = e.voice(0);
  ASSERT_EQ(v.envelope, 0x7f0u);
  int32_t ring11 = v.samples[11];

  e.core->registers[Reg::ENDX] = 0xff;
  e.write(Reg::KON, 0x01);
  e.samples(3);  // sample 41 latches; 42 is the first of the delay
  EXPECT_EQ(v.envelope, 0u) << "no fade: straight to 0";
  EXPECT_EQ(v.blockAddress, 0x1000u);
  EXPECT_EQ(v.decodeIndex, 0u);
  EXPECT_EQ(v.samples[11], ring11);
  EXPECT_EQ(e.core->registers[Reg::ENDX], 0xfe) << "ENDX loses the voice's bit at its step 5";
}

// The directory, the pitch and the first ADSR byte are read at fixed steps:
// a change after a voice's step 2 waits for the next sample.
TEST(Latches, GlobalRegistersAreLatchedAtTheirSteps) {
  struct { uint8_t reg; uint32_t DSPCore::*latch; uint32_t step; uint8_t value; uint32_t expected; } cases[] = {
    {Reg::PMON, &DSPCore::pitchModulationLatch, 27, 0xff, 0xfe},
    {Reg::NON, &DSPCore::noiseLatch, 28, 0x5a, 0x5a},
    {Reg::EON, &DSPCore::echoEnableLatch, 28, 0xa5, 0xa5},
    {Reg::DIR, &DSPCore::directoryLatch, 28, 0x33, 0x33},
    {Reg::ESA, &DSPCore::echoPageLatch, 29, 0x44, 0x44},
    {Reg::KOFF, &DSPCore::keyOffLatch, 30 + 32, 0x0f, 0x0f},  // every other sample: sample 1
  };
  for(auto& c : cases) {
    Engine e;
    e.write(c.reg, c.value);
    e.steps(int32_t(c.step));
    EXPECT_NE((*e.core).*c.latch, c.expected) << "register " << int(c.reg) << " before its step";
    e.steps(1);
    EXPECT_EQ((*e.core).*c.latch, c.expected) << "register " << int(c.reg) << " at its step";
  }
}

// Registers written only at sample boundaries: whole samples and any
// chunking of single steps give the same samples and the same state.
TEST(FastMode, WholeSamplesMatchStepByStep) {
  for(int32_t chunk : {1, 3, 7, 31, 33, 100}) {
    Engine whole, stepped;
    whole.busyScene();
    stepped.busyScene();
    int16_t a[2 * 2000], b[2 * 2000 + 16];
    whole.core->setOutput(a, 2 * 2000);
    stepped.core->setOutput(b, 2 * 2000 + 16);
    for(uint32_t n = 0; n < 2000; n++) whole.core->run(32);
    for(int32_t left = 32 * 2000; left > 0; left -= chunk) stepped.core->run(std::min(chunk, left));
    EXPECT_EQ(memcmp(a, b, sizeof a), 0) << "chunk " << chunk;
    EXPECT_EQ(whole.stateBlock(), stepped.stateBlock()) << "chunk " << chunk;
    EXPECT_EQ(memcmp(whole.ram.get(), stepped.ram.get(), 65536), 0) << "chunk " << chunk;
  }
}

TEST(FastMode, TheBusySceneIsNotSilent) {
  Engine e;
  e.busyScene();
  uint32_t loud = 0;
  for(auto [left, right] : e.samples(2000)) loud += left != 0 && right != 0;
  EXPECT_GT(loud, 1500u);
}

}
}

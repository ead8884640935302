// The echo unit: buffer addressing and its latches, the FIR filter's tap
// order, wrap and limit, feedback and echo writes, and the final mix.

#include <gtest/gtest.h>

#include "engine.hpp"

namespace dsptest {
namespace {

auto put16(Engine& e, uint16_t address, int16_t value) -> void {
  e.ram[address] = uint8_t(value);
  e.ram[uint16_t(address + 1)] = uint8_t(uint16_t(value) >> 8);
}
auto get16(Engine& e, uint16_t address) -> int16_t {
  return int16_t(e.ram[address] | e.ram[uint16_t(address + 1)] << 8);
}

// The page is latched at step 29 and used from step 22 of the next sample,
// so sample 0 after power still reads page 0.
TEST(EchoBuffer, FramesFollowEachOtherAndWrapAtTheLength) {
  Engine e;
  e.write(Reg::ESA, 0x40);
  e.write(Reg::EDL, 0x01);  // 2048 bytes
  std::vector<uint32_t> pointers;
  for(uint32_t n = 0; n < 1100; n++) {
    e.sample();
    pointers.push_back(e.core->echoPointer);
  }
  EXPECT_EQ(pointers[0], 0x0000u);
  for(uint32_t n = 1; n < pointers.size(); n++) {
    ASSERT_EQ(pointers[n], 0x4000 + (4 * n) % 2048) << "sample " << n;
  }
}

TEST(EchoBuffer, ANewDelayTakesEffectOnlyWhenTheOffsetReturnsToZero) {
  Engine e;
  e.write(Reg::ESA, 0x40);
  e.write(Reg::EDL, 0x01);
  e.samples(100);
  e.write(Reg::EDL, 0x02);  // 4096 bytes, from the next wrap on
  std::vector<uint32_t> pointers(100, 0);
  for(uint32_t n = 100; n < 1600; n++) {
    e.sample();
    pointers.push_back(e.core->echoPointer);
  }
  EXPECT_EQ(pointers[511], 0x47fcu);
  EXPECT_EQ(pointers[512], 0x4000u);  // the old length still wraps here
  EXPECT_EQ(pointers[1024], 0x4800u);
  EXPECT_EQ(pointers[1535], 0x4ffcu);
  EXPECT_EQ(pointers[1536], 0x4000u);
}

TEST(EchoBuffer, ZeroDelayIsOneFrameReadAndWrittenEverySample) {
  Engine e;
  e.write(Reg::ESA, 0x40);
  e.write(Reg::EDL, 0x00);
  e.samples(2);
  for(uint32_t n = 0; n < 10; n++) {
    e.sample();
    EXPECT_EQ(e.core->echoPointer, 0x4000u);
    EXPECT_EQ(e.core->echoOffset, 0u);
  }
}

TEST(EchoBuffer, TheLastPageWrapsToAddressZero) {
  Engine e;
  e.write(Reg::ESA, 0xff);
  e.write(Reg::EDL, 0x0f);
  std::vector<uint32_t> pointers;
  for(uint32_t n = 0; n < 70; n++) {
    e.sample();
    pointers.push_back(e.core->echoPointer);
  }
  EXPECT_EQ(pointers[63], 0xfffcu);
  EXPECT_EQ(pointers[64], 0x0000u);
  EXPECT_EQ(pointers[65], 0x0004u);
}

// ESA written before step 29 is used from the next sample's step 22; written
// after it, one sample later.
TEST(EchoBuffer, APageChangeIsLatchedAtStep29) {
  struct { int32_t writeAfterSteps; uint32_t firstSampleWithNewPage; } cases[] = {
    {0, 1}, {22, 1}, {29, 1}, {30, 2}, {31, 2},
  };
  for(auto& c : cases) {
    Engine e;
    e.write(Reg::ESA, 0x40);
    e.samples(4);
    e.steps(c.writeAfterSteps);
    e.write(Reg::ESA, 0x50);
    e.steps(32 - c.writeAfterSteps);
    uint32_t n = 0;
    while(e.core->echoPointer >> 8 < 0x50 && n < 5) {
      e.sample();
      n++;
    }
    EXPECT_EQ(n, c.firstSampleWithNewPage) << "written after " << c.writeAfterSteps << " steps";
  }
}

// One frame at 0x0000, FIR7 alone at unity (64): the echo input is the frame
// halved; EVOL and EFB at 64 halve it again for the output and the feedback.
struct EchoLoop : Engine {
  EchoLoop(uint8_t flags) {
    write(Reg::ESA, 0x00);
    write(Reg::EDL, 0x00);
    write(Reg::FIR + 7 * 0x10, 0x40);
    write(Reg::EVOLL, 0x40);
    write(Reg::EVOLR, 0x40);
    write(Reg::EFB, 0x40);
    write(Reg::FLG, flags);
    put16(*this, 0x0000, 0x4000);
    put16(*this, 0x0002, -0x2000);
  }
};

TEST(EchoFeedback, WritesTheFilteredFrameBackAndDecays) {
  EchoLoop e(0x00);
  auto first = e.sample();
  EXPECT_EQ(first, (std::pair<int16_t, int16_t>{0x1000, -0x0800}));
  EXPECT_EQ(get16(e, 0x0000), 0x1000);
  EXPECT_EQ(get16(e, 0x0002), -0x0800);
  auto second = e.sample();
  EXPECT_EQ(second, (std::pair<int16_t, int16_t>{0x0400, -0x0200}));
  EXPECT_EQ(get16(e, 0x0000), 0x0400);
}

TEST(EchoFeedback, WritesOffKeepsTheBufferButStillReadsIt) {
  EchoLoop e(0x20);
  for(uint32_t n = 0; n < 4; n++) {
    EXPECT_EQ(e.sample(), (std::pair<int16_t, int16_t>{0x1000, -0x0800}));
  }
  EXPECT_EQ(get16(e, 0x0000), 0x4000);
}

TEST(EchoFeedback, MuteSilencesTheOutputButNotTheEcho) {
  EchoLoop e(0x40);
  EXPECT_EQ(e.sample(), (std::pair<int16_t, int16_t>{0, 0}));
  EXPECT_EQ(get16(e, 0x0000), 0x1000);
}

// FIR0 weighs the oldest of the eight frames, FIR7 the newest: an impulse
// through tap k appears 7 - k samples later.
TEST(EchoFIR, TapsRunFromOldestToNewest) {
  for(uint32_t tap = 0; tap < 8; tap++) {
    Engine e;
    e.write(Reg::FIR + tap * 0x10, 0x40);
    e.write(Reg::EVOLL, 0x40);
    put16(e, 0x0000, 0x4000);
    std::vector<int16_t> left;
    for(uint32_t n = 0; n < 10; n++) {
      left.push_back(e.sample().first);
      put16(e, 0x0000, 0);
    }
    for(uint32_t n = 0; n < left.size(); n++) {
      EXPECT_EQ(left[n], n == 7 - tap ? 0x1000 : 0) << "tap " << tap << ", sample " << n;
    }
  }
}

// A history full of 16383 (frames of 0x7ffe, halved): each tap at 127 gives
// 32510. Taps 0-6 sum to 227570 and wrap to 30962 before tap 7 is added and
// the sum is limited.
TEST(EchoFIR, TheFirstSevenTapsWrapAndOnlyTheLastSumIsLimited) {
  struct { uint8_t fir7; int32_t expected; } cases[] = {
    {0x00, 30962},
    {0x7f, 32766},   // 30962 + 32510, limited
    {0x80, -1804},   // 30962 - 32766
  };
  for(auto& c : cases) {
    Engine e;
    for(uint32_t tap = 0; tap < 7; tap++) e.write(Reg::FIR + tap * 0x10, 0x7f);
    e.write(Reg::FIR + 7 * 0x10, c.fir7);
    put16(e, 0x0000, 0x7ffe);
    put16(e, 0x0002, 0x7ffe);
    e.samples(9);
    EXPECT_EQ(e.core->echoIn[0], c.expected) << "FIR7 " << int(c.fir7);
    EXPECT_EQ(e.core->echoIn[1], c.expected) << "FIR7 " << int(c.fir7);
  }
}

TEST(EchoMix, EachProductIsTruncatedBeforeTheSumIsLimited) {
  struct { int32_t main, echo; uint8_t mvol, evol; int32_t expected; } cases[] = {
    {-32768, 0, 0x80, 0x00, -32768},      // -128 x -32768 >> 7 = 32768, truncated
    {32767, 32767, 0x7f, 0x7f, 32767},    // 32511 + 32511, limited
    {-32768, -32768, 0x7f, 0x7f, -32768},
    {1000, -3000, 0x40, 0xc0, 500 + 1500},
  };
  for(auto& c : cases) {
    Engine e;
    e.write(Reg::MVOLL, c.mvol);
    e.write(Reg::EVOLL, c.evol);
    e.write(Reg::MVOLR, c.mvol);
    e.write(Reg::EVOLR, c.evol);
    e.core->mainOut[0] = e.core->mainOut[1] = c.main;
    e.core->echoIn[0] = e.core->echoIn[1] = c.echo;
    e.core->echoStep26();
    EXPECT_EQ(e.core->mainOut[0], c.expected) << c.main << ", " << c.echo;
    e.core->setOutput(e.pair, 2);
    e.core->outputSample();
    EXPECT_EQ(e.pair[0], c.expected);
    EXPECT_EQ(e.pair[1], c.expected);
    EXPECT_EQ(e.core->mainOut[0], 0);
    EXPECT_EQ(e.core->mainOut[1], 0);
  }
}

}
}

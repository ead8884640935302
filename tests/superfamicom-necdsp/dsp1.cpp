#include <gtest/gtest.h>

#include <vector>

#include <superfamicom/coprocessor/dsp1/dsp1.hpp>

namespace {

using SuperFamicom::DSP1;
using SuperFamicom::DSP1Engine;
using SuperFamicom::dsp1;

struct DSP1Port : ::testing::Test {
  void SetUp() override { dsp1.power(); }

  auto writeWord(uint16_t word) -> void {
    dsp1.write(0, uint8_t(word));
    dsp1.write(0, uint8_t(word >> 8));
  }
  auto readWord() -> uint16_t {
    uint8_t low = dsp1.read(0, 0);
    return uint16_t(low | dsp1.read(0, 0) << 8);
  }
  // A whole command through the data register.
  auto run(uint8_t command, std::vector<uint16_t> inputs, uint32_t outputs) -> std::vector<uint16_t> {
    dsp1.write(0, command);
    for(auto word : inputs) writeWord(word);
    std::vector<uint16_t> result;
    for(uint32_t n = 0; n < outputs; n++) result.push_back(readWord());
    return result;
  }
};

TEST_F(DSP1Port, StatusAlternatesAndTheFirstDataReadIsTheIdleWord) {
  EXPECT_EQ(dsp1.read(1, 0), 0x00);
  EXPECT_EQ(dsp1.read(1, 0), 0x84);
  EXPECT_EQ(dsp1.read(0, 0), 0x80);
}

TEST_F(DSP1Port, MultiplyAndTheIdleStateAfterIt) {
  EXPECT_EQ(run(0x00, {0x4000, 0x4000}, 1), std::vector<uint16_t>{0x2000});
  EXPECT_EQ(dsp1.engine.status, 0x84);
  EXPECT_EQ(dsp1.engine.data, 0x0080);
  EXPECT_EQ(run(0x20, {0x4000, 0x4000}, 1), std::vector<uint16_t>{0x2001});
  // A command without outputs returns to waiting after its last input.
  run(0x01, {0x7fff, 0, 0, 0}, 0);
  EXPECT_EQ(dsp1.engine.phase, 0u);
  EXPECT_EQ(dsp1.engine.matrixA[0][0], 0x3ffd);
  EXPECT_EQ(dsp1.engine.matrixA[1][1], 0x3ffd);
  EXPECT_EQ(dsp1.engine.matrixA[2][2], 0x3ffd);
  EXPECT_EQ(dsp1.engine.matrixA[0][1], 0);
  EXPECT_EQ(dsp1.engine.input[0], 0x3fff);
}

TEST_F(DSP1Port, ArithmeticEdgeCases) {
  EXPECT_EQ(run(0x10, {0x4000, 0}, 2), (std::vector<uint16_t>{0x7fff, 1}));
  EXPECT_EQ(run(0x10, {0, 0}, 2), (std::vector<uint16_t>{0x7fff, 47}));
  EXPECT_EQ(run(0x10, {0xc000, 0}, 2), (std::vector<uint16_t>{0xc000, 2}));
  EXPECT_EQ(run(0x08, {0x4000, 0, 0}, 2), (std::vector<uint16_t>{0x0000, 0x2000}));
  EXPECT_EQ(run(0x28, {0, 0, 0}, 1), std::vector<uint16_t>{0});
  EXPECT_EQ(run(0x07, {0x1234}, 1), std::vector<uint16_t>{0});
  EXPECT_EQ(run(0x27, {0x1234}, 1), std::vector<uint16_t>{0x0100});
  // The length of (0x4000, 0, 0) is about 0x4000.
  auto length = run(0x28, {0x4000, 0, 0}, 1)[0];
  EXPECT_NEAR(length, 0x4000, 2);
}

TEST_F(DSP1Port, SharedFunctions) {
  EXPECT_EQ(DSP1Engine::sine(0x4000), 32767);
  EXPECT_EQ(DSP1Engine::sine(int16_t(0x8000)), 0);
  EXPECT_EQ(DSP1Engine::cosine(0), 32767);
  EXPECT_EQ(DSP1Engine::cosine(int16_t(0x8000)), -32768);
  EXPECT_EQ(DSP1Engine::sine(-0x4000), -32767);
  struct Case {
    int16_t m, c, e;
  };
  for(auto item : {Case{0, 0, -15}, Case{1, 0x4000, -14}, Case{-1, int16_t(0x8000), -15}}) {
    int16_t c, e = 0;
    DSP1Engine::normalizeWord(item.m, c, e);
    EXPECT_EQ(c, item.c) << item.m;
    EXPECT_EQ(e, item.e) << item.m;
  }
  // Below the table of powers of two the result is 0, never a read before it.
  EXPECT_EQ(DSP1Engine::saturate(0x4000, -16), 0);
  EXPECT_EQ(DSP1Engine::saturate(0x4000, -32000), 0);
  EXPECT_EQ(DSP1Engine::saturate(0x4000, -1), 0x2000);
  EXPECT_EQ(DSP1Engine::saturate(-5, 3), -32767);
}

TEST_F(DSP1Port, TheDataRomAndItsDump) {
  struct Entry {
    uint32_t index;
    uint16_t value;
  };
  const Entry entries[] = {
    {0, 0}, {34, 1}, {48, 16384}, {49, 32767}, {50, 16384}, {64, 1}, {98, 0x8000}, {99, uint16_t(-27)},
    {101, 32767}, {229, 16383}, {276, 32510}, {277, 32767}, {278, 0}, {342, 32767}, {406, 32767},
    {534, 25736}, {540, 16384}, {796, 0}, {797, 32767}, {814, 249}, {815, 0xffff}, {1023, 0xffff},
  };
  for(auto& entry : entries) EXPECT_EQ(DSP1Engine::dataROM(entry.index), entry.value) << entry.index;
  auto dump = run(0x17, {0}, 1024);
  ASSERT_EQ(dump.size(), 1024u);
  EXPECT_EQ(dump[49], 32767);
  EXPECT_EQ(dump[815], 0xffff);
  // All 1,024 words go out and the chip then waits for a command again.
  EXPECT_EQ(dsp1.engine.phase, 0u);
  EXPECT_EQ(run(0x00, {0x4000, 0x4000}, 1), std::vector<uint16_t>{0x2000});
}

TEST_F(DSP1Port, RasterContinuesUntilTheCpuLeavesTheEndMark) {
  run(0x02, {0, 0, 0, 0x100, 0x80, 0, 0x2000}, 4);
  dsp1.write(0, 0x0a);
  writeWord(0x10);
  for(int line = 0; line < 3; line++) {
    for(int word = 0; word < 4; word++) readWord();
    EXPECT_EQ(dsp1.engine.phase, 2u);
    EXPECT_EQ(dsp1.engine.input[0], 0x11 + line);
  }
  // The CPU writes 0x8000 as the fourth word of a line: the command ends.
  readWord(), readWord(), readWord();
  writeWord(0x8000);
  EXPECT_EQ(dsp1.engine.phase, 0u);
}

TEST_F(DSP1Port, UndefinedCommandsFreezeUntilPower) {
  dsp1.write(0, 0x1a);
  dsp1.read(1, 0);
  EXPECT_EQ(dsp1.read(1, 0) & 0x80, 0);
  dsp1.write(0, 0x00);
  EXPECT_EQ(dsp1.engine.phase, 0u);
  dsp1.power();
  EXPECT_EQ(run(0x00, {0x4000, 0x4000}, 1), std::vector<uint16_t>{0x2000});
  // A command byte with bit 6 or 7 set starts nothing.
  dsp1.write(0, 0x40);
  EXPECT_EQ(dsp1.engine.phase, 0u);
}

TEST_F(DSP1Port, StateKeepsACommandInMidTransferAndChecksItsIndexes) {
  dsp1.write(0, 0x00);
  writeWord(0x4000);
  dsp1.write(0, 0x00);  // the low byte of the second input
  molv::serializer size;
  dsp1.serialize(size);
  EXPECT_EQ(size.size(), 2191u);  // the output counter takes two bytes: 1,024 words must be countable
  molv::serializer save(size.size());
  dsp1.serialize(save);
  dsp1.power();
  molv::serializer load(save.data(), save.size());
  dsp1.serialize(load);
  dsp1.write(0, 0x40);
  EXPECT_EQ(readWord(), 0x2000);

  // A counter past the command's inputs cannot index past them.
  std::vector<uint8_t> bytes(save.data(), save.data() + save.size());
  bytes[57 * 2 + 1 + 4 + 2 + 4 + 1] = 200;  // counter
  dsp1.power();
  molv::serializer hostile(bytes.data(), uint32_t(bytes.size()));
  dsp1.serialize(hostile);
  EXPECT_EQ(dsp1.engine.phase, 0u);
}

TEST_F(DSP1Port, EveryCommandTakesRandomInputsSafely) {
  // Fuzzing the port: any byte sequence keeps every index in its bounds
  // (the sanitizer build checks each access).
  uint32_t x = 12345;
  for(int n = 0; n < 200000; n++) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    if(x & 1) dsp1.write(x >> 1 & 1, uint8_t(x >> 8));
    else dsp1.read(x >> 1 & 1, 0);
    if((x & 0xfff) == 0) dsp1.power();
  }
  SUCCEED();
}

}

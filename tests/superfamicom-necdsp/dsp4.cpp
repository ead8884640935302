#include <gtest/gtest.h>

#include <vector>

#include <superfamicom/coprocessor/dsp4/dsp4.hpp>

namespace {

using SuperFamicom::dsp4;

struct DSP4Program : ::testing::Test {
  void SetUp() override {
    dsp4 = SuperFamicom::DSP4{};
    dsp4.power();
  }
  auto word(uint16_t value) -> void {
    dsp4.write(0, uint8_t(value));
    dsp4.write(0, uint8_t(value >> 8));
  }
  auto command(uint16_t number, std::vector<uint16_t> words = {}) -> void {
    word(number);
    for(auto value : words) word(value);
  }
  auto readWord() -> uint16_t {
    uint8_t low = dsp4.read(0, 0);
    return uint16_t(low | dsp4.read(0, 0) << 8);
  }
  // One sprite through command 0x000b: its first result word (1 placed,
  // 0 not), with the rest of its entry read out.
  auto sprite(int16_t x, int16_t y, uint16_t attribute = 0x1234) -> uint16_t {
    command(0x000b, {uint16_t(x), uint16_t(y), attribute});
    uint16_t first = readWord();
    while(dsp4.outputCount) dsp4.read(0, 0);
    return first;
  }
};

TEST_F(DSP4Program, PortAndSimpleCommands) {
  EXPECT_EQ(dsp4.read(0, 0), 0xff);
  EXPECT_EQ(dsp4.read(1, 0), 0x80);
  command(0x0000, {0x4000, 0x4000});
  EXPECT_EQ(readWord(), 0x0000);
  EXPECT_EQ(readWord(), 0x1000);
  command(0x0000, {0x8000, 0x8000});
  EXPECT_EQ(readWord(), 0x0000);
  EXPECT_EQ(readWord(), 0xc000);
  command(0x000a, {0, 0x1234, 0});
  EXPECT_EQ(readWord(), 0x0060);
  EXPECT_EQ(readWord(), 0x0030);
  EXPECT_EQ(readWord(), 0x00c0);
  EXPECT_EQ(readWord(), 0x0090);
  // 0x0002 is no command: the next two bytes form a new command number.
  command(0x0002);
  command(0x0000, {2, 3});
  EXPECT_EQ(readWord(), 6);
}

TEST_F(DSP4Program, WritesConsumePendingResults) {
  command(0x0000, {2, 3});
  dsp4.read(0, 0);
  dsp4.read(0, 0);
  // Two result bytes left: the first two writes take them.
  dsp4.write(0, 0x11);
  dsp4.write(0, 0x22);
  EXPECT_TRUE(dsp4.waitingForCommand);
  EXPECT_EQ(dsp4.halfCommand, 0);
  dsp4.write(0, 0x00);
  EXPECT_EQ(dsp4.halfCommand, 1);
}

TEST_F(DSP4Program, SpriteBookkeeping) {
  command(0x0003);
  command(0x0005);
  for(int n = 0; n < 33; n++) EXPECT_EQ(sprite(10, 16), 1) << n;
  EXPECT_EQ(sprite(10, 16), 0);  // the 34th in one row: only the terminator

  command(0x000e);
  command(0x0005);
  for(int n = 0; n < 128; n++) EXPECT_EQ(sprite(int16_t(n & 127), int16_t((n / 8) * 8)), 1) << n;
  EXPECT_EQ(sprite(10, 200), 0);  // the 129th is not placed

  command(0x000e);
  command(0x0005);
  EXPECT_EQ(sprite(-8, 16), 1);
  EXPECT_EQ(dsp4.attributeBits[0] & 1, 1);
  EXPECT_EQ(sprite(10, 240), 0);
  command(0x0006);
  EXPECT_EQ(readWord(), 1);
}

TEST_F(DSP4Program, ATrackSegmentProjectsToItsLine) {
  std::vector<uint16_t> start(22, 0);
  start[0] = 0, start[1] = 100;   // Y = 100 << 16 (long 0)
  start[2] = 300;                 // raster line
  start[3] = 0;                   // clip line
  start[15] = 0x7fff;             // distance (word 30)
  command(0x0001, start);
  EXPECT_EQ(readWord(), 0);       // X >> 16
  readWord();
  EXPECT_EQ(readWord(), 100);     // Y >> 16
  EXPECT_EQ(readWord(), 99);      // its line
  EXPECT_EQ(readWord(), 300 - 99);
  EXPECT_EQ(dsp4.rasterLine[0][0], 99);
  // 201 rows do not fit the 512-byte results: they stop at its end.
  EXPECT_EQ(dsp4.outputCount, 512u);
  while(dsp4.outputCount) dsp4.read(0, 0);
  // The end mark stops the command.
  word(0x8000);
  EXPECT_TRUE(dsp4.waitingForCommand);
}

TEST_F(DSP4Program, RandomBytesKeepEveryIndexInsideItsBuffer) {
  uint32_t x = 2024;
  for(int n = 0; n < 400000; n++) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    if(x & 1) dsp4.write(0, uint8_t(x >> 8));
    else dsp4.read(0, 0);
    if((x & 0x3ff) == 0) word(uint16_t((x >> 10) % 0x12));
  }
  molv::serializer size;
  dsp4.serialize(size);
  EXPECT_EQ(size.size(), 1294u);
}

}

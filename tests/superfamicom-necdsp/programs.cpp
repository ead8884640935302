/*
 * Drives the DSP2 and ST010 programs directly, with no cartridge or bus in between. DSP2 takes a
 * command byte and its parameters through one port and hands the results back through the same
 * port. ST010 works on shared RAM: parameters are stored as little-endian words, and setting bit 7
 * of 0x21 runs the command in 0x20 within that very write. Both chips are global objects, so each
 * fixture powers its chip before every test.
 */
#include <gtest/gtest.h>

#include <vector>

#include <superfamicom/coprocessor/dsp2/dsp2.hpp>
#include <superfamicom/coprocessor/st0010/st0010.hpp>

namespace {

using SuperFamicom::dsp2;
using SuperFamicom::st0010;
using SuperFamicom::ST0010;

struct DSP2Program : ::testing::Test {
  void SetUp() override { dsp2.power(); }
  auto send(std::vector<uint8_t> bytes) -> void {
    for(auto byte : bytes) dsp2.write(0, byte);
  }
  auto receive(uint32_t count) -> std::vector<uint8_t> {
    std::vector<uint8_t> bytes;
    for(uint32_t n = 0; n < count; n++) bytes.push_back(dsp2.read(0, 0));
    return bytes;
  }
};

TEST_F(DSP2Program, WorkedCommands) {
  EXPECT_EQ(dsp2.read(0, 0), 0xff);
  EXPECT_EQ(dsp2.read(1, 0), 0x00);
  // Unsigned product: 0xffff * 0xffff = 0xfffe0001, returned lowest byte first. A signed multiply
  // would give 1.
  send({0x09, 0xff, 0xff, 0xff, 0xff});
  EXPECT_EQ(receive(4), (std::vector<uint8_t>{0x01, 0x00, 0xfe, 0xff}));
  send({0x06, 2, 0x12, 0x34});
  // The row is mirrored by pixel: the byte order reverses and the two nibbles of each byte swap.
  EXPECT_EQ(receive(2), (std::vector<uint8_t>{0x43, 0x21}));
  // Overlay with colour 0 transparent: the second bitmap's 0 nibbles show the first.
  send({0x03, 0x00, 0x05, 2, 0x11, 0x22, 0x30, 0x04});
  EXPECT_EQ(receive(2), (std::vector<uint8_t>{0x31, 0x24}));
  // Scaling to the same length copies the row.
  send({0x0d, 4, 4, 0x12, 0x34});
  // Lengths count pixels, two to a byte, so 4 pixels are 2 bytes.
  EXPECT_EQ(receive(2), (std::vector<uint8_t>{0x12, 0x34}));
  // A zero length ends the command after its first part.
  send({0x06, 0});
  EXPECT_TRUE(dsp2.waitingForCommand);
}

TEST_F(DSP2Program, TileConversionMakesBitplanes) {
  // One command byte followed by the 32 bytes of a tile.
  std::vector<uint8_t> block(33, 0);
  block[0] = 0x01;
  block[2] = 0xf0;  // row 0: pixel 2 is 15
  send(block);
  auto tile = receive(32);
  EXPECT_EQ(tile[0], 0x20);   // plane 0, row 0: pixel 2 (bit 5)
  EXPECT_EQ(tile[1], 0x20);
  // Planes 0 and 1 alternate in the first 16 bytes, planes 2 and 3 in the last 16. Colour 15 sets
  // all four.
  EXPECT_EQ(tile[16], 0x20);
  EXPECT_EQ(tile[17], 0x20);
  EXPECT_EQ(tile[2], 0x00);
}

TEST_F(DSP2Program, StateAndRandomBytesStayInBounds) {
  molv::serializer size;
  dsp2.serialize(size);
  // Pins the size of the saved state; adding or removing a serialized field changes it.
  EXPECT_EQ(size.size(), 1069u);
  uint32_t x = 99;
  for(int n = 0; n < 200000; n++) {
    // A xorshift generator with a fixed nonzero seed, so a failure repeats on every run. Zero
    // would stay zero.
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    if(x & 1) dsp2.write(0, uint8_t(x >> 8));
    else dsp2.read(0, 0);
  }
  SUCCEED();
}

struct ST010Program : ::testing::Test {
  void SetUp() override { st0010.power(); }
  auto word(uint32_t address, int16_t value) -> void {
    st0010.write(address, uint8_t(value));
    st0010.write(address + 1, uint8_t(value >> 8));
  }
  // Reads the RAM array itself, so results are checked independently of the chip's read().
  auto word(uint32_t address) -> uint16_t { return uint16_t(st0010.ram[address] | st0010.ram[address + 1] << 8); }
  // The command number must be in place first, because the write to 0x21 starts it.
  auto start(uint8_t command) -> void {
    st0010.write(0x20, command);
    st0010.write(0x21, 0x80);
  }
};

TEST_F(ST010Program, VectorToAngle) {
  struct Case {
    int16_t x, y;
    uint16_t quadrant, theta;
  };
  // A full turn is 0x10000: (0, 5) lies at half a turn, (5, 0) at three quarters and the diagonal
  // (-3, -3) at one eighth.
  for(auto item : {Case{0, 5, 0x0000, 0x8000}, Case{5, 0, 0x4000, 0xc000}, Case{-3, -3, 0x8000, 0x2000}}) {
    auto angle = ST0010::vectorToAngle(item.x, item.y);
    EXPECT_EQ(angle.quadrant, item.quadrant) << item.x << "," << item.y;
    EXPECT_EQ(angle.theta, item.theta) << item.x << "," << item.y;
  }
  // -32768 negates to a length the table can take.
  auto angle = ST0010::vectorToAngle(-32768, -32768);
  EXPECT_LE(angle.x1, 31);
  EXPECT_LE(angle.y1, 31);
  word(0x00, 0), word(0x02, 5);
  start(1);
  EXPECT_EQ(word(0x10), 0x8000);
  EXPECT_EQ(st0010.ram[0x21], 0x00);
}

TEST_F(ST010Program, CommandsAndTheStartFlag) {
  word(0x00, 3), word(0x02, -2), word(0x04, 5);
  st0010.write(0x20, 3);
  st0010.write(0x21, 0x7f);  // no start bit: nothing runs
  EXPECT_EQ(word(0x10), 0);
  st0010.write(0x21, 0x80);
  // Each coordinate is multiplied by the factor and doubled: 3 * 5 * 2 = 30 and -2 * 5 * 2 = -20.
  EXPECT_EQ(word(0x10), 30);
  EXPECT_EQ(int16_t(word(0x14)), -20);
  EXPECT_EQ(st0010.ram[0x21], 0x00);

  word(0x00, 3), word(0x02, 4);
  start(4);
  EXPECT_EQ(word(0x10), 5);
  // Each square is 2^30 and their sum 2^31, one more than a signed 32-bit value holds; the
  // expected length is then 0.
  word(0x00, -32768), word(0x02, -32768);
  start(4);
  EXPECT_EQ(word(0x10), 0);

  word(0x00, 0);
  start(7);
  // At angle 0 the cosine factor is 32767 and the sine 0. The four tables start 0x160 bytes apart,
  // room for 176 words each, so 175 is the last index.
  EXPECT_EQ(word(0xf0), uint16_t((ST0010::mode7Scale(0) * 32767) >> 15));
  EXPECT_EQ(word(0x510), word(0xf0));
  EXPECT_EQ(word(0x250), 0);
  EXPECT_EQ(word(0x3b0), 0);
  EXPECT_EQ(ST0010::mode7Scale(22), 256);
  EXPECT_EQ(ST0010::mode7Scale(53), 128);
  EXPECT_EQ(ST0010::mode7Scale(175), 43);
}

TEST_F(ST010Program, SortKeepsItsListAndItsPartner) {
  const int16_t keys[] = {5, 9, 1, 9, 7};
  for(int i = 0; i < 5; i++) word(0x40 + 2 * i, keys[i]), word(0x80 + 2 * i, int16_t(100 + i));
  word(0x24, 5);
  start(2);
  EXPECT_EQ(word(0x40), 9);
  EXPECT_EQ(word(0x42), 9);
  EXPECT_EQ(word(0x44), 7);
  EXPECT_EQ(word(0x48), 1);
  // Key 1 started at index 2 with partner 102 and ends last, at index 4, so its partner must move
  // to 0x80 + 8.
  EXPECT_EQ(word(0x88), 102);
  // A count past the list's room sorts only the 32 words it holds.
  word(0x24, 30000);
  start(2);
  SUCCEED();
}

TEST_F(ST010Program, AddressesWrapAndRandomCommandsStayInside) {
  st0010.write(0x1005, 0xaa);
  EXPECT_EQ(st0010.ram[5], 0xaa);
  uint32_t x = 7;
  for(int n = 0; n < 20000; n++) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    st0010.write(x & 0xff, uint8_t(x >> 8));
    // Starts commands 1 to 8 on whatever parameters the random writes left behind.
    if((x & 15) == 0) start(uint8_t(1 + (x >> 4) % 8));
  }
  SUCCEED();
}

}

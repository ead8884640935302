/*
 * Drives the OBC1 through its registers at 0x7ff0 and up and checks the resulting bytes in its
 * RAM, including resuming from saved registers and folding into a smaller RAM.
 */
#include <gtest/gtest.h>

#include <superfamicom/coprocessor/obc1/obc1.hpp>

namespace {

using SuperFamicom::obc1;

struct OBC1Chip : ::testing::Test {
  void SetUp() override {
    obc1.ram.allocate(0x2000, 0);
    obc1.power();
  }
  void TearDown() override { obc1.unload(); }
};

TEST_F(OBC1Chip, ObjectBytesAndExtraBits) {
  obc1.write(0x7ff5, 0x01);
  obc1.write(0x7ff6, 0x05);
  // Object 5 lies at 0x1800 + 5 * 4, and port 2 adds 2: 0x1816.
  obc1.write(0x7ff2, 0xab);
  EXPECT_EQ(obc1.ram.data()[0x1816], 0xab);
  EXPECT_EQ(obc1.read(0x7ff2, 0), 0xab);
  obc1.ram.data()[0x1a01] = 0xf0;
  // Four objects share a byte of extra bits: 5 >> 2 selects 0x1a01 and (5 & 3) * 2 the shift, so 3
  // << 2 joins 0xf0 as 0xfc.
  obc1.write(0x7ff4, 0x03);
  EXPECT_EQ(obc1.ram.data()[0x1a01], 0xfc);
  EXPECT_EQ(obc1.read(0x7ff4, 0), 0xfc);
  obc1.write(0x7ff6, 0x85);
  EXPECT_EQ(obc1.read(0x7ff6, 0), 0x85);  // the register keeps bit 7
  EXPECT_EQ(obc1.index, 5);
  obc1.write(0x6123, 0x42);
  EXPECT_EQ(obc1.ram.data()[0x0123], 0x42);
}

TEST_F(OBC1Chip, PowerResumesFromTheSavedRegisters) {
  obc1.ram.data()[0x1ff5] = 0x01;
  obc1.ram.data()[0x1ff6] = 0x07;
  obc1.power();
  EXPECT_EQ(obc1.tableBase, 0x1800);
  EXPECT_EQ(obc1.index, 7);
  EXPECT_EQ(obc1.bitShift, 6);
}

TEST_F(OBC1Chip, SmallOrMissingRamStaysInside) {
  obc1.ram.allocate(0x800, 0);
  obc1.write(0x7ff0, 0x11);
  obc1.write(0x7fff, 0x22);
  EXPECT_EQ(obc1.read(0x7fff, 0), 0x22);
  obc1.unload();
  obc1.write(0x7ff0, 0x11);
  EXPECT_EQ(obc1.read(0x7ff0, 0x5a), 0x5a);  // open bus
}

}

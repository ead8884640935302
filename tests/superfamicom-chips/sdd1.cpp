/*
 * Checks the S-DD1 at three levels: the decompressor's run lengths and stream headers, the
 * registers and ROM windows, and whole transfers. A transfer needs the channel's address and size
 * written through writeDMA, then its bit set in both 0x4800 and 0x4801. Reads at that address then
 * give decompressed bytes until the count runs out, after which the plain ROM answers again.
 */
#include <gtest/gtest.h>

#include <vector>

#include <superfamicom/coprocessor/sdd1/sdd1.hpp>

namespace {

using SuperFamicom::SDD1;
using SuperFamicom::sdd1;

struct SDD1Chip : ::testing::Test {
  void SetUp() override {
    sdd1.rom.allocate(0x400000, 0);
    for(uint32_t n = 0; n < sdd1.rom.size(); n++) sdd1.rom.data()[n] = uint8_t(n * 7 + (n >> 12));
    sdd1.power();
  }
  void TearDown() override { sdd1.unload(); }
  auto at(uint32_t offset) -> uint8_t { return sdd1.rom.data()[offset]; }
};

// The run is found by dropping the leading one of the word, then reversing and inverting the
// remaining bits. For 6, binary 110, the rest 10 becomes 01 and then 10, a run of 2; for 129 the
// result is 0111111, or 63.
TEST(SDD1Decompressor, RunLengthTable) {
  struct Case {
    uint8_t word, run;
  };
  for(auto item : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{4, 3}, Case{5, 1}, Case{6, 2}, Case{7, 0},
                   Case{8, 7}, Case{128, 127}, Case{129, 63}, Case{255, 0}}) {
    EXPECT_EQ(SDD1::Decompressor::runLength(item.word), item.run) << int(item.word);
  }
}

TEST_F(SDD1Chip, RegistersAndWindows) {
  sdd1.writeIO(0x4806, 0xff);
  EXPECT_EQ(sdd1.readIO(0x4806, 0), 0x8f);
  for(uint32_t n : {2u, 3u, 8u, 15u}) EXPECT_EQ(sdd1.readIO(0x4800 + n, 0), at(0x4800 + n)) << n;
  // The fixed window in 32 KiB pieces; banks 20-3f fold onto 00-1f with bit 7 of $4805.
  EXPECT_EQ(sdd1.readMCU(0x208000, 0), at(0x100000));
  sdd1.writeIO(0x4805, 0x81);
  EXPECT_EQ(sdd1.readMCU(0x208000, 0), at(0x000000));
  // Banks c0-ff through the bank registers.
  sdd1.writeIO(0x4804, 0x03);
  EXPECT_EQ(sdd1.readMCU(0xc01234, 0), at(0x301234));
}

TEST_F(SDD1Chip, ADecompressingTransferOfCountZeroGives65536Bytes) {
  sdd1.writeDMA(0x4302, 0x00);
  sdd1.writeDMA(0x4303, 0x00);
  sdd1.writeDMA(0x4304, 0xc0);
  sdd1.writeDMA(0x4305, 0x00);
  sdd1.writeDMA(0x4306, 0x00);
  sdd1.writeIO(0x4800, 0x01);
  sdd1.writeIO(0x4801, 0x01);
  // A size of 0 counts as 65536, so one byte is still due after this loop and the channel must
  // remain armed.
  for(uint32_t n = 0; n < 65535; n++) sdd1.readMCU(0xc00000, 0);
  EXPECT_TRUE(sdd1.dmaReady);
  EXPECT_EQ(sdd1.armed, 0x01);
  sdd1.readMCU(0xc00000, 0);
  EXPECT_FALSE(sdd1.dmaReady);
  EXPECT_EQ(sdd1.armed, 0x00);
  // Afterwards the same address is the plain ROM byte again.
  EXPECT_EQ(sdd1.readMCU(0xc00000, 0), at(0));
}

TEST_F(SDD1Chip, TheLowerChannelWinsASharedAddress) {
  for(uint32_t channel : {0u, 1u}) {
    uint32_t base = 0x4300 + channel * 0x10;
    sdd1.writeDMA(base + 2, 0x00), sdd1.writeDMA(base + 3, 0x10), sdd1.writeDMA(base + 4, 0xc1);
    sdd1.writeDMA(base + 5, 0x04), sdd1.writeDMA(base + 6, 0x00);
  }
  sdd1.writeIO(0x4800, 0x03);
  sdd1.writeIO(0x4801, 0x03);
  // Three of the four bytes are read, so channel 0 is still running with 1 left and channel 1 has
  // not moved from 4.
  for(int n = 0; n < 3; n++) sdd1.readMCU(0xc11000, 0);
  EXPECT_EQ(sdd1.channels[0].size, 1);
  EXPECT_EQ(sdd1.channels[1].size, 4);
}

TEST_F(SDD1Chip, StreamsStartAsTheirHeaderSays) {
  struct Case {
    uint8_t header, plane;
  };
  for(auto item : {Case{0x00, 1}, Case{0x40, 7}, Case{0x80, 3}}) {
    sdd1.rom.data()[0] = item.header;
    sdd1.decompressor.init(0xc00000);
    EXPECT_EQ(sdd1.decompressor.plane, item.plane);
    // The header takes the top four bits of the first byte, so decoding goes on from bit 4.
    EXPECT_EQ(sdd1.decompressor.bitsUsed, 4u);
    EXPECT_EQ(sdd1.decompressor.mask, 1);
  }
  // Mode 0x80: planes 0 and 1 for the first 128 bits, 2 and 3 after.
  sdd1.rom.data()[0] = 0x80;
  sdd1.decompressor.init(0xc00000);
  std::vector<uint8_t> planes;
  // Each decoded pair takes 16 bits; every second read hands out a stored byte.
  for(int n = 0; n < 17; n++) {
    // The 17 reads decode nine pairs, on reads 1, 3 and so on up to 17. Eight pairs use up the 128
    // bits of planes 0 and 1, and the ninth falls into planes 2 and 3.
    sdd1.decompressor.read();
    planes.push_back(sdd1.decompressor.plane);
  }
  EXPECT_EQ(planes.front(), 1);
  EXPECT_EQ(planes.back(), 3);
}

TEST_F(SDD1Chip, AnyStreamDecodesInsideItsTablesAndTheState) {
  // Random streams in every mode, under the sanitizers in that build.
  uint32_t x = 1;
  // The generator starts from a fixed seed, so each run tests the same streams. The headers below
  // cover all four values of the top two bits.
  for(uint32_t n = 0; n < 0x10000; n++) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    sdd1.rom.data()[n] = uint8_t(x);
  }
  for(uint8_t header : {0x00, 0x10, 0x60, 0xa0, 0xf0, 0xc0}) {
    sdd1.rom.data()[0] = header;
    sdd1.decompressor.init(0xc00000);
    for(int n = 0; n < 4096; n++) sdd1.decompressor.read();
  }
  molv::serializer size;
  sdd1.serialize(size);
  EXPECT_EQ(size.size(), 6u + 8 * 6 + 1 + 112);
  // A state with a context beyond the table loads inside it.
  molv::serializer save(size.size());
  sdd1.serialize(save);
  std::vector<uint8_t> bytes(save.data(), save.data() + save.size());
  // Skips 6 bytes of registers, 48 of channels, the ready flag and 24 of the decompressor to reach
  // the state of context 0.
  bytes[6 + 48 + 1 + 8 + 16] = 200;
  molv::serializer load(bytes.data(), uint32_t(bytes.size()));
  sdd1.serialize(load);
  EXPECT_LE(sdd1.decompressor.contexts[0].state, 32);
  sdd1.decompressor.read();
}

}

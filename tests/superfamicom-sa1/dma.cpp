// DMA between the memories and both character conversions, against tiles
// made by hand.

#include "fixture.hpp"

#include <vector>

namespace sa1_test {
namespace {

auto startIramDma(SuperFamicom::SA1& sa1, uint8_t control, uint32_t source, uint32_t target, uint16_t length) {
  sa1.writeIO(0x2230, control);
  sa1.writeIO(0x2238, uint8_t(length));
  sa1.writeIO(0x2239, uint8_t(length >> 8));
  sa1.writeIO(0x2232, uint8_t(source));
  sa1.writeIO(0x2233, uint8_t(source >> 8));
  sa1.writeIO(0x2234, uint8_t(source >> 16));
  sa1.writeIO(0x2235, uint8_t(target));
  sa1.writeIO(0x2236, uint8_t(target >> 8));
}

TEST_F(Chip, RomToIram) {
  startIramDma(sa1, 0x80, 0xc00000, 0x000100, 3);
  EXPECT_EQ(steps(), 0) << "the transfer runs in the steps after its start";
  EXPECT_FALSE(sa1.dmaIrqFlag);
  finishDMA();
  EXPECT_EQ(steps(), 3);
  for(uint32_t n = 0; n < 3; n++) EXPECT_EQ(sa1.iram.data()[0x100 + n], romByte(n));
  EXPECT_EQ(sa1.dmaLength, 0xffff);
  EXPECT_TRUE(sa1.dmaIrqFlag);
}

TEST_F(Chip, EmptyTransferStillRaisesItsFlag) {
  sa1.writeIO(0x220a, 0x20);
  sa1.writeIO(0x220b, 0x20);
  sa1.dmaIrqFlag = false;
  startIramDma(sa1, 0x80, 0xc00000, 0x000100, 0);
  EXPECT_EQ(steps(), 0);
  EXPECT_TRUE(sa1.dmaIrqFlag);
  EXPECT_FALSE(sa1.dmaIrqClear);
  EXPECT_EQ(sa1.dmaLength, 0xffff);
}

TEST_F(Chip, TargetsFoldIntoIram) {
  startIramDma(sa1, 0x80, 0x008010, 0x1234ff, 2);
  finishDMA();
  EXPECT_EQ(sa1.iram.data()[0x4ff], romByte(0x10));
  EXPECT_EQ(sa1.iram.data()[0x500], romByte(0x11));
}

TEST_F(Chip, PairingsAndStarts) {
  sa1.bwram.data()[0x20] = 0x61;
  sa1.iram.data()[0x30] = 0x62;
  // BW-RAM to I-RAM: two steps a byte.
  startIramDma(sa1, 0x81, 0x000020, 0x000040, 1);
  finishDMA();
  EXPECT_EQ(sa1.iram.data()[0x40], 0x61);
  EXPECT_EQ(steps(), 2);

  // A BW-RAM target starts only with the bank byte.
  sa1.writeIO(0x2230, 0x86);
  sa1.writeIO(0x2238, 1);
  sa1.writeIO(0x2239, 0);
  sa1.writeIO(0x2232, 0x30);
  sa1.writeIO(0x2233, 0x00);
  sa1.writeIO(0x2234, 0x00);
  sa1.writeIO(0x2235, 0x50);
  sa1.writeIO(0x2236, 0x00);
  EXPECT_EQ(sa1.bwram.data()[0x50], 0x00);
  sa1.writeIO(0x2237, 0x00);
  finishDMA();
  EXPECT_EQ(sa1.bwram.data()[0x50], 0x62);
  EXPECT_EQ(steps(), 2);

  // BW-RAM to BW-RAM moves nothing and costs nothing.
  sa1.writeIO(0x2230, 0x85);
  sa1.writeIO(0x2238, 4);
  sa1.writeIO(0x2239, 0);
  sa1.writeIO(0x2237, 0x00);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(sa1.dmaLength, 0xffff);
}

TEST_F(Chip, ConflictsCostMoreWithoutDelayedSync) {
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = false;
  SuperFamicom::cpu.busAddress = 0x003100;  // the S-CPU on I-RAM
  startIramDma(sa1, 0x80, 0xc00000, 0x000100, 2);
  finishDMA();
  EXPECT_EQ(steps(), 1 + 2 * 3) << "the port's step to take the address, then three a byte";
}

// A 4-bit bitmap one character wide: pixel (x, y) of character n is
// (x + y + n) & 15, two pixels a byte, the left one in the low nibble.
TEST_F(Chip, TypeOneConversionFourBits) {
  const uint32_t source = 0x1000;
  for(uint32_t n = 0; n < 2; n++) {
    for(uint32_t y = 0; y < 8; y++) {
      for(uint32_t j = 0; j < 4; j++) {
        uint32_t left = (2 * j + y + n) & 15, right = (2 * j + 1 + y + n) & 15;
        sa1.bwram.data()[source + 32 * n + 4 * y + j] = uint8_t(left | right << 4);
      }
    }
  }
  sa1.writeIOCPU(0x2201, 0x20);
  sa1.writeIOCPU(0x2231, 0x01);  // 4 bits per pixel, one character per row
  sa1.writeIOCPU(0x2232, uint8_t(source));
  sa1.writeIOCPU(0x2233, uint8_t(source >> 8));
  sa1.writeIOCPU(0x2234, 0);
  sa1.writeIO(0x2230, 0xb0);  // enable, conversion, type 1
  sa1.writeIOCPU(0x2235, 0x00);
  sa1.writeIOCPU(0x2236, 0x02);  // I-RAM 0x200
  EXPECT_TRUE(sa1.bwram.dma);
  EXPECT_TRUE(SuperFamicom::cpu.irq);

  for(uint32_t n = 0; n < 2; n++) {
    std::vector<uint8_t> tile;
    for(uint32_t k = 0; k < 32; k++) tile.push_back(sa1.bwram.readCPU(0x400000 + source + 32 * n + k, 0));
    for(uint32_t y = 0; y < 8; y++) {
      for(uint32_t q = 0; q < 4; q++) {
        uint8_t expected = 0;
        for(uint32_t x = 0; x < 8; x++) expected |= ((x + y + n) >> q & 1) << (7 - x);
        EXPECT_EQ(tile[2 * y + ((q & 2) << 3) + (q & 1)], expected) << "character " << n << " row " << y << " plane " << q;
      }
    }
  }
  sa1.writeIOCPU(0x2231, 0x81);
  EXPECT_FALSE(sa1.bwram.dma);
  EXPECT_EQ(sa1.bwram.readCPU(0x400000 + source, 0), sa1.bwram.data()[source]);
}

TEST_F(Chip, TypeTwoConversionTwoBits) {
  sa1.writeIO(0x2231, 0x02);  // 2 bits per pixel
  sa1.writeIO(0x2235, 0x00);
  sa1.writeIO(0x2236, 0x03);
  sa1.writeIO(0x2230, 0xa0);  // enable, conversion, type 2
  for(uint32_t row = 0; row < 16; row++) {
    uint32_t base = (row & 1) * 8;
    for(uint32_t x = 0; x < 8; x++) sa1.writeIO(0x2240 + base + x, uint8_t((x + row) & 3));
  }
  EXPECT_EQ(sa1.line, 0u) << "sixteen rows wrap the counter";
  for(uint32_t row = 0; row < 16; row++) {
    uint32_t at = 0x300 + (row & 8) * 2 + (row & 7) * 2;
    for(uint32_t q = 0; q < 2; q++) {
      uint8_t expected = 0;
      for(uint32_t x = 0; x < 8; x++) expected |= ((x + row) >> q & 1) << (7 - x);
      EXPECT_EQ(sa1.iram.data()[at + q], expected) << "row " << row << " plane " << q;
    }
  }
  sa1.writeIO(0x2230, 0x00);
  EXPECT_EQ(sa1.line, 0u);
}

// A loop in ROM at 00:9000: four NOPs and a branch back, 11 steps a turn.
struct Beside : Chip {
  void SetUp() override {
    Chip::SetUp();
    const uint8_t loop[] = {0xea, 0xea, 0xea, 0xea, 0x80, 0xfa};
    for(uint32_t n = 0; n < sizeof loop; n++) sa1.rom.data()[0x1000 + n] = loop[n];
    sa1.r.pc = 0x009000;
    sa1.sa1Reset = false;
    for(uint32_t n = 0; n < 0x40; n++) sa1.bwram.data()[0x100 + n] = uint8_t(n * 7 + 1);
  }
  auto turns(uint32_t count) -> int64_t {
    for(uint32_t n = 0; n < count * 5; n++) sa1.main();
    return steps();
  }
  auto startBwramToIram(uint8_t control) -> void { startIramDma(sa1, control, 0x000100, 0x000400, 0x40); }
};

TEST_F(Beside, ProcessorKeepsItsPaceWhileTheDmaRuns) {
  EXPECT_EQ(turns(20), 20 * 11);
  startBwramToIram(0x81);
  EXPECT_NE(sa1.dmaBuses, 0);
  EXPECT_EQ(turns(20), 20 * 11) << "the DMA takes none of the processor's time";
  EXPECT_EQ(sa1.dmaBuses, 0) << "0x40 bytes at two steps each have moved by now";
  EXPECT_TRUE(sa1.dmaIrqFlag);
  for(uint32_t n = 0; n < 0x40; n++) ASSERT_EQ(sa1.iram.data()[0x400 + n], uint8_t(n * 7 + 1)) << n;
}

// Between BW-RAM and I-RAM, with the priority bit set or clear, the
// processor's I-RAM access fits beside the transfer's BW-RAM steps, and on
// BW-RAM the DMA waits while the processor has the bus.
TEST_F(Beside, ProcessorBesideTheDmaOnItsMemories) {
  for(uint8_t control : {0x81, 0xc1}) {
    startBwramToIram(control);
    for(int n = 0; n < 8; n++) sa1.read(0x003000);
    EXPECT_EQ(steps(), 8);
    EXPECT_EQ(sa1.dmaLength, 0x40 - 4) << "I-RAM reads hold nothing up; control " << int(control);
    sa1.read(0x400000);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(sa1.dmaLength, 0x40 - 4) << "the DMA waits while the processor has BW-RAM";
    sa1.idle();
    sa1.idle();
    EXPECT_EQ(sa1.dmaLength, 0x40 - 5);
    finishDMA();
    steps();
  }
}

// A transfer from ROM has the ROM port and its target to its end, with the
// priority bit set or clear: the processor waits there, not elsewhere.
TEST_F(Beside, RomDmaHoldsItsMemoriesToItsEnd) {
  for(uint8_t control : {0x80, 0xc0}) {
    startIramDma(sa1, control, 0xc00000, 0x000400, 0x40);
    sa1.read(0x400000);
    EXPECT_EQ(steps(), 2) << "BW-RAM is not the DMA's";
    sa1.read(0x008000);
    EXPECT_EQ(steps(), 0x40 - 2 + 1) << "the ROM read waits for the last byte; control " << int(control);
    EXPECT_EQ(sa1.dmaBuses, 0);
    EXPECT_EQ(sa1.iram.data()[0x43f], romByte(0x3f));
  }
  startIramDma(sa1, 0x80, 0xc00000, 0x000400, 0x40);
  sa1.read(0x003000);
  EXPECT_EQ(steps(), 0x40 + 1) << "so does an access to its target";
}

// A transfer from ROM takes the ROM port from the processor: the port takes
// a step for the transfer's address before the first byte, the instruction
// bytes in its latch are the transfer's no more, and the processor's next
// ROM read takes a step for the port to take its address back, once.
TEST_F(Beside, RomDmaTakesThePortFromTheProcessor) {
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = false;
  sa1.romQueue = SuperFamicom::SA1::RomCurrent;
  startIramDma(sa1, 0x80, 0xc00000, 0x000400, 0x40);
  sa1.idle();
  EXPECT_EQ(sa1.dmaLength, 0x40) << "the port takes the transfer's address first";
  sa1.idle();
  EXPECT_EQ(sa1.dmaLength, 0x3f);
  steps();
  sa1.r.pc = 0x009002;
  sa1.read(0x009001);
  EXPECT_EQ(sa1.dmaBuses, 0) << "the byte that was latched waits for the last";
  EXPECT_EQ(steps(), 0x3f + 1 + 2) << "the rest, the port's step back, then the odd byte's word";
  sa1.r.pc = 0x009003;
  sa1.read(0x009002);
  EXPECT_EQ(steps(), 1) << "the stream reads ahead again";

  // A data read is the first after the transfer just as well.
  startIramDma(sa1, 0x80, 0xc00000, 0x000400, 0x40);
  finishDMA();
  steps();
  sa1.r.pc = 0x009100;
  sa1.read(0x008000);
  EXPECT_EQ(steps(), 2);
  sa1.read(0x008000);
  EXPECT_EQ(steps(), 1);
}

// With delayed synchronisation the port's changes are not timed.
TEST_F(Beside, RomDmaUntimedPortWithDelayedSync) {
  startIramDma(sa1, 0x80, 0xc00000, 0x000400, 0x40);
  sa1.idle();
  EXPECT_EQ(sa1.dmaLength, 0x3f);
  finishDMA();
  steps();
  sa1.read(0x008000);
  EXPECT_EQ(steps(), 1);
}

}
}

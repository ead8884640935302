// Write protection: I-RAM one enable bit per 256-byte block and side;
// BW-RAM either side's enable bit opens it to both, or else the protected
// area from the start, 256 << $2228 bytes, holds. DMA writes past both.

#include "fixture.hpp"

namespace sa1_test {
namespace {

struct ProtectCase {
  const char* name;
  bool fromSA1;         // else from the S-CPU, through its handlers
  uint32_t address;     // the bus address (S-CPU: the handler's offset)
  uint8_t cpuIram, sa1Iram, area;
  bool cpuBwram, sa1Bwram;
  bool iram;            // the write aims at I-RAM, else BW-RAM
  uint32_t index;       // where it lands
  bool lands;
};

const ProtectCase protectCases[] = {
  {"IramCpuClosed", false, 0x100, 0x00, 0xff, 15, true, true, true, 0x100, false},
  {"IramCpuItsBlock", false, 0x1ff, 0x02, 0x00, 15, true, true, true, 0x1ff, true},
  {"IramCpuNextBlock", false, 0x200, 0x02, 0xff, 15, true, true, true, 0x200, false},
  {"IramSa1LowMirror", true, 0x000700, 0x00, 0x80, 15, true, true, true, 0x700, true},
  {"IramSa1Window", true, 0x003600, 0xff, 0x80, 15, true, true, true, 0x600, false},
  {"BwramCpuInArea", false, 0x4000ff, 0, 0, 0, false, false, false, 0x0ff, false},
  {"BwramCpuInAreaSa1Enabled", false, 0x4000ff, 0, 0, 0, false, true, false, 0x0ff, true},
  {"BwramCpuPastArea", false, 0x400100, 0, 0, 0, false, true, false, 0x100, true},
  {"BwramCpuEnabled", false, 0x400000, 0, 0, 15, true, false, false, 0x000, true},
  {"BwramCpuAreaCoversAll", false, 0x403fff, 0, 0, 15, false, false, false, 0x3fff, false},
  {"BwramCpuWindowPastArea", false, 0x0010, 0, 0, 5, false, true, false, 0x2010, true},
  {"BwramSa1InArea", true, 0x400080, 0, 0, 0, false, false, false, 0x080, false},
  {"BwramSa1InAreaCpuEnabled", true, 0x400080, 0, 0, 0, true, false, false, 0x080, true},
  {"BwramSa1HighBanks", true, 0x5000ff, 0, 0, 0, false, false, false, 0x0ff, false},
  {"BwramSa1PastArea", true, 0x400180, 0, 0, 0, true, false, false, 0x180, true},
  {"BwramSa1WindowEnabled", true, 0x006000, 0, 0, 15, false, true, false, 0x2000, true},
  {"BwramSa1BitmapInArea", true, 0x600002, 0, 0, 1, false, false, false, 0x001, false},
  {"BwramSa1BitmapPastArea", true, 0x600400, 0, 0, 1, false, false, false, 0x200, true},
};

class Protection : public Chip, public testing::WithParamInterface<ProtectCase> {};

TEST_P(Protection, WriteLandsOrNot) {
  auto& c = GetParam();
  sa1.writeIOCPU(0x2224, 0x01);  // the S-CPU's window: block 1
  sa1.writeIO(0x2225, 0x01);     // the SA-1's too
  sa1.writeIOCPU(0x2229, c.cpuIram);
  sa1.writeIO(0x222a, c.sa1Iram);
  sa1.writeIOCPU(0x2226, c.cpuBwram ? 0x80 : 0x00);
  sa1.writeIO(0x2227, c.sa1Bwram ? 0x80 : 0x00);
  sa1.writeIOCPU(0x2228, c.area);
  uint8_t* memory = c.iram ? sa1.iram.data() : sa1.bwram.data();
  memory[c.index] = 0x00;
  if(!c.fromSA1 && c.iram) sa1.iram.writeCPU(c.address, 0x0a);
  else if(!c.fromSA1) sa1.bwram.writeCPU(c.address, 0x0a);
  else sa1.write(c.address, 0x0a);
  EXPECT_EQ(memory[c.index], c.lands ? 0x0a : 0x00);
}

INSTANTIATE_TEST_SUITE_P(Sides, Protection, testing::ValuesIn(protectCases),
  [](const testing::TestParamInfo<ProtectCase>& info) { return std::string(info.param.name); });

// The area is measured on the address before a smaller RAM mirrors: with
// 128 KiB and 128 KiB protected, 42:0000 is past it and lands on byte 0,
// while 44:0000 (18 address lines) is inside it again.
TEST_F(Chip, BwramAreaIsMeasuredBeforeTheMirror) {
  sa1.bwram.allocate(0x20000, 0);
  sa1.writeIOCPU(0x2226, 0x00);
  sa1.writeIO(0x2227, 0x00);
  sa1.writeIOCPU(0x2228, 0x09);
  sa1.bwram.writeCPU(0x41ffff, 0x11);
  sa1.bwram.writeCPU(0x420000, 0x22);
  sa1.write(0x440001, 0x33);
  EXPECT_EQ(sa1.bwram.data()[0x1ffff], 0x00);
  EXPECT_EQ(sa1.bwram.data()[0x00000], 0x22);
  EXPECT_EQ(sa1.bwram.data()[0x00001], 0x00);
}

TEST_F(Chip, PowerClosesBothMemories) {
  sa1.power();
  sa1.iram.writeCPU(0x000, 0x11);
  sa1.write(0x003001, 0x22);
  sa1.bwram.writeCPU(0x401fff, 0x33);
  sa1.write(0x400000, 0x44);
  EXPECT_EQ(sa1.iram.data()[0], 0x00);
  EXPECT_EQ(sa1.iram.data()[1], 0x00);
  EXPECT_EQ(sa1.bwram.data()[0x1fff], 0x00);
  EXPECT_EQ(sa1.bwram.data()[0], 0x00);
}

TEST_F(Chip, DmaWritesPastTheProtection) {
  sa1.cpuIramProtect = sa1.sa1IramProtect = 0;
  sa1.cpuBwramWriteEnable = sa1.sa1BwramWriteEnable = false;
  sa1.iram.data()[0x10] = 0x5a;
  sa1.writeIO(0x2230, 0x86);  // I-RAM to BW-RAM
  sa1.writeIO(0x2238, 1);
  sa1.writeIO(0x2239, 0);
  sa1.writeIO(0x2232, 0x10);
  sa1.writeIO(0x2233, 0x00);
  sa1.writeIO(0x2234, 0x00);
  sa1.writeIO(0x2235, 0x20);
  sa1.writeIO(0x2236, 0x00);
  sa1.writeIO(0x2237, 0x00);
  finishDMA();
  EXPECT_EQ(sa1.bwram.data()[0x20], 0x5a);
}

}
}

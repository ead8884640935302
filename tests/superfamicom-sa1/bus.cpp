// The SA-1's bus: regions, costs and conflicts, the shared ROM window with
// its vectors and bank slots, and the BW-RAM views.

#include "fixture.hpp"

#include <superfamicom/memory/bus.hpp>

namespace sa1_test {
namespace {

// One access by the SA-1 at address while the S-CPU's bus stands at cpuAddress. The name also
// becomes the name of the generated test, so it has to be unique and keep to characters gtest
// accepts.
struct CostCase {
  const char* name;
  uint32_t address;
  uint32_t cpuAddress;  // the S-CPU's last bus address
  bool delayedSync;
  int64_t steps;
};

// Most regions come alone, against the S-CPU in the same memory, and with delayedSync, which takes
// the wait away again: I-RAM costs 1, 3 and 1. An S-CPU address of 0x000100 is no conflict, though
// the SA-1 itself also reaches I-RAM there. ROM against the S-CPU has no row, as its cost depends
// on when the access comes; RomSharedInSlots covers it.
const CostCase costCases[] = {
  {"IO", 0x002300, 0x008000, false, 1},
  {"RomAlone", 0x008000, 0x7e0000, false, 1},
  {"RomDelayedSync", 0x008000, 0x808000, true, 1},
  {"BwramAlone", 0x400000, 0x7e0000, false, 2},
  {"BwramAgainstCpuWindow", 0x006000, 0x006000, false, 4},
  {"BwramAgainstCpuLinear", 0x600000, 0x401000, false, 4},
  {"BwramDelayedSync", 0x400000, 0x006000, true, 2},
  {"IramAlone", 0x003000, 0x7e0000, false, 1},
  {"IramAgainstCpuIram", 0x000100, 0x003100, false, 3},
  {"IramLowPageNeverConflicts", 0x003000, 0x000100, false, 1},
  {"IramDelayedSync", 0x003000, 0x003100, true, 1},
  {"Unmapped", 0x002000, 0x003000, false, 1},
};

class Costs : public Chip, public testing::WithParamInterface<CostCase> {};

TEST_P(Costs, ReadAndWriteSteps) {
  auto& c = GetParam();
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = c.delayedSync;
  SuperFamicom::cpu.busAddress = c.cpuAddress;
  sa1.read(c.address);
  // The write below is expected to cost the same as the read, so steps() has to give the steps
  // since its last call, not a running total.
  EXPECT_EQ(steps(), c.steps) << "read";
  sa1.write(c.address, 0);
  EXPECT_EQ(steps(), c.steps) << "write";
}

INSTANTIATE_TEST_SUITE_P(Regions, Costs, testing::ValuesIn(costCases),
  [](const testing::TestParamInfo<CostCase>& info) { return std::string(info.param.name); });

// The bus tells instruction bytes from data by PC: a read at PC - 1 is a fetch, one elsewhere is
// data. The cases therefore set r.pc before reading, and a wrong PC would turn a fetch into a data
// read with another cost.
TEST_F(Chip, OddRomDataCostsAStep) {
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = false;
  sa1.r.pc = 0x009000;
  sa1.read(0x008001);
  EXPECT_EQ(steps(), 2) << "a data byte alone at an odd address";
  sa1.read(0x008010);
  // The pair costs 1 + 1; charged as a lone odd byte, the second read would make it 3.
  sa1.read(0x008011);
  EXPECT_EQ(steps(), 2) << "the high byte of a word comes with the low one";
  sa1.write(0x008001, 0);
  EXPECT_EQ(steps(), 1) << "writes go nowhere and wait for nothing";
  sa1.r.pc = 0x009001;
  sa1.read(0x009000);
  sa1.r.pc = 0x009002;
  sa1.read(0x009001);
  EXPECT_EQ(steps(), 2) << "an odd instruction byte after its word's even one";
  sa1.r.pc = 0x009003;
  sa1.read(0x009003);
  EXPECT_EQ(steps(), 1) << "the read at PC when an interrupt comes";
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = true;
  sa1.read(0x008001);
  EXPECT_EQ(steps(), 1) << "delayed synchronisation keeps the plain cost";
}

// While the S-CPU is on the ROM the SA-1 has one slot in each 8 master
// clocks for a word; the fixture's clocks put a slot at every fourth step,
// the first at the start.
TEST_F(Chip, RomSharedInSlots) {
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = false;
  // Measures on the clock itself, two units to a step, because these cases move sa1.clock by hand
  // to choose the place between slots.
  auto cost = [&](auto access) {
    int64_t before = sa1.clock;
    access();
    return (sa1.clock - before) / 2;
  };
  for(uint32_t cpuAddress : {0x808000u, 0xc12345u}) {
    SuperFamicom::cpu.busAddress = cpuAddress;
    for(int64_t late = 0; late < 4; late++) {
      sa1.clock = Behind + 2 * late;
      // One step late, the read waits 3 steps for the slot at step 4 and takes 1 itself: 5 - 1 =
      // 4. Three steps late it costs 2, and exactly on the slot just 1.
      EXPECT_EQ(cost([&] { sa1.read(0x008000); }), late ? 5 - late : 1) << "data waits for a slot, " << late << " steps past one";
    }
    EXPECT_EQ(cost([&] { sa1.write(0x008000, 0); }), 2) << "writes go nowhere and wait a step";
  }

  // The stream from 00:9000, fetched one byte after another.
  SuperFamicom::cpu.busAddress = 0x808000;
  // PC has already moved past the byte when it is read, which marks the read as an instruction
  // fetch.
  auto fetch = [&](uint32_t at) {
    sa1.r.pc = at + 1;
    return cost([&] { sa1.read(at); });
  };
  sa1.clock = Behind;
  EXPECT_EQ(fetch(0x009000), 1) << "at the slot";
  EXPECT_EQ(fetch(0x009001), 1) << "the high byte of the latched word";
  // The two fetches before leave the clock at step 2; the next slot is at step 4, so this is 2
  // steps of waiting and 1 of reading.
  EXPECT_EQ(fetch(0x009002), 3) << "the next word waits for the next slot";
  sa1.idle();
  sa1.idle();
  EXPECT_EQ(fetch(0x009003), 1);
  EXPECT_EQ(fetch(0x009004), 1) << "read ahead in the slot the processor left";
  sa1.clock = Behind;
  sa1.r.pc = 0x009001;
  EXPECT_EQ(cost([&] { sa1.idleJump(); }), 1) << "a jump into ROM";
  // The jump has used step 0, so the fetch starts at step 1: 3 steps to the slot at step 4, 1 for
  // the word and 1 for the odd address.
  EXPECT_EQ(fetch(0x009001), 3 + 1 + 1) << "an odd target: the next slot, its word, and a step more";

  SuperFamicom::configuration.hacks.coprocessor.delayedSync = true;
  sa1.r.pc = 0x009001;
  EXPECT_EQ(cost([&] { sa1.idleBranch(); }), 1) << "delayed synchronisation: an odd branch target costs the step at once";
  EXPECT_EQ(fetch(0x009001), 1);
}

// The refresh's five slices leave I-RAM free for 6 of their 8 clocks; the
// SA-1 finds them at its own place in the S-CPU's line.
TEST_F(Chip, IramFreeInTheRefreshSlices) {
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = false;
  auto& cpu = SuperFamicom::cpu;
  cpu.busAddress = 0x003000;
  cpu.refreshState = 2;
  cpu.beam.hcounter = 700;
  // Where the access starts; it waits from the end of its first step.
  const struct { int64_t at; int64_t steps; } places[] = {
    {-4, 2}, {-2, 1}, {0, 1}, {4, 2}, {6, 1}, {34, 1}, {36, 3}, {40, 3}, {-400, 3},
  };
  // A start at 4 ends its first step at 6, in the busy end of the first slice, and waits one step
  // for the next slice at 8: 2 steps. A start at 36 ends its first step at 38, with no slice left
  // after the fifth ends at 40, so it pays the full conflict of 3.
  for(auto& place : places) {
    // A clock of 0 means the SA-1 is level with the S-CPU, here at hcounter 700; the difference to
    // the wanted place, scaled by the S-CPU's frequency, puts the SA-1 there.
    sa1.clock = (int64_t(cpu.refreshPosition) + place.at - cpu.beam.hcounter) * cpu.frequency;
    int64_t before = sa1.clock;
    sa1.read(0x003100);
    EXPECT_EQ((sa1.clock - before) / 2, place.steps) << place.at << " clocks into the refresh";
  }
  // The same place in the line with refreshState at 0 gives no free slices, so the position alone
  // does not decide.
  cpu.refreshState = 0;
  sa1.clock = (int64_t(cpu.refreshPosition) - cpu.beam.hcounter) * cpu.frequency;
  int64_t before = sa1.clock;
  sa1.read(0x003100);
  EXPECT_EQ((sa1.clock - before) / 2, 3) << "before the line's refresh";
  sa1.clock = Behind;
}

TEST_F(Chip, CpuDmaOnIramCostsOneWait) {
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = false;
  SuperFamicom::cpu.busAddress = 0x003000;
  SuperFamicom::cpu.transferActive = true;
  sa1.read(0x003100);
  EXPECT_EQ(steps(), 2);
  SuperFamicom::cpu.transferActive = false;
  sa1.read(0x003100);
  EXPECT_EQ(steps(), 3) << "its processor's own access costs two";
}

TEST_F(Chip, UnmappedReadReturnsTheLastDataByte) {
  sa1.iram.data()[0x10] = 0x5c;
  EXPECT_EQ(sa1.read(0x003010), 0x5c);
  // Nothing answers at 0x002000, so the byte latched by the I-RAM read comes back; the bus address
  // still moves on to the unmapped one.
  EXPECT_EQ(sa1.read(0x002000), 0x5c);
  EXPECT_EQ(sa1.busData, 0x5c);
  EXPECT_EQ(uint32_t(sa1.busAddress), 0x002000u);
  sa1.write(0x008000, 0x99);
  EXPECT_EQ(sa1.rom.data()[0], romByte(0)) << "ROM writes do nothing";
}

TEST_F(Chip, RomWindowVectorsAndSlots) {
  auto& rom = sa1.rom;
  sa1.cpuNmiVector = 0x1234;
  sa1.cpuIrqVector = 0x5678;
  // The vectors are already set but their switches are off, so the ROM's own byte must show.
  EXPECT_EQ(rom.readMapped(0x007fea, 0), romByte(0x7fea));
  sa1.cpuNmiVectorSwitch = true;
  sa1.cpuIrqVectorSwitch = true;
  EXPECT_EQ(rom.readMapped(0x007fea, 0), 0x34);
  EXPECT_EQ(rom.readMapped(0x007feb, 0), 0x12);
  EXPECT_EQ(rom.readMapped(0x007fee, 0), 0x78);
  EXPECT_EQ(rom.readMapped(0x007fef, 0), 0x56);
  EXPECT_EQ(rom.readMapped(0x207fea, 0), romByte(0x207fea)) << "80:ffea is not switched";

  EXPECT_EQ(rom.readMapped(0x000000, 0), romByte(0));
  EXPECT_EQ(rom.readMapped(0xc00000, 0), romByte(0));
  // readFolded takes S-CPU style addresses with the 32 KiB halves still in them, readMapped
  // offsets with them taken out: bank 0x20 times 0x8000 gives 0x100000.
  EXPECT_EQ(rom.readFolded(0xa08000, 0), romByte(0x300000));
  EXPECT_EQ(rom.readFolded(0x208000, 0), romByte(0x100000));
  sa1.bankModeC = true;
  sa1.bankC = 2;
  // Banks are 1 MiB, so bank 2 starts at 0x200000.
  EXPECT_EQ(rom.readMapped(0x000010, 0), romByte(0x200010)) << "mode bit: the slot's bank";
  sa1.bankModeC = false;
  EXPECT_EQ(rom.readMapped(0x000010, 0), romByte(0x000010));
  EXPECT_EQ(rom.readMapped(0xc00010, 0), romByte(0x200010)) << "c0-cf always follow the bank";
  sa1.bankF = 5;  // with no BS Memory: a mirror of the ROM
  // Bank 5 starts at 0x500000, beyond the 0x400000 bytes of ROM, and folds back to 0x100020.
  EXPECT_EQ(rom.readMapped(0xf00020, 0), romByte(SuperFamicom::Bus::mirror(0x500020, 0x400000)));
}

TEST_F(Chip, BwramWindows) {
  // Mixing in the high byte makes equal offsets in nearby pages differ, so a wrong block shows:
  // offset 0 holds 0x00, 0x6000 holds 0x60.
  for(uint32_t n = 0; n < 0x40000; n++) sa1.bwram.data()[n] = uint8_t(n >> 8 ^ n);
  auto byte = [&](uint32_t n) { return sa1.bwram.data()[n]; };
  sa1.cpuBwramBlock = 3;
  // Blocks are 8 KiB: 3 * 0x2000 = 0x6000.
  EXPECT_EQ(sa1.bwram.readCPU(0x0000, 0), byte(0x6000));
  EXPECT_EQ(sa1.bwram.readCPU(0x400000, 0), byte(0)) << "40:0000 ignores the block";
  sa1.bwram.writeCPU(0x0001, 0xee);
  EXPECT_EQ(byte(0x6001), 0xee);

  EXPECT_EQ(sa1.read(0x5c1234), byte(0x1234)) << "the SA-1 also sees BW-RAM in banks 50-5f";
  sa1.sa1BwramWriteEnable = true;
  sa1.write(0x500002, 0xdd);
  EXPECT_EQ(byte(0x0002), 0xdd);

  sa1.sa1BwramBlock = 0x25;
  EXPECT_EQ(sa1.read(0x006010), byte(5 * 0x2000 + 0x10)) << "linear: block AND 0x1f";
  sa1.sa1BwramBitmap = true;
  // In the bitmap view the block counts pixels, two to a byte: pixel 0x4a010 lies in byte 0x25008,
  // and being even takes the low four bits.
  uint32_t pixel = 0x25 * 0x2000 + 0x10;
  uint8_t packed = byte(pixel >> 1);
  EXPECT_EQ(sa1.read(0x006010), packed & 15) << "bitmap: all seven block bits";
}

TEST_F(Chip, BitmapPixels) {
  sa1.bitmap2bpp = true;
  // Four pixels to a byte, the lowest bits first: byte 1 holds pixels 4 to 7 as 3, 0, 1 and 2.
  sa1.bwram.data()[1] = 0b10'01'00'11;
  EXPECT_EQ(sa1.bwram.readBitmap(5, 0), 0b00);
  EXPECT_EQ(sa1.bwram.readBitmap(4, 0), 0b11);
  sa1.bwram.writeBitmap(5, 0xff);
  // Only the low two bits of 0xff are stored, and the three neighbours keep theirs.
  EXPECT_EQ(sa1.bwram.data()[1], 0b10'01'11'11);
  EXPECT_EQ(sa1.read(0x600006), 0b01) << "banks 60-6f are the bitmap";

  sa1.bitmap2bpp = false;
  sa1.bwram.data()[2] = 0xa7;
  EXPECT_EQ(sa1.bwram.readBitmap(5, 0), 0x0a);
  EXPECT_EQ(sa1.bwram.readBitmap(4, 0), 0x07);
  sa1.write(0x600005, 0x13);
  // Pixel 5 is the high half of byte 2: the 3 of 0x13 goes in there and pixel 4 keeps its 7.
  EXPECT_EQ(sa1.bwram.data()[2], 0x37);
}

// With no memory behind them, linear reads give the last bus byte or the caller's default, while
// bitmap reads give 0; writes must simply be dropped.
TEST_F(Chip, EmptyMemoriesReadOpenBus) {
  sa1.iram.reset();
  sa1.bwram.reset();
  sa1.busData = 0x42;
  EXPECT_EQ(sa1.read(0x003000), 0x42);
  EXPECT_EQ(sa1.read(0x400000), 0x42);
  EXPECT_EQ(sa1.read(0x600000), 0x00);
  sa1.write(0x003000, 1);
  sa1.write(0x600000, 1);
  EXPECT_EQ(sa1.bwram.readCPU(0, 0x17), 0x17);
}

}
}

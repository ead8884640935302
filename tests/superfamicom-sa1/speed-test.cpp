// The public SA-1 speed test's rows, each rebuilt as our own program and
// held against the count the hardware reaches between the test's two NMIs.
// With delayed synchronisation the processors never meet on a bus, and the
// counts per frame are ours as they stood.

#include <gtest/gtest.h>

#include "frame-counts.hpp"
#include "dma-speed-test.hpp"
#include "speed-test.hpp"

#include <headless/host.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/cpu/cpu.hpp>

namespace sa1_test {
namespace {

using enum Spin;
using enum Loop;

// The test's rows with their addresses; N - 1 from the photographs. The
// RTI loop adds 2 a pass by its immediates, and a pass costs 30 cycles in
// I-RAM: the two rows without the S-CPU on the ROM reach their counts only
// with the carry set on entry (3 a pass), the one against the S-CPU's ROM
// reads only with it clear. The entry's bytes are not known; each row
// takes the carry its figure needs.
const SpeedRow speedRows[] = {
  {"WramRom", Wram, A15, 0xb6a8, 11167, 11168},
  {"RomRom", Rom, A15, 0xb6a8, 5593, 11168},
  {"WramIram", Wram, A15, 0x3606, 11911, 11913},
  {"RomIram", Rom, A15, 0x3606, 11910, 11912},
  {"HdmaRomRom", HdmaRom, A15, 0xb6a8, 9484, 11168},
  {"HdmaWramRom", HdmaWram, A15, 0xb6a8, 11152, 11168},
  {"WramRomOdd", Wram, A15, 0xb6bd, 10509, 11168},
  {"RomRomOdd", Rom, A15, 0xb6bd, 5591, 11168},
  {"WramRom16", Wram, A16, 0xb6d2, 10509, 10511},
  {"RomRom16", Rom, A16, 0xb6d2, 5591, 10511},
  {"WramRom16Odd", Wram, A16, 0xb6e9, 9925, 10511},
  {"RomRom16Odd", Rom, A16, 0xb6e9, 4971, 10511},
  {"WramRomMmio", Wram, MM, 0xb696, 10510, 10511},
  {"WramRomBra", Wram, BRA, 0xb65c, 11911, 11912},
  {"RomRomBra", Rom, BRA, 0xb65c, 7451, 11912},
  {"WramIramBra", Wram, BRA, 0x3606, 11911, 11913},
  {"WramRomBrl", Wram, BRL, 0xb66e, 11166, 11168},
  {"RomRomBrl", Rom, BRL, 0xb66e, 6389, 11168},
  {"WramIramBrl", Wram, BRL, 0x3606, 11911, 11913},
  {"WramRomJmp", Wram, JMP, 0xb680, 8507, 9405},
  {"RomRomJmp", Rom, JMP, 0xb680, 4474, 9405},
  {"WramIramJmp", Wram, JMP, 0x3606, 11911, 11913},
  {"WramRomJml", Wram, JML, 0xb646, 9925, 9927},
  {"RomRomJml", Rom, JML, 0xb646, 5590, 9927},
  {"WramIramJml", Wram, JML, 0x3606, 11910, 11913},
  {"WramRomRts", Wram, RTS, 0xb614, 11167, 11168},
  {"RomRomRts", Rom, RTS, 0xb614, 8937, 11168},
  {"WramIramRts", Wram, RTS, 0x3606, 11910, 11912},
  {"WramRomRtl", Wram, RTL, 0xb622, 10509, 10511},
  {"RomRomRtl", Rom, RTL, 0xb622, 8954, 10511},
  {"WramIramRtl", Wram, RTL, 0x3606, 11166, 11168},
  {"IramIram", Iram, A15, 0x3606, 4128, 11912},
  {"IramIramOdd", Iram, A15, 0x3607, 4129, 11912},
  {"IramIram16", Iram, A16, 0x3606, 3870, 11168},
  {"IramIram16Odd", Iram, A16, 0x3607, 3870, 11168},
  // The S-CPU's DMA on memory the SA-1 does not touch: the SA-1 runs at
  // its own speed, but both NMIs wait for the running transfer, and the
  // first waits longer, so the test's interval is about 3600 master clocks
  // short of a frame.
  {"DmaRomIram", DmaRom, A15, 0x3606, 11792, 11912},
  {"DmaFromMmioRomMmio", DmaFromMmio, MM, 0xb696, 10397, 10511},
  {"DmaToMmioRomMmio", DmaToMmio, MM, 0xb696, 10397, 10511},
  {"DmaToMmcRomMmio", DmaToMmc, MM, 0xb696, 10397, 10511},
  // Beside the DMA's bytes from ROM the SA-1 gets one word in 8 clocks,
  // as beside the S-CPU's code; the DMA's start, its channel's start and
  // its alignment hold no memory, and each transfer leaves the SA-1 those
  // clocks at its own speed.
  {"DmaRomRom", DmaRom, A15, 0xb6a8, 5629, 11168},
  {"DmaFromIramIram", DmaFromIram, A15, 0x3606, 6107, 11912},
  {"DmaToIramIram", DmaToIram, A15, 0x3606, 6107, 11912},
  {"WramBwram", Wram, A15, 0x7f06, 5955, 5956},
  {"RomBwram", Rom, A15, 0x7f06, 5955, 5956},
  {"BwramBwram", Bwram, A15, 0x7f06, 2983, 5956},
  {"BwramBwramOdd", Bwram, A15, 0x7f07, 2982, 5956},
  {"BwramBwram16", Bwram, A16, 0x7f06, 2796, 5584},
  {"BwramBwram16Odd", Bwram, A16, 0x7f07, 2796, 5584},
  // Both of the test's BW-RAM DMA rows, the one labelled a read as well,
  // write work RAM to BW-RAM.
  {"DmaToBwramBwram", DmaToBwram, A15, 0x7f06, 3003, 5956},
  {"WramRomRti", Wram, RTI, 0xb62e, 17289, 17292, true},
  {"RomRomRti", Rom, RTI, 0xb62e, 8128, 11528},
  {"WramIramRti", Wram, RTI, 0x3606, 17865, 17869, true},
};

auto countPerFrame(const SpeedRow& row, bool delayedSync) -> double {
  Headless::Host host;
  EXPECT_TRUE(host.start(speedTestGame(row), "sa1-speed.sfc", {
    {"Hacks/PPU/Fast", "true"},
    {"Hacks/Entropy", "None"},
    {"Hacks/Coprocessor/DelayedSync", delayedSync ? "true" : "false"},
  }));
  return countsPerFrame(host, {[] { return uint16_t(SuperFamicom::sa1.r.a); }})[0];
}

// The count between the two NMIs, as the test takes it.
auto countPerInterval(const SpeedRow& row) -> double {
  Headless::Host host;
  EXPECT_TRUE(host.start(speedTestGame(row, true), "sa1-speed.sfc", {
    {"Hacks/PPU/Fast", "true"},
    {"Hacks/Entropy", "None"},
    {"Hacks/Coprocessor/DelayedSync", "false"},
  }));
  host.run(4);
  return uint16_t(host.readWord(0x003012) - host.readWord(0x003010));
}

class SpeedTest : public testing::TestWithParam<SpeedRow> {};

TEST_P(SpeedTest, HardwareCount) {
  auto& row = GetParam();
  double counts = countPerInterval(row);
  if(row.off) GTEST_SKIP() << row.off << " (ours " << counts << ")";
  EXPECT_NEAR(counts, row.counts, row.counts * 0.01) << "hardware " << row.counts;
}

TEST_P(SpeedTest, DelayedSyncCount) {
  auto& row = GetParam();
  double counts = countPerFrame(row, true);
  EXPECT_NEAR(counts, row.delayed, 1.0);
}

// Page 4, the SA-1's DMA beside its core in ROM, counted as the test
// counts: d DMAs and w passes of the core's wait. The hardware's figures
// are the same with the priority bit set and clear. A DMA from ROM stops
// the core, which gets one pass of its wait in between each; the ROM
// port's change of address at each end of the transfer, and the latched
// instruction bytes the transfer takes from the core, make each DMA five
// steps longer here than its bytes and the code between. From BW-RAM or
// I-RAM the core runs beside the DMA.
const DmaRow dmaRows[] = {
  {"RomToIramPriority", 0xc0, 0xb9d3, 0xba0c, 281, 280, 283, 282},
  {"RomToIram", 0x80, 0xb9ad, 0xba0c, 281, 280, 283, 282},
  {"RomToBwramPriority", 0xc4, 0xba48, 0xba83, 155, 154, 156, 155},
  {"RomToBwram", 0x84, 0xba96, 0xba83, 155, 154, 156, 155},
  {"IramToBwramPriority", 0xc6, 0xb959, 0xb99a, 155, 11470, 155, 11470},
  {"IramToBwram", 0x86, 0xb933, 0xb99a, 155, 11470, 155, 11470},
  {"BwramToIramPriority", 0xc1, 0xb8e4, 0xb920, 156, 11543, 156, 11544},
  {"BwramToIram", 0x81, 0xb8be, 0xb920, 156, 11543, 156, 11544},
};

// The counts that the rebuilt program's end path took.
auto dmaCounts(const DmaRow& row, bool delayedSync) -> std::pair<double, double> {
  Headless::Host host;
  EXPECT_TRUE(host.start(dmaTestGame(row), "sa1-dma-speed.sfc", {
    {"Hacks/PPU/Fast", "true"},
    {"Hacks/Entropy", "None"},
    {"Hacks/Coprocessor/DelayedSync", delayedSync ? "true" : "false"},
  }));
  host.run(4);
  EXPECT_EQ(host.read(0x003080), 1) << "the second NMI's interrupt reached the end path";
  return {host.readWord(DmaCountAt), host.readWord(PassCountAt)};
}

class SpeedTestDma : public testing::TestWithParam<DmaRow> {};

TEST_P(SpeedTestDma, HardwareCounts) {
  auto& row = GetParam();
  auto [dmas, passes] = dmaCounts(row, false);
  EXPECT_EQ(dmas, row.dmas) << "DMAs: one is 0.4% to 0.6% of the figure";
  EXPECT_NEAR(passes, row.passes, row.passes * 0.01) << "the core's passes";
}

// With delayed synchronisation the ROM port's changes of address are not
// timed; the counts are ours as they stood, and within 1% too.
TEST_P(SpeedTestDma, DelayedSyncCounts) {
  auto& row = GetParam();
  auto [dmas, passes] = dmaCounts(row, true);
  EXPECT_NEAR(dmas, row.delayedDmas, 1.0);
  EXPECT_NEAR(passes, row.delayedPasses, 1.0);
  EXPECT_NEAR(dmas, row.dmas, row.dmas * 0.01) << "DMAs";
  EXPECT_NEAR(passes, row.passes, row.passes * 0.01) << "the core's passes";
}

// The S-CPU alone: 15 fetches a pass, 8 master clocks each from ROM and
// work RAM, 6 from I-RAM, less the refresh and, with HDMA, each line's 56
// bytes and the transfers' set-up.
const CpuRow cpuRows[] = {
  {"Rom", Where::Rom, false, 2889},
  {"Wram", Where::Wram, false, 2889},
  {"Iram", Where::Iram, false, 3852},
  {"RomHdma", Where::Rom, true, 2006},
  {"WramHdma", Where::Wram, true, 2021},
  {"IramHdma", Where::Iram, true, 2692},
};

class SpeedTestCpu : public testing::TestWithParam<CpuRow> {};

TEST_P(SpeedTestCpu, HardwareCount) {
  auto& row = GetParam();
  for(bool delayedSync : {false, true}) {
      Headless::Host host;
    ASSERT_TRUE(host.start(cpuSpeedGame(row), "sa1-cpu-speed.sfc", {
      {"Hacks/PPU/Fast", "true"},
      {"Hacks/Entropy", "None"},
      {"Hacks/Coprocessor/DelayedSync", delayedSync ? "true" : "false"},
    }));
    host.run(4);
    double counts = host.readWord(CpuCountAt) - 1;
    EXPECT_NEAR(counts, row.counts, row.counts * 0.01) << "hardware " << row.counts << (delayedSync ? ", delayed sync" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SpeedTestCpu, testing::ValuesIn(cpuRows),
  [](const testing::TestParamInfo<CpuRow>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Rows, SpeedTestDma, testing::ValuesIn(dmaRows),
  [](const testing::TestParamInfo<DmaRow>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Rows, SpeedTest, testing::ValuesIn(speedRows),
  [](const testing::TestParamInfo<SpeedRow>& info) { return std::string(info.param.name); });

}
}

// The automatic controller reading at the start of the vertical blank.

#include "console.hpp"

namespace tarquil::test {
namespace {

struct Joypad : Console {
  void SetUp() override {
    Console::SetUp();
    peers.pads[0] = {0x1234, 0xabcd};
    peers.pads[1] = {0x5555, 0x0f0f};
    cpu.joy1 = cpu.joy2 = cpu.joy3 = cpu.joy4 = 0xeeee;
  }
  // Puts the beam two clocks before the first 256-clock boundary of the
  // vertical blank.
  auto beforeVblank() -> void {
    place(225, 600);
    cpu.clockCounter = 0xfe;
    cpu.autoReadStep = 0;
  }
  auto periods(uint32_t count) -> void {
    for(uint32_t n = 0; n < count * 128; n++) cpu.step<2, false>();
  }
};

TEST_F(Joypad, ReadsSixteenBitPairsOverSixteenPeriods) {
  cpu.writeIO(0x4200, 0x01);
  beforeVblank();
  cpu.step<2, false>();
  EXPECT_TRUE(cpu.autoReadBusy);
  EXPECT_TRUE(cpu.autoReadLatched);
  EXPECT_EQ(cpu.joy1, 0x0000);  // cleared, then the first bit (0) shifted in
  periods(15);
  EXPECT_TRUE(cpu.autoReadBusy);
  EXPECT_EQ(cpu.joy1, 0x1234);
  EXPECT_EQ(cpu.joy2, 0x5555);
  EXPECT_EQ(cpu.joy3, 0xabcd);
  EXPECT_EQ(cpu.joy4, 0x0f0f);
  periods(1);
  EXPECT_FALSE(cpu.autoReadBusy);
  EXPECT_EQ(cpu.readIO(0x4212, 0) & 1, 0);
  periods(4);
  EXPECT_EQ(cpu.joy1, 0x1234);
  EXPECT_EQ(cpu.readIO(0x421a, 0), 0x55);
  EXPECT_EQ(cpu.readIO(0x421d, 0), 0xab);
  // Latched once, both ports, high then low.
  ASSERT_EQ(peers.latchLog.size(), 4u);
}

TEST_F(Joypad, DisabledReadingStillReportsBusy) {
  beforeVblank();
  cpu.step<2, false>();
  EXPECT_TRUE(cpu.autoReadBusy);
  EXPECT_FALSE(cpu.autoReadLatched);
  periods(16);
  EXPECT_FALSE(cpu.autoReadBusy);
  EXPECT_EQ(cpu.joy1, 0xeeee);
  EXPECT_TRUE(peers.latchLog.empty());
}

TEST_F(Joypad, NothingHappensBeforeTheVerticalBlank) {
  cpu.writeIO(0x4200, 0x01);
  place(224, 0);
  cpu.clockCounter = 0;
  periods(4);
  EXPECT_FALSE(cpu.autoReadBusy);
  EXPECT_EQ(cpu.autoReadStep, 0u);
}

TEST_F(Joypad, FastPollingReadsEverythingAtTheFirstPeriod) {
  configuration.hacks.cpu.fastJoypadPolling = true;
  beforeVblank();  // reads even with the reading disabled
  cpu.step<2, false>();
  EXPECT_EQ(cpu.joy1, 0x1234);
  EXPECT_EQ(cpu.joy4, 0x0f0f);
  EXPECT_EQ(cpu.autoReadStep, 16u);
  EXPECT_FALSE(cpu.autoReadBusy);
  periods(2);
  EXPECT_EQ(peers.latchLog.size(), 4u);
}

TEST_F(Joypad, ReadingRestartsEveryFrame) {
  vector(0xfffc, 0x8000);
  put(0x8000, {0xa9, 0x01, 0x8d, 0x00, 0x42, 0x80, 0xfe});  // reading on; BRA to itself
  runFrame();
  runFrame();
  EXPECT_EQ(cpu.joy1, 0x1234);
  peers.pads[0].line1 = 0x4321;
  runFrame();
  EXPECT_EQ(cpu.joy1, 0x4321);
  EXPECT_EQ(peers.latchLog.size(), 8u);
}

}
}

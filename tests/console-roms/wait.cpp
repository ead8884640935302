#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>

#include "colour-steps.hpp"

// A program that spends its frames in WAI while the console works around
// it: HDMA on every line, the automatic controller reading, the memory
// refresh and an NMI each frame whose handler latches the beam position.
// Where WAI wakes is exact to the clock, and so is everything the waiting
// lets run: these positions were taken with every idle cycle stepped one by
// one.

namespace {

auto waitingProgram(bool timer) -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom(2);
  tarquil::test::colourStepTable(rom);

  Headless::Code code{rom, 0x8000};
  code.emit({0x78, 0x18, 0xfb, 0xc2, 0x10});   // sei; clc; xce; rep #$10
  code.set8(0x2100, 0x0f);
  code.hdma(1, 0x00, 0x32, 1, 0);
  code.emit({0xad, 0x12, 0x42, 0x10, 0xfb});   // wait for the vertical blank
  code.set8(0x420c, 0x02);
  if(timer) {
    code.set16(0x4207, 200).set16(0x4209, 100);  // IRQ at dot 200 of line 100
    code.set8(0x4200, 0xb1);                     // NMI, V and H timer IRQ, auto-read
    code.emit({0x58});                           // cli
  } else {
    code.set8(0x4200, 0x81);                     // NMI and auto-read
  }
  code.emit({0xcb, 0x80, uint8_t(0xfd)});       // wai; bra wai

  // NMI: latch the beam, keep H and V and the first joypad word, count.
  Headless::Code nmi{rom, 0x9000};
  nmi.emit({0xe2, 0x30});                        // sep #$30
  nmi.emit({0xad, 0x37, 0x21});                  // lda $2137: latch
  nmi.emit({0xad, 0x3c, 0x21, 0x8d, 0x00, 0x02});  // H low
  nmi.emit({0xad, 0x3c, 0x21, 0x8d, 0x01, 0x02});  // H high
  nmi.emit({0xad, 0x3d, 0x21, 0x8d, 0x02, 0x02});  // V low
  nmi.emit({0xad, 0x3d, 0x21, 0x8d, 0x03, 0x02});  // V high
  nmi.emit({0xad, 0x3f, 0x21});                  // lda $213f: reset the flip-flops
  nmi.emit({0xad, 0x12, 0x42, 0x29, 0x01, 0xd0, 0xf9});  // wait for the reading
  nmi.emit({0xad, 0x18, 0x42, 0x8d, 0x04, 0x02});  // $4218
  nmi.emit({0xee, 0x06, 0x02});                  // inc $0206
  nmi.emit({0xad, 0x10, 0x42, 0x40});            // lda $4210; rti

  // IRQ: latch the beam too, at $0208.
  Headless::Code irq{rom, 0x9100};
  irq.emit({0xe2, 0x30, 0xad, 0x37, 0x21});
  irq.emit({0xad, 0x3c, 0x21, 0x8d, 0x08, 0x02, 0xad, 0x3c, 0x21, 0x8d, 0x09, 0x02});
  irq.emit({0xad, 0x3d, 0x21, 0x8d, 0x0a, 0x02, 0xad, 0x3d, 0x21, 0x8d, 0x0b, 0x02});
  irq.emit({0xad, 0x3f, 0x21, 0xad, 0x11, 0x42, 0x40});  // lda $4211; rti
  rom.word(0xffee, 0x9100);
  return rom.build(0x8000, 0x9000);
}

struct Position {
  uint16_t h, v;
};

auto latched(Headless::Host& host, uint32_t address) -> Position {
  return {uint16_t(host.readWord(address) & 0x1ff), uint16_t(host.readWord(address + 2) & 0x1ff)};
}

struct WaitCase {
  bool timer;
  Position nmi;
  Position irq;
};

class WaitForInterrupt : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitForInterrupt, WakesWhereEveryCycleSteppedAloneWouldWake) {
  auto test = GetParam();
  for(bool fast : {true, false}) {
    Headless::Host host;
    ASSERT_TRUE(host.insert(waitingProgram(test.timer), "wait.sfc"));
    ASSERT_TRUE(host.configure("Hacks/PPU/Fast", fast ? "true" : "false"));
    ASSERT_TRUE(host.configure("Hacks/Entropy", "None"));
    ASSERT_TRUE(host.boot());
    host.press(0, 5, true);  // A: $4218 bit 7
    host.run(20);
    auto nmi = latched(host, 0x7e0200);
    EXPECT_EQ(nmi.h, test.nmi.h) << "fast " << fast;
    EXPECT_EQ(nmi.v, test.nmi.v) << "fast " << fast;
    EXPECT_EQ(host.read(0x7e0204), 0x80) << "fast " << fast;
    EXPECT_EQ(host.read(0x7e0206), 19) << "fast " << fast;
    if(test.timer) {
      auto irq = latched(host, 0x7e0208);
      EXPECT_EQ(irq.h, test.irq.h) << "fast " << fast;
      EXPECT_EQ(irq.v, test.irq.v) << "fast " << fast;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, WaitForInterrupt, testing::Values(
  WaitCase{false, {33, 225}, {}},
  WaitCase{true, {32, 225}, {235, 100}}  // the timer keeps every cycle stepped alone
));

}

// The sound CPU's block of a save state: 75 bytes in a fixed order.

#include <functional>
#include <vector>

#include <molv/serializer.hpp>

#include "sound-cpu.hpp"

namespace smptest {
namespace {

using State = SoundCPU;

auto save() -> std::vector<uint8_t> {
  molv::serializer sizer;
  smp.serialize(sizer);
  molv::serializer saver(sizer.size());
  smp.serialize(saver);
  return {saver.data(), saver.data() + saver.size()};
}

auto load(const std::vector<uint8_t>& bytes) -> void {
  molv::serializer loader(bytes.data(), uint32_t(bytes.size()));
  smp.serialize(loader);
}

TEST_F(State, Is75Bytes) {
  molv::serializer sizer;
  smp.serialize(sizer);
  EXPECT_EQ(sizer.size(), 75u);
  EXPECT_EQ(SMP::StateSize, 75u);
}

struct LayoutCase {
  const char* field;
  std::function<void()> set;
  uint32_t offset;
  std::vector<uint8_t> bytes;
  friend auto operator<<(std::ostream& out, const LayoutCase& c) -> std::ostream& { return out << c.field; }
};

class Layout : public State, public testing::WithParamInterface<LayoutCase> {};

// Where each field sits in the block: the order is the format.
TEST_P(Layout, FieldOffset) {
  smp.frequency = 0;
  smp.clock = 0;
  auto before = save();
  GetParam().set();
  auto after = save();
  ASSERT_EQ(after.size(), 75u);
  for(uint32_t n = 0; n < 75; n++) {
    uint32_t k = n - GetParam().offset;
    if(n >= GetParam().offset && k < GetParam().bytes.size()) {
      EXPECT_EQ(after[n], GetParam().bytes[k]) << "byte " << n;
    } else {
      EXPECT_EQ(after[n], before[n]) << "byte " << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(State, Layout, testing::Values(
  LayoutCase{"pc", [] { smp.r.pc = 0x1234; }, 0, {0x34, 0x12}},
  LayoutCase{"a", [] { smp.r.a = 0x56; }, 2, {0x56}},
  LayoutCase{"y", [] { smp.r.y = 0x57; }, 3, {0x57}},
  LayoutCase{"x", [] { smp.r.x = 0x58; }, 4, {0x58}},
  LayoutCase{"stopped", [] { smp.stopped = true; }, 15, {0x01}},
  LayoutCase{"frequency", [] { smp.frequency = 2'050'560; }, 16, {0x00, 0x4a, 0x1f, 0x00}},
  LayoutCase{"clock", [] { smp.clock = -2; }, 20, {0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
  LayoutCase{"reserved words", [] { smp.reserved[0] = 0x01020304; smp.reserved[1] = 0x05060708; },
             28, {0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05}},
  LayoutCase{"input ports", [] { for(uint32_t n = 0; n < 4; n++) smp.portWrite(n, uint8_t(0xa0 + n)); },
             36, {0xa0, 0xa1, 0xa2, 0xa3}},
  LayoutCase{"timers disable", [] { smp.timersDisable = 1; }, 40, {0x01}},
  LayoutCase{"RAM writable", [] { smp.ramWritable = 0; }, 41, {0x00}},
  LayoutCase{"RAM disable", [] { smp.ramDisable = 1; }, 42, {0x01}},
  LayoutCase{"timers enable", [] { smp.timersEnable = 0; }, 43, {0x00}},
  LayoutCase{"RAM wait select", [] { smp.ramWaitSelect = 2; }, 44, {0x02}},
  LayoutCase{"internal wait select", [] { smp.internalWaitSelect = 3; }, 45, {0x03}},
  LayoutCase{"boot ROM enable", [] { smp.bootROMEnable = 0; }, 46, {0x00}},
  LayoutCase{"DSP address", [] { smp.dspAddress = 0x6c; }, 47, {0x6c}},
  LayoutCase{"output ports", [] { for(uint32_t n = 0; n < 4; n++) smp.outputPorts[n] = uint8_t(0xb0 + n); },
             48, {0xb0, 0xb1, 0xb2, 0xb3}},
  LayoutCase{"AUX bytes", [] { smp.aux[0] = 0xc0; smp.aux[1] = 0xc1; }, 52, {0xc0, 0xc1}},
  LayoutCase{"timer 0", [] {
    smp.timer0 = {};
    smp.timer0.divider = 100; smp.timer0.toggle = 1; smp.timer0.count = 7; smp.timer0.output = 9;
    smp.timer0.line = true; smp.timer0.enable = true; smp.timer0.target = 200;
  }, 54, {100, 1, 7, 9, 1, 1, 200}},
  LayoutCase{"timer 1 target", [] { smp.timer1.target = 0x11; }, 67, {0x11}},
  LayoutCase{"timer 2", [] {
    smp.timer2.divider = 15; smp.timer2.count = 3; smp.timer2.enable = true;
  }, 68, {15, 0, 3, 0, 0, 1, 0}}
));

// Every field survives a save and a load over a freshly powered SMP, the
// clock among them: the SMP keeps its lead over the S-CPU.
TEST_F(State, RoundTrip) {
  smp.r.pc = 0x4321;
  smp.r.p.n = true;
  smp.waiting = true;
  smp.reserved[1] = 77;
  smp.portWrite(2, 0x22);
  smp.write(0x00f0, 0x5a);  // RAM writable, timers enable, selects 1 and 1
  smp.write(0x00f1, 0x03);
  smp.write(0x00f2, 0x12);
  smp.write(0x00f6, 0x66);
  smp.write(0x00f9, 0x99);
  smp.write(0x00fc, 0x30);
  smp.timer1.count = 4;
  smp.timer1.output = 2;
  smp.timer2.divider = 9;
  smp.timer2.line = true;
  smp.clock = 987'654'321'012;
  auto saved = save();

  smp.power(false);
  ASSERT_NE(save(), saved);
  for(auto& byte : smp.bootROM) byte = 0x3c;
  load(saved);

  EXPECT_EQ(save(), saved);
  EXPECT_EQ(smp.clock, 987'654'321'012);
  EXPECT_EQ(smp.r.pc, 0x4321);
  EXPECT_TRUE(smp.waiting);
  EXPECT_EQ(smp.internalWaitSelect, 1);
  EXPECT_EQ(smp.bootROMEnable, 0);
  EXPECT_EQ(smp.read(0x00f6), 0x22);
  EXPECT_EQ(smp.portRead(2), 0x66);
  EXPECT_EQ(smp.bootROM[0], 0x3c);  // not part of the state
}

// Narrow fields keep only their own bits; bools are any non-zero byte.
TEST_F(State, LoadingMasksNarrowFields) {
  // Every byte set but the rate, which is the console's own: another one
  // refuses the state and ends the reading there.
  std::vector<uint8_t> state(75, 0xff);
  molv::serializer processor;
  smp.Processor::SPC700::serialize(processor);
  for(uint32_t n = 0; n < 4; n++) state[processor.size() + n] = uint8_t(smp.frequency >> n * 8);
  load(state);
  EXPECT_EQ(smp.timersDisable, 1);
  EXPECT_EQ(smp.ramWaitSelect, 3);
  EXPECT_EQ(smp.internalWaitSelect, 3);
  EXPECT_EQ(smp.bootROMEnable, 1);
  EXPECT_EQ(smp.timer0.output, 15);
  EXPECT_TRUE(smp.timer2.line);
  EXPECT_TRUE(smp.r.p.c);
  auto again = save();
  EXPECT_EQ(again[44], 0x03);
  EXPECT_EQ(again[57], 0x0f);
  EXPECT_EQ(again[58], 0x01);
  // Such a state still runs: the out-of-range divider and toggle just
  // settle at the next steps.
  for(uint32_t n = 0; n < 300; n++) smp.idle();
  EXPECT_LT(smp.timer2.divider, 16);
}

}
}

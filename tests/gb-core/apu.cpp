// The audio unit: register masks, the duty table, the noise period, length
// counters around power, and the output stage.

#include <cmath>

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// Drives the audio unit through its registers and checks what reads back, the core's own counters,
// or the samples given to a callback. Sound sets bit 7 of NR52 first, because a unit that is off
// refuses most register writes; the powered-off case uses a plain Rig for that reason. In the duty
// and noise tests 4 ticks make 2 units. The two output tests share one sample list, so each must
// clear it before it runs.
struct Sound : Rig {
  explicit Sound(uint32_t model = GB_MODEL_DMG_B) : Rig(model) { write(0xFF26, 0x80); }
};

TEST(GBSound, RegistersReadWithTheirMasks) {
  // Indexed from 0xFF10 to 0xFF25. With 0 written, only the bits that cannot be read back show, as
  // ones.
  const uint8_t masks[] = {
    0x80, 0x3F, 0x00, 0xFF, 0xBF, 0xFF, 0x3F, 0x00, 0xFF, 0xBF,
    0x7F, 0xFF, 0x9F, 0xFF, 0xBF, 0xFF, 0xFF, 0x00, 0x00, 0xBF, 0x00, 0x00,
  };
  Sound s;
  for(unsigned i = 0; i < sizeof masks; i++) {
    s.write(uint16_t(0xFF10 + i), 0x00);
    EXPECT_EQ(s.read(uint16_t(0xFF10 + i)), masks[i]) << std::hex << 0xFF10 + i;
  }
  for(uint16_t address = 0xFF27; address < 0xFF30; address++) EXPECT_EQ(s.read(address), 0xFF);
  EXPECT_EQ(s.read(0xFF26), 0xF0) << "on, no channel playing";
  s.write(0xFF26, 0x00);
  EXPECT_EQ(s.read(0xFF26), 0x70);
}

TEST(GBSound, SquareFollowsItsDutyPattern) {
  const uint8_t duty[4][8] = {
    {0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 0},
  };
  for(unsigned d = 0; d < 4; d++) {
    Sound s;
    s.write(0xFF11, uint8_t(d << 6));
    s.write(0xFF12, 0xF0);
    s.write(0xFF13, 0xFF);
    s.write(0xFF14, 0x87);  // period 2047: a duty step every 2 units
    s.tick(64);
    // The starting position is taken from the machine, so the test does not depend on the phase
    // after the trigger.
    uint8_t position = s->apu.square[0].duty_position;
    for(unsigned step = 0; step < 16; step++) {
      s.tick(4);
      position = (position + 1) & 7;
      ASSERT_EQ(s->apu.square[0].duty_position, position) << "one step per 2 units";
      EXPECT_EQ(s->apu.channel_value[0], duty[d][position] ? 15 : 0) << "duty " << d << " position " << int(position);
    }
  }
}

TEST(GBSound, NoisePeriodsCoverEveryNr43Value) {
  Sound fast;
  fast.write(0xFF21, 0xF0);
  fast.write(0xFF22, 0x00);
  fast.write(0xFF23, 0x80);
  fast.tick(64);
  uint16_t lfsr = fast->apu.noise.lfsr;
  unsigned changes = 0;
  // 200 rounds of 2 units are 400 units, so a step every 4 gives 100 changes.
  for(int i = 0; i < 200; i++) {
    fast.tick(4);  // 2 units
    if(fast->apu.noise.lfsr != lfsr) changes++;
    lfsr = fast->apu.noise.lfsr;
  }
  EXPECT_EQ(changes, 100u) << "NR43 = 0: a step every 4 units";

  Sound slow;
  slow.write(0xFF21, 0xF0);
  slow.write(0xFF22, 0xF7);
  // 14 x 32768 is 458752, too large for 16 bits.
  EXPECT_EQ(slow->noise_period, 14u * 32768u - 1u);
  slow.write(0xFF23, 0x80);
  slow.tick(8);
  // Emptying both halves brings the next step at once instead of after nearly two million units.
  slow->apu.noise.period_timer_low = slow->apu.noise.period_timer_high = 0;
  slow.tick(4);  // a step, then the full reload
  uint32_t timer = slow->apu.noise.period_timer_low | uint32_t(slow->apu.noise.period_timer_high) << 16;
  // Reloaded to 4 x period + 3 with one unit of the run already spent: a step
  // every 4 x 14 x 32768 units, not cut to 16 bits.
  EXPECT_EQ(timer + 1, 4u * 14u * 32768u - 1u);
}

TEST(GBSound, PowerAndLengthCounters) {
  Sound s;
  s.write(0xFF11, 0x30);
  // A value unlike the expected one makes the reload visible: 0x30 is 48, and 64 - 48 = 16.
  s->apu.square[0].length_counter = 5;
  s.write(0xFF26, 0x80);
  EXPECT_EQ(s->apu.square[0].length_counter, 16) << "powering on again reloads from NR11";

  Rig off(GB_MODEL_SGB_NO_SFC);
  off.write(0xFF11, 0xBF);
  EXPECT_EQ(off->io_bytes[GB_IO_NR11], 0x3F) << "powered off: only the length bits";
  // 64 - 63 = 1: the length is loaded even while the unit is off.
  EXPECT_EQ(off->apu.square[0].length_counter, 1);
  off.write(0xFF12, 0xF0);
  EXPECT_EQ(off->io_bytes[GB_IO_NR12], 0x00) << "other registers refuse writes";
}

TEST(GBSound, LengthCounterStopsAChannel) {
  Sound s;
  s.write(0xFF12, 0xF0);
  s.write(0xFF11, 0x3E);  // length 2
  // Bit 7 triggers and bit 6 lets the length counter stop the channel.
  s.write(0xFF14, 0xC0);
  EXPECT_TRUE(s.read(0xFF26) & 1);
  s.tick(8192 * 4);  // 8 frame-sequencer steps: 4 length clocks
  EXPECT_FALSE(s.read(0xFF26) & 1);
}

// At namespace scope because the callbacks capture nothing.
std::vector<GB_sample> samples;

TEST(GBSound, OutputOnTheBridgeSettings) {
  Sound s(GB_MODEL_SGB_NO_SFC);
  samples.clear();
  // The bridge's order: the rate first, then the callback.
  GB_sound_set_clocks_per_sample(s.get(), 256);
  GB_sound_set_highpass(s.get(), 0);
  GB_on_sample(s.get(), [](GB_machine*, GB_sample* sample) { samples.push_back(*sample); });
  EXPECT_EQ(s->apu_output.sample_rate, 2u * 4295454u / 256u);
  // Full volume and all channels on both sides, so the silence cannot come from the mixer.
  s.write(0xFF24, 0x77);
  s.write(0xFF25, 0xFF);
  s.tick(70224);
  // 548.6 samples are due, so 548 or 549 pass.
  EXPECT_NEAR(double(samples.size()), 70224.0 * 2 / 256, 1.0);
  // A DMG-class machine: channels whose DACs are off give nothing.
  for(auto& sample : samples) {
    ASSERT_EQ(sample.left, 0);
    ASSERT_EQ(sample.right, 0);
  }
}

TEST(GBSound, HighPassRemovesAConstantLevel) {
  Sound s(GB_MODEL_SGB_NO_SFC);
  samples.clear();
  GB_sound_set_clocks_per_sample(s.get(), 256);
  GB_sound_set_highpass(s.get(), 1);
  GB_on_sample(s.get(), [](GB_machine*, GB_sample* sample) { samples.push_back(*sample); });
  s.write(0xFF24, 0x77);
  s.write(0xFF25, 0x11);
  s.write(0xFF12, 0xF0);  // DAC on, channel silent: a constant level
  s.tick(70224);
  ASSERT_GT(samples.size(), 100u);
  // About 0.9893 from one sample to the next; the tolerance below absorbs rounding to whole
  // numbers.
  double rate = std::pow(0.999958, 256);
  for(size_t i = 20; i < 60; i++) {
    EXPECT_NEAR(samples[i + 1].left, samples[i].left * rate, 1.5) << i;
  }
  // Without this, all-zero output would pass the decay check.
  EXPECT_GT(samples[20].left, 1000);
}

TEST(GBSound, WaveRamWhilePlaying) {
  Sound s;
  for(uint16_t i = 0; i < 16; i++) s.write(uint16_t(0xFF30 + i), uint8_t(i * 0x11));
  EXPECT_EQ(s->apu.wave.pattern[3], 1);
  s.write(0xFF1A, 0x80);
  s.write(0xFF1E, 0x80);
  s.tick(4);
  EXPECT_EQ(s.read(0xFF30), 0xFF) << "DMG-class: unreadable between wave steps";
  Sound cgb(GB_MODEL_CGB_E);
  cgb.write(0xFF1A, 0x80);
  cgb.write(0xFF1E, 0x80);
  // Position counts 4-bit samples, two to a byte, so half of it is the byte being played,
  // whichever address is read.
  EXPECT_EQ(cgb.read(0xFF35), cgb->io_bytes[GB_IO_WAVE + cgb->apu.wave.position / 2]);
}

}  // namespace
}  // namespace tarquil::test

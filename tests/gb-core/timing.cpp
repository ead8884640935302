// The divider and timer, the serial port and pacing.

#include <chrono>

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// Brings the divider to a known phase: a DIV write restarts it at 0.
void restartDivider(Rig& rig) {
  rig.write(0xFF04, 0);
  // A DIV write shows its effect only once clocks advance, so without this tick the callers would
  // start from the old divider value.
  rig.tick(4);  // the restart itself, and one step
}

// TIMA counts when the divider bit chosen by TAC falls from 1 to 0. After 512 clocks bit 9 is set,
// so resetting the divider makes that edge by itself and TIMA gains one.
TEST(GBTimer, DividerWriteWithTheTimerBitSetClocksTima) {
  Rig rig;
  rig.write(0xFF07, 0x04);  // 4096 Hz: divider bit 9
  restartDivider(rig);
  rig.tick(512);
  ASSERT_TRUE(rig->div_value & 512);
  uint8_t tima = rig.read(0xFF05);
  rig.write(0xFF04, 0);
  EXPECT_EQ(rig.read(0xFF05), tima) << "not before the next advance";
  rig.tick(4);
  EXPECT_EQ(rig.read(0xFF05), uint8_t(tima + 1)) << "the falling edge of bit 9";
}

TEST(GBTimer, OverflowReloadsFromTmaAClockStepLater) {
  Rig rig;
  rig.write(0xFF06, 0xA0);
  rig.write(0xFF07, 0x05);  // 262144 Hz: every 16 clocks
  // One count short of overflow, so the first falling edge of bit 3 triggers the reload. IF is
  // cleared so that a timer flag seen later can only come from this overflow.
  rig->io_bytes[GB_IO_TIMA] = 0xFF;
  rig->io_bytes[GB_IO_IF] = 0;
  restartDivider(rig);
  unsigned clocks = 0;
  // The bound of 64 clocks is four timer periods; if the overflow never comes, the loop still ends
  // and the ASSERT below reports it.
  while(rig->tima_reload_phase != 1 && clocks < 64) {
    rig.tick(4);
    clocks += 4;
  }
  ASSERT_EQ(rig->tima_reload_phase, 1);
  EXPECT_EQ(rig.read(0xFF05), 0x00) << "reads 0 while reloading";
  EXPECT_FALSE(rig->io_bytes[GB_IO_IF] & GB_INT_TIMER);
  // TMA changes after the overflow but before the reload finishes, so TIMA ends at 0xB0 and not
  // 0xA0.
  rig.write(0xFF06, 0xB0);
  EXPECT_EQ(rig->io_bytes[GB_IO_TIMA], 0xB0) << "a TMA write while reloading reaches TIMA";
  rig.tick(4);
  EXPECT_EQ(rig.read(0xFF05), 0xB0);
  EXPECT_TRUE(rig->io_bytes[GB_IO_IF] & GB_INT_TIMER) << "the interrupt comes one step after the overflow";
  rig.write(0xFF05, 0x12);
  EXPECT_EQ(rig.read(0xFF05), 0xB0) << "a TIMA write in the reloaded step is ignored";
  // One more step closes the reload window, and the same TIMA write now takes hold.
  rig.tick(4);
  rig.write(0xFF05, 0x12);
  EXPECT_EQ(rig.read(0xFF05), 0x12);
}

TEST(GBTimer, TacChangeWithTheOldBitSetClocksTima) {
  Rig rig;
  rig.write(0xFF07, 0x05);  // divider bit 3
  restartDivider(rig);
  rig.tick(4);
  ASSERT_TRUE(rig->div_value & 8);
  uint8_t tima = rig.read(0xFF05);
  // The selected bit goes from a set bit 3 to a clear bit 9 with the timer still on, which counts
  // as a falling edge.
  rig.write(0xFF07, 0x04);  // bit 9, which is clear
  EXPECT_EQ(rig.read(0xFF05), uint8_t(tima + 1));
  rig.write(0xFF07, 0x00);
  EXPECT_EQ(rig.read(0xFF05), uint8_t(tima + 1)) << "bit 9 was clear: no edge";
}

TEST(GBTimer, DividerCountsClocks) {
  Rig rig;
  restartDivider(rig);
  uint16_t start = rig->div_value;
  rig.tick(256 * 3);
  EXPECT_EQ(rig->div_value, uint16_t(start + 768));
  // DIV is the upper byte of the 16-bit divider, so it moves once every 256 clocks.
  EXPECT_EQ(rig.read(0xFF04), rig->div_value >> 8);
}

TEST(GBSerial, InternalClockShiftsAByteAndInterrupts) {
  Rig rig;
  rig->io_bytes[GB_IO_IF] = 0;
  rig.write(0xFF01, 0x55);
  rig.write(0xFF02, 0x81);
  // Unused bits read as ones: 0x81 | 0x7E is 0xFF.
  EXPECT_EQ(rig.read(0xFF02), 0xFF);
  // Eight bits at 512 clocks each.
  rig.tick(512 * 8);
  EXPECT_EQ(rig.read(0xFF02) & 0x80, 0);
  EXPECT_EQ(rig.read(0xFF01), 0xFF) << "nothing attached: ones shift in";
  EXPECT_TRUE(rig->io_bytes[GB_IO_IF] & GB_INT_SERIAL);
}

TEST(GBSerial, FastTransferKeepsItsLeftoverClocks) {
  Rig rig(GB_MODEL_CGB_E);
  rig.write(0xFF02, 0x83);
  EXPECT_EQ(rig->serial_bit_ticks, 16);
  uint16_t phase = rig->serial_phase;
  rig.tick(64);
  rig.tick(64);
  rig.tick(64);
  // At 16 clocks a bit the byte needs 128 clocks. The four ticks add up to 200, and the 72 left
  // over must still be counted in serial_phase.
  rig.tick(8);
  EXPECT_EQ(rig.read(0xFF02) & 0x80, 0) << "the byte is done";
  EXPECT_EQ(rig->serial_bit_ticks, 0);
  EXPECT_EQ(rig->serial_phase, uint16_t(phase + 200));
}

TEST(GBSerial, ExternalClockTakesBitsFromThePeer) {
  Rig rig;
  rig.write(0xFF01, 0x80);
  rig.write(0xFF02, 0x80);
  // The peer takes the top bit first, which 0x80 makes a one.
  EXPECT_TRUE(GB_serial_peer_take_bit(rig.get()));
  // The bits arrive as 0, 1, 0, 1 and so on, highest first, which makes 0x55; the eighth completes
  // the byte and raises the interrupt.
  for(int i = 0; i < 8; i++) GB_serial_peer_give_bit(rig.get(), i & 1);
  EXPECT_EQ(rig.read(0xFF01), 0x55);
  EXPECT_TRUE(rig->io_bytes[GB_IO_IF] & GB_INT_SERIAL);
}

TEST(GBPacing, TurboNeverSleeps) {
  static unsigned clockReads;
  Rig rig;
  // The override takes no machine, so it outlasts this rig and is put back at the end of the test.
  GB_wall_clock_override(rigClockSeconds, [] { clockReads++; return uint64_t(0); });
  GB_turbo_configure(rig.get(), true, false);
  // About seven frames of 140448 ticks, enough that pacing would be due without turbo.
  rig->ticks_since_pace = 1'000'000;
  clockReads = 0;
  GB_pace_realtime(rig.get());
  EXPECT_EQ(clockReads, 0u);
  EXPECT_EQ(rig->ticks_since_pace, 0u);
  GB_wall_clock_override(rigClockSeconds, rigClockNanoseconds);
}

TEST(GBPacing, ALateMachineCatchesUpWithoutSleeping) {
  static unsigned hints;
  Rig rig;
  GB_wall_clock_override(rigClockSeconds, [] { return uint64_t(1'000'000'000'000); });
  GB_turbo_configure(rig.get(), false, false);
  GB_on_input_hint(rig.get(), [](GB_machine*) { hints++; });
  hints = 0;
  // A third of a frame is 46816 ticks, so 1000 is too few to pace.
  rig->ticks_since_pace = 1000;
  GB_pace_realtime(rig.get());
  EXPECT_EQ(hints, 0u) << "less than a third of a frame: nothing yet";
  rig->ticks_since_pace = 140448;
  rig->last_pace_time = 0;  // far behind the host
  GB_pace_realtime(rig.get());
  // A sleep would have moved the sync point by the frame's 16.7 ms instead.
  EXPECT_EQ(rig->last_pace_time, 1'000'000'000'000u) << "the sync point jumps to the present";
  EXPECT_EQ(rig->ticks_since_pace, 0u);
  EXPECT_EQ(hints, 1u);
  GB_wall_clock_override(rigClockSeconds, rigClockNanoseconds);
}

TEST(GBPacing, SleepsAtLeastAsLongAsAsked) {
  auto start = std::chrono::steady_clock::now();
  GB_sleep_nanoseconds(2'000'000);
  // Only a lower bound, with 0.1 ms of slack, because a busy host may sleep far longer.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(1900));
}

TEST(GBInfrared, QueueDeliversLevelsAfterTheirDelays) {
  Rig rig(GB_MODEL_CGB_E);
  GB_infrared_level_set(rig.get(), false);
  // Delays run at two units per clock, and each starts when the level before it is delivered. The
  // first level is due after 50 clocks and the second after 75, so the checks at 40, 52 and 78
  // clocks fall on either side of them.
  GB_infrared_enqueue(rig.get(), true, 100);
  GB_infrared_enqueue(rig.get(), false, 50);
  rig.tick(40);
  EXPECT_FALSE(rig->ir_level);
  rig.tick(12);
  EXPECT_TRUE(rig->ir_level);
  rig.tick(26);
  EXPECT_FALSE(rig->ir_level);
}

}  // namespace
}  // namespace tarquil::test

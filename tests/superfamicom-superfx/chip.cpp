// The Super FX around its core: the S-CPU's views and registers, the GSU's
// bus, the ROM and RAM buffers, the instruction cache and the clock.

#include "fixture.hpp"

namespace superfx_test {
namespace {

using GSU = Processor::GSU;

// The vector byte follows from the low address bits, not from the bank or ROM contents: $7fee and
// $7fef give $0c and $01, so the S-CPU sees the vector $010c. G and RON must both be set; clearing
// either one brings the ROM back.
TEST_F(Chip, CpuRomViewShowsVectorsWhileTheGsuOwnsTheRom) {
  fx.sfr = GSU::G;
  fx.scmr.ron = true;
  EXPECT_EQ(fx.cpurom.read(0x7fee, 0xaa), 0x0c);
  EXPECT_EQ(fx.cpurom.read(0x7fef, 0xaa), 0x01);
  EXPECT_EQ(fx.cpurom.read(0x7fea, 0xaa), 0x08);
  EXPECT_EQ(fx.cpurom.read(0x0004, 0xaa), 0x04);
  fx.scmr.ron = false;
  EXPECT_EQ(fx.cpurom.read(0x7fee, 0xaa), fx.rom.data()[0x7fee]);
  fx.scmr.ron = true;
  fx.sfr = 0;
  EXPECT_EQ(fx.cpurom.read(0x7fee, 0xaa), fx.rom.data()[0x7fee]);
  EXPECT_EQ(fx.cpurom.read(0x20000, 0xaa), 0xaa) << "past the end reads open bus";
  fx.cpurom.write(0x10, 0x99);
  // Holds only as long as the fixture's own ROM byte at $10 differs from $99.
  EXPECT_NE(fx.rom.data()[0x10], 0x99);
}

TEST_F(Chip, CpuRamViewIsOpenBusWhileTheGsuOwnsTheRam) {
  fx.ram.data()[0x100] = 0x42;
  fx.sfr = GSU::G;
  fx.scmr.ran = true;
  EXPECT_EQ(fx.cpuram.read(0x100, 0x5a), 0x5a);
  fx.cpuram.write(0x101, 0x77);
  EXPECT_EQ(fx.ram.data()[0x101], 0x77) << "writes go through regardless";
  // G stays set here, so RAN alone is enough to return the RAM to the S-CPU's reads.
  fx.scmr.ran = false;
  EXPECT_EQ(fx.cpuram.read(0x100, 0x5a), 0x42);
}

// Banks from $00 map 32 KiB each: $01:8123 is 1 * $8000 + $0123 = $8123. Banks from $40 are
// linear: $411234 is $11234, and $431234 is $31234, which folds to $11234 in a 128 KiB ROM.
TEST_F(Chip, GsuBusBanks) {
  fx.scmr.ron = fx.scmr.ran = true;
  auto rom = [&](uint32_t offset) { return fx.rom.data()[offset]; };
  EXPECT_EQ(fx.read(0x018123), rom(0x8123)) << "bank 01 low half";
  EXPECT_EQ(fx.read(0x010123), rom(0x8123)) << "bit 15 takes no part";
  EXPECT_EQ(fx.read(0x411234), rom(0x11234));
  EXPECT_EQ(fx.read(0x431234), rom(0x11234)) << "mirrored by the ROM's size";
  fx.write(0x700010, 0x31);
  fx.write(0x010010, 0x32);  // ROM: ignored
  EXPECT_EQ(fx.ram.data()[0x10], 0x31);
  EXPECT_EQ(fx.read(0x780010), 0x31) << "RAM mirrored by its size";
  // No memory answers in bank $90, so the open-bus byte passed in comes back.
  EXPECT_EQ(fx.read(0x900000, 0x66), 0x66);
}

// With sizes of zero there is nothing to mirror into, so each access has to finish without
// touching memory. Colour 1 is plotted so that reading back 0 shows nothing was stored.
TEST_F(Chip, EmptyMemoriesReadOpenBusAndDropWrites) {
  prepare(0, 0);
  fx.scmr.ron = fx.scmr.ran = true;
  EXPECT_EQ(fx.read(0x008000, 0x12), 0x12);
  EXPECT_EQ(fx.read(0x400000, 0x34), 0x34);
  EXPECT_EQ(fx.read(0x700000, 0x56), 0x56);
  fx.write(0x700000, 0x78);
  EXPECT_EQ(fx.cpurom.read(0, 0x9a), 0x9a);
  EXPECT_EQ(fx.cpuram.read(0, 0xbc), 0xbc);
  fx.cpuram.write(0, 1);
  fx.scmr.md = 1;
  fx.colr = 1;
  fx.plot(0, 0);
  EXPECT_EQ(fx.rpix(0, 0), 0);
}

TEST_F(Chip, RegisterBytesAndStart) {
  fx.writeIO(0x3000, 0x34);
  fx.writeIO(0x3001, 0x12);
  EXPECT_EQ(fx.r[0].data, 0x1234);
  EXPECT_TRUE(fx.r[0].modified);
  EXPECT_EQ(fx.readIO(0x3001, 0), 0x12);
  EXPECT_EQ(fx.readIO(0x3000, 0), 0x34);

  // Only the high byte of r15 sets G, so a program has to write the low byte first or the GSU
  // starts at a half-written address.
  fx.writeIO(0x301e, 0x00);
  EXPECT_FALSE(fx.sfr & GSU::G) << "the low byte of r15 does not start";
  fx.writeIO(0x301f, 0x80);
  EXPECT_TRUE(fx.sfr & GSU::G);
  EXPECT_EQ(fx.r[15].data, 0x8000);

  fx.writeIO(0x301c, 0x00);  // r14: a ROM buffer fetch starts
  EXPECT_TRUE(fx.sfr & GSU::R);
  // Six clocks is the ROM access time at the slow clock.
  EXPECT_EQ(fx.romcl, 6u);
}

// The cache is emptied by G going from 1 to 0, not by G being 0. The $ff write sets G (bit 5), so
// the $00 write after it is the falling edge.
TEST_F(Chip, StatusRegisterWritesAndStops) {
  fx.cbr = 0x1230;
  fx.valid[3] = true;
  fx.writeIO(0x3030, 0xff);
  EXPECT_EQ(fx.sfr & 0xff, 0x7e) << "bits 0 and 7 do not exist";
  EXPECT_EQ(fx.cbr, 0x1230) << "was stopped: the cache stays";
  fx.writeIO(0x3030, 0x00);
  EXPECT_EQ(fx.cbr, 0x0000) << "clearing G empties the cache";
  EXPECT_FALSE(fx.valid[3]);
  fx.writeIO(0x3031, 0xff);
  EXPECT_EQ(fx.readIO(0x3031, 0), 0x9f);
  EXPECT_EQ(fx.readIO(0x3031, 0), 0x1f) << "the IRQ bit is read once";
}

// The read of $3031 returns bit 7 as it was, then clears it and drops the S-CPU's IRQ line, so a
// second read finds 0.
TEST_F(Chip, StopRaisesTheIrqThatTheStatusReadClears) {
  fx.sfr = GSU::G;
  fx.instruction(0x00);
  EXPECT_TRUE(SuperFamicom::cpu.irq);
  EXPECT_EQ(fx.readIO(0x3031, 0) & 0x80, 0x80);
  EXPECT_FALSE(SuperFamicom::cpu.irq);
  EXPECT_EQ(fx.readIO(0x3031, 0) & 0x80, 0);
}

TEST_F(Chip, ControlRegisters) {
  // ht is split over bits 2 (low) and 5 (high), RAN is bit 3, RON bit 4 and md bits 0 and 1. $39 =
  // 0011 1001 gives ht 2, both bus grants and md 1.
  struct Case { uint8_t data; uint32_t ht; bool ron, ran; uint32_t md; };
  const Case cases[] = {
    {0x00, 0, false, false, 0}, {0x04, 1, false, false, 0}, {0x20, 2, false, false, 0},
    {0x24, 3, false, false, 0}, {0x18, 0, true, true, 0}, {0x03, 0, false, false, 3}, {0x39, 2, true, true, 1},
  };
  for(auto& c : cases) {
    fx.writeIO(0x303a, c.data);
    EXPECT_EQ(fx.scmr.ht, c.ht) << int(c.data);
    EXPECT_EQ(fx.scmr.ron, c.ron) << int(c.data);
    EXPECT_EQ(fx.scmr.ran, c.ran) << int(c.data);
    EXPECT_EQ(fx.scmr.md, c.md) << int(c.data);
  }
  fx.writeIO(0x3037, 0xa0);
  EXPECT_TRUE(fx.cfgr.irq && fx.cfgr.ms0);
  fx.writeIO(0x3039, 0x01);
  EXPECT_TRUE(fx.clsr);
  fx.valid[0] = true;
  fx.writeIO(0x3034, 0xff);
  EXPECT_EQ(fx.readIO(0x3034, 0), 0x7f);
  EXPECT_FALSE(fx.valid[0]) << "a new program bank empties the cache";
  EXPECT_EQ(fx.readIO(0x303b, 0), 4) << "version";
  // These addresses read as 0, not as the open-bus $ff passed in.
  EXPECT_EQ(fx.readIO(0x3033, 0xff), 0);
  EXPECT_EQ(fx.readIO(0x3040, 0xff), 0);
}

TEST_F(Chip, CacheLineValidOnlyAfterItsLastByte) {
  for(uint32_t k = 0; k < 15; k++) fx.writeIO(0x3120 + k, uint8_t(0xd0 + k));
  EXPECT_FALSE(fx.valid[2]);
  fx.writeIO(0x312f, 0xee);
  EXPECT_TRUE(fx.valid[2]);
  EXPECT_EQ(fx.readIO(0x3120, 0), 0xd0);

  // A fetch from a valid line costs 2 clocks (1 at the fast clock) and
  // reads what the S-CPU wrote, not the ROM.
  fx.scmr.ron = true;
  EXPECT_EQ(fx.readOpcode(0x0021), 0xd1);
  EXPECT_EQ(spent(), 2);
  fx.clsr = true;
  EXPECT_EQ(fx.readOpcode(0x002f), 0xee);
  EXPECT_EQ(spent(), 1);

  // The S-CPU's offsets count from the cache base.
  fx.cbr = 0x0100;
  fx.writeIO(0x3100, 0x77);
  EXPECT_EQ(fx.buffer[0x100], 0x77);
}

TEST_F(Chip, CacheLineFillReadsSixteenBytes) {
  fx.scmr.ron = true;
  fx.pbr = 0x01;
  fx.cbr = 0x8000;
  uint8_t byte = fx.readOpcode(0x8013);
  EXPECT_EQ(spent(), 16 * 6);
  EXPECT_TRUE(fx.valid[1]);
  EXPECT_EQ(byte, fx.rom.data()[0x8013]);
  for(uint32_t k = 0; k < 16; k++) EXPECT_EQ(fx.buffer[0x10 + k], fx.rom.data()[0x8010 + k]);
  fx.readOpcode(0x8014);
  EXPECT_EQ(spent(), 2) << "the line is filled once";

  fx.clsr = true;
  fx.readOpcode(0x8020);
  EXPECT_EQ(spent(), 16 * 5);
}

// $4000 lies beyond the cache's 512 bytes from base 0, so the fetch goes to the bus and must first
// wait for the buffer using the same memory: 6 clocks of waiting and 6 for the fetch.
TEST_F(Chip, FetchesOutsideTheCacheSyncTheirBuffer) {
  fx.scmr.ron = fx.scmr.ran = true;
  fx.cbr = 0x0000;
  // A pending RAM write completes before a fetch from bank 0x70...
  fx.writeRAMBuffer(0x0040, 0x5e);
  fx.pbr = 0x70;
  fx.readOpcode(0x4000);
  EXPECT_EQ(fx.ram.data()[0x40], 0x5e);
  EXPECT_EQ(fx.ramcl, 0u);
  EXPECT_EQ(spent(), 6 + 6);
  // ...and a pending ROM fetch before one from bank 0x20.
  fx.r[14] = 0x1234;
  fx.updateROMBuffer();
  fx.writeRAMBuffer(0x0041, 0x5f);
  fx.pbr = 0x20;
  fx.readOpcode(0x4000);
  EXPECT_EQ(fx.romcl, 0u);
  EXPECT_FALSE(fx.sfr & GSU::R);
  EXPECT_EQ(fx.romdr, fx.rom.data()[0x1234]);
  // The RAM write queued alongside adds no wait of its own, or this would be more than 12.
  EXPECT_EQ(spent(), 6 + 6);
}

TEST_F(Chip, GetbWaitsOutTheFetchAnS_CpuWriteStarted) {
  fx.scmr.ron = true;
  fx.rombr = 0x01;
  fx.writeIO(0x301c, 0x22);
  fx.writeIO(0x301d, 0x81);
  fx.step(2);
  (void)spent();
  fx.instruction(0xef);  // GETB
  // Two of the fetch's 6 clocks have already passed, so GETB pays for the remaining 4.
  EXPECT_EQ(spent(), 4);
  EXPECT_EQ(fx.r[0].data, fx.rom.data()[0x8122]);
}

// The write takes 6 clocks at the slow clock. rambr selects $10002, which the 32 KiB RAM mirrors
// to $0002.
TEST_F(Chip, RamBufferWriteLandsAfterItsDelay) {
  fx.scmr.ran = true;
  fx.rambr = true;
  fx.writeRAMBuffer(0x0002, 0x99);
  fx.step(5);
  EXPECT_EQ(fx.ram.data()[0x10002 & 0x7fff], 0x00);
  fx.step(1);
  EXPECT_EQ(fx.ram.data()[0x10002 & 0x7fff], 0x99);
}

// With G clear, main passes time without executing, so r15 must not move.
TEST_F(Chip, StoppedChipStepsSixClocks) {
  fx.r[15] = 0x1234;
  fx.main();
  EXPECT_EQ(spent(), 6);
  EXPECT_EQ(fx.r[15].data, 0x1234);
}

TEST_F(Chip, MainAdvancesR15AndWrapsIt) {
  fx.scmr.ron = true;
  fx.sfr = GSU::G;
  fx.cbr = 0xfff0;  // the cache covers ffff
  fx.r[15] = 0xffff;
  // A NOP leaves r15 alone, so the change seen is main's own increment, which must wrap at 16
  // bits.
  fx.pipeline = 0x01;
  fx.main();
  EXPECT_EQ(fx.r[15].data, 0x0000);
}

}
}

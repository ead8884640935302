// The address space: I/O read masks, OAM DMA and its bus conflicts, HDMA,
// OAM corruption and the joypad register's write path.

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// Each test builds a fresh Rig and checks a rule of the memory map from two sides: read and write
// go through the bus, while the arrow operator reaches the machine's own fields to plant a state
// or inspect a result. Transfers are driven by tick or step, so the dot counts are part of what is
// being checked.
TEST(GBMemory, IoRegistersReadWithTheirFixedBits) {
  struct Case {
    uint16_t address;
    uint8_t stored, want;
  };
  const Case cases[] = {
    {0xFF07, 0x00, 0xF8}, {0xFF0F, 0x00, 0xE0}, {0xFF41, 0x00, 0x80}, {0xFF03, 0x00, 0xFF},
    {0xFF4D, 0x00, 0xFF}, {0xFF4F, 0x00, 0xFF}, {0xFF55, 0x00, 0xFF}, {0xFF70, 0x00, 0xFF},
    {0xFF06, 0x5A, 0x5A}, {0xFF47, 0x1B, 0x1B},
  };
  for(const Case& c : cases) {
    Rig rig;
    // Masking with 0x7F turns $FF07 into index 7. Storing there directly bypasses the write path,
    // so a stored 0 reads back as just the register's fixed bits.
    rig->io_bytes[c.address & 0x7F] = c.stored;
    EXPECT_EQ(rig.read(c.address), c.want) << std::hex << c.address;
  }
}

TEST(GBMemory, EchoAndBankedWorkRam) {
  Rig rig(GB_MODEL_CGB_E);
  rig.write(0xC123, 0x11);
  EXPECT_EQ(rig.read(0xE123), 0x11);
  rig.write(0xFF70, 0x00);
  EXPECT_EQ(rig->wram_bank, 1) << "bank 0 selects 1";
  rig.write(0xFF70, 0x03);
  // Bank 3 starts at 3 * 0x1000 in ram, hence index 0x3000 below; $FF70 then reads 0xF8 | 3 =
  // 0xFB.
  rig.write(0xD000, 0x33);
  EXPECT_EQ(rig->ram[0x3000], 0x33);
  EXPECT_EQ(rig.read(0xFF70), 0xFB);
}

TEST(GBMemory, OamDmaCopiesAndHoldsTheBus) {
  Rig rig;
  for(int i = 0; i < 160; i++) rig->ram[i] = uint8_t(i + 1);
  rig.write(0xFF46, 0xC0);
  rig.tick(7 + 4);
  EXPECT_EQ(rig->oam[0], 1);
  // After 11 dots byte 0 is in OAM and byte 1 is on the bus, so the ROM address reads 2.
  EXPECT_EQ(rig.read(0x0150), rig->ram[1]) << "the processor sees the byte the DMA is moving";
  rig.tick(2);
  EXPECT_EQ(rig.read(0xFE00), 0xFF) << "OAM is the DMA's";
  EXPECT_EQ(rig.read(0xFF80), rig->hram[0]) << "high RAM is free";
  // The ticks now add up to 11 + 2 + 634 = 647, which is 7 + 4 * 160: the start delay and 4 dots
  // for each byte.
  rig.tick(4 * 159 - 2);
  EXPECT_EQ(rig->oam[159], 160);
  EXPECT_EQ(rig->oam_dma_bytes_left, 0);
  EXPECT_EQ(rig.read(0x0150), 0x00);

  Rig cgb(GB_MODEL_CGB_E);
  cgb.write(0xFF46, 0xC0);
  cgb.tick(12);
  EXPECT_EQ(cgb.read(0x0150), 0x00) << "work RAM has its own bus on colour models";
}

TEST(GBMemory, OamDmaFromTheEchoAreaReadsWorkRam) {
  Rig rig;
  rig->ram[0x0010] = 0x42;
  // $DE10 - $C000 = 0x1E10, the work RAM byte that source page $FE must reach.
  rig->ram[0x1E10] = 0x24;
  rig.write(0xFF46, 0xE0);
  rig.tick(7 + 4 * 160);
  EXPECT_EQ(rig->oam[0x10], 0x42);
  rig.write(0xFF46, 0xFE);
  rig.tick(7 + 4 * 160);
  EXPECT_EQ(rig->oam[0x10], 0x24) << "$FExx copies from $DExx";
}

TEST(GBMemory, HdmaHblankModeAndTheDestinationLimit) {
  Rig rig(GB_MODEL_CGB_E);
  rig->io_bytes[GB_IO_STAT] = 0x83;  // mode 3
  rig.write(0xFF55, 0x80);
  EXPECT_TRUE(rig->hdma_hblank_mode);
  EXPECT_FALSE(rig->hdma_active);
  // With H-blank mode armed, a write with bit 7 clear cancels it, and bit 7 then reads as set.
  rig.write(0xFF55, 0x00);
  EXPECT_FALSE(rig->hdma_hblank_mode);
  EXPECT_EQ(rig.read(0xFF55) & 0x80, 0x80);

  Rig general(GB_MODEL_CGB_E);
  for(int i = 0; i < 32; i++) general->ram[i] = uint8_t(0xA0 + i);
  general.write(0xFF51, 0xC0);
  general.write(0xFF52, 0x00);
  general.write(0xFF54, 0xF0);
  general.write(0xFF53, 0xFF);  // written last, so the destination is $FFF0
  // 0x7F asks for 128 blocks of 16 bytes, but only one fits from $FFF0. It lands at $FFF0 & 0x1FFF
  // = 0x1FF0 in vram, ending with 0xA0 + 15 = 0xAF.
  general.write(0xFF55, 0x7F);
  EXPECT_EQ(general->hdma_blocks_left, 1) << "the destination would pass $FFFF";
  while(general->hdma_active) general.step();
  EXPECT_EQ(general->vram[0x1FF0], 0xA0);
  EXPECT_EQ(general->vram[0x1FFF], 0xAF);
  EXPECT_EQ(general.read(0xFF55), 0xFF);
}

TEST(GBMemory, RevisionCKeepsTheOamTail) {
  Rig rig(GB_MODEL_CGB_C);
  // $FEB8 and $FEA0 differ only in bits 3 and 4, and both must reach oam_tail[0].
  rig.write(0xFEB8, 0x5A);
  EXPECT_EQ(rig->oam_tail[0], 0x5A);
  EXPECT_EQ(rig.read(0xFEA0), 0x5A);
  Rig dmg;
  EXPECT_EQ(dmg.read(0xFEA0), 0x00);
}

TEST(GBMemory, OamCorruptionStaysInsideOam) {
  Rig rig;
  for(int i = 0; i < 160; i++) rig->oam[i] = uint8_t(i);
  uint8_t before[160];
  std::memcpy(before, rig->oam, 160);
  rig->oam_glitch_row = 0xA0;  // the display's last row: past OAM's end
  GB_oam_glitch_on_idle(rig.get(), 0xFE00);
  GB_oam_glitch_on_read(rig.get(), 0xFE00);
  EXPECT_EQ(std::memcmp(before, rig->oam, 160), 0);

  rig->oam_glitch_row = 8;
  GB_oam_glitch_on_idle(rig.get(), 0x1234);
  EXPECT_EQ(std::memcmp(before, rig->oam, 160), 0) << "only addresses in $FE00-$FEFF corrupt";
  GB_oam_glitch_on_idle(rig.get(), 0xFE10);
  auto majority = [](uint8_t a, uint8_t b, uint8_t c) { return uint8_t(((a ^ c) & (b ^ c)) ^ c); };
  // Each byte of oam was set to its index, so the arguments name the sources: this row's first
  // word, the previous row's first and its third. majority(8, 0, 4) is 0; bytes 10 to 15 are plain
  // copies of 2 to 7.
  EXPECT_EQ(rig->oam[8], majority(8, 0, 4));
  EXPECT_EQ(rig->oam[9], majority(9, 1, 5));
  EXPECT_EQ(rig->oam[10], 2);
  EXPECT_EQ(rig->oam[15], 7);

  Rig cgb(GB_MODEL_CGB_E);
  cgb->oam[8] = 0x55;
  cgb->oam_glitch_row = 8;
  GB_oam_glitch_on_idle(cgb.get(), 0xFE10);
  EXPECT_EQ(cgb->oam[8], 0x55) << "colour models have no corruption";
}

TEST(GBMemory, JoypadWritesStoreTheSelectionBeforeTheHostHearsThem) {
  // Static storage lets the callback's lambda use it without a capture.
  static uint8_t seen;
  Rig rig(GB_MODEL_SGB_NO_SFC);
  GB_on_joypad_write(rig.get(), [](GB_machine* gb, uint8_t) { seen = gb->io_bytes[GB_IO_JOYP]; });
  rig.write(0xFF00, 0x10);
  EXPECT_EQ(seen & 0x30, 0x10);
  // A second, different selection tells a fresh value from a stale one: a callback run before the
  // store would still see 0x10.
  rig.write(0xFF00, 0x20);
  EXPECT_EQ(seen & 0x30, 0x20);
}

TEST(GBMemory, BootProgramUnmapsOnAnyWrite) {
  Rig rig;
  rig->boot_rom_unmapped = false;
  rig->boot_rom[0x10] = 0x77;
  rig->rom[0x10] = 0x11;
  EXPECT_EQ(rig.read(0x0010), 0x77);
  EXPECT_EQ(rig.read(0x0110), rig->rom[0x110]);
  rig.write(0xFF50, 0x00);
  EXPECT_EQ(rig.read(0x0010), 0x11);
}

}  // namespace
}  // namespace tarquil::test

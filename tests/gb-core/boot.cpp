// Our boot program: what it leaves behind and the packets it sends over the
// joypad lines, read the way the Super Game Boy's bridge reads them.

#include <array>

#include <gtest/gtest.h>

#include <gb/Core/boot_rom.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// Packet reception on the joypad lines: a reset pulse (both low), 128 bits
// (P14 low: 1, P15 low: 0, each followed by both high) and a 0 stop bit.
struct Receiver {
  std::vector<std::array<uint8_t, 16>> packets;
  std::array<uint8_t, 16> current{};
  unsigned bits = 0;
  bool inPacket = false;
  uint8_t last = 0x30;
  bool malformed = false;

  void write(uint8_t value) {
    value &= 0x30;
    if(value == last) return;
    last = value;
    if(value == 0x00) {
      inPacket = true;
      bits = 0;
      current = {};
      return;
    }
    if(value == 0x30 || !inPacket) return;
    bool one = value == 0x10;
    if(bits == 128) {
      if(one) malformed = true;
      packets.push_back(current);
      inPacket = false;
      return;
    }
    if(one) current[bits / 8] |= uint8_t(1 << (bits % 8));
    bits++;
  }
};
Receiver receiver;

std::vector<uint8_t> headerImage() {
  auto image = cartridge(0x00, 0x00);
  for(int i = 0x104; i < 0x150; i++) image[i] = uint8_t(i * 7 + 3);
  image[0x100] = 0x18;  // the cartridge spins at $0100
  image[0x101] = 0xFE;
  return image;
}

// Runs the boot program until the hand-over at $0100.
void boot(Rig& rig, const uint8_t* program) {
  GB_boot_rom_from_bytes(rig.get(), program, 256);
  GB_power_cycle(rig.get());
  GB_on_joypad_write(rig.get(), [](GB_machine* gb, uint8_t value) {
    receiver.write(value);
    GB_joypad_from_icd(gb, 0x0F);
  });
  for(unsigned steps = 0; steps < 4'000'000 && !rig->boot_rom_unmapped; steps++) rig.step();
}

// What each model's hardware leaves at $0100: registers, the internal
// divider, JOYP (a DMG's boot leaves both lines selected) and the LCD
// position (LY reads 0; the DMG is still in line 153).
struct HandOver {
  uint32_t model;
  const uint8_t* program;
  uint16_t af, bc, de, hl, divider;
  uint8_t joyp, line, nr52;
};

TEST(GBBoot, HandsOverWithTheModelsState) {
  const HandOver table[] = {
    {GB_MODEL_DMG_B, GB_boot_program_dmg, 0x01B0, 0x0013, 0x00D8, 0x014D, 0xABCC, 0xCF, 153, 0xF1},
    {GB_MODEL_SGB_NO_SFC, GB_boot_program_sgb, 0x0100, 0x0014, 0x0000, 0xC060, 0, 0xFF, 0, 0xF0},
    {GB_MODEL_SGB2_NO_SFC, GB_boot_program_sgb2, 0xFF00, 0x0014, 0x0000, 0xC060, 0, 0xFF, 0, 0xF0},
  };
  for(const HandOver& want : table) {
    SCOPED_TRACE(testing::Message() << "model " << std::hex << want.model);
    EXPECT_EQ(GB_boot_program_for(want.model), want.program);
    receiver = {};
    Rig rig(want.model, headerImage());
    boot(rig, want.program);
    ASSERT_TRUE(rig->boot_rom_unmapped);
    EXPECT_EQ(rig->pc, 0x100);
    EXPECT_EQ(rig->af, want.af);
    EXPECT_EQ(rig->bc, want.bc);
    EXPECT_EQ(rig->de, want.de);
    EXPECT_EQ(rig->hl, want.hl);
    EXPECT_EQ(rig->sp, 0xFFFE);
    if(want.divider) EXPECT_EQ(rig->div_value, want.divider);
    EXPECT_EQ(rig.read(0xFF00), want.joyp);
    EXPECT_EQ(rig.read(0xFF44), 0);
    EXPECT_EQ(rig->lcd_line, want.line);
    EXPECT_EQ(rig.read(0xFF0F) & 0x1F, GB_INT_VBLANK);
    EXPECT_EQ(rig->io_bytes[GB_IO_LCDC], 0x91);
    EXPECT_EQ(rig->io_bytes[GB_IO_BGP], 0xFC);
    EXPECT_EQ(rig->io_bytes[GB_IO_NR50], 0x77);
    EXPECT_EQ(rig->io_bytes[GB_IO_NR51], 0xF3);
    EXPECT_EQ(rig.read(0xFF26), want.nr52) << "a DMG's start-up sound still plays";
  }
}

// A Super Game Boy's boot sends a 0 bit one cycle slower than a 1, so its
// divider phase at the hand-over follows the header; a DMG's does not.
TEST(GBBoot, OnlyTheSuperGameBoysTimingFollowsTheHeader) {
  auto dividerAfter = [](uint32_t model, uint8_t fill) {
    auto image = headerImage();
    for(int i = 0x134; i < 0x14D; i++) image[i] = fill;
    Rig rig(model, image);
    boot(rig, GB_boot_program_for(model));
    return rig->div_value;
  };
  EXPECT_EQ(dividerAfter(GB_MODEL_DMG_B, 0x00), dividerAfter(GB_MODEL_DMG_B, 0xFF));
  // 25 bytes, 200 more zero bits, 4 clocks each; the checksums differ too.
  uint16_t zeros = dividerAfter(GB_MODEL_SGB_NO_SFC, 0x00), ones = dividerAfter(GB_MODEL_SGB_NO_SFC, 0xFF);
  EXPECT_GE(uint16_t(zeros - ones), 4 * 200 - 4 * 16);
  EXPECT_LE(uint16_t(zeros - ones), 4 * 200 + 4 * 16);
}

TEST(GBBoot, SendsTheSixHeaderPackets) {
  receiver = {};
  auto image = headerImage();
  Rig rig(GB_MODEL_SGB_NO_SFC, image);
  boot(rig, GB_boot_program_sgb);
  ASSERT_EQ(receiver.packets.size(), 6u);
  EXPECT_FALSE(receiver.malformed);
  for(unsigned n = 0; n < 6; n++) {
    const auto& packet = receiver.packets[n];
    EXPECT_EQ(packet[0], 0xF1 + 2 * n);
    uint8_t sum = 0;
    for(unsigned i = 2; i < 16; i++) {
      unsigned address = 0x104 + 14 * n + (i - 2);
      uint8_t want = address < 0x150 ? image[address] : 0;
      EXPECT_EQ(packet[i], want) << "packet " << n << " byte " << i;
      sum = uint8_t(sum + packet[i]);
    }
    EXPECT_EQ(packet[1], sum) << "packet " << n;
  }
}

TEST(GBBoot, DrawsTheCartridgeLogo) {
  receiver = {};
  auto image = headerImage();
  Rig rig(GB_MODEL_DMG_B, image);
  boot(rig, GB_boot_program_dmg);
  auto doubled = [](unsigned nibble) {
    unsigned out = 0;
    for(int bit = 3; bit >= 0; bit--) out = out << 2 | ((nibble >> bit) & 1) * 3;
    return uint8_t(out);
  };
  for(unsigned i = 0; i < 96; i++) {
    uint8_t byte = image[0x104 + i / 2];
    uint8_t row = doubled(i & 1 ? byte & 15 : byte >> 4);
    EXPECT_EQ(rig->vram[0x10 + 4 * i], row) << i;
    EXPECT_EQ(rig->vram[0x10 + 4 * i + 2], row) << "every row twice";
    EXPECT_EQ(rig->vram[0x10 + 4 * i + 1], 0);
  }
  const uint8_t mark[8] = {0x3C, 0x42, 0xB9, 0xA5, 0xB9, 0xA5, 0x42, 0x3C};
  for(unsigned i = 0; i < 8; i++) EXPECT_EQ(rig->vram[0x190 + 2 * i], mark[i]);
  EXPECT_EQ(rig->vram[0x1910], 0x19);
  for(unsigned i = 0; i < 12; i++) {
    EXPECT_EQ(rig->vram[0x1904 + i], 1 + i);
    EXPECT_EQ(rig->vram[0x1924 + i], 13 + i);
  }
  EXPECT_EQ(rig->vram[0x1903], 0);
  EXPECT_EQ(rig->vram[0x1930], 0);
}

}  // namespace
}  // namespace tarquil::test

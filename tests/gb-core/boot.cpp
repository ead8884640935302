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

TEST(GBBoot, HandsOverWithTheModelInA) {
  for(auto [program, a] : {std::pair{GB_boot_program_sgb, 0x01}, std::pair{GB_boot_program_sgb2, 0xFF}}) {
    receiver = {};
    Rig rig(GB_MODEL_SGB_NO_SFC, headerImage());
    boot(rig, program);
    ASSERT_TRUE(rig->boot_rom_unmapped);
    EXPECT_EQ(rig->pc, 0x100);
    EXPECT_EQ(rig->af >> 8, a);
    EXPECT_EQ(rig->sp, 0xFFFE);
    EXPECT_EQ(rig->io_bytes[GB_IO_LCDC], 0x91);
    EXPECT_EQ(rig->io_bytes[GB_IO_BGP], 0xFC);
    EXPECT_EQ(rig->io_bytes[GB_IO_NR50], 0x77);
    EXPECT_EQ(rig->io_bytes[GB_IO_NR51], 0xF3);
    EXPECT_TRUE(rig.read(0xFF26) & 0x81) << "sound on, the start-up sound playing";
  }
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
  boot(rig, GB_boot_program_sgb);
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

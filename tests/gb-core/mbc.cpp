// Cartridge mappers, cartridge RAM, the MBC3 clock and battery data.

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// An image whose every bank starts with its own number.
std::vector<uint8_t> numbered(uint8_t type, uint8_t ramCode, size_t size) {
  auto image = cartridge(type, ramCode, size);
  // 48 distinct bytes, 0xC0 to 0xEF. BankSelection copies them to a second place to make a
  // multicart.
  for(int i = 0; i < 48; i++) image[0x104 + i] = uint8_t(0xC0 + i);  // a logo
  // The number is cut to 8 bits, so bank 0x102 starts with 0x02.
  for(size_t bank = 1; bank < size / 0x4000; bank++) image[bank * 0x4000] = uint8_t(bank);
  return image;
}

TEST(GBMbc, BankSelection) {
  struct Write {
    uint16_t address;
    uint8_t value;
  };
  struct Case {
    const char* what;
    uint8_t type;
    size_t size;
    bool multicart;
    std::vector<Write> writes;
    // The bank number the mapper works out, before it is wrapped to the size of the image.
    uint16_t wantBank;
  };
  // MBC1 puts the value written at 0x4000 above five low bits: 1 << 5 | 1 is 0x21. A multicart
  // shifts it by four instead, giving 0x11. The change from 0 to 1 looks at all five bits written,
  // so 0x10 is not changed although bit 4 is then dropped, and the result is 0x10.
  const Case cases[] = {
    {"MBC1: bank low 0 reads as 1", 0x01, 0x200000, false, {{0x2000, 0x00}, {0x4000, 0x01}}, 0x21},
    {"MBC1: bank 0x13", 0x01, 0x200000, false, {{0x2000, 0x13}}, 0x13},
    {"MBC1 multicart: bank 0x11", 0x01, 0x100000, true, {{0x2000, 0x00}, {0x4000, 0x01}}, 0x11},
    {"MBC1 multicart: bit 4 unused", 0x01, 0x100000, true, {{0x2000, 0x10}, {0x4000, 0x01}}, 0x10},
    {"MBC2: address bit 8 selects the bank register", 0x05, 0x40000, false, {{0x2100, 0x05}}, 0x05},
    {"MBC2: bank 0 reads as 1", 0x05, 0x40000, false, {{0x2100, 0x00}}, 0x01},
    {"MBC3", 0x11, 0x200000, false, {{0x2000, 0x45}}, 0x45},
    {"MBC5 maps bank 0", 0x19, 0x200000, false, {{0x2000, 0x00}}, 0x00},
    {"MBC5 ninth bit", 0x19, 0x800000, false, {{0x2000, 0x02}, {0x3000, 0x01}}, 0x102},
  };
  for(const Case& c : cases) {
    auto image = numbered(c.type, 0, c.size);
    // Repeats the logo at the same offset in bank 0x10 (0x10 * 0x4000 + 0x104). It is all that
    // sets the multicart rows apart from plain MBC1, and it must be in place before the Rig loads
    // the image.
    if(c.multicart) std::copy(image.begin() + 0x104, image.begin() + 0x134, image.begin() + 0x40104);
    Rig rig(GB_MODEL_DMG_B, image);
    for(const Write& w : c.writes) rig.write(w.address, w.value);
    EXPECT_EQ(rig->rom_bank, c.wantBank) << c.what;
    // The marker is one byte, so bank 0x102 of 512 is expected to read as 0x02.
    EXPECT_EQ(rig.read(0x4000), uint8_t(c.wantBank % (c.size / 0x4000))) << c.what;
  }
}

TEST(GBMbc, Mbc2RamIsNibblesMirroredEvery512Bytes) {
  Rig rig(GB_MODEL_DMG_B, cartridge(0x06, 0));
  EXPECT_EQ(rig->cart_ram_size, 512u);
  // Writing 0x0A here enables the RAM.
  rig.write(0x0000, 0x0A);
  rig.write(0xA005, 0x3C);
  // Only the low nibble is stored and the upper one reads as ones, so 0x3C comes back as 0xFC.
  EXPECT_EQ(rig.read(0xA005), 0xFC);
  EXPECT_EQ(rig.read(0xA205), 0xFC);
  // Offset 0x1E05 modulo 0x200 is 5, the same cell again.
  EXPECT_EQ(rig.read(0xBE05), 0xFC);
}

TEST(GBMbc, RamNeedsEnablingAndASize) {
  Rig rig(GB_MODEL_DMG_B, cartridge(0x03, 0x03));
  EXPECT_EQ(rig->cart_ram_size, 0x8000u);
  rig.write(0xA000, 0x12);
  EXPECT_EQ(rig.read(0xA000), 0xFF) << "disabled";
  rig.write(0x0000, 0x0A);
  rig.write(0xA000, 0x12);
  EXPECT_EQ(rig.read(0xA000), 0x12);
  // Mode 1 lets the register at 0x4000 choose the RAM bank. Bank 2 then starts at 2 * 0x2000 =
  // 0x4000 in cart_ram.
  rig.write(0x6000, 0x01);
  rig.write(0x4000, 0x02);
  rig.write(0xA000, 0x34);
  EXPECT_EQ(rig->cart_ram[0x4000], 0x34);

  // A header with RAM but a size of 0 has none: reads 0xFF, writes go nowhere.
  Rig none(GB_MODEL_DMG_B, cartridge(0x02, 0x00));
  none.write(0x0000, 0x0A);
  none.write(0xA000, 0x12);
  EXPECT_EQ(none.read(0xA000), 0xFF);
  EXPECT_EQ(none->cart_ram, nullptr);
}

TEST(GBMbc, ClockWithoutRamIsReachable) {
  Rig rig(GB_MODEL_DMG_B, cartridge(0x0F, 0x00));
  EXPECT_EQ(rig->cart_ram_size, 0u);
  rig.write(0x0000, 0x0A);
  // Selects the seconds register in place of a RAM bank.
  rig.write(0x4000, 0x08);
  rig.write(0xA000, 0x2A);
  EXPECT_EQ(rig->clock_live[0], 0x2A);
  EXPECT_EQ(rig->clock_latched[0], 0x2A) << "a register write changes both copies";
  EXPECT_EQ(rig.read(0xA000), 0x2A);
  rig.write(0x0000, 0x00);
  EXPECT_EQ(rig.read(0xA000), 0xFF) << "disabled";
}

TEST(GBMbc, ClockLatchCopiesOnARisingBit) {
  Rig rig(GB_MODEL_DMG_B, cartridge(0x10, 0x02));
  // Leaves the latch bit at 1, so the next write of 1 is no rising edge. The minutes are changed
  // only after this.
  rig.write(0x6000, 0x01);
  rig->clock_live[1] = 17;
  rig.write(0x6000, 0x01);
  EXPECT_EQ(rig->clock_latched[1], 0) << "no latch without a 0 first";
  rig.write(0x6000, 0x00);
  rig.write(0x6000, 0x01);
  EXPECT_EQ(rig->clock_latched[1], 17);
}

TEST(GBMbc, ClockCarriesAndCatchesUp) {
  Rig rig(GB_MODEL_DMG_B, cartridge(0x10, 0x02));
  // The day has nine bits: 255 in the fourth byte plus bit 0 of the fifth, worth 256. One more
  // second carries through every field and past day 511.
  uint8_t start[5] = {59, 59, 23, 255, 0x01};  // 23:59:59 on day 511
  std::memcpy(rig->clock_live, start, 5);
  rig->clock_last_second = rigSeconds - 1;
  GB_cart_clock_advance(rig.get());
  EXPECT_EQ(rig->clock_live[0], 0);
  EXPECT_EQ(rig->clock_live[2], 0);
  EXPECT_EQ(rig->clock_live[3], 0);
  EXPECT_EQ(rig->clock_live[4], 0x80) << "day 0 with the carry set";

  // Ten years away are added at once.
  std::memset(rig->clock_live, 0, 5);
  // 3661 seconds are 1 hour, 1 minute and 1 second. 3650 days pass 512 seven times, which leaves
  // day 66 and sets the carry.
  rig->clock_last_second = rigSeconds - (3650ull * 86400 + 3661);
  GB_cart_clock_advance(rig.get());
  EXPECT_EQ(rig->clock_live[0], 1);
  EXPECT_EQ(rig->clock_live[1], 1);
  EXPECT_EQ(rig->clock_live[2], 1);
  EXPECT_EQ(rig->clock_live[3] | (rig->clock_live[4] & 1) << 8, 3650 % 512);
  EXPECT_TRUE(rig->clock_live[4] & 0x80);
  EXPECT_EQ(rig->clock_last_second, rigSeconds);

  // A halted clock keeps up with the present and does not jump on resume.
  std::memset(rig->clock_live, 0, 5);
  // Bit 6 halts the clock. Advancing still moves clock_last_second to the present, so the second
  // call finds no time to add. Otherwise the 100 halted seconds would show up on resume.
  rig->clock_live[4] = 0x40;
  rig->clock_last_second = rigSeconds - 100;
  GB_cart_clock_advance(rig.get());
  EXPECT_EQ(rig->clock_live[0], 0);
  rig->clock_live[4] = 0;
  GB_cart_clock_advance(rig.get());
  EXPECT_EQ(rig->clock_live[0], 0);
}

TEST(GBMbc, BatteryBlocks) {
  Rig rig(GB_MODEL_DMG_B, cartridge(0x10, 0x02));
  // 8 KiB of RAM followed by a 48-byte clock block.
  ASSERT_EQ(GB_backup_size(rig.get()), 0x2000u + 48u);
  std::vector<uint8_t> block(0x2000 + 48);
  EXPECT_EQ(GB_backup_to_bytes(rig.get(), block.data(), block.size() - 1), 5) << "short buffer";
  rig->cart_ram[7] = 0x77;
  rig->clock_live[1] = 33;
  ASSERT_EQ(GB_backup_to_bytes(rig.get(), block.data(), block.size()), 0);
  EXPECT_EQ(block[7], 0x77);
  // Each clock register takes four bytes in the block, so the minutes, register 1, are at offset
  // 4.
  EXPECT_EQ(block[0x2000 + 4], 33);

  struct Case {
    size_t clockBytes;
    bool loads;
  };
  // The number of bytes after the RAM decides the clock format: 48 has a 64-bit time at offset 40,
  // 44 a 32-bit time there, and 13 has five single-byte registers and then a 64-bit time. Other
  // sizes reset the clock, but the RAM is loaded all the same.
  for(Case c : {Case{48, true}, Case{44, true}, Case{13, true}, Case{20, false}, Case{0, false}}) {
    Rig load(GB_MODEL_DMG_B, cartridge(0x10, 0x02));
    std::vector<uint8_t> data(0x2000 + c.clockBytes, 0);
    data[3] = 0x33;
    uint64_t time = rigSeconds - 10;
    if(c.clockBytes == 13) {
      data[0x2000 + 1] = 21;
      for(int i = 0; i < 8; i++) data[0x2000 + 5 + i] = uint8_t(time >> (8 * i));
    } else if(c.clockBytes >= 44) {
      data[0x2000 + 4] = 21;
      for(int i = 0; i < (c.clockBytes == 48 ? 8 : 4); i++) data[0x2000 + 40 + i] = uint8_t(time >> (8 * i));
    }
    GB_backup_from_bytes(load.get(), data.data(), data.size());
    EXPECT_EQ(load->cart_ram[3], 0x33) << c.clockBytes;
    if(c.loads) {
      EXPECT_EQ(load->clock_live[1], 21) << c.clockBytes;
      // Loading keeps the saved time, so the 10 seconds since then are not yet added.
      EXPECT_EQ(load->clock_last_second, time) << c.clockBytes;
      EXPECT_FALSE(load->clock_live[4] & 0x80) << c.clockBytes;
    } else {
      EXPECT_TRUE(load->clock_live[4] & 0x80) << c.clockBytes << ": the clock is reset";
      // A reset clock counts from the present and has its carry bit set.
      EXPECT_EQ(load->clock_last_second, rigSeconds) << c.clockBytes;
    }
  }
}

TEST(GBMbc, BatteryFromTheFutureResetsTheClock) {
  Rig rig(GB_MODEL_DMG_B, cartridge(0x0F, 0x00));
  std::vector<uint8_t> data(48, 0);
  // A saved time later than the present leaves no valid span to add, so the clock is reset
  // instead. This type has no RAM, so the clock block is all the data.
  uint64_t future = rigSeconds + 1000;
  for(int i = 0; i < 8; i++) data[40 + i] = uint8_t(future >> (8 * i));
  GB_backup_from_bytes(rig.get(), data.data(), data.size());
  EXPECT_EQ(rig->clock_last_second, rigSeconds);
  EXPECT_TRUE(rig->clock_live[4] & 0x80);
}

TEST(GBMbc, UnknownTypesRunWithoutAMapper) {
  // The header asks for RAM, but with no known mapper none is allocated and there is nothing to
  // back up.
  Rig rig(GB_MODEL_DMG_B, cartridge(0x22, 0x03));
  EXPECT_EQ(rig->cart_kind->mapper, uint32_t(GB_MAPPER_NONE));
  EXPECT_EQ(rig->cart_ram, nullptr);
  EXPECT_EQ(GB_backup_size(rig.get()), 0u);
  Rig big(GB_MODEL_DMG_B, cartridge(0x00, 0x00, 0x10000));
  EXPECT_EQ(big->cart_kind, &GB_cartridge_kinds[0x11]) << "no mapper but over 32 KiB: MBC3";
}

}  // namespace
}  // namespace tarquil::test

// The machine record: image loading, power-on contents, models and the run loop.

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

TEST(GBMachine, CartridgeImagesArePaddedToAPowerOfTwo) {
  struct Case {
    size_t size;
    uint32_t want;
  };
  // 40000 is 0x9C40, so it rounds up to 0x10000, as does 0x8001, one byte past a power of two. A
  // single byte gets the minimum of one 0x4000 bank.
  for(Case c : {Case{40000, 0x10000}, Case{0x8000, 0x8000}, Case{1, 0x4000}, Case{0x8001, 0x10000}}) {
    std::vector<uint8_t> image(c.size, 0x00);
    Rig rig(GB_MODEL_DMG_B, image);
    EXPECT_EQ(rig->rom_size, c.want) << c.size << " bytes";
    // The image is all zeros, so a 0xFF just past its end can only be padding. An image that needs
    // none is skipped, because that index would lie outside the ROM.
    if(c.size < c.want) {
      EXPECT_EQ(rig->rom[c.size], 0xFF) << "padding";
    }
  }
}

TEST(GBMachine, AnEmptyImageIsABlankBank) {
  Rig rig(GB_MODEL_DMG_B, {});
  EXPECT_EQ(rig->rom_size, 0x4000u);
  EXPECT_EQ(rig.read(0x0147), 0xFF);
  EXPECT_EQ(rig.read(0x4000), 0xFF);
  EXPECT_EQ(rig.read(0xA000), 0xFF);
}

// The fill depends on the model: 0 on the DMG, 0x55 on the SGB2.
TEST(GBMachine, WithoutEntropyEveryResetGivesTheSameMemory) {
  Rig dmg(GB_MODEL_DMG_B);
  for(uint32_t i = 0; i < dmg->ram_size; i++) ASSERT_EQ(dmg->ram[i], 0) << i;
  for(uint8_t byte : dmg->hram) ASSERT_EQ(byte, 0);
  for(uint8_t byte : dmg->oam_tail) ASSERT_EQ(byte, 0);
  Rig sgb2(GB_MODEL_SGB2_NO_SFC);
  for(uint32_t i = 0; i < sgb2->ram_size; i++) ASSERT_EQ(sgb2->ram[i], 0x55) << i;
  EXPECT_EQ(sgb2->io_bytes[GB_IO_JOYP], 0xCF);
  EXPECT_EQ(sgb2->io_bytes[GB_IO_SC], 0x7E);
  EXPECT_EQ(sgb2->io_bytes[GB_IO_DMA], 0xFF);
}

TEST(GBMachine, NoiseIsReproducibleFromItsSeed) {
  GB_noise_enable(true);
  GB_noise_seed(1234);
  uint8_t first[8];
  for(uint8_t& b : first) b = GB_noise_byte();
  // Seeding again restarts the sequence, so the same eight bytes must come back in order.
  GB_noise_seed(1234);
  for(uint8_t b : first) EXPECT_EQ(GB_noise_byte(), b);
  // The generator belongs to no machine, so its setting would carry over into later tests in this
  // process. Switched off, it gives 0.
  GB_noise_enable(false);
  EXPECT_EQ(GB_noise_byte(), 0);
}

TEST(GBMachine, TheIcdModelsAreSuperGameBoysWithoutAConsoleSide) {
  for(uint32_t model : {uint32_t(GB_MODEL_SGB_NO_SFC), uint32_t(GB_MODEL_SGB2_NO_SFC)}) {
    Rig rig(model);
    EXPECT_TRUE(GB_model_is_super(model));
    EXPECT_FALSE(GB_model_runs_sgb_commands(model));
    EXPECT_FALSE(GB_model_is_color(model));
    EXPECT_EQ(GB_screen_width_of(rig.get()), 160u);
    EXPECT_EQ(GB_screen_height_of(rig.get()), 144u);
    EXPECT_TRUE(rig->turbo) << "the host paces these models";
  }
  // The two models run at different rates, so a frame of equal clocks lasts a different time on
  // each. The temporary Rig lives until the whole statement ends, so its pointer stays valid for
  // the call.
  EXPECT_EQ(GB_clock_rate_of(Rig(GB_MODEL_SGB_NO_SFC).get()), 4295454u);
  EXPECT_EQ(GB_clock_rate_of(Rig(GB_MODEL_SGB2_NO_SFC).get()), 4194304u);
}

TEST(GBMachine, RunUntilVblankReturnsTheEmulatedTime) {
  Rig rig(GB_MODEL_SGB2_NO_SFC, cartridge(0, 0, 0x8000, {0x18, 0xFE}));  // JR -2
  rig->io_bytes[GB_IO_LCDC] = 0x00;
  // The first run only brings the machine to a frame boundary. The second one then covers a whole
  // frame and is the one measured.
  GB_run_until_vblank(rig.get());
  uint64_t ns = GB_run_until_vblank(rig.get());
  // 70224 / 4194304 s is 16,742,706 ns. The tolerance of 3000 ns is about 12.6 clocks, just over
  // the 12 that one pass of the JR loop takes.
  EXPECT_NEAR(double(ns), 16742706.0, 3000.0) << "70224 clocks at 4194304 Hz";
}

TEST(GBMachine, StepResultHoldsAWholeSpeedSwitch) {
  Rig rig(GB_MODEL_CGB_E);
  rig.code({0x10, 0x00});
  // Bit 0 of KEY1 prepares the switch, so the STOP in the code changes speed instead of stopping
  // the machine.
  rig->io_bytes[GB_IO_KEY1] = 1;
  uint32_t units = rig.step();
  // 8 clocks at single speed (2 units each), then 131,072 + 4 at double speed.
  EXPECT_EQ(units, 16u + 131072u + 4u);
}

TEST(GBMachine, LogTextReachesTheHostAndWritesToLyAreRefused) {
  // The callback is a lambda without captures, so it can reach the string only if that has static
  // storage.
  static std::string logged;
  Rig rig;
  GB_on_log(rig.get(), [](GB_machine*, const char* text, uint32_t) { logged += text; });
  uint8_t ly = rig->io_bytes[GB_IO_LY];
  rig.write(0xFF44, 0x12);
  EXPECT_EQ(logged, "Wrote 12 to ff44 (HW Register)\n");
  EXPECT_EQ(rig->io_bytes[GB_IO_LY], ly);
}

TEST(GBMachine, MemoryAreasAndTheirSizes) {
  Rig rig;
  size_t size = 0;
  // Starts at a value the call should not report, so the 1 below shows that bank was really
  // written.
  uint16_t bank = 9;
  EXPECT_EQ(GB_memory_area_view(rig.get(), GB_AREA_RAM, &size, &bank), rig->ram);
  EXPECT_EQ(size, 0x2000u);
  EXPECT_EQ(bank, 1);
  // The bank pointer may be null when the caller wants only the size.
  GB_memory_area_view(rig.get(), GB_AREA_BOOT_ROM, &size, nullptr);
  EXPECT_EQ(size, 256u);
  EXPECT_EQ(GB_memory_area_view(rig.get(), 99, &size, &bank), nullptr);
  // An unknown area sets the size to 0 rather than leaving the 256 from the call before.
  EXPECT_EQ(size, 0u);
}

TEST(GBMachine, ReleaseClearsTheRecord) {
  // The record is held by a plain pointer so that it can still be examined after the release:
  // GB_release_machine clears what is in it, and the unique_ptr frees the record itself.
  auto gb = std::make_unique<GB_machine>();
  GB_machine_setup(gb.get(), GB_MODEL_DMG_B);
  EXPECT_TRUE(GB_has_valid_header(gb.get()));
  GB_release_machine(gb.get());
  EXPECT_FALSE(GB_has_valid_header(gb.get()));
  EXPECT_EQ(gb->ram, nullptr);
}

}  // namespace
}  // namespace tarquil::test

namespace tarquil::test {
namespace {

std::string logText;
// Appends, so a test must clear logText before each step whose message it checks.
void keepLog(GB_machine*, const char* text, uint32_t) { logText += text; }

TEST(GBMachineFiles, LoadersReportTheSystemError) {
  auto folder = std::filesystem::temp_directory_path() / ("tarquil-gb-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + std::to_string(uintptr_t(&logText)));
  std::filesystem::create_directories(folder);
  Rig rig;
  GB_on_log(rig.get(), keepLog);
  logText.clear();
  std::string missing = (folder / "missing.gb").string();
  EXPECT_NE(GB_cartridge_from_file(rig.get(), missing.c_str()), 0);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the system's own error text open.
  EXPECT_EQ(logText.rfind("Could not open ROM: ", 0), 0u) << logText;
  logText.clear();
  EXPECT_NE(GB_boot_rom_from_file(rig.get(), missing.c_str()), 0);
  EXPECT_EQ(logText.rfind("Could not open boot ROM: ", 0), 0u) << logText;

  auto image = cartridge(0x03, 0x02, 0x10000);
  // The first byte of bank 1, which is the bank seen at 0x4000 after loading.
  image[0x4000] = 0x5A;
  std::string path = (folder / "game.gb").string();
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(image.data(), 1, image.size(), file);
  std::fclose(file);
  ASSERT_EQ(GB_cartridge_from_file(rig.get(), path.c_str()), 0);
  EXPECT_EQ(rig->rom_size, 0x10000u);
  EXPECT_EQ(rig.read(0x4000), 0x5A);

  // Battery data through a file, and a missing file changes nothing.
  rig->cart_ram[0x10] = 0x77;
  std::string save = (folder / "game.sav").string();
  ASSERT_EQ(GB_backup_to_file(rig.get(), save.c_str()), 0);
  // Just the 8 KiB of cartridge RAM: this type has no clock, so no clock block follows.
  EXPECT_EQ(std::filesystem::file_size(save), 0x2000u);
  // Wiped so that the 0x77 read back can come only from the file.
  rig->cart_ram[0x10] = 0;
  EXPECT_EQ(GB_backup_from_file(rig.get(), save.c_str()), 0);
  EXPECT_EQ(rig->cart_ram[0x10], 0x77);
  EXPECT_NE(GB_backup_from_file(rig.get(), missing.c_str()), 0);
  EXPECT_EQ(rig->cart_ram[0x10], 0x77);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarquil::test

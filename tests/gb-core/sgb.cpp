// The console side that the core plays for the Super Game Boy models without
// a console behind them: packets on the joypad lines, the commands they
// carry, VRAM transfers, the picture and the intro.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig.hpp"

namespace tarquil::test {
namespace {

std::string logged;
void keepLog(GB_machine*, const char* text, uint32_t) { logged += text; }
uint32_t rgb(GB_machine*, uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | g << 8 | b; }
unsigned samples = 0;
void countSample(GB_machine*, GB_sample*) { samples++; }

struct GBSuperGameBoy : ::testing::Test {
  Rig rig{GB_MODEL_SGB};
  std::vector<uint32_t> screen = std::vector<uint32_t>(256 * 224);

  void SetUp() override {
    logged.clear();
    GB_on_log(rig.get(), keepLog);
    rig->sgb->intro_frame = 200;
  }
  GB_sgb& sgb() { return *rig->sgb; }

  void lines(uint8_t value) { rig.write(0xFF00, value); }
  // Packets of 16 bytes each; |stop| is the stop bit after the last one.
  void send(std::vector<uint8_t> bytes, bool stopOne = false) {
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    for(size_t packet = 0; packet < bytes.size() / 16; packet++) {
      lines(0x30);
      lines(0x00);
      lines(0x30);
      for(unsigned n = 0; n < 128; n++) {
        lines(bytes[packet * 16 + n / 8] >> (n % 8) & 1 ? 0x10 : 0x20);
        lines(0x30);
      }
      bool last = packet + 1 == bytes.size() / 16;
      lines(last && stopOne ? 0x10 : 0x20);
      lines(0x30);
    }
  }
  void compose() {
    GB_attach_screen(rig.get(), screen.data());
    GB_on_rgb_encode(rig.get(), rgb);
    GB_sgb_compose_frame(rig.get());
  }
  uint32_t gamePixel(unsigned x, unsigned y) { return screen[(y + 40) * 256 + x + 48]; }
};

TEST_F(GBSuperGameBoy, APalettePairCommandSetsItsColours) {
  send({0x01, 0x11, 0x11, 0x01, 0x10, 0x02, 0x20, 0x03, 0x30, 0x04, 0x40, 0x05, 0x50, 0x06, 0x60});
  for(unsigned p = 0; p < 4; p++) EXPECT_EQ(sgb().shown_palettes[p * 4], 0x1111);
  EXPECT_EQ(sgb().shown_palettes[1], 0x1001);
  EXPECT_EQ(sgb().shown_palettes[3], 0x3003);
  EXPECT_EQ(sgb().shown_palettes[4 + 1], 0x4004);
  EXPECT_EQ(sgb().shown_palettes[4 + 3], 0x6006);
  EXPECT_EQ(sgb().packet_bit_count, 0);
}

TEST_F(GBSuperGameBoy, ABitWhereTheStopBitIsDueDropsTheCommand) {
  send({0x01, 0x22, 0x22}, true);
  EXPECT_NE(logged.find("Corrupt SGB command.\n"), std::string::npos);
  EXPECT_NE(sgb().shown_palettes[0], 0x2222);
  // The next packet is received whole.
  send({0x01, 0x33, 0x33});
  EXPECT_EQ(sgb().shown_palettes[0], 0x3333);
}

TEST_F(GBSuperGameBoy, AttributeCommandsStayInsideTheGrid) {
  // A block from (2,3) to past the grid's corner: inside 1, border 2, outside 3.
  send({0x21, 0x01, 0x07, 0x01 | 2 << 2 | 3 << 4, 2, 3, 31, 31});
  EXPECT_EQ(sgb().attr_grid[0], 3);
  EXPECT_EQ(sgb().attr_grid[3 * 20 + 2], 2);
  EXPECT_EQ(sgb().attr_grid[10 * 20 + 10], 1);
  EXPECT_EQ(sgb().attr_grid[17 * 20 + 19], 2);  // the clamped corner is the block's edge
  // Only the inside given: the edge takes it too.
  send({0x21, 0x01, 0x01, 0x02, 0, 0, 4, 4});
  EXPECT_EQ(sgb().attr_grid[0], 2);
  EXPECT_EQ(sgb().attr_grid[2 * 20 + 2], 2);

  // A split at a position past the grid: the dividing line is its last row.
  send({0x31, 0x40 | 1 << 4 | 2 << 2 | 3, 30});
  EXPECT_EQ(sgb().attr_grid[0], 2);
  EXPECT_EQ(sgb().attr_grid[17 * 20 + 5], 1);

  // Lines: row 4 in palette 3, column 25 (past the grid) ignored.
  send({0x29, 0x02, 0x80 | 3 << 5 | 4, 25});
  for(unsigned x = 0; x < 20; x++) EXPECT_EQ(sgb().attr_grid[4 * 20 + x], 3);
}

TEST_F(GBSuperGameBoy, PaletteSetLoadsOnlyStoredAttributeFiles) {
  for(unsigned i = 0; i < 2048; i++) sgb().stored_palettes[i] = uint16_t(i);
  for(unsigned file = 0; file < 45; file++) {
    for(unsigned k = 0; k < 90; k++) sgb().attr_files[file * 90 + k] = file == 44 ? 0xFF : 0x00;
  }
  for(auto& entry : sgb().attr_grid) entry = 1;
  sgb().screen_mask = 2;
  // Palettes 5, 6, 7, 8; file 45 does not exist.
  send({0x51, 5, 0, 6, 0, 7, 0, 8, 0, 0x80 | 45});
  EXPECT_EQ(sgb().shown_palettes[1], 21);
  EXPECT_EQ(sgb().shown_palettes[4 + 1], 25);
  EXPECT_EQ(sgb().shown_palettes[4], 20);  // colour 0 of palette 0 everywhere
  EXPECT_EQ(sgb().attr_grid[0], 1);
  EXPECT_EQ(sgb().screen_mask, 2);
  send({0x51, 5, 0, 6, 0, 7, 0, 8, 0, 0xC0 | 44});
  EXPECT_EQ(sgb().attr_grid[0], 3);
  EXPECT_EQ(sgb().attr_grid[359], 3);
  EXPECT_EQ(sgb().screen_mask, 0);
}

TEST_F(GBSuperGameBoy, AMultiplayerRequestTakesTurnsOnTheLines) {
  send({0x89, 0x01});
  EXPECT_EQ(sgb().players, 2);
  EXPECT_EQ(GB_player_count_of(rig.get()), 2u);
  std::vector<uint8_t> seen;
  for(unsigned n = 0; n < 4; n++) {
    lines(0x10);  // P15 falls: the next release advances the player
    lines(0x30);
    seen.push_back(rig.read(0xFF00) & 0x0F);
  }
  EXPECT_EQ(seen, (std::vector<uint8_t>{0xE, 0xF, 0xE, 0xF}));
  // Each player's own keys: A held by the second.
  GB_key_set_for_player(rig.get(), GB_KEY_A, 1, true);
  lines(0x10);
  EXPECT_EQ(rig.read(0xFF00) & 0x0F, 0xF);
  lines(0x30);
  lines(0x10);
  EXPECT_EQ(rig.read(0xFF00) & 0x0F, 0xE);
}

TEST_F(GBSuperGameBoy, HeaderPacketsCheckTheirSumWhileTheBootProgramRuns) {
  rig->boot_rom_unmapped = false;
  std::vector<uint8_t> packet = {0xF1, 0x00, 1, 2, 3};
  packet[1] = 6;
  send(packet);
  EXPECT_FALSE(sgb().commands_locked);
  EXPECT_EQ(sgb().packet_header[2], 3);
  packet[1] = 7;
  send(packet);
  EXPECT_TRUE(sgb().commands_locked);
  EXPECT_NE(logged.find("Failed checksum"), std::string::npos);
  send({0x01, 0x44, 0x44});
  EXPECT_NE(sgb().shown_palettes[0], 0x4444);
}

TEST_F(GBSuperGameBoy, UnknownCommandsAreLogged) {
  send({0x61, 0xAB});
  EXPECT_NE(logged.find("Unimplemented SGB command c: 61 ab "), std::string::npos) << logged;
  logged.clear();
  send({0x41, 0x00, 0x00});  // a sound command with nothing to play
  EXPECT_TRUE(logged.empty()) << logged;
}

TEST_F(GBSuperGameBoy, ThePictureColoursTheGameByItsAttributes) {
  sgb().shown_palettes[0 * 4 + 2] = 0x001F;  // red
  sgb().shown_palettes[1 * 4 + 2] = 0x03E0;  // green
  for(auto& shade : sgb().lcd_screen) shade = 2;
  for(unsigned x = 0; x < 20; x++) sgb().attr_grid[x] = 1;
  compose();
  EXPECT_EQ(gamePixel(0, 0), GB_rgb15_to_host(rig.get(), 0x03E0));
  EXPECT_EQ(gamePixel(0, 8), GB_rgb15_to_host(rig.get(), 0x001F));
  // Frozen, the picture stays; black shows black.
  sgb().screen_mask = 1;
  for(auto& shade : sgb().lcd_screen) shade = 0;
  compose();
  EXPECT_EQ(gamePixel(0, 8), GB_rgb15_to_host(rig.get(), 0x001F));
  sgb().screen_mask = 2;
  compose();
  EXPECT_EQ(gamePixel(80, 80), 0u);
}

TEST_F(GBSuperGameBoy, AnAttributeTransferReadsTheScreenTwoFramesLater) {
  // Tile rows of shade 3 make every byte 0xFF: file 0 is all palette 3.
  for(auto& shade : sgb().lcd_screen) shade = 3;
  send({0xA9});
  EXPECT_EQ(sgb().transfer_delay, 2);
  compose();
  EXPECT_EQ(sgb().attr_files[0], 0);
  compose();
  EXPECT_EQ(sgb().attr_files[0], 0xFF);
  EXPECT_EQ(sgb().attr_files[45 * 90 - 1], 0xFF);
}

TEST_F(GBSuperGameBoy, TheIntroHoldsTheProcessorAndPlaysOnlyToAListener) {
  GB_power_cycle(rig.get());
  rig->boot_rom_unmapped = true;
  rig->pc = 0x100;
  EXPECT_EQ(sgb().intro_frame, -10);
  EXPECT_EQ(rig.step(), 228u);
  EXPECT_EQ(rig->pc, 0x100);
  // No sample callback: the intro runs on silently.
  GB_sound_set_output_rate(rig.get(), 32000);
  for(unsigned n = 0; n < 200 && sgb().intro_frame < 140; n++) GB_run_until_vblank(rig.get());
  EXPECT_GE(sgb().intro_frame, 140);
  rig.step();
  EXPECT_NE(rig->pc, 0x100);

  samples = 0;
  GB_on_sample(rig.get(), countSample);
  sgb().intro_frame = 80;
  GB_sgb_compose_frame(rig.get());
  EXPECT_GT(samples, 32000u / 62);
  EXPECT_LT(samples, 32000u / 58 + 2);
}

}
}

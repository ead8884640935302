// The joypad register.

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

TEST(GBJoypad, LinesFollowTheSelectionAndTheKeys) {
  Rig rig;
  GB_key_set(rig.get(), GB_KEY_RIGHT, true);
  GB_key_set(rig.get(), GB_KEY_LEFT, true);
  GB_key_set(rig.get(), GB_KEY_START, true);
  // A group is selected by a clear bit: 0x20 leaves bit 4 low, which picks the directions. Held
  // keys read as 0 too.
  rig.write(0xFF00, 0x20);  // directions
  EXPECT_EQ(rig.read(0xFF00) & 0x0F, 0b1110) << "Right held hides Left";
  rig.write(0xFF00, 0x10);  // buttons
  EXPECT_EQ(rig.read(0xFF00) & 0x0F, 0b0111);
  rig.write(0xFF00, 0x00);
  EXPECT_EQ(rig.read(0xFF00) & 0x0F, 0b0100) << "both groups: a line is low when either key is held";
  rig.write(0xFF00, 0x30);
  EXPECT_EQ(rig.read(0xFF00), 0xFF);
}

TEST(GBJoypad, APressRaisesTheInterrupt) {
  Rig rig;
  rig.write(0xFF00, 0x10);
  rig->io_bytes[GB_IO_IF] = 0;
  GB_key_set(rig.get(), GB_KEY_A, true);
  EXPECT_TRUE(rig->io_bytes[GB_IO_IF] & GB_INT_JOYPAD);
}

TEST(GBJoypad, TheIcdOwnsTheLinesOnItsModels) {
  Rig rig(GB_MODEL_SGB_NO_SFC);
  rig.write(0xFF00, 0x10);
  uint8_t before = rig.read(0xFF00);
  GB_key_set(rig.get(), GB_KEY_A, true);
  EXPECT_TRUE(rig->keys[0][GB_KEY_A]);
  // The key is recorded, but on this model it does not reach the register.
  EXPECT_EQ(rig.read(0xFF00), before);

  rig->io_bytes[GB_IO_IF] = 0;
  GB_joypad_from_icd(rig.get(), 0x0F);
  GB_joypad_from_icd(rig.get(), 0x0E);
  EXPECT_TRUE(rig->io_bytes[GB_IO_IF] & GB_INT_JOYPAD) << "a line falling";
  rig->io_bytes[GB_IO_IF] = 0;
  GB_joypad_from_icd(rig.get(), 0x0F);
  EXPECT_FALSE(rig->io_bytes[GB_IO_IF] & GB_INT_JOYPAD) << "a line rising";
  // Bits 6 and 7 read as 1, the selection 0x10 is kept and the four lines are high: 0xC0 + 0x10 +
  // 0x0F.
  EXPECT_EQ(rig.read(0xFF00), 0xDF);
}

TEST(GBJoypadDeathTest, KeyIndexesAreChecked) {
  Rig rig;
  EXPECT_DEATH(GB_key_set(rig.get(), GB_KEY_MAX, true), "gb/Core/joypad");
  EXPECT_DEATH(GB_key_set_for_player(rig.get(), 0, 4, true), "player < 4");
}

}  // namespace
}  // namespace tarquil::test

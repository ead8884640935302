// Cartridges of random bytes, with every header type, on every model: the
// machine may do anything the program asks, but never touches memory it
// does not own (the sanitizer build checks) and keeps running.

#include <random>

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

TEST(GBRobustness, RandomCartridgesRunOnEveryModel) {
  const uint32_t models[] = {GB_MODEL_DMG_B, GB_MODEL_SGB_NO_SFC, GB_MODEL_SGB2_NO_SFC, GB_MODEL_CGB_C, GB_MODEL_CGB_E, GB_MODEL_AGB};
  const uint8_t types[] = {0x00, 0x03, 0x06, 0x0F, 0x10, 0x13, 0x1B, 0x1E, 0xFC, 0xFE, 0xFF, 0x22};
  std::mt19937 random(12345);
  for(uint32_t model : models) {
    for(uint8_t type : types) {
      std::vector<uint8_t> image(0x20000 << (random() % 3));
      for(uint8_t& byte : image) {
        byte = uint8_t(random());
        // Illegal opcodes halt for good; keep the program moving.
        switch(byte) {
        case 0xD3: case 0xDB: case 0xDD: case 0xE3: case 0xE4: case 0xEB:
        case 0xEC: case 0xED: case 0xF4: case 0xFC: case 0xFD: case 0x10: case 0x76: byte = 0x00;
        }
      }
      image[0x147] = type;
      image[0x149] = uint8_t(random() % 8);
      Rig rig(model, image);
      std::vector<uint32_t> screen(160 * 144);
      GB_attach_screen(rig.get(), screen.data());
      rig->ie_register = 0x1F;
      for(unsigned step = 0; step < 20000; step++) {
        // Restart a program that wandered off or halted for good.
        if(step % 2000 == 0 || (rig->halted && !rig->ie_register)) {
          rig->pc = uint16_t(0x100 + random() % 0x3E00);
          rig->halted = rig->stopped = false;
          rig->ie_register = 0x1F;
        }
        rig.step();
      }
      EXPECT_TRUE(GB_has_valid_header(rig.get())) << std::hex << model << " type " << int(type);
    }
  }
}

}  // namespace
}  // namespace tarquil::test

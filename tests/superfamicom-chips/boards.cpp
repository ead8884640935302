// Fixed-function chip boards through the cartridge loader.

#include "../superfamicom-cartridge/host.hpp"

#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/obc1/obc1.hpp>
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>

namespace {

using cartridge_test::manifest;
using cartridge_test::memory;
using cartridge_test::pattern;

struct ChipBoards : cartridge_test::Cartridge {};

TEST_F(ChipBoards, TheCompetitionBoardTakesItsOwnSwitches) {
  SuperFamicom::dip.value = 7;  // left by an earlier game
  std::string memories = memory("ROM", 0x100000, "Program") + memory("ROM", 0x100000, "Level-1") +
                         memory("ROM", 0x100000, "Level-2") + memory("ROM", 0x100000, "Level-3");
  serve(manifest("EVENT-PF94", memories), {{"program.rom", pattern(0x100000)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.Event);
  EXPECT_TRUE(cartridge.has.DIP);  // the switches inside the controller's node
  EXPECT_EQ(SuperFamicom::event.board, SuperFamicom::Event::PowerFest94);
  EXPECT_EQ(SuperFamicom::dip.value, 0);
  EXPECT_EQ(SuperFamicom::event.rom[0].size(), 0x100000u);
  SuperFamicom::event.unload();
}

TEST_F(ChipBoards, SDD1AndOBC1BoardsLoadAndSave) {
  serve(manifest("SHVC-1N0N-10", memory("ROM", 0x400000, "Program")), {{"program.rom", pattern(0x400000)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.SDD1);
  EXPECT_EQ(SuperFamicom::sdd1.rom.size(), 0x400000u);
  SuperFamicom::sdd1.unload();
  cartridge.unload();

  SuperFamicom::bus.reset();
  serve(manifest("OBC1-LOROM-RAM", memory("ROM", 0x80000, "Program") + memory("RAM", 0x2000, "Save")),
        {{"program.rom", pattern(0x80000)}, {"save.ram", pattern(0x2000, 3)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.OBC1);
  EXPECT_EQ(SuperFamicom::obc1.ram.size(), 0x2000u);
  EXPECT_EQ(SuperFamicom::obc1.ram.data()[5], pattern(0x2000, 3)[5]);
  SuperFamicom::obc1.ram.data()[5] ^= 0xff;
  cartridge.save();
  auto saved = host.file(1, "save.ram");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ((*saved)[5], uint8_t(pattern(0x2000, 3)[5] ^ 0xff));
  SuperFamicom::obc1.unload();
}

}

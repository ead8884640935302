// Fixed-function chip boards through the cartridge loader.

#include "../superfamicom-cartridge/host.hpp"

#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/obc1/obc1.hpp>
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>
#include <superfamicom/coprocessor/sufamiturbo/sufamiturbo.hpp>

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

TEST_F(ChipBoards, SufamiTurboSlotsEachTakeTheirOwnCartridge) {
  auto slotManifest = [](const std::string& label, bool ram) {
    return manifest("", memory("ROM", 0x40000, "Program") + (ram ? memory("RAM", 0x2000, "Save") : ""), "", label);
  };
  struct Case {
    bool a, b;
  };
  for(auto item : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string(item.a ? "A" : "") + (item.b ? "B" : ""));
    SuperFamicom::bus.reset();
    // The slots' files from the case before go; the board database stays.
    for(uint32_t id : {4u, 5u}) {
      for(auto name : {"manifest.qel", "program.rom", "save.ram"}) host.files.erase({id, name});
    }
    host.answers.clear();
    serve(manifest("ST-LOROM", memory("ROM", 0x40000, "Program")), {{"program.rom", pattern(0x40000)}});
    host.answers[4] = item.a ? Emulator::Platform::Load{true, 4, ""} : Emulator::Platform::Load{};
    host.answers[5] = item.b ? Emulator::Platform::Load{true, 5, ""} : Emulator::Platform::Load{};
    if(item.a) {
      host.files[{4, "manifest.qel"}] = cartridge_test::bytes(slotManifest("Slot A", false));
      host.files[{4, "program.rom"}] = pattern(0x40000, 4);
    }
    if(item.b) {
      host.files[{5, "manifest.qel"}] = cartridge_test::bytes(slotManifest("Slot B", true));
      host.files[{5, "program.rom"}] = pattern(0x40000, 5);
      host.files[{5, "save.ram"}] = pattern(0x2000, 6);
    }
    ASSERT_TRUE(load());
    EXPECT_TRUE(cartridge.has.SufamiTurboSlotA);
    EXPECT_TRUE(cartridge.has.SufamiTurboSlotB);
    // Slot A's ROM at 20:8000, slot B's at 40:0000; an empty slot is open bus.
    EXPECT_EQ(slot(0x208000) != 0, item.a);
    EXPECT_EQ(slot(0x400000) != 0, item.b);
    if(item.a) EXPECT_EQ(SuperFamicom::sufamiturboA.rom.data()[0], pattern(0x40000, 4)[0]);
    if(item.b) EXPECT_EQ(SuperFamicom::sufamiturboB.ram.data()[1], pattern(0x2000, 6)[1]);
    std::string title = cartridge.title().data();
    EXPECT_EQ(title, item.a && item.b ? "Slot A + Slot B" : item.a ? "Slot A" : "Slot B");
    // Only a slot with battery RAM writes it, under its own path id.
    host.opens.clear();
    cartridge.save();
    EXPECT_EQ(host.file(5, "save.ram") != nullptr, item.b);
    EXPECT_EQ(host.file(4, "save.ram"), nullptr);
    SuperFamicom::sufamiturboA.unload();
    SuperFamicom::sufamiturboB.unload();
    cartridge.unload();
  }
}

}
